// node x11.mjs --out DIR --widgets PATH [--seed N] [--pages N] [--prefix P]
//
// Renders the wide set's screens with real X11 programs under Xvfb, and as PDF pages:
// xterm with core bitmap fonts, xterm with Xft fonts, a Qt widget window and a PDF page
// (corpus-widgets at PATH, the page rendered by pdftoppm), a GTK3 window (gtkpage.py).
// Pages are written as render.mjs writes them, named with the prefix so that they can share
// a folder with Chromium's; the truth is the model's text (screens.mjs).

import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { degrade, pickCondition, subpixelFontconfig } from './conditions.mjs';
import { bitmapFonts, families, roleColours, textScreens, textTruth, widgetScreens, widgetTruth } from './screens.mjs';
import { rng } from './words.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const out = option('--out');
const widgets = option('--widgets');
if (!out || !widgets) {
  console.error('usage: node x11.mjs --out DIR --widgets PATH [--seed N] [--pages N] [--prefix P]');
  process.exit(2);
}
const seed = Number(option('--seed', 2027));
const pageCount = Number(option('--pages', 150));
const prefix = option('--prefix', '');
mkdirSync(out, { recursive: true });
const here = dirname(fileURLToPath(import.meta.url));
const scratch = mkdtempSync(join(tmpdir(), 'corpus-x11-'));
const subpixel = subpixelFontconfig(scratch);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A display of our own, so that nothing else on the machine shares it.
const display = `:${200 + (process.pid % 500)}`;
const xvfb = spawn('Xvfb', [display, '-screen', '0', '2560x1600x24', '-dpi', '96', '-nolisten', 'tcp'], { stdio: 'ignore' });
for (let i = 0; i < 50 && !existsSync(`/tmp/.X11-unix/X${display.slice(1)}`); ++i) await sleep(100);
const env = (extra) => ({ ...process.env, DISPLAY: display, ...extra });

const background = (dark) => (dark ? '#1f2023' : '#ffffff');
const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(';');

async function xterm(model, font, dark, condition, png) {
  const colours = roleColours(dark);
  const content = model.lines.map((l) => `\x1b[38;2;${rgb(colours[l.role] ?? colours.plain)}m${l.text}\x1b[0m`).join('\n');
  const text = join(scratch, 'screen.txt');
  const ready = join(scratch, 'ready');
  rmSync(ready, { force: true });
  writeFileSync(text, content);
  const columns = Math.max(...model.lines.map((l) => l.text.length)) + 2;
  const fontArgs = font.core ? ['-fn', font.core] : ['-fa', `${font.family}:pixelsize=${font.pixels}`];
  const child = spawn('xterm', ['-geometry', `${columns}x${model.lines.length + 1}+0+0`, ...fontArgs, '-bg', background(dark),
    '-fg', colours.plain, '+sb', '-b', '6', '-bw', '0', '-xrm', 'XTerm*renderFont: true',
    '-e', 'sh', '-c', `printf '\\033[?25l'; cat '${text}'; echo "$WINDOWID" > '${ready}'; exec sleep 60`],
  { env: env(condition === 'subpixel' ? { FONTCONFIG_FILE: subpixel } : {}), stdio: 'ignore' });
  for (let i = 0; i < 100 && !existsSync(ready); ++i) await sleep(50);
  await sleep(300);
  try {
    const id = readFileSync(ready, 'utf8').trim();
    execFileSync('import', ['-display', display, '-window', id, png]);
  } finally {
    child.kill();
  }
}

function spec(model, family, size, dark) {
  const file = join(scratch, 'spec.json');
  writeFileSync(file, JSON.stringify({ model, family, size, dark, colours: roleColours(dark) }));
  return file;
}

function qt(model, family, size, dark, scale, condition, png) {
  execFileSync(widgets, [spec(model, family, size, dark), png], {
    env: env({ QT_QPA_PLATFORM: 'xcb', QT_SCALE_FACTOR: String(scale), ...(condition === 'subpixel' ? { FONTCONFIG_FILE: subpixel } : {}) }),
    stdio: 'ignore', timeout: 30000,
  });
}

// GTK 3 scales only by whole numbers; a fractional scale is the text drawn that much larger.
function gtk(model, family, size, dark, scale, condition, png) {
  execFileSync('/usr/bin/python3', [join(here, 'gtkpage.py'), spec(model, family, Math.round(size * scale), dark), png], {
    env: env(condition === 'subpixel' ? { FONTCONFIG_FILE: subpixel } : {}),
    stdio: 'ignore', timeout: 30000,
  });
}

function pdf(model, family, size, scale, png) {
  const file = join(scratch, 'page.pdf');
  execFileSync(widgets, ['--pdf', spec(model, family, size, false), file], { env: env({ QT_QPA_PLATFORM: 'offscreen' }), stdio: 'ignore', timeout: 30000 });
  execFileSync('pdftoppm', ['-r', String(Math.round(96 * scale)), '-png', '-singlefile', file, png.replace(/\.png$/, '')]);
}

const renderers = ['xterm-core', 'xterm-xft', 'qt', 'gtk', 'pdf'];
const textNames = Object.keys(textScreens);
const allNames = [...textNames, ...Object.keys(widgetScreens)];
const r = rng(seed);
const started = Date.now();
try {
  for (let index = 0; index < pageCount; ++index) {
    const renderer = renderers[index % renderers.length];
    const round = Math.floor(index / renderers.length);
    const terminal = renderer.startsWith('xterm');
    const kind = terminal ? textNames[round % textNames.length] : allNames[round % allNames.length];
    const pr = rng(r.int(1, 2 ** 31 - 1));
    const isText = kind in textScreens;
    const model = isText ? textScreens[kind](pr) : widgetScreens[kind](pr);
    // PDF pages are printed on white; terminals and windows are light or dark.
    const dark = renderer !== 'pdf' && pr.chance(0.4);
    const family = isText ? pr.pick(families.mono) : pr.pick(pr.chance(0.2) ? families.serif : families.sans);
    let size = pr.chance(0.1) ? pr.int(24, 36) : pr.int(9, 20);
    let scale = pr.pick([1, 1, 1.25, 1.5, 2]);
    const core = renderer === 'xterm-core' ? pr.pick(bitmapFonts) : null;
    if (core) {
      // A bitmap font has its one size: the cell height is in its name.
      scale = 1;
      size = Number(core.match(/--(\d+)-/)?.[1] ?? core.match(/x(\d+)$/)?.[1] ?? 13);
    }
    let condition = pickCondition(pr, size * scale);
    if ((renderer === 'pdf' || core) && condition === 'subpixel') condition = 'plain';
    const name = prefix + String(index).padStart(4, '0');
    const png = join(out, `${name}.png`);
    try {
      if (terminal) await xterm(model, core ? { core } : { family, pixels: Math.round(size * scale) }, dark, condition, png);
      else if (renderer === 'qt') qt(model, family, size, dark, scale, condition, png);
      else if (renderer === 'gtk') gtk(model, family, size, dark, scale, condition, png);
      else pdf(model, family, size, scale, png);
    } catch (error) {
      console.error(`${name} ${renderer} ${kind}: ${error.message}`);
      continue;
    }
    degrade(png, condition, pr);
    const truth = isText ? textTruth(model) : widgetTruth(model);
    writeFileSync(join(out, `${name}.json`), JSON.stringify({
      kind, seed, languages: [], font: core ?? family, size, dark, scale, renderer, condition,
      lines: truth.lines, optional: [], cells: truth.cells,
    }, null, 1));
  }
} finally {
  xvfb.kill();
  rmSync(scratch, { recursive: true, force: true });
}
console.error(`rendered ${pageCount} pages into ${out} in ${((Date.now() - started) / 1000).toFixed(1)} s`);

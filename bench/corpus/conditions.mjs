// How a screenshot reaches the reader: as drawn, drawn with subpixel RGB text and full
// hinting, saved as a JPEG, scaled down, or with the edge of the window the drag started
// on along its left and top. The last three rewrite the page's PNG with ImageMagick; the
// text on it, and so its truth, stays the same.

import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

// Downscaling leaves small text unreadable to anyone: only text drawn 13 px or taller
// (device pixels) is scaled down.
export function pickCondition(r, devicePixels) {
  const condition = r.pick(['plain', 'subpixel', 'jpeg', 'downscaled', 'edge']);
  return condition === 'downscaled' && devicePixels < 13 ? 'plain' : condition;
}

export function degrade(png, condition, r) {
  if (condition === 'jpeg') {
    const jpeg = png.replace(/\.png$/, '.jpg');
    execFileSync('convert', [png, '-quality', String(r.int(55, 85)), jpeg]);
    execFileSync('convert', [jpeg, png]);
    execFileSync('rm', ['-f', jpeg]);
  } else if (condition === 'downscaled') {
    execFileSync('convert', [png, '-resize', `${r.int(60, 85)}%`, png]);
  } else if (condition === 'edge') {
    // A window's frame: a pixel or two of border, then a sliver of what lies beyond it.
    const border = r.pick(['#3c3c3c', '#9a9a9a', '#2f6fd6', '#d0d0d0']);
    const beyond = r.pick(['#202124', '#5a6b7d', '#f0f0f0']);
    for (const [colour, width] of [[border, r.int(1, 2)], [beyond, r.int(1, 3)]]) {
      execFileSync('convert', [png, '-background', colour, '-gravity', 'northwest', '-splice', `${width}x${width}`, png]);
    }
  }
}

// A fontconfig file on top of the system's own configuration. Some families also install
// web font files (".woff"), which fontconfig ranks first and Chromium cannot draw from: it
// falls back to a serif face. The desktop's own font files are left to match.
function fontconfigFile(folder, name, rules) {
  const dir = join(folder, '.fontconfig');
  mkdirSync(dir, { recursive: true });
  const file = join(dir, name);
  writeFileSync(file, `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>*.woff</glob><glob>*.woff2</glob></rejectfont></selectfont>
${rules}</fontconfig>
`);
  return file;
}

// The system's fonts as a desktop program draws them.
export function desktopFontconfig(folder) {
  return fontconfigFile(folder, 'desktop.conf', '');
}

// Every font asked for subpixel RGB antialiasing and full hinting.
export function subpixelFontconfig(folder) {
  return fontconfigFile(folder, 'subpixel.conf', `  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="rgba" mode="assign"><const>rgb</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
  </match>
`);
}

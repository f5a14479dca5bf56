// The wide set's screens as models every renderer draws alike: Chromium, a terminal, a Qt
// or GTK window, a PDF page. A text screen is monospace lines, each with a colour role; a
// widget screen has a title, lines of text, a table (header and rows), menu entries and
// buttons. The truth of a model is the text it puts on screen, line by line.

import * as W from './words.mjs';

const pad2 = (n) => String(n).padStart(2, '0');
const hex = (r, n) => Array.from({ length: n }, () => '0123456789abcdef'[r.int(0, 15)]).join('');
const uuid = (r) => `${hex(r, 8)}-${hex(r, 4)}-4${hex(r, 3)}-${'89ab'[r.int(0, 3)]}${hex(r, 3)}-${hex(r, 12)}`;
const ip = (r) => r.pick([`10.0.${r.int(0, 255)}.${r.int(1, 254)}`, `192.168.${r.int(0, 9)}.${r.int(1, 254)}`,
  `172.${r.int(16, 31)}.${r.int(0, 255)}.${r.int(1, 254)}`]);
const clock = (r) => `${pad2(r.int(0, 23))}:${pad2(r.int(0, 59))}:${pad2(r.int(0, 59))}`;
const day = (r) => `2026-${pad2(r.int(1, 12))}-${pad2(r.int(1, 28))}`;
const size = (r) => r.pick([`${r.int(1, 9)}.${r.int(0, 9)} GB`, `${r.int(12, 999)} KB`, `${r.int(1, 99)}.${r.int(0, 9)} MB`,
  `${r.int(2, 999)} bytes`]);
const price = (r, lo = 1, hi = 99) => `${r.int(lo, hi)}.${pad2(r.int(0, 99))}`;
const months = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October',
  'November', 'December'];

// Text screens ---------------------------------------------------------------------------

function log(r) {
  const lines = [];
  const style = r.int(0, 2);
  for (let i = 0; i < r.int(8, 14); ++i) {
    const level = r.pick(['INFO', 'INFO', 'DEBUG', 'WARN', 'ERROR']);
    const what = r.pick([
      () => `request ${uuid(r)} from ${ip(r)}:${r.int(1024, 65535)} took ${r.int(2, 999)} ms`,
      () => `commit ${hex(r, 7)} pushed to ${W.word(r)}/${W.word(r)}`,
      () => `cache ${W.word(r)} at 0x${hex(r, 8)} holds ${size(r)}`,
      () => `${W.word(r)} ${r.pick(['started', 'stopped', 'timed out', 'retried'])} after ${r.int(1, 30)}.${r.int(0, 9)} s`,
      () => `user ${r.pick(['alex', 'mia', 'root'])} signed in from ${ip(r)} (session ${hex(r, 12)})`,
    ])();
    if (style === 0) lines.push({ text: `${day(r)}T${clock(r)}.${String(r.int(0, 999)).padStart(3, '0')}Z ${level.padEnd(5)} [${W.word(r)}-${r.int(1, 8)}] ${what}`, role: level.toLowerCase() });
    else if (style === 1) lines.push({ text: `${r.pick(['Nov', 'Dec', 'Mar'])} ${String(r.int(1, 28)).padStart(2)} ${clock(r)} ${r.pick(['db01', 'web-3', 'gw'])} ${r.pick(['sshd', 'nginx', 'systemd', 'kernel'])}[${r.int(100, 99999)}]: ${what}`, role: level.toLowerCase() });
    else lines.push({ text: `[${day(r)} ${clock(r)} +0${r.int(0, 2)}00] ${level}: ${what}`, role: level.toLowerCase() });
  }
  return { lines };
}

function json(r) {
  const lines = ['{'];
  const keys = r.shuffle(['name', 'version', 'id', 'size', 'enabled', 'host', 'port', 'tags', 'ratio', 'created']).slice(0, r.int(6, 9));
  keys.forEach((key, i) => {
    const comma = i < keys.length - 1 ? ',' : '';
    const value = {
      name: `"${W.word(r)}-${W.word(r)}"`, version: `"${r.int(1, 9)}.${r.int(0, 20)}.${r.int(0, 9)}"`, id: `"${uuid(r)}"`,
      size: `${r.int(1, 99999)}`, enabled: r.pick(['true', 'false', 'null']), host: `"${ip(r)}"`, port: `${r.int(80, 9999)}`,
      ratio: `${r.int(0, 9)}.${r.int(1, 999)}`, created: `"${day(r)}T${clock(r)}Z"`,
      tags: `["${W.word(r)}", "${W.word(r)}"]`,
    }[key];
    lines.push(`  "${key}": ${value}${comma}`);
  });
  lines.push('}');
  return { lines: lines.map((text) => ({ text, role: 'plain' })) };
}

function yaml(r) {
  const lines = [`# ${W.sentence(r, 3, 6)}`, `${W.word(r)}:`, `  host: ${ip(r)}`, `  port: ${r.int(80, 9999)}`,
    `  timeout: ${r.int(1, 60)}s`, `  tags:`];
  for (let i = 0; i < r.int(2, 4); ++i) lines.push(`    - ${W.word(r)}`);
  lines.push(`${W.word(r)}:`, `  enabled: ${r.pick(['true', 'false'])}`, `  ratio: 0.${r.int(1, 99)}`, `  id: ${hex(r, 7)}`);
  return { lines: lines.map((text) => ({ text, role: text.startsWith('#') ? 'comment' : 'plain' })) };
}

function ini(r) {
  const lines = [];
  for (let s = 0; s < r.int(2, 3); ++s) {
    if (s) lines.push('');
    lines.push(`[${W.word(r)}]`);
    if (r.chance(0.5)) lines.push(`; ${W.sentence(r, 3, 5)}`);
    for (let k = 0; k < r.int(2, 4); ++k) {
      lines.push(`${W.word(r)}${r.pick(['', '_' + W.word(r)])} = ${r.pick([String(r.int(0, 4096)), ip(r), W.word(r), `${r.int(1, 9)}.${r.int(0, 9)}`, r.pick(['yes', 'no'])])}`);
    }
  }
  return { lines: lines.map((text) => ({ text, role: text.startsWith(';') ? 'comment' : text.startsWith('[') ? 'keyword' : 'plain' })) };
}

function diff(r) {
  const file = `src/${W.word(r)}.${r.pick(['cpp', 'py', 'js'])}`;
  const start = r.int(10, 400);
  const lines = [{ text: `diff --git a/${file} b/${file}`, role: 'keyword' }, { text: `index ${hex(r, 7)}..${hex(r, 7)} 100644`, role: 'keyword' },
    { text: `--- a/${file}`, role: 'keyword' }, { text: `+++ b/${file}`, role: 'keyword' },
    { text: `@@ -${start},${r.int(6, 9)} +${start},${r.int(6, 9)} @@ ${W.word(r)}`, role: 'hunk' }];
  for (let i = 0; i < r.int(6, 10); ++i) {
    const body = `    ${W.word(r)}_${W.word(r)} = ${r.pick([String(r.int(0, 999)), `"${W.word(r)}"`, `${W.word(r)}(${r.int(1, 9)})`])};`;
    const change = r.int(0, 3);
    if (change === 1) lines.push({ text: `-${body}`, role: 'removed' });
    else if (change === 2) lines.push({ text: `+${body}`, role: 'added' });
    else if (change === 3) lines.push({ text: `-${body}`, role: 'removed' }, { text: `+${body.replace(/\d+/, String(r.int(0, 999)))}`, role: 'added' });
    else lines.push({ text: ` ${body}`, role: 'plain' });
  }
  return { lines };
}

function hexdump(r) {
  const lines = [];
  const printable = (b) => (b >= 0x20 && b < 0x7f ? String.fromCharCode(b) : '.');
  let offset = r.int(0, 255) * 16;
  for (let i = 0; i < r.int(6, 12); ++i) {
    const bytes = Array.from({ length: 16 }, () => (r.chance(0.5) ? r.int(0x20, 0x7e) : r.int(0, 255)));
    const hexes = bytes.map((b) => b.toString(16).padStart(2, '0'));
    lines.push(`${offset.toString(16).padStart(8, '0')}  ${hexes.slice(0, 8).join(' ')}  ${hexes.slice(8).join(' ')}  |${bytes.map(printable).join('')}|`);
    offset += 16;
  }
  return { lines: lines.map((text) => ({ text, role: 'plain' })) };
}

function traceback(r) {
  const lines = [{ text: 'Traceback (most recent call last):', role: 'plain' }];
  for (let i = 0; i < r.int(2, 4); ++i) {
    lines.push({ text: `  File "/srv/${W.word(r)}/${W.word(r)}.py", line ${r.int(3, 900)}, in ${W.word(r)}_${W.word(r)}`, role: 'plain' });
    lines.push({ text: `    ${W.word(r)} = self.${W.word(r)}(${W.word(r)}, timeout=${r.int(1, 60)})`, role: 'plain' });
  }
  lines.push({ text: `${r.pick(['KeyError', 'ValueError', 'TimeoutError', 'ZeroDivisionError'])}: '${W.word(r)}' at 0x${hex(r, 12)}`, role: 'error' });
  return { lines };
}

function sql(r) {
  const table = `${W.word(r)}s`;
  const lines = [`SELECT id, name, total, created_at`, `  FROM ${table}`, ` WHERE created_at >= '${day(r)}'`,
    `   AND total > ${price(r)}`, ` ORDER BY total DESC`, ` LIMIT ${r.int(3, 5)};`, ''];
  const rows = Array.from({ length: r.int(3, 5) }, () => [String(r.int(1, 9999)), W.word(r), price(r, 100, 9999), `${day(r)} ${clock(r)}`]);
  const widths = [4, 10, 8, 19];
  const header = ['id', 'name', 'total', 'created_at'];
  lines.push(' ' + header.map((h, i) => h.padEnd(widths[i])).join(' | ').trimEnd());
  lines.push(widths.map((w) => '-'.repeat(w + 2)).join('+').slice(0, -1));
  for (const row of rows) lines.push(row.map((c, i) => ' ' + (i === 0 || i === 2 ? c.padStart(widths[i]) : c.padEnd(widths[i]))).join(' |').trimEnd());
  lines.push(`(${rows.length} rows)`);
  return { lines: lines.map((text) => ({ text, role: /^(SELECT|\s+FROM|\s+WHERE|\s+AND|\s+ORDER|\s+LIMIT)/.test(text) ? 'keyword' : 'plain' })) };
}

function monthGrid(r) {
  const month = r.int(0, 11);
  const first = new Date(Date.UTC(2026, month, 1)).getUTCDay();
  const days = new Date(Date.UTC(2026, month + 1, 0)).getUTCDate();
  const weeks = [];
  let week = Array(first).fill('');
  for (let d = 1; d <= days; ++d) {
    week.push(String(d));
    if (week.length === 7) { weeks.push(week); week = []; }
  }
  if (week.length) weeks.push([...week, ...Array(7 - week.length).fill('')]);
  return { title: `${months[month]} 2026`, header: ['Su', 'Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa'], weeks };
}

function cal(r) {
  const grid = monthGrid(r);
  const lines = [grid.title.padStart(10 + Math.ceil(grid.title.length / 2)), grid.header.join(' ')];
  for (const week of grid.weeks) lines.push(week.map((d) => d.padStart(2)).join(' ').trimEnd());
  return { lines: lines.map((text) => ({ text, role: 'plain' })) };
}

function receiptLines(r) {
  const items = Array.from({ length: r.int(3, 7) }, () => [W.title(r, r.int(1, 2)), r.int(1, 4), price(r, 1, 40)]);
  return items;
}

function receipt(r) {
  const items = receiptLines(r);
  const lines = [`${W.title(r, 2).toUpperCase()} MARKET`, `${day(r)} ${clock(r).slice(0, 5)}  #${r.int(1000, 9999)}`, '-'.repeat(32)];
  let total = 0;
  for (const [name, count, each] of items) {
    const sum = count * Number(each);
    total += sum;
    lines.push(`${count} x ${name}`.slice(0, 22).padEnd(22) + `$${sum.toFixed(2)}`.padStart(10));
  }
  const tax = total * 0.08;
  lines.push('-'.repeat(32), 'Subtotal'.padEnd(22) + `$${total.toFixed(2)}`.padStart(10), 'Tax 8%'.padEnd(22) + `$${tax.toFixed(2)}`.padStart(10),
    'TOTAL'.padEnd(22) + `$${(total + tax).toFixed(2)}`.padStart(10));
  return { lines: lines.map((text) => ({ text, role: 'plain' })) };
}

function df(r) {
  const human = (g) => (g >= 10 ? `${Math.round(g)}G` : g >= 1 ? `${g.toFixed(1)}G` : `${Math.round(g * 1024)}M`);
  const mounts = [['/dev/nvme0n1p2', '/'], ['/dev/nvme0n1p1', '/boot/efi'], ['tmpfs', '/run'], ['/dev/sda1', '/home'],
    ['/dev/mapper/data', '/srv/data'], ['tmpfs', '/dev/shm']];
  const lines = [`$ df -h`, 'Filesystem        Size  Used Avail Use% Mounted on'];
  for (const [device, mount] of r.shuffle(mounts).slice(0, r.int(3, 6))) {
    const size = r.pick([0.5, 7.8, 15.6, 98, 233, 457, 1.8 * 1024].map((g) => g));
    const used = size * r.int(1, 97) / 100;
    lines.push(`${device.padEnd(16)} ${human(size).padStart(5)} ${human(used).padStart(5)} ${human(size - used).padStart(5)} ${String(Math.round((100 * used) / size)).padStart(3)}% ${mount}`);
  }
  return { lines: lines.map((text) => ({ text, role: text.startsWith('$') ? 'keyword' : 'plain' })) };
}

export const textScreens = { log, json, yaml, ini, diff, hexdump, traceback, sql, cal, receipt, df };

// Widget screens -------------------------------------------------------------------------

function dialog(r) {
  const file = `${W.word(r)}-${r.int(1, 99)}.${r.pick(['odt', 'png', 'txt'])}`;
  return {
    title: r.pick([`Save changes to “${file}” before closing?`, `Replace “${file}”?`, `Delete ${r.int(2, 40)} items permanently?`]),
    text: [W.sentence(r, 5, 8), `${r.pick(['Size', 'Modified', 'Free space'])}: ${r.pick([size(r), `${day(r)} ${clock(r).slice(0, 5)}`])}`],
    buttons: r.pick([['Cancel', 'Discard', 'Save'], ['Cancel', 'Replace'], ['Keep', 'Delete']]),
  };
}

function menu(r) {
  const entries = [['New Window', 'Ctrl+N'], ['Open…', 'Ctrl+O'], ['Save', 'Ctrl+S'], ['Save As…', 'Shift+Ctrl+S'],
    ['Print…', 'Ctrl+P'], ['Find and Replace…', 'Ctrl+H'], ['Undo', 'Ctrl+Z'], ['Redo', 'Shift+Ctrl+Z'],
    ['Zoom In', 'Ctrl++'], ['Zoom Out', 'Ctrl+−'], ['Full Screen', 'F11'], ['Preferences', 'Ctrl+,'], ['Quit', 'Ctrl+Q']];
  return { menu: r.shuffle(entries).slice(0, r.int(5, 8)) };
}

function notification(r) {
  return {
    title: r.pick([`${r.pick(W.names)} sent you a message`, `Download complete`, `Battery at ${r.int(3, 15)}%`, `Update ${r.int(1, 9)}.${r.int(0, 20)}.${r.int(0, 9)} is ready`]),
    text: [W.sentence(r, 4, 8), `${r.pick(['Today', 'Yesterday'])} at ${clock(r).slice(0, 5)}`],
    buttons: r.pick([['Dismiss', 'Open'], ['Later', 'Restart'], []]),
  };
}

function files(r) {
  const rows = Array.from({ length: r.int(5, 9) }, () => {
    const folder = r.chance(0.3);
    return [folder ? W.title(r, 1) : `${W.word(r)}_${r.int(1, 99)}.${r.pick(['pdf', 'png', 'ods', 'txt', 'tar.gz'])}`,
      folder ? `${r.int(1, 40)} items` : size(r), r.pick(['Document', 'Image', 'Folder', 'Archive', 'Spreadsheet']),
      r.pick([`${pad2(r.int(0, 23))}:${pad2(r.int(0, 59))}`, `${r.int(1, 28)} ${months[r.int(0, 11)].slice(0, 3)}`, day(r)])];
  });
  return { header: ['Name', 'Size', 'Type', 'Modified'], rows };
}

function prices(r) {
  const currency = r.pick(['$', '€', '£']);
  const rows = Array.from({ length: r.int(4, 8) }, () => [W.title(r, r.int(1, 3)), `${r.int(1, 12)} pcs`, `${currency}${price(r, 1, 250)}`]);
  return { title: `${W.title(r, 2)} price list`, header: ['Item', 'Pack', 'Price'], rows };
}

function shortcuts(r) {
  const rows = [['Copy', 'Ctrl+C'], ['Paste', 'Ctrl+V'], ['Select all', 'Ctrl+A'], ['Switch windows', 'Alt+Tab'],
    ['Lock screen', 'Super+L'], ['Take a screenshot', 'Print'], ['Show the desktop', 'Super+D'], ['Move to workspace 2', 'Shift+Super+2'],
    ['Close window', 'Alt+F4'], ['Open terminal', 'Ctrl+Alt+T'], ['Reopen closed tab', 'Shift+Ctrl+T']];
  return { title: 'Keyboard Shortcuts', header: ['Action', 'Shortcut'], rows: r.shuffle(rows).slice(0, r.int(5, 8)) };
}

function calendar(r) {
  const grid = monthGrid(r);
  return { title: grid.title, header: grid.header, rows: grid.weeks };
}

function math(r) {
  const v = () => r.int(2, 99);
  const pool = [
    () => `x² ± ${v()} ≤ ${v()}`, () => `a ÷ b ≈ 0.${v()}`, () => `${v()} ≠ ${v()} and ${v()} ≥ ${v()}`,
    () => `${v()} µs … ${v()} µs`, () => `pages ${v()}–${v()}`, () => `${v()} °C at ${v()} m³/s`, () => `r = ${v()} · ${v()} × 10⁻³`,
    () => `π ≈ 3.14159, √${v()} ≈ ${(Math.sqrt(v())).toFixed(2)}`, () => `x³ − y² = ${v()}`, () => `${v()}% ± ${r.int(1, 9)}.${r.int(0, 9)}%`,
    () => `${W.title(r, 2)} — ${v()} €`, () => `α + β ≥ ${v()}°`,
  ];
  return { text: Array.from({ length: r.int(5, 8) }, () => r.pick(pool)()) };
}

function bullets(r) {
  return { title: r.pick(['To do', 'Release notes', 'Agenda', `${W.title(r, 2)} checklist`]),
    items: Array.from({ length: r.int(3, 6) }, () => W.sentence(r, 3, 7).replace(/\.$/, '')) };
}

export const widgetScreens = { dialog, menu, notification, files, prices, shortcuts, calendar, math, bullets };

// The truth of a widget screen, in the order the renderers lay it out.
export function widgetTruth(model) {
  const lines = [];
  const mono = false;
  if (model.title) lines.push(model.title);
  for (const line of model.text ?? []) lines.push(line);
  const items = (model.items ?? []).map((item) => ({ text: `• ${item}`, mono, marker: '•' }));
  if (model.header) lines.push(model.header.join(' '));
  for (const row of model.rows ?? []) {
    const text = row.filter((c) => c).join(' ');
    if (text) lines.push(text);
  }
  for (const [label, keys] of model.menu ?? []) lines.push(`${label} ${keys}`);
  if (model.buttons?.length) lines.push(model.buttons.join(' '));
  const cells = model.header ? [[model.header, ...model.rows]] : [];
  const plain = lines.map((text) => ({ text, mono, marker: null }));
  // The list comes after the title and text, as every renderer draws it.
  const at = (model.title ? 1 : 0) + (model.text?.length ?? 0);
  return { lines: [...plain.slice(0, at), ...items, ...plain.slice(at)], cells };
}

export function textTruth(model) {
  return { lines: model.lines.filter((l) => l.text.trim()).map((l) => ({ text: l.text.trimEnd(), mono: true, marker: null })), cells: [] };
}

// Colours of a text screen's roles, light and dark.
export function roleColours(dark) {
  return dark
    ? { plain: '#d4d4d4', info: '#d4d4d4', debug: '#8a8f98', warn: '#e5c07b', error: '#ef6b73', comment: '#7f848e', keyword: '#c678dd',
      hunk: '#56b6c2', removed: '#ef6b73', added: '#98c379' }
    : { plain: '#1c1c1e', info: '#1c1c1e', debug: '#6b6f76', warn: '#986801', error: '#c0262d', comment: '#7a7f87', keyword: '#8b1fa0',
      hunk: '#0e7c86', removed: '#c0262d', added: '#2a7d2e' };
}

// The families a Linux desktop ships, by role, as fontconfig names them.
export const families = {
  sans: ['Cantarell', 'Noto Sans', 'DejaVu Sans', 'Liberation Sans', 'Inter', 'Roboto', 'Open Sans', 'Lato', 'Oxygen',
    'Carlito', 'Arimo', 'Go', 'B612', 'FreeSans', 'Nimbus Sans'],
  serif: ['Noto Serif', 'DejaVu Serif', 'Liberation Serif', 'Tinos', 'EB Garamond', 'FreeSerif'],
  mono: ['DejaVu Sans Mono', 'Noto Mono', 'Liberation Mono', 'Fira Code', 'Hack', 'JetBrains Mono', 'Inconsolata',
    'Anonymous Pro', 'mononoki', 'Cousine', 'Go Mono', 'Hermit', 'Fantasque Sans Mono', 'Agave', 'B612 Mono'],
};

// Core X bitmap fonts a terminal is started with (-fn).
export const bitmapFonts = ['fixed', '6x13', '7x14', '8x13', '9x15', '10x20',
  '-xos4-terminus-medium-r-normal--14-*-*-*-*-*-iso10646-1', '-xos4-terminus-medium-r-normal--16-*-*-*-*-*-iso10646-1',
  '-xos4-terminus-medium-r-normal--20-*-*-*-*-*-iso10646-1', '-xos4-terminus-bold-r-normal--24-*-*-*-*-*-iso10646-1'];

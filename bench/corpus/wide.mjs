// The wide set's kinds as Chromium pages, drawn from the same models as the X11 and PDF
// renderers' (screens.mjs), plus subtitles over a video frame, which only a page draws.

import { roleColours, textScreens, widgetScreens } from './screens.mjs';
import * as W from './words.mjs';

const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

function textPage(make) {
  return (r, look) => {
    const model = make(r);
    const c = roleColours(look.dark);
    const width = Math.max(...model.lines.map((l) => l.text.length));
    return {
      // Wide enough for the longest line in any of the set's monospace families.
      width: Math.round(width * 0.68 * 24) + 80, mono: true, widthInCh: width,
      css: `pre{margin:0;font:inherit;line-height:1.3}`,
      body: `<pre data-mono>${model.lines.map((l) => `<span style="color:${c[l.role] ?? c.plain}">${esc(l.text)}</span>`).join('\n')}</pre>`,
    };
  };
}

function widgetPage(name, make) {
  return (r, look) => {
    const m = make(r);
    const parts = [];
    if (m.title) parts.push(`<div class="title">${esc(m.title)}</div>`);
    for (const line of m.text ?? []) parts.push(`<div class="line">${esc(line)}</div>`);
    if (m.items) parts.push(`<ul>${m.items.map((item) => `<li>${esc(item)}</li>`).join('')}</ul>`);
    if (m.header) {
      const head = `<tr>${m.header.map((h) => `<th>${esc(h)}</th>`).join('')}</tr>`;
      const rows = m.rows.map((row) => `<tr>${row.map((c) => `<td>${esc(c)}</td>`).join('')}</tr>`).join('');
      parts.push(`<table data-cells class="${name}">${head}${rows}</table>`);
    }
    if (m.menu) parts.push(`<div class="menu">${m.menu.map(([label, keys]) => `<div class="item"><span>${esc(label)}</span><span class="keys">${esc(keys)}</span></div>`).join('')}</div>`);
    if (m.buttons?.length) parts.push(`<div class="buttons">${m.buttons.map((b) => `<span class="button">${esc(b)}</span>`).join('')}</div>`);
    return {
      width: name === 'menu' ? r.int(260, 340) : r.int(440, 640),
      css: `.title{font-weight:bold;font-size:1.15em;margin:0 0 10px} .line{margin:0 0 6px}
        ul{list-style:disc;margin:0;padding-left:1.4em} li{margin:0 0 5px}
        table{border-collapse:collapse;margin:4px 0} th{text-align:left;color:${look.muted};font-weight:normal;padding:4px 16px 4px 4px;border-bottom:1px solid ${look.rule}}
        td{padding:5px 16px 5px 4px;white-space:nowrap} table.calendar td,table.calendar th{text-align:center;padding:6px 9px}
        .menu{background:${look.field};border:1px solid ${look.rule};border-radius:6px;padding:4px 0}
        .item{display:flex;justify-content:space-between;gap:40px;padding:5px 14px} .keys{color:${look.muted}}
        .buttons{display:flex;justify-content:flex-end;gap:10px;margin-top:14px}
        .button{border:1px solid ${look.rule};background:${look.field};border-radius:6px;padding:6px 16px}`,
      body: parts.join(''),
    };
  };
}

// A subtitle over a frame of video: a blurred scene, white letters with a dark outline.
function subtitles(r) {
  const hue = r.int(0, 359);
  const lines = r.chance(0.5) ? [W.sentence(r, 4, 7)] : [W.sentence(r, 3, 6), `- ${W.sentence(r, 2, 5)}`];
  const blobs = Array.from({ length: 6 }, () => `radial-gradient(circle at ${r.int(0, 100)}% ${r.int(0, 100)}%, hsl(${(hue + r.int(0, 120)) % 360},${r.int(20, 70)}%,${r.int(15, 70)}%) 0, transparent ${r.int(20, 45)}%)`);
  return {
    width: r.int(720, 1100), dark: true,
    css: `#page{background:${blobs.join(',')},hsl(${hue},30%,22%)!important;padding-top:${r.int(120, 260)}px!important}
      .sub{text-align:center;color:#fff;font-size:1.6em;font-weight:600;line-height:1.35;
        text-shadow:0 0 3px #000,1px 1px 2px #000,-1px -1px 2px #000,1px -1px 2px #000,-1px 1px 2px #000}`,
    body: lines.map((l) => `<div class="sub">${esc(l)}</div>`).join(''),
  };
}

export const wideKinds = {
  ...Object.fromEntries(Object.entries(textScreens).map(([name, make]) => [name, textPage(make)])),
  ...Object.fromEntries(Object.entries(widgetScreens).map(([name, make]) => [name, widgetPage(name, make)])),
  subtitles,
};

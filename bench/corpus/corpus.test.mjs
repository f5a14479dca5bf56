// node --test corpus.test.mjs: the corpus's own steps that need no browser, display or model.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { pickCondition } from './conditions.mjs';
import { ctcDecode, detectionSize, layout, planes, regionsOf, sample } from './ppocr-steps.mjs';
import { textScreens, textTruth, widgetScreens, widgetTruth } from './screens.mjs';
import { cutAtBottom } from './shot.mjs';
import { rng } from './words.mjs';

describe('the PP-OCRv4 peer', () => {
  const mapOf = (w, h, rects) => {
    const map = new Float32Array(w * h);
    for (const { x, y, rw, rh, p } of rects)
      for (let j = y; j < y + rh; ++j) for (let i = x; i < x + rw; ++i) map[j * w + i] = p;
    return map;
  };

  it('finds one box per region, grown by area × 2 / perimeter, and drops faint or thin ones', () => {
    const map = mapOf(100, 40, [{ x: 10, y: 10, rw: 30, rh: 6, p: 0.9 }, { x: 60, y: 10, rw: 30, rh: 6, p: 0.45 },
      { x: 10, y: 30, rw: 40, rh: 2, p: 0.9 }]);
    const boxes = regionsOf(map, 100, 40);
    assert.equal(boxes.length, 1);
    const grow = (30 * 6 * 2) / (2 * 36);
    assert.deepEqual(boxes[0], { x: 10 - grow, y: 10 - grow, w: 30 + 2 * grow, h: 6 + 2 * grow });
  });

  it('clips a grown box to the map', () => {
    const [box] = regionsOf(mapOf(40, 20, [{ x: 0, y: 0, rw: 20, rh: 5, p: 0.8 }]), 40, 20);
    assert.equal(box.x, 0);
    assert.equal(box.y, 0);
    assert.ok(box.x + box.w <= 40 && box.y + box.h <= 20);
  });

  it('decodes CTC greedily: repeats merge, a blank between keeps a double letter, the last class is a space', () => {
    const dictionary = ['', 'a', 'l', ' '];
    const steps = [1, 1, 2, 0, 2, 3, 3, 1, 0];
    const data = new Float32Array(steps.length * 4);
    steps.forEach((best, t) => { data[t * 4 + best] = 0.9; });
    const { text, confidence } = ctcDecode(data, steps.length, 4, dictionary);
    assert.equal(text, 'all a');
    assert.ok(Math.abs(confidence - 0.9) < 1e-6);
    assert.deepEqual(ctcDecode(new Float32Array([1, 0, 0, 0]), 1, 4, dictionary), { text: '', confidence: 0 });
  });

  it('reads boxes top to bottom and left to right, a column apart with a tab', () => {
    const text = layout([
      { x: 200, y: 40, w: 50, h: 20, text: '7.5' },
      { x: 0, y: 42, w: 120, h: 18, text: 'Build cache' },
      { x: 0, y: 0, w: 90, h: 20, text: 'Name' },
      { x: 80, y: 1, w: 60, h: 20, text: 'Size' },
    ]);
    assert.equal(text, 'Name Size\nBuild cache\t7.5');
  });
});

describe('the wide set’s truth', () => {
  it('keeps a calendar’s blank cells in its table but not in its lines', () => {
    for (let seed = 1; seed < 30; ++seed) {
      const model = widgetScreens.calendar(rng(seed));
      const truth = widgetTruth(model);
      const [table] = truth.cells;
      assert.deepEqual(table[0], ['Su', 'Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa']);
      assert.ok(table.every((row) => row.length === 7));
      const days = truth.lines.slice(2).flatMap((l) => l.text.split(' ')).map(Number);
      assert.deepEqual(days, Array.from({ length: days.length }, (_, i) => i + 1));
      assert.ok(days.length >= 28 && days.length <= 31);
    }
  });

  it('lays out a terminal calendar with each day under its weekday', () => {
    for (let seed = 1; seed < 30; ++seed) {
      const lines = textScreens.cal(rng(seed)).lines.map((l) => l.text);
      const header = lines[1];
      for (const week of lines.slice(2)) {
        for (const match of week.matchAll(/\d+/g)) {
          const end = match.index + match[0].length;
          assert.equal((end + 1) % 3, 0, `${week} in ${lines.join('|')}`);
          assert.ok(end <= header.length);
        }
      }
    }
  });

  it('reads a menu entry with its shortcut, and the buttons, each as one line', () => {
    const truth = widgetTruth({ menu: [['Open…', 'Ctrl+O']], buttons: ['Cancel', 'Save'] });
    assert.deepEqual(truth.lines.map((l) => l.text), ['Open… Ctrl+O', 'Cancel Save']);
    assert.deepEqual(truth.cells, []);
  });

  it('puts a list’s items, each with its marker, after the title and before the buttons', () => {
    const truth = widgetTruth({ title: 'To do', items: ['Pay rent', 'Call Omar'], buttons: ['Close'] });
    assert.deepEqual(truth.lines.map((l) => [l.text, l.marker]),
      [['To do', null], ['• Pay rent', '•'], ['• Call Omar', '•'], ['Close', null]]);
  });

  it('lines up a disk listing’s figures under its header', () => {
    for (let seed = 1; seed < 20; ++seed) {
      const [, header, ...rows] = textScreens.df(rng(seed)).lines.map((l) => l.text);
      const ends = ['Size', 'Used', 'Avail', 'Use%'].map((h) => header.indexOf(h) + h.length);
      for (const row of rows) {
        const figures = [...row.matchAll(/\S+/g)].slice(1, 5);
        assert.deepEqual(figures.map((m) => m.index + m[0].length), ends, row);
        assert.match(row, /\d+(\.\d)?[GM] /);
      }
    }
  });

  it('keeps a text screen’s indentation and leaves out its blank lines', () => {
    const truth = textTruth({ lines: [{ text: '[core]  ', role: 'keyword' }, { text: '', role: 'plain' },
      { text: '  port: 80', role: 'plain' }] });
    assert.deepEqual(truth.lines, [{ text: '[core]', mono: true, marker: null }, { text: '  port: 80', mono: true, marker: null }]);
  });

  it('draws every text screen without tabs and every widget screen with some text', () => {
    for (let seed = 1; seed < 10; ++seed) {
      for (const [name, make] of Object.entries(textScreens)) {
        const lines = make(rng(seed)).lines;
        assert.ok(lines.length > 3, name);
        assert.ok(lines.every((l) => !l.text.includes('\t')), name);
      }
      for (const [name, make] of Object.entries(widgetScreens))
        assert.ok(widgetTruth(make(rng(seed))).lines.length >= 2, name);
    }
  });
});

describe('a shot’s bottom edge', () => {
  const line = (text, top, bottom) => ({ text, top, bottom });
  const page = [line('first', 20, 40), line('second', 50, 70), line('third', 80, 100)];

  it('keeps the lines above the edge, leaves out those below, and lets a crossed line be read or not', () => {
    const { lines, optional } = cutAtBottom(page, 60);
    assert.deepEqual(lines.map((l) => l.text), ['first']);
    assert.deepEqual(optional, ['second']);
  });

  it('keeps a line that ends on the edge whole, and every line of a page that ends above it', () => {
    assert.deepEqual(cutAtBottom(page, 70).lines.map((l) => l.text), ['first', 'second']);
    assert.deepEqual(cutAtBottom(page, 70).optional, []);
    assert.deepEqual(cutAtBottom(page, 1000), { lines: page, optional: [] });
  });
});

describe('the shots’ conditions', () => {
  it('never scales down text drawn under 13 device pixels', () => {
    const r = rng(7);
    for (let i = 0; i < 400; ++i) assert.notEqual(pickCondition(r, 12), 'downscaled');
    const seen = new Set(Array.from({ length: 400 }, () => pickCondition(r, 20)));
    assert.deepEqual([...seen].sort(), ['downscaled', 'edge', 'jpeg', 'plain', 'subpixel']);
  });
});

describe('the PP-OCRv4 peer’s tensors', () => {
  // A 2 × 1 picture: a red pixel, then a blue one.
  const image = { width: 2, height: 1, rgba: Uint8Array.from([255, 0, 0, 255, 0, 0, 255, 255]) };

  it('fills the planes in the models’ blue, green, red order and pads past the picture with zeros', () => {
    const data = planes(image, { x: 0, y: 0, w: 2, h: 1 }, 2, 1, 4, (v) => v);
    // Planes of 1 × 4: blue, green, red.
    assert.deepEqual([...data], [0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0]);
  });

  it('normalises each plane with its own mean', () => {
    const data = planes(image, { x: 0, y: 0, w: 2, h: 1 }, 2, 1, 2, (v, c) => v - [0.1, 0.2, 0.3][c]);
    assert.deepEqual([...data].map((v) => Math.round(v * 10) / 10), [-0.1, 0.9, -0.2, -0.2, 0.7, -0.3]);
  });

  it('samples between pixels linearly and holds the edge past them', () => {
    assert.equal(sample(image, 0.5, 0, 0), 127.5);
    assert.equal(sample(image, -3, 0, 0), 255);
    assert.equal(sample(image, 9, 0, 2), 255);
  });

  it('sizes the detector’s input in multiples of 32, the longer side at most the limit', () => {
    assert.deepEqual(detectionSize(10, 10), { w: 32, h: 32 });
    assert.deepEqual(detectionSize(1000, 500), { w: 992, h: 512 });
    const { w, h } = detectionSize(5120, 1000);
    assert.equal(w, 2560);
    assert.equal(h % 32, 0);
    assert.ok(Math.abs(h - 500) <= 16);
  });
});

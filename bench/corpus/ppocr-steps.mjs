// PaddleOCR's pre- and post-processing as plain functions: the pictures' tensors, the DB
// detector's probability map to boxes, CTC's greedy decoding, and the boxes read back as
// lines of text.

// The detector's input size: the page's own, each side rounded to a multiple of 32, the
// longer side held to 2560.
export function detectionSize(width, height, limit = 2560) {
  const ratio = Math.min(1, limit / Math.max(width, height));
  return { w: Math.max(32, Math.round((width * ratio) / 32) * 32), h: Math.max(32, Math.round((height * ratio) / 32) * 32) };
}

// Bilinear sample of channel c (0 r, 1 g, 2 b) at a fractional pixel.
export function sample(image, x, y, c) {
  const x0 = Math.max(0, Math.min(image.width - 1, Math.floor(x)));
  const y0 = Math.max(0, Math.min(image.height - 1, Math.floor(y)));
  const x1 = Math.min(image.width - 1, x0 + 1);
  const y1 = Math.min(image.height - 1, y0 + 1);
  const fx = Math.max(0, Math.min(1, x - x0));
  const fy = Math.max(0, Math.min(1, y - y0));
  const at = (px, py) => image.rgba[(py * image.width + px) * 4 + c];
  return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

// Fills a CHW tensor in the models' BGR order from the region (sx, sy, sw, sh) scaled to w × h.
export function planes(image, region, w, h, tensorWidth, normalise) {
  const data = new Float32Array(3 * h * tensorWidth);
  const plane = h * tensorWidth;
  const scaleX = region.w / w;
  const scaleY = region.h / h;
  for (let y = 0; y < h; ++y) {
    const sy = region.y + (y + 0.5) * scaleY - 0.5;
    for (let x = 0; x < w; ++x) {
      const sx = region.x + (x + 0.5) * scaleX - 0.5;
      for (let c = 0; c < 3; ++c) data[c * plane + y * tensorWidth + x] = normalise(sample(image, sx, sy, 2 - c) / 255, c);
    }
  }
  return data;
}


// One box per 4-connected region of the map above 0.3 whose mean probability is at least
// 0.6, grown on every side by area × ratio / perimeter (DB's unclip of a rectangle), in the
// map's own pixels and clipped to it.
export function regionsOf(map, w, h, ratio = 2) {
  const seen = new Uint8Array(w * h);
  const boxes = [];
  const stack = [];
  for (let start = 0; start < w * h; ++start) {
    if (seen[start] || map[start] <= 0.3) continue;
    let x0 = w, y0 = h, x1 = 0, y1 = 0, sum = 0, count = 0;
    seen[start] = 1;
    stack.push(start);
    while (stack.length) {
      const p = stack.pop();
      const px = p % w;
      const py = (p - px) / w;
      x0 = Math.min(x0, px); x1 = Math.max(x1, px); y0 = Math.min(y0, py); y1 = Math.max(y1, py);
      sum += map[p];
      ++count;
      for (const q of [px > 0 ? p - 1 : -1, px < w - 1 ? p + 1 : -1, py > 0 ? p - w : -1, py < h - 1 ? p + w : -1]) {
        if (q >= 0 && !seen[q] && map[q] > 0.3) {
          seen[q] = 1;
          stack.push(q);
        }
      }
    }
    const bw = x1 - x0 + 1;
    const bh = y1 - y0 + 1;
    if (Math.min(bw, bh) < 3 || sum / count < 0.6) continue;
    const grow = (bw * bh * ratio) / (2 * (bw + bh));
    const left = Math.max(0, x0 - grow);
    const top = Math.max(0, y0 - grow);
    boxes.push({ x: left, y: top, w: Math.min(w, x1 + 1 + grow) - left, h: Math.min(h, y1 + 1 + grow) - top });
  }
  return boxes;
}

// Greedy CTC decoding of a steps × classes matrix of probabilities: the best class of each
// step, repeats merged, blanks (class 0) dropped; with the kept steps' mean probability.
export function ctcDecode(data, steps, classes, dictionary) {
  let text = '';
  let previous = 0;
  let confidence = 0;
  let kept = 0;
  for (let t = 0; t < steps; ++t) {
    let best = 0;
    for (let c = 1; c < classes; ++c) if (data[t * classes + c] > data[t * classes + best]) best = c;
    if (best !== 0 && best !== previous) {
      text += dictionary[best] ?? '';
      confidence += data[t * classes + best];
      ++kept;
    }
    previous = best;
  }
  return { text: text.trim(), confidence: kept ? confidence / kept : 0 };
}

// Boxes whose middles share a line are read left to right. A line's words share one region
// of the map, so boxes that do not even touch once grown stand a column apart: a tab.
export function layout(read) {
  const sorted = read.slice().sort((a, b) => a.y + a.h / 2 - (b.y + b.h / 2));
  const lines = [];
  for (const box of sorted) {
    const middle = box.y + box.h / 2;
    const line = lines.find((l) => Math.abs(l.middle - middle) < Math.min(l.height, box.h) / 2);
    if (line) line.boxes.push(box);
    else lines.push({ middle, height: box.h, boxes: [box] });
  }
  lines.sort((a, b) => a.middle - b.middle);
  return lines.map((line) => {
    line.boxes.sort((a, b) => a.x - b.x);
    let text = '';
    let end = null;
    for (const box of line.boxes) {
      if (end !== null) text += box.x - end > 0 ? '\t' : ' ';
      text += box.text;
      end = box.x + box.w;
    }
    return text;
  }).join('\n');
}


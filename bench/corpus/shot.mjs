// What a shot of a rendered page holds: the page as far as the browser's window reaches.

// The window every page is laid out and shot in, in CSS pixels. The shot never shows more
// than the window does, however wide or tall the page is.
export const windowSize = { width: 1400, height: 1000 };

// The lines above a shot's bottom edge, and the text of those the edge crosses: part of
// such a line is in the picture, so a reader may give it or leave it out.
export function cutAtBottom(lines, edge) {
  return {
    lines: lines.filter((l) => l.bottom <= edge),
    optional: lines.filter((l) => l.top < edge && l.bottom > edge).map((l) => l.text),
  };
}

'use strict';

// The 80x25 console on a canvas: the game's cells (a CP866 byte and an attribute byte each, in
// the display-memory layout) drawn in the sixteen VGA colours, with the glyphs of the page's font
// stretched to fill whole-pixel cells, so that box-drawing lines join. Only cells that changed
// are drawn again; nothing runs between frames except the blink, and that only while a blinking
// cell is on the screen.
class KrenotScreen {
  static palette = [
    '#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
    '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff',
  ];

  static rows = KrenotScreenText.rows;

  // DejaVu Sans Mono in font units: the advance of every glyph and the line from descender to
  // ascender, which the box-drawing glyphs span exactly.
  static font = {family: '"Krenot Mono"', unitsPerEm: 2048, advance: 1233, ascent: 1901,
                 descent: 483};

  // On and off times of the blink, about the VGA's.
  static blinkMs = 470;

  // glyphOf(byte) gives the code point drawn for a cell byte.
  constructor(canvas, glyphOf) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', {alpha: false});
    this.glyphs = [];
    for (let byte = 0; byte < 256; ++byte) this.glyphs.push(String.fromCodePoint(glyphOf(byte)));
    this.bytes = new Uint8Array(4000);
    this.columns = 80;
    this.cursor = [1, 1];
    this.cursorShown = true;
    this.drawn = null;  // the bytes as drawn, null when all must be drawn again
    this.drawnColumns = 0;
    this.drawnCursor = null;
    this.blinkVisible = true;
    this.blinkTimer = null;
    this.cellWidth = 8;
    this.cellHeight = 16;
  }

  // Sizes the cells to fit width x height CSS pixels, in whole device pixels, about twice as
  // tall as wide, centres the screen on a device pixel and draws everything again.
  fit(width, height) {
    const ratio = window.devicePixelRatio || 1;
    let cellHeight = Math.max(6, Math.floor((height * ratio) / KrenotScreen.rows));
    let cellWidth = Math.max(3, Math.floor((width * ratio) / 80));
    if (cellWidth * 2 > cellHeight) cellWidth = Math.max(3, Math.round(cellHeight / 2));
    else cellHeight = Math.max(6, Math.min(cellHeight, cellWidth * 2));
    this.cellWidth = cellWidth;
    this.cellHeight = cellHeight;
    this.canvas.width = 80 * cellWidth;
    this.canvas.height = KrenotScreen.rows * cellHeight;
    this.canvas.style.width = `${(80 * cellWidth) / ratio}px`;
    this.canvas.style.height = `${(KrenotScreen.rows * cellHeight) / ratio}px`;
    // Centred by flexbox the screen could start between two device pixels and be resampled.
    const left = KrenotScreen.placeable(Math.floor((width * ratio - this.canvas.width) / 2), ratio);
    const top = KrenotScreen.placeable(Math.floor((height * ratio - this.canvas.height) / 2), ratio);
    this.canvas.style.left = `${left / ratio}px`;
    this.canvas.style.top = `${top / ratio}px`;
    this.drawn = null;
    this.draw();
  }

  // The nearest offset of at most `device` device pixels that layout can place exactly: it puts
  // boxes at sixty-fourths of a CSS pixel, so at a ratio of 1.5 only every third device pixel.
  static placeable(device, ratio) {
    const start = Math.max(0, device);
    for (let k = start; k >= 0 && k > start - 64; --k) {
      const units = (k * 64) / ratio;
      if (Math.abs(units - Math.round(units)) < 1e-6) return k;
    }
    return start;
  }

  // A frame from the game: the cells, 40 or 80 to a row, and the 1-based cursor cell.
  present(bytes, columns, cursorColumn, cursorRow) {
    this.bytes = bytes;
    this.columns = columns === 40 ? 40 : 80;
    this.cursor = [cursorColumn, cursorRow];
    this.draw();
  }

  hideCursor() {
    this.cursorShown = false;
    this.draw();
  }

  // The cells as shown, in the replay tool's terms: rows of text and rows of attribute hex.
  cells() {
    return {...KrenotScreenText.fromCells(this.bytes, this.columns, this.glyphs),
            cursor: this.cursor.slice()};
  }

  draw() {
    const all = this.drawn === null || this.drawnColumns !== this.columns;
    const count = this.columns * KrenotScreen.rows;
    let blinking = false;
    for (let cell = 0; cell < count; ++cell) {
      const at = 2 * cell;
      const ch = this.bytes[at];
      const attribute = this.bytes[at + 1];
      if (attribute & 0x80) blinking = true;
      if (all || this.drawn[at] !== ch || this.drawn[at + 1] !== attribute) this.drawCell(cell);
    }
    const cursor = this.cursorShown ? this.cursor : null;
    const cursorMoved = String(cursor) !== String(this.drawnCursor);
    if (!all && cursorMoved && this.drawnCursor !== null) {
      this.drawCell(this.cellAt(this.drawnCursor));
    }
    if (cursor !== null && (all || cursorMoved || this.changedAt(this.cellAt(cursor)))) {
      this.drawCursor();
    }
    this.drawn = this.bytes.slice(0, 2 * count);
    this.drawnColumns = this.columns;
    this.drawnCursor = cursor;
    this.keepBlinking(blinking);
  }

  cellAt([column, row]) {
    const c = Math.min(Math.max(column, 1), this.columns);
    const r = Math.min(Math.max(row, 1), KrenotScreen.rows);
    return (r - 1) * this.columns + (c - 1);
  }

  changedAt(cell) {
    if (this.drawn === null) return true;
    const at = 2 * cell;
    return this.drawn[at] !== this.bytes[at] || this.drawn[at + 1] !== this.bytes[at + 1];
  }

  // In the 40-column mode every cell takes two, the glyph in the left half and a blank after
  // it, as the terminal shows that mode.
  cellBox(cell) {
    const wide = this.columns === 40 ? 2 : 1;
    const column = cell % this.columns;
    const row = Math.floor(cell / this.columns);
    return {x: column * wide * this.cellWidth, y: row * this.cellHeight,
            width: wide * this.cellWidth};
  }

  drawCell(cell) {
    const ctx = this.context;
    const {x, y, width} = this.cellBox(cell);
    const at = 2 * cell;
    const attribute = this.bytes[at + 1];
    ctx.fillStyle = KrenotScreen.palette[(attribute >> 4) & 7];
    ctx.fillRect(x, y, width, this.cellHeight);
    const ch = this.bytes[at];
    if (ch === 0 || ch === 32 || ((attribute & 0x80) && !this.blinkVisible)) return;
    const f = KrenotScreen.font;
    const line = (f.ascent + f.descent) / f.unitsPerEm;
    const size = this.cellHeight / line;
    const stretch = this.cellWidth / ((size * f.advance) / f.unitsPerEm);
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, this.cellWidth, this.cellHeight);
    ctx.clip();
    ctx.fillStyle = KrenotScreen.palette[attribute & 15];
    ctx.font = `${size}px ${f.family}`;
    ctx.textBaseline = 'alphabetic';
    ctx.setTransform(stretch, 0, 0, 1, 0, 0);
    ctx.fillText(this.glyphs[ch], x / stretch, y + (size * f.ascent) / f.unitsPerEm);
    ctx.restore();
  }

  // A steady underline in the cell's own colour: a blinking one would wake the page for ever.
  drawCursor() {
    const cell = this.cellAt(this.cursor);
    const {x, y} = this.cellBox(cell);
    const attribute = this.bytes[2 * cell + 1];
    const thickness = Math.max(1, Math.round(this.cellHeight / 8));
    this.context.fillStyle = KrenotScreen.palette[attribute & 15];
    this.context.fillRect(x, y + this.cellHeight - thickness - 1, this.cellWidth, thickness);
  }

  keepBlinking(blinking) {
    if (blinking && this.blinkTimer === null) {
      this.blinkTimer = setTimeout(() => this.blink(), KrenotScreen.blinkMs);
    } else if (!blinking && this.blinkTimer !== null) {
      clearTimeout(this.blinkTimer);
      this.blinkTimer = null;
      this.blinkVisible = true;
    }
  }

  blink() {
    this.blinkTimer = null;
    this.blinkVisible = !this.blinkVisible;
    const count = this.columns * KrenotScreen.rows;
    for (let cell = 0; cell < count; ++cell) {
      if (this.bytes[2 * cell + 1] & 0x80) {
        this.drawCell(cell);
        if (this.cursorShown && cell === this.cellAt(this.cursor)) this.drawCursor();
      }
    }
    this.keepBlinking(true);
  }
}

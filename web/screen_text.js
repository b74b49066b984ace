'use strict';

// The game's screen as text, in krenot-replay's terms: {columns, text, attr}, 25 rows of Unicode
// text and 25 rows of attribute hex, two digits a cell. The page's canvas, its screen-reader
// mirror and the debrief's player all read the screen through this one rendering; it also tells
// which rows changed between two screens and what of them is worth saying aloud.
const KrenotScreenText = (() => {
  const rows = 25;

  // A screen from display memory (a CP866 byte and an attribute byte a cell, 40 or 80 cells a
  // row); glyphs[byte] is the character a byte shows.
  function fromCells(bytes, columns, glyphs) {
    const text = [];
    const attr = [];
    for (let row = 0; row < rows; ++row) {
      let line = '';
      let hex = '';
      for (let column = 0; column < columns; ++column) {
        const at = 2 * (row * columns + column);
        line += glyphs[bytes[at]];
        hex += bytes[at + 1].toString(16).padStart(2, '0');
      }
      text.push(line);
      attr.push(hex);
    }
    return {columns, text, attr};
  }

  // Whether two screens can be compared row by row; a mode change redraws the whole screen.
  function comparable(before, after) {
    return before !== null && before !== undefined && before.columns === after.columns;
  }

  // The rows (from 0) whose text or colours differ between two screens; all of them when there
  // is no screen before or the mode changed.
  function changedRows(before, after) {
    const changed = [];
    for (let row = 0; row < rows; ++row) {
      if (!comparable(before, after) || before.text[row] !== after.text[row] ||
          before.attr[row] !== after.attr[row]) {
        changed.push(row);
      }
    }
    return changed;
  }

  // Box-drawing lines and shading (U+2500 to U+259F) frame and texture the screen, and so do
  // runs of one sign (the map's river and parks); a speech synthesiser would name each one. A
  // run of full stops is an ellipsis and stays.
  const drawing = /[\u2500-\u259f]/g;
  const texture = /([^\p{L}\p{N}.\s])\1{2,}/gu;

  // A row as a screen reader should say it: without frames and textures, spaces squeezed.
  function spoken(line) {
    return line.replace(drawing, ' ').replace(texture, ' ').replace(/\s+/g, ' ').trim();
  }

  // The colours the game marks the chosen thing with: a menu's highlighted item (white on blue),
  // the report's menus' (blue on cyan) and a table's value being edited (black on light grey).
  const highlights = new Set([0x1f, 0x13, 0x70]);

  // Of a row whose colours alone changed, the runs of cells that took a highlight's colours:
  // where the highlight moved to. The cells it left are not worth saying again.
  function highlightedRuns(before, after, row) {
    const runs = [];
    const oldHex = before.attr[row];
    const newHex = after.attr[row];
    let start = -1;
    for (let column = 0; column <= after.columns; ++column) {
      const now = column < after.columns ? newHex.substr(2 * column, 2) : '';
      const arrived = now !== '' && now !== oldHex.substr(2 * column, 2) &&
                      highlights.has(parseInt(now, 16) & 0x7f);
      // A run ends where the highlight does not go on in the same colours.
      if (start >= 0 && (!arrived || now !== newHex.substr(2 * start, 2))) {
        runs.push(after.text[row].slice(start, column));
        start = -1;
      }
      if (arrived && start < 0) start = column;
    }
    return runs;
  }

  // What a key changed, as lines to announce, top to bottom: every row whose text changed, and
  // of a row whose colours alone changed the text the highlight moved to. Nothing when nothing
  // changed, and the whole screen when there is none before or the mode changed.
  function announcement(before, after) {
    const lines = [];
    for (const row of changedRows(before, after)) {
      const parts = comparable(before, after) && before.text[row] === after.text[row]
                        ? highlightedRuns(before, after, row)
                        : [after.text[row]];
      for (const part of parts) {
        const line = spoken(part);
        if (line !== '') lines.push(line);
      }
    }
    return lines;
  }

  return {rows, fromCells, changedRows, spoken, announcement};
})();

if (typeof module !== 'undefined') module.exports = KrenotScreenText;

'use strict';

// The game's screen for screen readers: a text copy of its 25 rows, kept in step with the canvas
// at every frame, and a polite live region that says what the last key changed, whenever the game
// waits for the next one. Both come from KrenotScreenText, the one text rendering of the screen.
class KrenotScreenMirror {
  constructor(textElement, changesElement) {
    this.textElement = textElement;
    this.changesElement = changesElement;
    this.shown = null;  // the screen as drawn, in KrenotScreenText's terms
    this.said = null;  // the screen the game last waited for a key on
  }

  // A frame drawn on the canvas.
  show(screen) {
    this.shown = screen;
    const text = screen.text.join('\n');
    if (this.textElement.textContent !== text) this.textElement.textContent = text;
  }

  // The game waits for a key: the rows the keys since it last waited changed, or nothing. The
  // first screen is all new.
  settle() {
    if (this.shown === null) return;
    const lines = KrenotScreenText.announcement(this.said, this.shown);
    this.said = this.shown;
    if (lines.length === 0 && this.changesElement.childElementCount === 0) return;
    // New nodes, so that a line said before is said again when it comes back.
    this.changesElement.replaceChildren(...lines.map((line) => {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      return paragraph;
    }));
  }
}

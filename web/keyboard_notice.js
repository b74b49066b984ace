'use strict';

// Says above the game that it needs a keyboard: on a touch screen with no finer pointer (a phone,
// a tablet), and in a window too narrow for the 80x25 screen to be read. It follows the window
// and the pointers as they change; the game stays on the page below it, and a key from a
// keyboard proves that there is one.
(() => {
  const notice = document.getElementById('keyboard-notice');
  const touchReason = document.getElementById('keyboard-notice-touch');
  const narrowReason = document.getElementById('keyboard-notice-narrow');
  // Under 640 CSS pixels a column is narrower than the VGA's 8 pixels.
  const narrow = window.matchMedia('(max-width: 639px)');
  const coarse = window.matchMedia('(pointer: coarse)');
  const fine = window.matchMedia('(any-pointer: fine)');
  let keyboardSeen = false;

  function update() {
    touchReason.hidden = keyboardSeen || !coarse.matches || fine.matches;
    narrowReason.hidden = !narrow.matches;
    notice.hidden = touchReason.hidden && narrowReason.hidden;
  }

  for (const query of [narrow, coarse, fine]) query.addEventListener('change', update);
  // Seen before the game takes the key, which it keeps from the rest of the page.
  window.addEventListener('keydown', () => {
    if (keyboardSeen) return;
    keyboardSeen = true;
    update();
  }, {capture: true});
  update();
})();

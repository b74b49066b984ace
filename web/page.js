'use strict';

// The page around the game: starts the module once the font is there, hands it the keys, draws
// its frames (and mirrors them as text for screen readers), offers the session so far as a
// recording under the trainee's name, and shows when the game has ended. With ?exercise=NAME it
// shows the exercise's title and briefing from the site's index above the screen, and no help
// line when the exercise has none. In class mode (class_mode.js) it plays the lesson's game, sends
// its keys to the class server and takes it up again where it stood.
// Test hooks: krenotCells() gives the screen as shown, krenotState() where the game is,
// krenotClass() what the class server has.
(() => {
  const canvas = document.getElementById('screen');
  const overlay = document.getElementById('overlay');
  const downloadButton = document.getElementById('download');
  const focusHint = document.getElementById('focus-hint');
  const mirror = new KrenotScreenMirror(document.getElementById('screen-text'),
                                        document.getElementById('screen-changes'));
  const params = new URLSearchParams(window.location.search);
  const seedParameter = params.get('seed');
  const exerciseParameter = params.get('exercise');
  const classMode = KrenotClassMode.wanted(params) ? new KrenotClassMode(params) : null;

  const timings = {titleShownMs: null};
  const state = {
    keysRead: 0, keysSaved: 0, waiting: false, over: false, status: null, message: '',
    seedShown: false,
  };
  const queue = [];  // keys typed while the game was busy, packed as the module packs them
  let wake = null;  // resolves the game's pending key read
  let screen = null;

  function fitScreen() {
    if (screen === null) return;
    const area = canvas.parentElement;
    screen.fit(area.clientWidth, area.clientHeight);
  }

  function present(bytes, columns, cursorColumn, cursorRow) {
    if (screen === null) {
      screen = new KrenotScreen(canvas, (byte) => Module._krenot_glyph(byte));
      document.getElementById('loading').hidden = true;
      fitScreen();
      // The game has read its options by its first frame.
      if (classMode !== null) showClassExercise();
    }
    // The scenario is chosen after the title pages.
    if (!state.seedShown) showSeed();
    screen.present(bytes, columns, cursorColumn, cursorRow);
    mirror.show(screen.cells());
    showHelpLine();
    if (timings.titleShownMs === null) timings.titleShownMs = performance.now();
  }

  // Under the screen, what the game waits for now, in the game's words; written only when it
  // changes.
  const helpLine = document.getElementById('help-line');
  function showHelpLine() {
    const text = state.over ? '' : Module.UTF8ToString(Module._krenot_help_line());
    if (helpLine.textContent !== text) helpLine.textContent = text;
  }

  function takeKey() {
    if (queue.length === 0) return -1;
    ++state.keysRead;
    return queue.shift();
  }

  // The keys the game has recorded go to the class server; read once the game has let go.
  function collectKeys() {
    if (classMode !== null) queueMicrotask(() => classMode.collect(Module));
  }

  function nextKey() {
    state.waiting = true;
    mirror.settle();
    collectKeys();
    return new Promise((resolve) => {
      wake = resolve;
    });
  }

  function handOver(packed) {
    if (wake === null) {
      queue.push(packed);
      return;
    }
    const resolve = wake;
    wake = null;
    state.waiting = false;
    ++state.keysRead;
    resolve(packed);
  }

  // The key as the game reads it, or -1 for keys it has no use for: those keep their browser
  // meaning, and so do shortcuts with Ctrl, Alt or Meta.
  function decode(event) {
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0) |
                      (event.getModifierState('AltGraph') ? 8 : 0);
    const length = Module.lengthBytesUTF8(event.key) + 1;
    const text = Module._malloc(length);
    Module.stringToUTF8(event.key, text, length);
    const packed = Module._krenot_decode_key(text, modifiers);
    Module._free(text);
    return packed;
  }

  canvas.addEventListener('keydown', (event) => {
    if (screen === null || state.over || event.isComposing) return;
    const packed = decode(event);
    if (packed < 0) return;
    // The game's keys are the game's: no scrolling, no going back on Backspace, no leaving on Tab.
    event.preventDefault();
    event.stopPropagation();
    handOver(packed);
  });
  // A reload or a close would lose the keys played since the last download: the browser asks. A
  // class game loses only what the server has not acknowledged.
  window.addEventListener('beforeunload', (event) => {
    if (classMode !== null ? classMode.link.pending() === 0 : state.keysRead <= state.keysSaved)
      return;
    event.preventDefault();
    event.returnValue = '';
  });
  canvas.addEventListener('focus', () => {
    focusHint.hidden = true;
  });
  canvas.addEventListener('blur', () => {
    focusHint.hidden = state.over;
  });
  canvas.addEventListener('mousedown', () => canvas.focus());
  // The window, and whatever shares it with the screen (the bar, the keyboard notice), size it.
  new ResizeObserver(fitScreen).observe(canvas.parentElement);

  // The exercise's entry in the site's index, once read. The game itself refuses a name that has
  // none, and a seed beside it.
  let exercise = null;
  const exerciseRead =
      exerciseParameter === null || seedParameter !== null || classMode !== null
          ? null
          : readExercise(exerciseParameter);

  async function readExercise(name) {
    try {
      const response = await fetch('exercises.json');
      if (!response.ok) return;
      const entry = (await response.json()).find((e) => e.name === name);
      if (entry !== undefined) showExercise(entry);
    } catch (error) {
      console.warn(`krenot: no index of exercises (${error})`);
    }
  }

  // Text, never markup: an instructor's words go in as they were written.
  function showExercise(entry) {
    exercise = entry;
    document.getElementById('exercise-title').textContent = entry.title;
    document.getElementById('exercise-briefing').textContent = entry.briefing;
    document.getElementById('exercise').hidden = false;
    // Without hints the game says nothing on the help line: the paragraph would stand empty.
    helpLine.hidden = !entry.hints;
  }

  // A class lesson's exercise may be none of the site's: the game says what it plays.
  function showClassExercise() {
    const entries = JSON.parse(Module.UTF8ToString(Module._krenot_exercise_entry()));
    if (entries.length > 0) showExercise(entries[0]);
  }

  function seed() {
    return Module._krenot_seed();
  }

  function showSeed() {
    const n = seed();
    if (n < 0) return;
    state.seedShown = true;
    document.getElementById('seed').textContent = `Вариант ${n}`;
    // A new game would leave the class game.
    if (classMode !== null) {
      document.getElementById('again').hidden = true;
      document.getElementById('same-again').hidden = true;
    }
    document.getElementById('same-again').href =
        exercise === null ? `?seed=${n}` : `?exercise=${encodeURIComponent(exercise.name)}`;
    downloadButton.disabled = false;
  }

  // The trainee's name, asked before each download (the last one offered again) and carried by
  // the recording as the terminal's --name puts it, right after the seed line: one line of at
  // most 60 characters without control characters. Cancel or an empty answer downloads without.
  let traineeName = classMode === null ? '' : null;
  function askName() {
    if (traineeName === null) traineeName = classMode.link.game.name;
    let question = 'Имя обучаемого для записи сеанса (можно оставить пустым):';
    for (;;) {
      const answer = window.prompt(question, traineeName);
      if (answer === null) return '';
      const name = answer.trim();
      if (/[\u0000-\u001f\u007f-\u009f]/.test(name)) {
        question = 'В имени не должно быть управляющих символов. Имя обучаемого:';
      } else if ([...name].length > 60) {
        question = 'Имя длиннее 60 знаков. Имя обучаемого:';
      } else {
        traineeName = name;
        return name;
      }
    }
  }

  function withName(text, name) {
    if (name === '') return text;
    const end = text.indexOf('\n') + 1;
    return `${text.slice(0, end)}# name: ${name}\n${text.slice(end)}`;
  }

  downloadButton.addEventListener('click', () => {
    const text = withName(Module.UTF8ToString(Module._krenot_recording()), askName());
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
    link.download = classMode !== null ? classMode.fileName()
                    : exercise === null ? `krenot-seed-${seed()}.keys`
                                        : `krenot-${exercise.name}.keys`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has taken the file once click() returns; the address is kept for a moment only.
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    state.keysSaved = state.keysRead;
    if (!state.over) canvas.focus();
  });

  function gameOver(status, message) {
    collectKeys();
    state.over = true;
    state.waiting = false;
    state.status = status;
    state.message = message;
    if (screen !== null) screen.hideCursor();
    if (message !== '') {
      document.getElementById('overlay-title').textContent = 'Игра не может продолжаться';
      document.getElementById('overlay-message').textContent = message;
      console.error(`krenot: ${message}`);
    }
    document.getElementById('loading').hidden = true;
    focusHint.hidden = true;
    showHelpLine();
    overlay.hidden = false;
  }

  // The game refuses a seed together with an exercise, as it refuses a bad one.
  const programArguments = [];
  if (classMode === null && seedParameter !== null) programArguments.push('--seed', seedParameter);
  if (classMode === null && exerciseParameter !== null)
    programArguments.push('--exercise', exerciseParameter);

  // Settings read by krenot.js, and Module.krenot, the page's side of platform/web.
  window.Module = {
    arguments: programArguments,
    preRun: [() => {
      // The first frame waits for the font, so that no cell is ever drawn in another one.
      Module.addRunDependency('font');
      document.fonts.load('16px "Krenot Mono"', 'Ж').then(
          () => Module.removeRunDependency('font'),
          () => Module.removeRunDependency('font'));
      // And for the exercise's briefing, which is read before the game starts.
      if (exerciseRead !== null) {
        Module.addRunDependency('exercise');
        exerciseRead.then(() => Module.removeRunDependency('exercise'));
      }
      // And for the class game: the trainee joins, the server says how far the game has gone.
      if (classMode !== null) {
        Module.addRunDependency('class');
        classMode.ready.then((start) => {
          for (const [file, text] of start.files) {
            Module.FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
            Module.FS.writeFile(file, text);
          }
          programArguments.push(...start.arguments);
          Module.removeRunDependency('class');
          canvas.focus();
        });
      }
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => gameOver(1, `внутренняя ошибка (${what})`),
    krenot: {present, takeKey, nextKey, gameOver},
  };

  window.krenotCells = () => (screen === null ? null : screen.cells());
  window.krenotState = () => ({...state, titleShownMs: timings.titleShownMs});
  window.krenotClass = () => (classMode === null ? {joined: false} : classMode.link.status());

  // The join form has the keyboard while it is up.
  if (document.getElementById('class-join').hidden) canvas.focus();
})();

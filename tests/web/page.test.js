'use strict';

// The page in headless Chromium (Debian's, driven by playwright-core): real key presses go to the
// game, and what the page shows is compared cell by cell with krenot-replay playing the same keys
// on the same seed. Run by scripts/test.sh after scripts/web.sh:
//   node --test tests/web/
// The site is served at /, and the page test's site (the same with the test's own exercises of
// tests/web/exercises built in) at /test/.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {execFileSync} = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const site = process.env.KRENOT_SITE || path.join(root, 'build-web/site');
const testSite = process.env.KRENOT_TEST_SITE || path.join(root, 'build-web/site-test');
const replayTool = process.env.KRENOT_REPLAY || path.join(root, 'build/krenot-replay');
const chromiumPath = process.env.KRENOT_CHROMIUM || '/usr/bin/chromium';
const {chromium} = require(path.join(root, 'build-web/node_modules/playwright-core'));
const ScreenText = require(path.join(root, 'web/screen_text.js'));

const kStartUpKeys = 'Space Space Space Esc';

// Key-script tokens as Playwright names the keys.
const kPlaywrightKeys = {
  Enter: 'Enter', Esc: 'Escape', Bksp: 'Backspace', Tab: 'Tab', Space: 'Space', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End',
  PgUp: 'PageUp', PgDn: 'PageDown', Del: 'Delete', Ins: 'Insert',
};

// "Right*3 Enter" as single tokens.
function Tokens(script) {
  const tokens = [];
  for (const word of script.split(/\s+/).filter(Boolean)) {
    const [token, times] = word.split('*');
    for (let i = 0; i < (times === undefined ? 1 : Number(times)); ++i) tokens.push(token);
  }
  return tokens;
}

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};

let server;
let origin;
let browser;

test.before(async () => {
  for (const folder of [site, testSite])
    assert.ok(fs.existsSync(path.join(folder, 'krenot.wasm')), `no web build in ${folder}`);
  server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let folder = site;
    if (name.startsWith('/test/')) {
      folder = testSite;
      name = name.slice('/test'.length);
    }
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) ||
        fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--no-sandbox', '--disable-dev-shm-usage'],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// The screen krenot-replay ends on for a script: of the seed, or with other options (a recording
// that names its seed and exercise needs none).
function Replay(script, seed, options = ['--seed', String(seed)]) {
  const lines = execFileSync(replayTool, options, {input: script}).toString().trim().split('\n');
  return JSON.parse(lines[lines.length - 1]);
}

// A page of the game; errors collects what it logged as an error. init runs in the page before
// its own scripts.
async function OpenGame(query = '', options = {}, init = null) {
  const context = await browser.newContext({acceptDownloads: true, ...options});
  if (init !== null) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${origin}/${query}`);
  await page.waitForFunction(() => window.krenotState && krenotState().waiting);
  return {page, errors, context, keys: 0};
}

async function Close(game) {
  await game.context.close();
}

// Presses the keys of a script and waits until the game has read them all and waits again.
async function Press(game, script) {
  for (const token of Tokens(script)) {
    await game.page.keyboard.press(kPlaywrightKeys[token] || token);
    ++game.keys;
  }
  await Settled(game);
}

async function Settled(game) {
  await game.page.waitForFunction(
      (n) => krenotState().keysRead === n && (krenotState().waiting || krenotState().over),
      game.keys);
}

// A key press as the browser gets it from a keyboard layout Playwright does not know.
async function PressTyped(game, character) {
  const cdp = await game.page.context().newCDPSession(game.page);
  await cdp.send('Input.dispatchKeyEvent',
                 {type: 'keyDown', key: character, text: character, unmodifiedText: character});
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: character});
  await cdp.detach();
  ++game.keys;
  await Settled(game);
}

function Cells(game) {
  return game.page.evaluate(() => krenotCells());
}

// The screen's text copy for screen readers, row by row, and what the live region says.
function Mirror(game) {
  return game.page.evaluate(() => document.getElementById('screen-text').textContent.split('\n'));
}

function Said(game) {
  return game.page.evaluate(
      () => [...document.getElementById('screen-changes').children].map((line) => line.textContent));
}

async function ExpectReplayScreen(game, script, seed) {
  const cells = await Cells(game);
  const replay = Replay(script, seed);
  assert.equal(cells.columns, replay.columns);
  assert.deepEqual(cells.text, replay.text);
  assert.deepEqual(cells.attr, replay.attr);
  assert.deepEqual(cells.cursor, replay.cursor);
  assert.deepEqual(await Mirror(game), replay.text);
}

test('the title screen shows in 40 columns as the replay has it', async () => {
  const game = await OpenGame('?seed=3');
  await ExpectReplayScreen(game, '', 3);
  assert.equal((await Cells(game)).columns, 40);
  // Drawn in the page's own font, not one the machine happens to have.
  const font = await game.page.evaluate(
      () => [...document.fonts].filter((f) => f.family.includes('Krenot Mono')).map((f) => f.status));
  assert.deepEqual(font, ['loaded']);
  assert.deepEqual(game.errors, []);
  await Close(game);
});

test('the start-up keys reach the main menu, a move along it and the break menu as replayed',
     async () => {
       const game = await OpenGame('?seed=3');
       await Press(game, kStartUpKeys);
       const menu = await Cells(game);
       assert.match(menu.text[0], /Что Вы намерены сделать сейчас \?/);
       await ExpectReplayScreen(game, kStartUpKeys, 3);
       await Press(game, 'Right');
       await ExpectReplayScreen(game, `${kStartUpKeys} Right`, 3);
       await Press(game, 'Right*7 Enter');
       await ExpectReplayScreen(game, `${kStartUpKeys} Right*8 Enter`, 3);
       assert.deepEqual(game.errors, []);
       await Close(game);
     });

test('every key of the terminal reaches the game and the download replays to the same screen',
     async () => {
       const game = await OpenGame('?seed=17');
       await Press(game, `${kStartUpKeys} Ins Del Tab Bksp Home PgUp PgDn Up Down q 7 +`);
       // Tab is the game's key: the focus stays on the screen.
       assert.equal(await game.page.evaluate(() => document.activeElement.id), 'screen');
       await PressTyped(game, 'ж');
       await PressTyped(game, 'Ё');
       await Press(game, 'Right*2');
       const [download] = await Promise.all([
         game.page.waitForEvent('download'),
         game.page.click('#download'),
       ]);
       const recording = fs.readFileSync(await download.path(), 'utf8');
       const lines = recording.trim().split('\n');
       assert.equal(lines[0], '# seed 17');
       // Each key with its time, the times never going back.
       const times = lines.slice(1).map((line) => Number(line.match(/^\S+ # t=(\d+)$/)[1]));
       times.forEach((time, k) => assert.ok(k === 0 || time >= times[k - 1], lines[k + 1]));
       assert.deepEqual(lines.slice(1).map((line) => line.split(' ')[0]), [
         ...Tokens(kStartUpKeys), 'Ins', 'Del', 'Tab', 'Bksp', 'Home', 'PgUp', 'PgDn', 'Up',
         'Down', 'q', '7', '+', 'Code:166', 'Code:240', 'Right', 'Right',
       ]);
       // The download leaves the keys with the game.
       await Press(game, 'Left');
       const cells = await Cells(game);
       const replay = Replay(`${recording} Left`, 17);
       assert.deepEqual([cells.text, cells.attr], [replay.text, replay.attr]);
       assert.deepEqual(game.errors, []);
       await Close(game);
     });

test('a close asks first while keys are not downloaded, and not once they are', async () => {
  const close = async (game) => {
    const asked = [];
    const listener = async (dialog) => {
      asked.push(dialog.type());
      await dialog.dismiss();
    };
    game.page.on('dialog', listener);
    await game.page.close({runBeforeUnload: true});
    // A dismissed question leaves the page open; give the dialog its moment.
    await new Promise((resolve) => setTimeout(resolve, 500));
    if (!game.page.isClosed()) game.page.off('dialog', listener);
    return asked;
  };
  const untouched = await OpenGame('?seed=17');
  assert.deepEqual(await close(untouched), [], 'nothing played, nothing to lose');
  assert.equal(untouched.page.isClosed(), true);
  await Close(untouched);

  const game = await OpenGame('?seed=17');
  await Press(game, kStartUpKeys);
  assert.deepEqual(await close(game), ['beforeunload']);
  assert.equal(game.page.isClosed(), false);
  await Promise.all([game.page.waitForEvent('download'), game.page.click('#download')]);
  assert.deepEqual(await close(game), []);
  assert.equal(game.page.isClosed(), true);
  await Close(game);
});

test('the download asks for the trainee\'s name, which the recording carries after its seed line',
     async () => {
       const game = await OpenGame('?seed=17');
       await Press(game, kStartUpKeys);
       const asked = [];
       const answers = ['ж'.repeat(61), '  Анна Петрова  '];
       game.page.on('dialog', (dialog) => {
         asked.push({type: dialog.type(), message: dialog.message(), value: dialog.defaultValue()});
         dialog.accept(answers.shift());
       });
       const [download] = await Promise.all([
         game.page.waitForEvent('download'),
         game.page.click('#download'),
       ]);
       const recording = fs.readFileSync(await download.path(), 'utf8');
       assert.deepEqual(recording.split('\n').slice(0, 3), ['# seed 17', '# name: Анна Петрова',
                                                           recording.split('\n')[2]]);
       assert.match(recording.split('\n')[2], /^Space # t=\d+$/);
       // Sixty characters, not bytes: the longer name is asked for again.
       assert.deepEqual(asked.map((a) => a.type), ['prompt', 'prompt']);
       assert.equal(asked[0].value, '');
       assert.match(asked[1].message, /длиннее 60/);
       // A comment to the replay: the same keys, the same screen.
       const cells = await Cells(game);
       const replay = Replay(recording, 17, []);
       assert.deepEqual([cells.text, cells.attr], [replay.text, replay.attr]);

       // The next download offers the name again; Cancel leaves it out.
       game.page.removeAllListeners('dialog');
       game.page.on('dialog', (dialog) => {
         asked.push({value: dialog.defaultValue()});
         dialog.dismiss();
       });
       const [second] = await Promise.all([
         game.page.waitForEvent('download'),
         game.page.click('#download'),
       ]);
       assert.equal(asked[2].value, 'Анна Петрова');
       assert.match(fs.readFileSync(await second.path(), 'utf8'), /^# seed 17\nSpace # t=\d+\n/);
       assert.deepEqual(game.errors, []);
       await Close(game);
     });

test('a day played to its report with many keys ends on the replayed screen', async () => {
  // Keys in a fixed pseudo-random order, End left out: the game goes on through menus, maps,
  // tables and the report's screens, where the deepest key reads wait.
  const alphabet = ['Up', 'Down', 'Left', 'Right', 'Enter', 'Enter', 'Esc', 'Home', 'PgDn', 'PgUp',
                    '+', '-', '1', '5', 'Space', 'Del', 'Bksp'];
  let seed = 12345;
  const keys = [];
  for (let i = 0; i < 600; ++i) {
    seed = (seed * 13077 + 6925) % 32768;
    keys.push(alphabet[seed % alphabet.length]);
  }
  const script = `${kStartUpKeys} Right*7 Enter Enter*30 ${keys.join(' ')}`;
  const game = await OpenGame('?seed=101');
  await Press(game, script);
  await ExpectReplayScreen(game, script, 101);
  assert.deepEqual(game.errors, []);
  await Close(game);
});

test('End after an action ends the game and the page says so', async () => {
  const game = await OpenGame('?seed=5');
  await Press(game, `${kStartUpKeys} Right*8 Enter Enter Enter End`);
  const state = await game.page.evaluate(() => krenotState());
  assert.equal(state.over, true);
  assert.equal(state.status, 0);
  assert.equal(await game.page.isVisible('#overlay'), true);
  assert.match(await game.page.textContent('#overlay-title'), /Игра окончена/);
  assert.equal(await game.page.getAttribute('#same-again', 'href'), '?seed=5');
  // The last screen stays under the notice, and the session can still be taken away.
  await ExpectReplayScreen(game, `${kStartUpKeys} Right*8 Enter Enter Enter`, 5);
  const [download] = await Promise.all([
    game.page.waitForEvent('download'),
    game.page.click('#download'),
  ]);
  assert.match(fs.readFileSync(await download.path(), 'utf8'), /\nEnter # t=\d+\nEnd # t=\d+\n$/);
  assert.deepEqual(game.errors, []);
  await Close(game);
});

test('the seed comes from the clock without ?seed and a bad one is refused', async () => {
  const game = await OpenGame();
  // The game reads the clock after the title pages, as in the terminal.
  assert.equal(await game.page.evaluate(() => Module._krenot_seed()), -1);
  await Press(game, 'Space Space Space');
  await Settled(game);
  const seed = await game.page.evaluate(() => Module._krenot_seed());
  // Hours, minutes, seconds and hundredths add up to at most 23 + 59 + 59 + 99.
  assert.ok(seed >= 0 && seed <= 240, `seed ${seed}`);
  assert.match(await game.page.textContent('#seed'), new RegExp(`${seed}$`));
  assert.deepEqual(game.errors, []);
  await Close(game);

  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${origin}/?seed=12x`);
  await page.waitForFunction(() => window.krenotState && krenotState().over);
  assert.equal((await page.evaluate(() => krenotState())).status, 2);
  assert.match(await page.textContent('#overlay-message'), /12x/);
  await context.close();
});

test('cells are whole device pixels at any window size', async () => {
  for (const [width, height, scale] of [[1234, 777, 1], [800, 600, 1.5], [1920, 1080, 2]]) {
    const game = await OpenGame('?seed=1',
                                {viewport: {width, height}, deviceScaleFactor: scale});
    const size = await game.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return {pixelWidth: canvas.width, pixelHeight: canvas.height, cssWidth: box.width,
              cssHeight: box.height, left: box.left, top: box.top};
    });
    assert.equal(size.pixelWidth % 80, 0);
    assert.equal(size.pixelHeight % 25, 0);
    assert.ok(Math.abs(size.cssWidth * scale - size.pixelWidth) < 0.01, JSON.stringify(size));
    assert.ok(Math.abs(size.cssHeight * scale - size.pixelHeight) < 0.01, JSON.stringify(size));
    // It starts on a device pixel, so no cell is resampled.
    for (const edge of [size.left, size.top]) {
      assert.ok(Math.abs(edge * scale - Math.round(edge * scale)) < 0.01, JSON.stringify(size));
    }
    assert.ok(size.cssWidth <= width && size.cssHeight <= height, JSON.stringify(size));
    // Most of the window is used.
    assert.ok(size.cssWidth > 0.7 * width || size.cssHeight > 0.7 * height, JSON.stringify(size));
    await Close(game);
  }
});

test('nothing runs while the game waits for a key', async (t) => {
  const game = await OpenGame('?seed=3');
  await Press(game, kStartUpKeys);
  const {page} = game;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => {
    const {metrics} = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  await page.evaluate(() => {
    window.scheduled = 0;
    for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
      const original = window[name];
      window[name] = (...args) => {
        ++window.scheduled;
        return original.apply(window, args);
      };
    }
  });
  const before = await busy();
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const seconds = (await busy()) - before;
  const scheduled = await page.evaluate(() => window.scheduled);
  const {titleShownMs} = await page.evaluate(() => krenotState());
  t.diagnostic(`title screen ${Math.round(titleShownMs)} ms after the page started loading`);
  t.diagnostic(`main thread busy ${(seconds * 1000).toFixed(1)} ms in 3 s of waiting`);
  assert.equal(scheduled, 0);
  assert.ok(seconds < 0.05, `busy for ${seconds} s while waiting`);
  await cdp.detach();
  assert.deepEqual(game.errors, []);
  await Close(game);
});

test('a text copy follows the screen and the live region says only what the last key changed',
     async () => {
       const game = await OpenGame('?seed=3');
       const {page} = game;
       assert.deepEqual(await page.evaluate(() => {
         const copy = document.getElementById('screen-text');
         const live = document.getElementById('screen-changes');
         return [copy.tagName, copy.getAttribute('role'), copy.getAttribute('aria-label'),
                 live.getAttribute('aria-live')];
       }), ['PRE', 'region', 'Экран игры текстом', 'polite']);
       // Screen readers find the copy, named, with its rows, though it is not shown.
       const cdp = await page.context().newCDPSession(page);
       const {nodes} = await cdp.send('Accessibility.getFullAXTree');
       await cdp.detach();
       const region = nodes.find((node) => node.role?.value === 'region');
       assert.equal(region?.name?.value, 'Экран игры текстом');
       const title = Replay('', 3);
       assert.ok(nodes.some((node) => node.role?.value === 'StaticText' &&
                                      String(node.name?.value).includes(title.text[12].trim())));
       // The first screen is all new.
       assert.deepEqual(await Mirror(game), title.text);
       assert.deepEqual(await Said(game), ScreenText.announcement(null, title));

       // Each key: the copy is krenot-replay's screen, and the region says what changed since
       // the key before. From the title pages through the main menu, a pop-up menu, the map
       // again and the station dialog.
       const script =
           `${kStartUpKeys} Right Right Down Home Enter Down Down Up Down*3 Esc Right*3 Enter ` +
           'Enter Right Left';
       let keys = '';
       let before = title;
       for (const key of Tokens(script)) {
         keys += ` ${key}`;
         await Press(game, key);
         const after = Replay(keys, 3);
         assert.deepEqual(await Mirror(game), after.text, keys);
         assert.deepEqual(await Said(game), ScreenText.announcement(before, after), keys);
         before = after;
       }
       assert.deepEqual(game.errors, []);
       await Close(game);

       // What it says, for a few keys of the main menu.
       const menu = await OpenGame('?seed=3');
       await Press(menu, kStartUpKeys);
       for (const [key, said] of [['Right', ['Справка', 'ПОЛУЧИТЬ СПРАВКУ']],
                                  ['Down', []],  // the main menu has no use for it
                                  ['Home', ['Сервис', 'ВЫЗВАТЬ СЛУЖЕБНУЮ ПРОГРАММУ']]]) {
         await Press(menu, key);
         assert.deepEqual(await Said(menu), said, key);
       }
       await Close(menu);
     });

// WCAG's contrast ratio of two CSS colours "rgb(r, g, b)".
function Contrast(first, second) {
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((value) => {
      const c = Number(value) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

test('the texts around the screen have a contrast of at least 4.5 to 1', async () => {
  // A narrow window, so that the keyboard notice shows; past the title pages, so that the seed
  // does; the screen without the keys, so that the focus hint does.
  const game = await OpenGame('?seed=3', {viewport: {width: 600, height: 600}});
  await Press(game, kStartUpKeys);
  await game.page.evaluate(() => document.getElementById('screen').blur());
  const looks = await game.page.evaluate(() => {
    const ids = ['focus-hint', 'seed', 'download', 'keys-hint', 'keyboard-notice',
                 'keyboard-notice-narrow'];
    return ids.map((id) => {
      const element = document.getElementById(id);
      // The colour behind the text: the first background that is not transparent.
      let behind = element;
      while (behind.parentElement !== null &&
             getComputedStyle(behind).backgroundColor === 'rgba(0, 0, 0, 0)') {
        behind = behind.parentElement;
      }
      const strong = element.querySelector('strong');
      return {id, shown: element.checkVisibility(), text: element.textContent.trim(),
              colours: [getComputedStyle(element).color,
                        ...(strong === null ? [] : [getComputedStyle(strong).color])],
              background: getComputedStyle(behind).backgroundColor};
    });
  });
  for (const {id, shown, text, colours, background} of looks) {
    assert.ok(shown && text !== '', `${id} is not shown`);
    for (const colour of colours) {
      const ratio = Contrast(colour, background);
      assert.ok(ratio >= 4.5, `${id}: ${colour} on ${background} is ${ratio.toFixed(2)} to 1`);
    }
  }
  assert.deepEqual(game.errors, []);
  await Close(game);
});

test('a narrow window or a touch screen without a keyboard says that a keyboard is needed',
     async () => {
       const touch = {isMobile: true, hasTouch: true};
       const cases = [
         {name: 'a desktop window', options: {viewport: {width: 1234, height: 777}},
          narrow: false, touch: false},
         {name: 'a narrow window', options: {viewport: {width: 600, height: 700}},
          narrow: true, touch: false},
         {name: 'a tablet', options: {viewport: {width: 1024, height: 768}, ...touch},
          narrow: false, touch: true},
         {name: 'a phone', options: {viewport: {width: 390, height: 844}, deviceScaleFactor: 3,
                                     ...touch},
          narrow: true, touch: true},
         // A laptop with a touch screen: its touchpad is a fine pointer, which the browser's
         // emulation cannot add, so the page is told of it.
         {name: 'a touch screen and a touchpad',
          options: {viewport: {width: 1234, height: 777}, ...touch},
          init: () => {
            const matchMedia = window.matchMedia.bind(window);
            window.matchMedia = (query) => (query === '(any-pointer: fine)'
                                                ? {media: query, matches: true,
                                                   addEventListener: () => {}}
                                                : matchMedia(query));
          },
          narrow: false, touch: false},
       ];
       const Shown = (game) => game.page.evaluate(() => {
         const shown = (id) => document.getElementById(id).checkVisibility();
         const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
         return {notice: shown('keyboard-notice'), narrow: shown('keyboard-notice-narrow'),
                 touch: shown('keyboard-notice-touch'),
                 text: document.getElementById('keyboard-notice').innerText,
                 noticeBox: box('keyboard-notice'), screenBox: box('screen'),
                 consoleBox: box('console')};
       });
       // The game stays on the page, under the notice and whole in the room left to it.
       const ExpectGameShown = (shown, name) => {
         const {noticeBox, screenBox, consoleBox} = shown;
         assert.ok(screenBox.width > 0 && screenBox.height > 0, name);
         if (shown.notice) assert.ok(screenBox.top >= noticeBox.bottom - 0.01, name);
         assert.ok(screenBox.top >= consoleBox.top - 0.01 &&
                   screenBox.bottom <= consoleBox.bottom + 0.01, name);
       };
       for (const {name, options, init, narrow, touch: touchOnly} of cases) {
         const game = await OpenGame('?seed=3', options, init);
         const shown = await Shown(game);
         assert.deepEqual([shown.notice, shown.narrow, shown.touch],
                          [narrow || touchOnly, narrow, touchOnly], name);
         if (shown.notice) assert.match(shown.text, /^Для игры нужна клавиатура\./, name);
         if (touchOnly) assert.match(shown.text, /Подключите клавиатуру/, name);
         if (narrow) assert.match(shown.text, /80×25 не помещается/, name);
         ExpectGameShown(shown, name);
         await ExpectReplayScreen(game, '', 3);
         // A key from a keyboard shows there is one; the window stays as narrow as it was.
         await Press(game, 'Space');
         const afterKey = await Shown(game);
         assert.deepEqual([afterKey.notice, afterKey.narrow, afterKey.touch],
                          [narrow, narrow, false], name);
         ExpectGameShown(afterKey, name);
         await ExpectReplayScreen(game, 'Space', 3);
         assert.deepEqual(game.errors, []);
         await Close(game);
       }
     });

// The help line's text, and whether it stands below the screen in colours that read well.
async function HelpLine(game) {
  return game.page.evaluate(() => {
    const line = document.getElementById('help-line');
    const screenBox = document.getElementById('screen').getBoundingClientRect();
    const box = line.getBoundingClientRect();
    const style = getComputedStyle(line);
    const luminance = (colour) => {
      const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((v) => {
        const c = Number(v) / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(style.color), luminance(style.backgroundColor)].sort((a, b) => b - a);
    return {text: line.textContent, below: box.top >= screenBox.bottom - 0.5 && box.height > 0,
            contrast: (light + 0.05) / (dark + 0.05)};
  });
}

test('the help line under the screen says what the game waits for', async () => {
  const game = await OpenGame('?seed=3');
  const steps = [
    ['', /^Нажмите любую клавишу$/],
    [kStartUpKeys, /Enter: выполнить .*End: выход из игры/],
    ['Right*2 Enter', /меню открыто на первом.*Esc: назад/],
    ['Esc', /^Любая клавиша: снова меню \(сама клавиша пропадает\) .*End: выход из игры$/],
    ['Space', /Enter: выполнить .*End: выход из игры/],
  ];
  assert.equal(await game.page.isVisible('#exercise'), false, 'no exercise, no briefing');
  for (const [keys, words] of steps) {
    if (keys !== '') await Press(game, keys);
    const line = await HelpLine(game);
    assert.match(line.text, words, `after "${keys}"`);
    assert.ok(line.below, 'the line stands below the screen');
    assert.ok(line.contrast >= 4.5, `contrast ${line.contrast}`);
  }
  // The line is no part of the screen: the cells are the replay's.
  await ExpectReplayScreen(game, `${kStartUpKeys} Right*2 Enter Esc Space`, 3);
  await Press(game, 'Right*8 Enter Enter Enter End');
  assert.equal((await HelpLine(game)).text, '', 'nothing is waited for once the game is over');
  assert.deepEqual(game.errors, []);
  await Close(game);
});

const kTestExercise = path.join(root, 'tests/web/exercises/page-test.toml');
// To the weather report for 15:00 of day 1, which the test's exercise sets (801 mm).
const kWeatherKeys = `${kStartUpKeys} Right*2 Enter Down Enter`;

function SiteIndex(folder) {
  return JSON.parse(fs.readFileSync(path.join(folder, 'exercises.json'), 'utf8'));
}

// What the page shows of the exercise, as text and to screen readers.
async function ExerciseShown(game) {
  const shown = await game.page.evaluate(() => {
    const section = document.getElementById('exercise');
    const heading = section.querySelector('h1');
    return {shown: section.checkVisibility(), heading: heading.textContent.replace(/\s+/g, ' '),
            title: document.getElementById('exercise-title').textContent,
            briefing: document.getElementById('exercise-briefing').textContent,
            elements: [...section.querySelectorAll('*')].map((element) => element.tagName),
            injected: window.injected === true};
  });
  const cdp = await game.page.context().newCDPSession(game.page);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  shown.headings = nodes.filter((node) => node.role?.value === 'heading')
                       .map((node) => String(node.name?.value));
  shown.texts = nodes.filter((node) => node.role?.value === 'StaticText')
                    .map((node) => String(node.name?.value));
  return shown;
}

test('?exercise=NAME shows its title and briefing as text and plays it, its recording carries it',
     async () => {
       const entry = SiteIndex(testSite).find((e) => e.name === 'page-test');
       assert.ok(entry, 'the test site lists the test exercise');
       const game = await OpenGame('test/?exercise=page-test');
       // There before the title pages are past: the first frame waited for it.
       const before = await ExerciseShown(game);
       assert.equal(before.shown, true);
       assert.equal(before.title, entry.title);
       assert.equal(before.briefing, entry.briefing);
       assert.match(entry.title, /<b>/);
       assert.match(entry.briefing, /<script>/);
       // The markup in them is text: no element of it, and no script run.
       assert.deepEqual(before.elements, ['H1', 'SPAN', 'SPAN', 'P']);
       assert.equal(before.injected, false);
       assert.equal(before.heading, `Упражнение: ${entry.title}`);
       assert.ok(before.headings.includes(`Упражнение: ${entry.title}`), before.headings.join('|'));
       assert.ok(before.texts.some((text) => text.includes('Первая строка инструктажа.')));
       const colours = await game.page.evaluate(() => ['exercise-title', 'exercise-briefing'].map(
           (id) => getComputedStyle(document.getElementById(id)).color));
       const behind = await game.page.evaluate(
           () => getComputedStyle(document.getElementById('exercise')).backgroundColor);
       for (const colour of colours) assert.ok(Contrast(colour, behind) >= 4.5, colour);

       // Its facts, not the plain seed's: the weather it sets, as krenot-replay plays it.
       await Press(game, kWeatherKeys);
       const cells = await Cells(game);
       assert.ok(cells.text.some((row) => row.includes('Давление 801 мм.рт.ст.')), cells.text.join('\n'));
       const exerciseReplay = Replay(kWeatherKeys, null, ['--exercise', kTestExercise]);
       assert.deepEqual([cells.text, cells.attr], [exerciseReplay.text, exerciseReplay.attr]);
       assert.notDeepEqual(cells.text, Replay(kWeatherKeys, entry.seed).text);
       assert.equal(await game.page.evaluate(() => Module._krenot_seed()), entry.seed);
       assert.equal(await game.page.textContent('#seed'), `Вариант ${entry.seed}`);
       assert.equal(await game.page.getAttribute('#same-again', 'href'), '?exercise=page-test');

       // hints = false: the game tells nothing on the help line, and the page leaves it out.
       const help = await game.page.evaluate(() => {
         const line = document.getElementById('help-line');
         return {text: line.textContent, shown: line.checkVisibility(),
                 game: Module.UTF8ToString(Module._krenot_help_line())};
       });
       assert.deepEqual(help, {text: '', shown: false, game: ''});
       assert.equal((await ExerciseShown(game)).shown, true, 'still shown during the game');

       const [download] = await Promise.all([
         game.page.waitForEvent('download'),
         game.page.click('#download'),
       ]);
       assert.equal(download.suggestedFilename(), 'krenot-page-test.keys');
       const recording = fs.readFileSync(await download.path(), 'utf8');
       const fileLines = fs.readFileSync(kTestExercise, 'utf8').replace(/\n$/, '').split('\n');
       const lines = recording.trim().split('\n');
       assert.equal(lines[0], `# seed ${entry.seed}`);
       assert.deepEqual(lines.slice(1, 1 + fileLines.length),
                        fileLines.map((line) => `# exercise: ${line}`));
       // The keys, each with its time.
       assert.deepEqual(lines.slice(1 + fileLines.length).map((line) => line.replace(/ # t=\d+$/, '')),
                        Tokens(kWeatherKeys));
       // The recording alone replays the exercise's game.
       const replay = Replay(recording, null, []);
       assert.deepEqual([replay.text, replay.attr], [cells.text, cells.attr]);
       assert.deepEqual(game.errors, []);
       await Close(game);
     });

test('a bad, an unknown or a seeded ?exercise= ends the game at once and says why', async () => {
  const cases = [
    ['test/?exercise=../data/Karta', /letters, digits, - and _\), not '\.\.\/data\/Karta'$/],
    ['test/?exercise=page-test.toml', /not 'page-test\.toml'$/],
    ['test/?exercise=', /not ''$/],
    ['test/?exercise=%D0%B0%0A', /not 'а\\x0A'$/],
    ['test/?exercise=no-such', /^the site has no exercise 'no-such'$/],
    ['test/?exercise=page-test&seed=3', /^\?seed= goes against the exercise's own seed$/],
    ['test/?seed=3&exercise=page-test', /^\?seed= goes against the exercise's own seed$/],
    // The test's own exercise is the test site's alone.
    ['?exercise=page-test', /^the site has no exercise 'page-test'$/],
  ];
  for (const [query, message] of cases) {
    const context = await browser.newContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${origin}/${query}`);
    await page.waitForFunction(() => window.krenotState && krenotState().over);
    assert.equal((await page.evaluate(() => krenotState())).status, 2, query);
    assert.match(await page.textContent('#overlay-message'), message, query);
    assert.match(await page.textContent('#overlay-title'), /Игра не может продолжаться/, query);
    assert.equal(await page.isVisible('#exercise'), false, query);
    assert.equal(await page.isVisible('#screen'), true, query);
    assert.deepEqual(errors, [], query);
    await context.close();
  }
});

test("each of the site's exercises starts on the page with its title and its seed", async () => {
  for (const entry of SiteIndex(site)) {
    const game = await OpenGame(`?exercise=${entry.name}`);
    const shown = await ExerciseShown(game);
    assert.deepEqual([shown.shown, shown.title, shown.briefing],
                     [true, entry.title, entry.briefing], entry.name);
    await Press(game, kStartUpKeys);
    assert.equal(await game.page.evaluate(() => Module._krenot_seed()), entry.seed, entry.name);
    assert.equal(await game.page.isVisible('#help-line'), entry.hints, entry.name);
    assert.deepEqual(game.errors, [], entry.name);
    await Close(game);
  }
});

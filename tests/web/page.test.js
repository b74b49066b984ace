'use strict';

// The page in headless Chromium (Debian's, driven by playwright-core): real key presses go to the
// game, and what the page shows is compared cell by cell with krenot-replay playing the same keys
// on the same seed. Run by scripts/test.sh after scripts/web.sh:
//   node --test tests/web/
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {execFileSync} = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const site = process.env.KRENOT_SITE || path.join(root, 'build-web/site');
const replayTool = process.env.KRENOT_REPLAY || path.join(root, 'build/krenot-replay');
const chromiumPath = process.env.KRENOT_CHROMIUM || '/usr/bin/chromium';
const {chromium} = require(path.join(root, 'build-web/node_modules/playwright-core'));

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
  assert.ok(fs.existsSync(path.join(site, 'krenot.wasm')), `no web build in ${site}`);
  server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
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

// The screen krenot-replay ends on for a script.
function Replay(script, seed) {
  const lines = execFileSync(replayTool, ['--seed', String(seed)], {input: script})
                    .toString().trim().split('\n');
  return JSON.parse(lines[lines.length - 1]);
}

// A page of the game; errors collects what it logged as an error.
async function OpenGame(query = '', options = {}) {
  const context = await browser.newContext({acceptDownloads: true, ...options});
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

async function ExpectReplayScreen(game, script, seed) {
  const cells = await Cells(game);
  const replay = Replay(script, seed);
  assert.equal(cells.columns, replay.columns);
  assert.deepEqual(cells.text, replay.text);
  assert.deepEqual(cells.attr, replay.attr);
  assert.deepEqual(cells.cursor, replay.cursor);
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
       assert.deepEqual(lines.slice(1), [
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
  assert.match(fs.readFileSync(await download.path(), 'utf8'), /\nEnter\nEnd\n$/);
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

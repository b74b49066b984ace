'use strict';

// The debrief page's session player in headless Chromium (Debian's, driven by playwright-core):
// krenot-debrief writes the page of a recording, the page opens from disk, and the screen it
// shows after key N, as text, colours and cursor, is krenot-replay's screen after the same N
// keys. The keys and the timeline's markers jump where they say. Prints the page's size, the time
// it takes to open and a step's redraw, as figures only. Needs the native build (build/) and
// playwright-core (scripts/deps.sh web):
//   node --test tests/web/player.test.js
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const replayTool = process.env.KRENOT_REPLAY || path.join(root, 'build/krenot-replay');
const debriefTool = process.env.KRENOT_DEBRIEF || path.join(root, 'build/krenot-debrief');
const chromiumPath = process.env.KRENOT_CHROMIUM || '/usr/bin/chromium';
const {chromium} = require(path.join(root, 'build-web/node_modules/playwright-core'));
const ScreenText = require(path.join(root, 'web/screen_text.js'));

// Thirty days of every main-menu action (tests/data/yardstick/make_session.py): 3999 keys.
const yardstick = path.join(root, 'tests/data/yardstick/session.txt');

let browser;
let folder;

test.before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'krenot-player-'));
  browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--no-sandbox', '--disable-dev-shm-usage'],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  if (folder) fs.rmSync(folder, {recursive: true, force: true});
});

// The debrief page of a recording, written into the test's folder.
function Debrief(recording, name) {
  const script = path.join(folder, `${name}.txt`);
  const page = path.join(folder, `${name}.html`);
  fs.writeFileSync(script, recording);
  execFileSync(debriefTool, [script, '-o', page]);
  return page;
}

// The screen krenot-replay shows after the first n keys of a recording of one key a line.
function ReplayAfter(lines, n) {
  const script = `${lines.slice(0, n + 1).join('\n')}\n`;
  const out = execFileSync(replayTool, [], {input: script}).toString().trim().split('\n');
  return JSON.parse(out[out.length - 1]);
}

async function Open(file) {
  const context = await browser.newContext({viewport: {width: 1300, height: 1000}});
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  const started = Date.now();
  await page.goto(`file://${file}`);
  await page.waitForFunction(() => window.krenotPlayer && krenotPlayer.timings.readyMs !== null);
  const openMs = Date.now() - started;
  return {page, errors, context, openMs};
}

function Frame(player) {
  return player.page.evaluate(() => krenotPlayer.frame());
}

async function ExpectReplayScreen(player, lines, n) {
  const shown = await player.page.evaluate(() => ({cells: krenotPlayer.cells(), text: krenotPlayer.text()}));
  const replay = ReplayAfter(lines, n);
  assert.equal(shown.cells.columns, replay.columns, `key ${n}`);
  assert.deepEqual(shown.text, replay.text, `key ${n}`);
  assert.deepEqual(shown.cells.text, replay.text, `key ${n}`);
  assert.deepEqual(shown.cells.attr, replay.attr, `key ${n}`);
  assert.deepEqual(shown.cells.cursor, replay.cursor, `key ${n}`);
}

test('the yardstick month: the screen after key N is the replay\'s after the same keys',
     async (t) => {
       const lines = fs.readFileSync(yardstick, 'utf8').trim().split('\n');
       const file = Debrief(`${lines.join('\n')}\n`, 'yardstick');
       const size = fs.statSync(file).size;
       const player = await Open(file);
       const {page} = player;
       const frames = await page.evaluate(() => krenotPlayer.frames());
       assert.equal(frames, 3999);
       // Keys spread over the month, some of them stepped to with the arrow key.
       const canvas = page.locator('#player-screen');
       await canvas.click();
       let seed = 4242;
       const keys = [0, 1, 2, 3, 4, 5, 17, 40];
       for (let i = 0; i < 30; ++i) {
         seed = (seed * 13077 + 6925) % 32768;
         keys.push(Math.floor((seed / 32768) * (frames - 1)));
       }
       keys.push(frames - 1);
       for (const n of keys) {
         if (n >= 3) {
           await page.evaluate((k) => krenotPlayer.go(k), n - 3);
           for (let k = 0; k < 3; ++k) await page.keyboard.press('ArrowRight');
         } else {
           await page.evaluate((k) => krenotPlayer.go(k), n);
         }
         assert.equal(await Frame(player), n);
         await ExpectReplayScreen(player, lines, n);
       }
       // A step back with the arrow key shows the screen before.
       await page.keyboard.press('ArrowLeft');
       await ExpectReplayScreen(player, lines, frames - 2);

       // The live region says what the last key changed, as the game's page would.
       await page.evaluate(() => krenotPlayer.go(99));
       const before = await page.evaluate(() => krenotPlayer.cells());
       await page.keyboard.press('ArrowRight');
       const after = await page.evaluate(() => krenotPlayer.cells());
       assert.deepEqual(await page.evaluate(() => krenotPlayer.said()),
                        ScreenText.announcement(before, after));

       // A step's redraw, timed in the page: the average over a run of steps.
       const stepMs = await page.evaluate(() => {
         krenotPlayer.go(1000);
         const start = performance.now();
         for (let n = 1001; n <= 1400; ++n) krenotPlayer.go(n);
         return (performance.now() - start) / 400;
       });
       const jumpMs = await page.evaluate(() => {
         const start = performance.now();
         for (let n = 0; n < 100; ++n) krenotPlayer.go((n * 397) % 3999);
         return (performance.now() - start) / 100;
       });
       t.diagnostic(`yardstick page: ${(size / 1024 / 1024).toFixed(2)} MB, ${frames} screens; ` +
                    `open to the first screen ${player.openMs} ms; a step redraws in ` +
                    `${stepMs.toFixed(2)} ms, a jump in ${jumpMs.toFixed(2)} ms`);
       assert.ok(size < 4 * 1024 * 1024, `${size} bytes`);
       assert.deepEqual(player.errors, []);
       await player.context.close();
     });

test('the keys jump a key, an action, the start of a day and of the next', async () => {
  const lines = fs.readFileSync(yardstick, 'utf8').trim().split('\n');
  const player = await Open(Debrief(`${lines.join('\n')}\n`, 'jumps'));
  const {page} = player;
  const actions = await page.evaluate(() => krenotPlayer.actions());
  const at = (n) => page.evaluate((k) => krenotPlayer.at(k), n);
  const press = async (key) => {
    await page.keyboard.press(key);
    return Frame(player);
  };
  await page.locator('#player-screen').click();
  await page.evaluate(() => krenotPlayer.go(0));
  // PgDn from the start: each action's first screen in turn, and back with PgUp.
  for (const action of actions.slice(0, 12)) assert.equal(await press('PageDown'), action.first);
  for (const action of actions.slice(0, 11).reverse()) assert.equal(await press('PageUp'), action.first);
  // Inside an action PgUp goes to its own start first.
  const fifth = actions[40];
  await page.evaluate((k) => krenotPlayer.go(k), fifth.first + 2);
  assert.equal(await press('PageUp'), fifth.first);
  // End: the next day's first screen; Home: this day's start, then the day before's.
  const day = (await at(fifth.first)).day;
  const next = await press('End');
  assert.equal((await at(next)).day, day + 1);
  assert.equal((await at(next - 1)).day, day);
  const later = next + 25;
  await page.evaluate((k) => krenotPlayer.go(k), later);
  assert.equal(await press('Home'), next);
  const before = await press('Home');
  assert.equal((await at(before)).day, day);
  assert.equal((await at(before - 1)).day, day - 1);
  assert.equal(await press('ArrowRight'), before + 1);
  assert.equal(await press('ArrowLeft'), before);
  // The buttons do the same.
  await page.click('button[data-jump="PageDown"]');
  assert.equal(await Frame(player), actions.find((a) => a.first > before).first);

  // A marker names itself when hovered and goes to its screen when clicked: the day's report.
  const report = page.locator('.player-day[data-day="3"] .player-marker.report');
  assert.match(await report.getAttribute('title'), /^Справка: оценка \d+\.\d\d %, средняя/);
  await report.click();
  assert.equal(await Frame(player), Number(await report.getAttribute('data-frame')));
  assert.ok((await page.evaluate(() => krenotPlayer.text())).some(
      (row) => row.includes('ВАША ОЦЕНКА ЗА ПРОШЕДШИЙ РАБОЧИЙ ДЕНЬ')));
  const titles = await page.locator('.player-day[data-day="3"] .player-marker')
                     .evaluateAll((markers) => markers.map((m) => m.className.split(' ')[1]));
  assert.equal(titles.filter((kind) => kind === 'action').length, 9);
  assert.ok(titles.includes('rain') || titles.includes('accident') || titles.includes('station'));
  // The truth beside the screen is the report's action's.
  assert.match(await page.textContent('#player-truth'), /в начале действия «С Э С»/);
  // And the command that tries it again from its choice in the main menu.
  const reportFrame = Number(await report.getAttribute('data-frame'));
  const action = actions.filter((a) => a.first <= reportFrame).pop();
  assert.match(await page.textContent('#player-truth .retry code'),
               new RegExp(`^krenot --resume \\S+ --at ${action.first} --record НОВАЯ$`));

  // Playing goes forward by itself, at the speed chosen, until paused.
  await page.click('button[data-speed="16"]');
  await page.evaluate(() => krenotPlayer.go(200));
  await page.click('#player-play');
  await page.waitForFunction(() => krenotPlayer.frame() > 203);
  await page.click('#player-play');
  assert.equal(await page.evaluate(() => krenotPlayer.playing()), false);
  assert.deepEqual(player.errors, []);
  await player.context.close();
});

test('a recording without times plays at an even pace, from its 40-column title on',
     async () => {
       const keys = ['Space', 'Space', 'Space', 'Esc', 'Right', 'Right', 'Enter', 'Enter', 'Space'];
       const lines = ['# seed 17', ...keys];
       const player = await Open(Debrief(`${lines.join('\n')}\n`, 'untimed'));
       const {page} = player;
       assert.equal(await page.evaluate(() => krenotPlayer.frames()), keys.length + 1);
       for (let n = 0; n <= keys.length; ++n) {
         await page.evaluate((k) => krenotPlayer.go(k), n);
         await ExpectReplayScreen(player, lines, n);
         assert.equal((await page.evaluate((k) => krenotPlayer.at(k), n)).ms, 600 * n);
       }
       assert.equal((await page.evaluate(() => krenotPlayer.cells())).columns, 80);
       await page.evaluate(() => krenotPlayer.go(0));
       assert.equal((await page.evaluate(() => krenotPlayer.cells())).columns, 40);
       assert.match(await page.textContent('#player-status'), /ровный темп/);
       // Drawn in the page's own font, not one the machine happens to have.
       const font = await page.evaluate(
           () => [...document.fonts].filter((f) => f.family.includes('Krenot Mono')).map((f) => f.status));
       assert.deepEqual(font, ['loaded']);
       assert.deepEqual(player.errors, []);
       await player.context.close();
     });

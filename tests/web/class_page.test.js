'use strict';

// The game page in class mode, in headless Chromium, against a stand-in for the class server's
// trainee side (fake_class_server.js): every key the game records reaches the server once, in
// order, through breaks and reloads, and a reload takes the game up where it stood. Run with the
// other page tests after scripts/web.sh:
//   node --test tests/web/
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {FakeClassServer} = require('./fake_class_server.js');

const root = path.resolve(__dirname, '../..');
const testSite = process.env.KRENOT_TEST_SITE || path.join(root, 'build-web/site-test');
const replayTool = process.env.KRENOT_REPLAY || path.join(root, 'build/krenot-replay');
const chromiumPath = process.env.KRENOT_CHROMIUM || '/usr/bin/chromium';
const {chromium} = require(path.join(root, 'build-web/node_modules/playwright-core'));

const kStartUpKeys = 'Space Space Space Esc';
const kPlaywrightKeys = {
  Enter: 'Enter', Esc: 'Escape', Space: 'Space', Up: 'ArrowUp', Down: 'ArrowDown',
  Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End', PgUp: 'PageUp',
  PgDn: 'PageDown',
};

function Tokens(script) {
  const tokens = [];
  for (const word of script.split(/\s+/).filter(Boolean)) {
    const [token, times] = word.split('*');
    for (let i = 0; i < (times === undefined ? 1 : Number(times)); ++i) tokens.push(token);
  }
  return tokens;
}

let fake;
let origin;
let browser;
let codes = 0;

test.before(async () => {
  assert.ok(fs.existsSync(path.join(testSite, 'krenot.wasm')), `no web build in ${testSite}`);
  fake = new FakeClassServer(testSite);
  origin = await fake.listen();
  browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--no-sandbox', '--disable-dev-shm-usage'],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  if (fake) fake.stop();
});

function Lesson(fields = {seed: 5}) {
  return fake.addLesson({code: `K${++codes}`, title: 'Урок', ...fields});
}

async function NewPage() {
  const context = await browser.newContext({acceptDownloads: true});
  const page = await context.newPage();
  const game = {page, context, errors: []};
  // The browser's own word on a request the server left unanswered is expected here.
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.text().startsWith('Failed to load resource'))
      game.errors.push(message.text());
  });
  page.on('pageerror', (error) => game.errors.push(error.message));
  return game;
}

async function Ready(game) {
  await game.page.waitForFunction(() => krenotState().waiting);
}

// A trainee joins the lesson through the link's form and waits for the game's first key.
async function Join(lesson, name) {
  const game = await NewPage();
  await game.page.goto(`${origin}/?join=${lesson.code}`);
  assert.equal(await game.page.inputValue('#class-code'), lesson.code);
  await game.page.fill('#class-name', name);
  await game.page.click('#class-join-form button');
  await Ready(game);
  return game;
}

// Presses the keys and waits until the game has read them all and waits again.
async function Press(game, script) {
  for (const token of Tokens(script)) {
    const before = await game.page.evaluate(() => krenotState().keysRead);
    await game.page.keyboard.press(kPlaywrightKeys[token] || token);
    await game.page.waitForFunction(
        (n) => krenotState().keysRead > n && (krenotState().waiting || krenotState().over),
        before);
  }
}

function Class(game) {
  return game.page.evaluate(() => krenotClass());
}

async function AllSent(game) {
  await game.page.waitForFunction(() => krenotClass().pending === 0 && krenotClass().online,
                                  null, {timeout: 20000});
}

// The keys of the game's own recording, as [TOKEN, MS].
async function RecordedKeys(game) {
  const text = await game.page.evaluate(() => Module.UTF8ToString(Module._krenot_recording()));
  return text.split('\n').filter((line) => line !== '' && !line.startsWith('#')).map((line) => {
    const [, token, ms] = /^(\S+) # t=(\d+)$/.exec(line);
    return [token, Number(ms)];
  });
}

function Cells(game) {
  return game.page.evaluate(() => krenotCells());
}

function Replay(script, options) {
  const lines = execFileSync(replayTool, options, {input: script}).toString().trim().split('\n');
  return JSON.parse(lines[lines.length - 1]);
}

test('a trainee joins by the link, and the server holds exactly the recording\'s keys in order',
     async () => {
       const lesson = Lesson();
       const game = await Join(lesson, 'Анна Петрова');
       await Press(game, `${kStartUpKeys} Right*3 Left Enter Esc`);
       await AllSent(game);
       const recorded = await RecordedKeys(game);
       assert.equal(recorded.length, 10);
       assert.deepEqual(fake.game('Анна Петрова').keys, recorded);
       assert.equal(fake.mostInFlight, 1, 'one request at a time');
       const state = await Class(game);
       assert.deepEqual(state, {joined: true, trainee: fake.game('Анна Петрова').trainee,
                                acked: 10, pending: 0, closed: false, online: true});
       // Kept in the browser: the token, the lesson and every key, all acknowledged.
       const stored = await game.page.evaluate(() => {
         const prefix = `krenot-class:${location.origin}:`;
         return JSON.parse(localStorage.getItem(prefix + localStorage.getItem(`${prefix}current`)));
       });
       assert.equal(stored.acked, 10);
       assert.deepEqual(stored.keys, recorded);
       assert.equal(stored.lesson.code, lesson.code);
       assert.match(stored.token, /^[0-9a-f]{32}$/);
       // Its screen is the seed's, and nothing is asked on leaving once the server has it all.
       const replay = Replay(recorded.map(([token]) => token).join('\n'), ['--seed', '5']);
       assert.deepEqual((await Cells(game)).text, replay.text);
       // A seed in the address is a game of its own beside the class game.
       const other = await game.context.newPage();
       await other.goto(`${origin}/?seed=5`);
       await other.waitForFunction(() => krenotState().waiting);
       assert.deepEqual(await other.evaluate(() => krenotClass()), {joined: false});
       await other.close();
       const asked = [];
       game.page.on('dialog', (dialog) => {
         asked.push(dialog.type());
         dialog.dismiss();
       });
       await game.page.close({runBeforeUnload: true});
       assert.deepEqual(asked, []);
       assert.deepEqual(game.errors, []);
       await game.context.close();
     });

test('through a network cut, lost requests and answers, 503 and 429 nothing is lost or doubled',
     async () => {
       const lesson = Lesson();
       const game = await Join(lesson, 'Борис');
       await Press(game, kStartUpKeys);
       await AllSent(game);

       await game.context.setOffline(true);
       await Press(game, 'Right*2 Left');
       await game.page.waitForFunction(() => !krenotClass().online);
       assert.equal((await Class(game)).pending, 3);
       await game.context.setOffline(false);
       await AllSent(game);

       for (const fault of ['drop', 'drop-answer', '503', '429']) {
         fake.fault = fault;
         await Press(game, 'Right Left');
         await game.page.waitForFunction(() => krenotClass().pending > 0 || !krenotClass().online);
         fake.fault = null;
         await AllSent(game);
       }
       const recorded = await RecordedKeys(game);
       assert.equal(recorded.length, 15);
       assert.deepEqual(fake.game('Борис').keys, recorded);
       await game.context.close();
     });

test('a reload takes the game up on the same screen, also with the server away, and it goes on',
     async () => {
       const lesson = Lesson({seed: 11});
       const game = await Join(lesson, 'Вера');
       await Press(game, `${kStartUpKeys} Right*2 Enter Down`);
       await AllSent(game);
       const before = await Cells(game);
       const keysBefore = await RecordedKeys(game);

       await game.page.reload();
       await Ready(game);
       assert.deepEqual(await Cells(game), before, 'the screen the trainee saw');
       assert.deepEqual(await RecordedKeys(game), keysBefore, 'the keys with their times');
       await Press(game, 'Enter');
       await AllSent(game);

       // Unsent keys and the server unreachable at the reload: the browser's own copy serves.
       fake.fault = 'drop';
       await Press(game, 'Esc Right');
       const unsent = await Cells(game);
       assert.equal((await Class(game)).pending, 2);
       await game.page.reload();
       await Ready(game);
       assert.deepEqual(await Cells(game), unsent);
       assert.equal((await Class(game)).pending, 2);
       fake.fault = null;
       await Press(game, 'Left');
       await AllSent(game);
       const recorded = await RecordedKeys(game);
       assert.equal(recorded.length, keysBefore.length + 4);
       assert.deepEqual(fake.game('Вера').keys, recorded);
       const replay = Replay(recorded.map(([token]) => token).join('\n'), ['--seed', '11']);
       assert.deepEqual((await Cells(game)).text, replay.text);
       assert.deepEqual(game.errors, []);
       await game.context.close();
     });

test('a closed lesson is said, and the keys not sent stay in the browser', async () => {
  const lesson = Lesson();
  const game = await Join(lesson, 'Глеб');
  await Press(game, kStartUpKeys);
  await AllSent(game);
  fake.close(lesson.code);
  await Press(game, 'Right Right');
  await game.page.waitForFunction(() => krenotClass().closed);
  const notice = await game.page.textContent('#class-notice');
  assert.match(notice, /^Занятие закрыто преподавателем: /);
  assert.match(notice, /Не отправлено нажатий: 2/);
  assert.deepEqual(await Class(game), {joined: true, trainee: fake.game('Глеб').trainee,
                                       acked: 4, pending: 2, closed: true, online: true});
  assert.equal(fake.game('Глеб').keys.length, 4);
  // Kept across a reload, and the browser asks before they are left behind.
  await game.page.reload();
  await Ready(game);
  assert.equal((await Class(game)).pending, 2);
  assert.equal((await Class(game)).closed, true);
  const stored = await game.page.evaluate(() => Object.keys(localStorage)
      .filter((key) => !key.endsWith(':current')).map((key) => JSON.parse(localStorage[key]))[0]);
  assert.equal(stored.keys.length, 6);
  const asked = [];
  game.page.on('dialog', (dialog) => {
    asked.push(dialog.type());
    dialog.accept();
  });
  await game.page.close({runBeforeUnload: true});
  await game.page.waitForEvent('close');
  assert.deepEqual(asked, ['beforeunload']);
  await game.context.close();
});

test('a name with markup is shown as text, and the server\'s refusals in its words', async () => {
  const lesson = Lesson();
  const markup = '<b>Дима</b><img src=x onerror="window.injected=1">';
  const first = await Join(lesson, markup);
  const status = await first.page.evaluate(() => ({
    text: document.getElementById('class-status').textContent,
    elements: document.getElementById('class-status').children.length,
    injected: window.injected === 1,
  }));
  assert.ok(status.text.includes(markup), status.text);
  assert.equal(status.elements, 0);
  assert.equal(status.injected, false);
  await first.context.close();

  const second = await NewPage();
  await second.page.goto(`${origin}/?join=${lesson.code}`);
  for (const [name, code, said] of [
    [markup, lesson.code, 'Это имя на занятии уже занято'],
    ['Ева', 'NOPE', 'Нет занятия с таким кодом'],
    ['Е'.repeat(61), lesson.code, 'Имя длиннее 60 знаков.'],
  ]) {
    await second.page.fill('#class-name', name);
    await second.page.fill('#class-code', code);
    await second.page.click('#class-join-form button');
    await second.page.waitForFunction(
        (words) => document.getElementById('class-join-error').textContent === words, said);
  }
  assert.equal((await Class(second)).joined, false);
  await second.context.close();
});

test('an exercise lesson with an uploaded file plays that exercise and shows its briefing',
     async () => {
       const text = fs.readFileSync(path.join(root, 'tests/web/exercises/page-test.toml'), 'utf8')
                        .replace(/^title = .*$/m, 'title = "Загруженное <i>упражнение</i>"');
       const lesson = Lesson({exercise: text});
       const game = await Join(lesson, 'Жанна');
       const keys = `${kStartUpKeys} Right*2 Enter Down Enter`;
       await Press(game, keys);
       assert.equal(await game.page.textContent('#exercise-title'), 'Загруженное <i>упражнение</i>');
       assert.match(await game.page.textContent('#exercise-briefing'), /^Первая строка инструктажа/);
       assert.equal(await game.page.textContent('#seed'), 'Вариант 3');
       const file = path.join(fs.mkdtempSync('/tmp/krenot-class-page-'), 'uploaded.toml');
       fs.writeFileSync(file, text);
       const replay = Replay(keys, ['--exercise', file]);
       const cells = await Cells(game);
       assert.ok(cells.text.some((row) => row.includes('Давление 801 мм.рт.ст.')));
       assert.deepEqual([cells.text, cells.attr], [replay.text, replay.attr]);
       await AllSent(game);
       assert.deepEqual(fake.game('Жанна').keys, await RecordedKeys(game));
       // Taken up again after a reload, the exercise with it.
       await game.page.reload();
       await Ready(game);
       assert.deepEqual(await Cells(game), cells);
       assert.equal(await game.page.textContent('#exercise-title'), 'Загруженное <i>упражнение</i>');
       assert.deepEqual(game.errors, []);
       await game.context.close();
     });

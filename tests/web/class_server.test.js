'use strict';

// The class server for real (build/krenot-class serve, class_server_process.js) with the built
// site, trainees' and the instructor's pages in headless Chromium: a class plays through its
// reports and the instructor's page shows krenot-debrief's grades; a killed server, a network
// cut and a reload lose and double no key; markup stays text and a deleted lesson is told to its
// trainee. Every test runs on SQLite and again on a throwaway PostgreSQL cluster (skipped, with
// its reason, only where no PostgreSQL server is installed). Run after the build and
// scripts/web.sh:  node --test tests/web/
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {ClassServerProcess, StartPostgres, classTool} = require('./class_server_process.js');

const root = path.resolve(__dirname, '../..');
const testSite = process.env.KRENOT_TEST_SITE || path.join(root, 'build-web/site-test');
const replayTool = process.env.KRENOT_REPLAY || path.join(root, 'build/krenot-replay');
const debriefTool = process.env.KRENOT_DEBRIEF || path.join(root, 'build/krenot-debrief');
const chromiumPath = process.env.KRENOT_CHROMIUM || '/usr/bin/chromium';
const {chromium} = require(path.join(root, 'build-web/node_modules/playwright-core'));

const kPlaywrightKeys = {
  Enter: 'Enter', Esc: 'Escape', Space: 'Space', Up: 'ArrowUp', Down: 'ArrowDown',
  Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End', PgUp: 'PageUp',
  PgDn: 'PageDown',
};
const kStartUpKeys = 'Space Space Space Esc';
// On seed 3, three ways to the first report: filed at once with every first answer; filed at
// once with answers of the trainee's own; after the weather, by the break until tomorrow, with
// answers of both.
const kSeedScripts = {
  'Анна': `${kStartUpKeys} Right*7 Enter Enter*6 Space Enter Space Enter Space Enter Space ` +
              'Space Enter Enter Space Space',
  'Борис': `${kStartUpKeys} Right*7 Enter Enter Down Enter Enter Down Enter Enter Enter Space ` +
               'Right*2 Enter Space Right Enter Space Down*2 Enter Enter*7 Down Enter Enter*7 ' +
               'Space Enter Down Enter Space Space Space',
  'Вера': `${kStartUpKeys} Right*2 Enter Enter Space Esc Space Right*8 Enter Down Enter Space ` +
              'Enter*6 Space Enter Space Enter Space Down*2 Enter Enter*7 Down Enter Enter*7 ' +
              'Space Enter Down Enter Space Space Space',
};
// A shipped exercise played in part: the weather, the stations, the crew and a laboratory, then
// the report at once with every first answer; some expectations met, some missed.
const kExercise = 'two-stations-down';
const kExerciseScript =
    `${kStartUpKeys} Right*2 Enter Enter Space Down Enter Space Esc Space ` +
    'Right*3 Enter Down Enter Enter Space Esc Esc Space Right*5 Enter Left*3 Down*5 Enter Space ' +
    'Space Right*4 Enter Down Enter Left*3 Down*3 Enter Space Esc Space Right*8 Enter Down Enter ' +
    'Space Enter*6 Space Enter Space Enter Space Enter Space Space Enter Enter Space Space Space';

function Tokens(script) {
  const tokens = [];
  for (const word of script.replace(/#.*$/gm, '').split(/\s+/).filter(Boolean)) {
    const [token, times] = word.split('*');
    for (let i = 0; i < (times === undefined ? 1 : Number(times)); ++i) tokens.push(token);
  }
  return tokens;
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'krenot-class-test-'));
let browser;

test.before(async () => {
  assert.ok(fs.existsSync(path.join(testSite, 'krenot.wasm')), `no web build in ${testSite}`);
  assert.ok(fs.existsSync(classTool), `no class server at ${classTool} (the build makes it)`);
  browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--no-sandbox', '--disable-dev-shm-usage'],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  fs.rmSync(scratch, {recursive: true, force: true});
});

async function NewPage() {
  const context = await browser.newContext();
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

function Ready(game) {
  return game.page.waitForFunction(() => krenotState().waiting);
}

// A trainee joins through the link's form and waits for the game's first key.
async function Join(server, lesson, name) {
  const game = await NewPage();
  await game.page.goto(`${server.origin}/?join=${lesson.code}`);
  assert.equal(await game.page.inputValue('#class-code'), lesson.code);
  await game.page.fill('#class-name', name);
  await game.page.click('#class-join-form button');
  await Ready(game);
  return game;
}

// Types the keys as fast as the browser takes them (the page queues what the game has not read
// yet), then waits until the game has read them all and waits again.
async function Press(game, script) {
  const tokens = Tokens(script);
  const before = await game.page.evaluate(() => krenotState().keysRead);
  for (const token of tokens) await game.page.keyboard.press(kPlaywrightKeys[token] || token);
  await game.page.waitForFunction(
      (n) => krenotState().keysRead === n && (krenotState().waiting || krenotState().over),
      before + tokens.length);
}

function Class(game) {
  return game.page.evaluate(() => krenotClass());
}

function AllSent(game) {
  return game.page.waitForFunction(() => krenotClass().pending === 0 && krenotClass().online,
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

// The class game the browser keeps: {token, trainee, keys, acked, ...}.
function StoredGame(game) {
  return game.page.evaluate(() => {
    const prefix = `krenot-class:${location.origin}:`;
    return JSON.parse(localStorage.getItem(prefix + localStorage.getItem(`${prefix}current`)));
  });
}

// The game as the server holds it, asked with the trainee's own token.
async function ServerGame(server, game) {
  const {token} = await StoredGame(game);
  const response = await fetch(`${server.origin}/api/game`,
                               {headers: {Authorization: `Bearer ${token}`}});
  assert.equal(response.status, 200);
  return response.json();
}

async function NewLesson(server, fields) {
  const made = await server.api('POST', '/api/lessons', {title: 'Урок', ...fields});
  assert.equal(made.status, 201, made.text);
  return made.json;
}

// The instructor's page, logged in by typing the key into its prompt.
async function Instructor(server) {
  const view = await NewPage();
  await view.page.goto(`${server.origin}/instructor`);
  await view.page.waitForSelector('#login', {state: 'visible'});
  await view.page.fill('#login-key', server.key);
  await view.page.keyboard.press('Enter');
  await view.page.waitForSelector('#app', {state: 'visible'});
  return view;
}

async function OpenLesson(view, lesson) {
  await view.page.waitForSelector(`tr[data-lesson="${lesson.id}"] button`);
  await view.page.click(`tr[data-lesson="${lesson.id}"] button`);
  await view.page.waitForFunction((id) => document.querySelector('#lesson-csv').href.includes(
      `/api/lessons/${id}/`), lesson.id);
}

function Rows(view) {
  return view.page.evaluate(() => [...document.querySelectorAll('#trainees tbody tr')].map(
      (row) => [...row.cells].map((cell) => cell.textContent)));
}

// Waits until the live table shows every trainee named with that many keys, all replayed.
function Replayed(view, keys) {
  return view.page.waitForFunction((want) => {
    const rows = [...document.querySelectorAll('#trainees tbody tr')];
    return rows.length === Object.keys(want).length && rows.every((row) => {
      const cells = [...row.cells].map((cell) => cell.textContent);
      return want[cells[0]] === Number(cells[cells.length - 3]) &&
             cells[cells.length - 2] === 'готов';
    });
  }, keys, {timeout: 15000});
}

// What the instructor's page shows as a figure of krenot-debrief's page.
const shown = new Intl.NumberFormat('ru-RU', {maximumFractionDigits: 2});

// krenot-debrief's grades for the keys the server holds, in a recording made of them:
// {days: ["день D: G из 100", ...], average, exercise: "M из P" | undefined,
//  expectations: ["✓ TEXT" | "✗ TEXT", ...]}.
function DebriefGrades(name, keys, options) {
  const recording = path.join(scratch, `${name}.keys`);
  const page = path.join(scratch, `${name}.html`);
  fs.writeFileSync(recording, keys.map(([token, ms]) => `${token} # t=${ms}\n`).join(''));
  execFileSync(debriefTool, [...options, recording, '-o', page, '--force']);
  const html = fs.readFileSync(page, 'utf8');
  const grades = (kind) => [...html.matchAll(new RegExp(`data-grade="${kind}">([^<]*)<`, 'g'))]
                               .map((match) => match[1]);
  const days = [...html.matchAll(/<section class="day" id="day-(\d+)">/g)].map((m) => m[1]);
  const dayGrades = grades('day');
  const averages = grades('average');
  assert.ok(dayGrades.length > 0, `${name}: no report on krenot-debrief's page`);
  return {
    days: dayGrades.map((grade, i) => `день ${days[i]}: ${shown.format(Number(grade))} из 100`),
    average: shown.format(Number(averages[averages.length - 1])),
    exercise: grades('exercise')[0],
    expectations: [...html.matchAll(/<tr data-expectation="\d+"><td class="n">\d+<\/td><td>([^<]*)<\/td>.*?<td class="(right|wrong)">/g)]
                      .map(([, text, met]) => `${met === 'right' ? '✓' : '✗'} ${text}`),
  };
}

function Replay(keys, options) {
  const script = keys.map(([token]) => token).join('\n');
  const lines = execFileSync(replayTool, options, {input: script}).toString().trim().split('\n');
  return JSON.parse(lines[lines.length - 1]);
}

function Backends() {
  const backends = [{name: 'SQLite', db: null}];
  const postgres = StartPostgres();
  backends.push(postgres.skip ? {name: 'PostgreSQL', skip: postgres.skip}
                              : {name: 'PostgreSQL', db: postgres.url, cluster: postgres});
  return backends;
}

for (const backend of Backends()) {
  test.describe(`the class server on ${backend.name}`, {skip: backend.skip || false}, () => {
    let server;

    test.before(async () => {
      server = await new ClassServerProcess({db: backend.db, site: testSite}).start();
    });

    test.after(async () => {
      if (server) await server.cleanUp();
      if (backend.cluster) backend.cluster.stop();
    });

    test('a class plays through its reports and the instructor\'s page shows krenot-debrief\'s ' +
             'grades live',
         async () => {
           const lesson = await NewLesson(server, {title: 'Группа 1', seed: 3});
           const exercise = await NewLesson(server, {title: 'Группа 2', exercise: kExercise});
           const view = await Instructor(server);
           await OpenLesson(view, lesson);
           await view.page.evaluate(() => {
             window.notReloaded = true;
           });

           // Three trainees of the seed and one of the exercise, all at once.
           const plays = [
             ...Object.entries(kSeedScripts).map(([name, script]) => ({lesson, name, script})),
             {lesson: exercise, name: 'Глеб', script: kExerciseScript},
           ];
           const games = await Promise.all(plays.map(async (play) => {
             const game = await Join(server, play.lesson, play.name);
             await Press(game, play.script);
             await AllSent(game);
             return game;
           }));

           // The server holds each recording's keys; krenot-debrief grades them.
           const expected = {};
           for (const [i, play] of plays.entries()) {
             const held = await ServerGame(server, games[i]);
             const recorded = await RecordedKeys(games[i]);
             assert.equal(recorded.length, Tokens(play.script).length, play.name);
             assert.deepEqual(held.keys, recorded, play.name);
             const options = play.lesson === lesson
                                 ? ['--seed', '3']
                                 : ['--exercise', path.join(root, `exercises/${kExercise}.toml`)];
             expected[play.name] = {keys: recorded.length,
                                    ...DebriefGrades(`${backend.name}-${i}`, held.keys, options)};
             assert.deepEqual(games[i].errors, [], play.name);
           }

           // The live table, without a reload: name, on line, day and time, last action, the
           // days filed, the average, the keys, replayed.
           const seedKeys = Object.fromEntries(
               Object.keys(kSeedScripts).map((name) => [name, expected[name].keys]));
           await Replayed(view, seedKeys);
           assert.equal(await view.page.evaluate(() => window.notReloaded), true);
           const rows = await Rows(view);
           assert.deepEqual(rows.map((row) => row[0]).sort(), Object.keys(kSeedScripts).sort());
           for (const row of rows) {
             const want = expected[row[0]];
             assert.equal(row[1], 'на связи', row[0]);
             assert.equal(row[4], want.days.join(''), row[0]);
             assert.equal(row[5], want.average, row[0]);
           }
           // Three different games, three different reports.
           assert.equal(new Set(rows.map((row) => row[4])).size, 3, rows.map((r) => r[4]).join());

           await OpenLesson(view, exercise);
           await Replayed(view, {'Глеб': expected['Глеб'].keys});
           const [row] = await Rows(view);
           assert.equal(row[4], expected['Глеб'].days.join(''));
           assert.equal(row[5], expected['Глеб'].average);
           assert.match(expected['Глеб'].exercise, /^\d+ из \d+$/);
           assert.ok(row[6].startsWith(expected['Глеб'].exercise), row[6]);
           const met = await view.page.$$eval('#trainees tbody tr li', (items) => items.map(
               (item) => item.textContent).filter((text) => /^[✓✗]/.test(text)));
           assert.ok(expected['Глеб'].expectations.some((e) => e.startsWith('✓')));
           assert.ok(expected['Глеб'].expectations.some((e) => e.startsWith('✗')));
           assert.deepEqual(met.map((text) => text.split(' — ')[0]), expected['Глеб'].expectations);
           assert.equal(await view.page.evaluate(() => window.notReloaded), true);
           assert.deepEqual(view.errors, []);
           for (const game of [...games, view]) await game.context.close();
         });

    test('a killed server, a network cut and a reload lose no key and double none', async () => {
      const lesson = await NewLesson(server, {title: 'Группа 3', seed: 11});
      const game = await Join(server, lesson, 'Дарья');
      let typed = 0;
      const Type = (script) => {
        typed += Tokens(script).length;
        return Press(game, script);
      };
      await Type(`${kStartUpKeys} Right*2 Enter`);
      await AllSent(game);
      // The instructor watches throughout, the page never reloaded.
      const view = await Instructor(server);
      await OpenLesson(view, lesson);
      await Replayed(view, {'Дарья': typed});

      // SIGKILL while the trainee types on, then more keys with the server away; started again
      // on the same database and port.
      const read = await game.page.evaluate(() => krenotState().keysRead);
      const typing = Type('Enter Space Esc Space Right*3 Enter Down Enter Enter Space');
      await game.page.waitForFunction((n) => krenotState().keysRead >= n + 3, read);
      await server.kill();
      await typing;
      await Type('Esc Esc Space Right');
      assert.ok((await Class(game)).pending >= 4);
      const port = server.port;
      await server.start();
      assert.equal(server.port, port);
      await Type('Left');
      await AllSent(game);

      // The network cut while typing, and back.
      await game.context.setOffline(true);
      await Type('Right*4 Enter Enter Enter');
      await game.page.waitForFunction(() => !krenotClass().online);
      assert.ok((await Class(game)).pending >= 3);
      await game.context.setOffline(false);
      await Type('Space Esc Space');
      await AllSent(game);

      // A reload with keys not yet sent (the page comes from the server: back first).
      await game.context.setOffline(true);
      await Type('Right*8 Enter Enter Enter Space');
      await game.page.waitForFunction(() => !krenotClass().online);
      assert.ok((await Class(game)).pending >= 5);
      await game.context.setOffline(false);
      await game.page.reload();
      await Ready(game);
      await Type('Right');
      await AllSent(game);

      const recorded = await RecordedKeys(game);
      assert.equal(recorded.length, typed);
      const held = (await ServerGame(server, game)).keys;
      assert.deepEqual(held, recorded, 'the server holds the recording\'s keys, once each');
      const stored = await StoredGame(game);
      assert.deepEqual(stored.keys, recorded);
      assert.equal(stored.acked, typed);
      assert.deepEqual(await Class(game), {joined: true, trainee: stored.trainee, acked: typed,
                                           pending: 0, closed: false, online: true});
      // Played again from the server's keys, the game ends on the trainee's screen.
      const replay = Replay(held, ['--seed', '11']);
      const cells = await game.page.evaluate(() => krenotCells());
      assert.deepEqual([cells.text, cells.attr], [replay.text, replay.attr]);
      // The server's own replay has them all too, and the instructor's page shows it.
      await Replayed(view, {'Дарья': typed});
      assert.deepEqual([game.errors, view.errors], [[], []]);
      for (const page of [game, view]) await page.context.close();
    });

    test('markup in names and titles stays text; a deleted lesson is asked for and then told ' +
             'to its trainee',
         async () => {
           const markup = '<img src=x onerror=window.pwned=1>';
           const lesson = await NewLesson(server, {title: `<b>${markup}</b>`, seed: 5});
           const game = await Join(server, lesson, markup);
           await Press(game, kStartUpKeys);
           await AllSent(game);
           const view = await Instructor(server);
           await OpenLesson(view, lesson);
           await Replayed(view, {[markup]: 4});
           assert.equal(await view.page.textContent('#trainees tbody th'), markup);
           assert.equal(await view.page.textContent('#lesson-title'), `<b>${markup}</b>`);
           assert.equal(await view.page.textContent(`tr[data-lesson="${lesson.id}"] th`),
                        `<b>${markup}</b>`);
           assert.equal(await view.page.locator('img, b').count(), 0);
           assert.equal(await view.page.evaluate(() => window.pwned), undefined);
           assert.equal(await game.page.evaluate(() => window.pwned), undefined);

           // Asked first: cancelled, nothing goes.
           await view.page.click('#lesson-delete');
           await view.page.waitForSelector('#confirm[open]');
           assert.match(await view.page.textContent('#confirm-text'), /безвозвратно/);
           await view.page.click('#confirm-cancel');
           await view.page.waitForSelector('#confirm:not([open])', {state: 'attached'});
           assert.equal((await server.api('GET', `/api/lessons/${lesson.id}`)).status, 200);
           await Press(game, 'Right');
           await AllSent(game);

           await view.page.click('#lesson-delete');
           await view.page.click('#confirm-ok');
           await view.page.waitForSelector('#lesson', {state: 'hidden'});
           // The list as the server has it now.
           await view.page.waitForFunction(
               (id) => document.querySelector(`tr[data-lesson="${id}"]`) === null, lesson.id);
           assert.equal(await view.page.textContent('#lessons-message'),
                        `Занятие «<b>${markup}</b>» удалено.`);
           assert.equal((await server.api('GET', `/api/lessons/${lesson.id}`)).status, 404);

           // The trainee's next keys meet a server that no longer knows the game: said, kept.
           await Press(game, 'Left Right');
           await game.page.waitForSelector('#class-notice:not([hidden])');
           const notice = await game.page.textContent('#class-notice');
           assert.match(notice, /^Сервер занятия не принимает нажатия: /);
           assert.match(notice, /войдите в занятие заново/);
           assert.equal((await Class(game)).pending, 2);
           assert.equal((await StoredGame(game)).keys.length, 7);
           assert.deepEqual(view.errors, []);
           for (const page of [game, view]) await page.context.close();
         });
  });
}

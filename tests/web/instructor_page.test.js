'use strict';

// The instructor's page in headless Chromium (Debian's, driven by playwright-core) against a
// fake of the class server's instructor side (fake_instructor_server.js) serving the built site.
// Run after scripts/web.sh:  node --test tests/web/
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const site = process.env.KRENOT_SITE || path.join(root, 'build-web/site');
const chromiumPath = process.env.KRENOT_CHROMIUM || '/usr/bin/chromium';
const {chromium} = require(path.join(root, 'build-web/node_modules/playwright-core'));
const {FakeInstructorServer, kNoTitle} = require('./fake_instructor_server.js');

let fake;
let browser;

test.before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'instructor.html')), `no instructor page in ${site}`);
  browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--no-sandbox', '--disable-dev-shm-usage'],
  });
});

test.after(async () => {
  if (browser) await browser.close();
});

test.beforeEach(async () => {
  fake = await new FakeInstructorServer(site).start();
});

test.afterEach(async () => {
  await fake.close();
});

// The page; with loggedIn the browser holds the instructor's cookie already, as after a login.
async function OpenPage({loggedIn = true} = {}) {
  const context = await browser.newContext({
    acceptDownloads: true,
    permissions: ['clipboard-read', 'clipboard-write'],
  });
  if (loggedIn)
    await context.addCookies([{name: 'krenot_instructor', value: fake.key, url: fake.origin}]);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${fake.origin}/instructor`);
  await page.waitForSelector(loggedIn ? '#app' : '#login', {state: 'visible'});
  return {page, context, errors};
}

function Visible(page, selector) {
  return page.locator(selector).isVisible();
}

async function OpenLesson(page, lesson) {
  await page.click(`tr[data-lesson="${lesson.id}"] button`);
  await page.waitForFunction((id) => document.querySelector('#lesson-csv').href.includes(
      `/api/lessons/${id}/`), lesson.id);
}

// Waits until the selector matches count elements.
function CountOf(page, selector, count, options = {}) {
  return page.waitForFunction(([s, n]) => document.querySelectorAll(s).length === n,
                              [selector, count], options);
}

// Waits until the element's text holds the piece.
function Saying(page, id, piece) {
  return page.waitForFunction(([i, p]) => document.getElementById(i).textContent.includes(p),
                              [id, piece]);
}

function Rows(page) {
  return page.evaluate(() => [...document.querySelectorAll('#trainees tbody tr')].map(
      (row) => [...row.cells].map((cell) => cell.textContent)));
}

test('a wrong key is refused, the right one opens the page once, a 401 or logout asks again',
     async () => {
       const {page, context, errors} = await OpenPage({loggedIn: false});
       assert.equal(await Visible(page, '#app'), false);
       assert.equal(await page.evaluate(() => document.activeElement.id), 'login-key');
       await page.fill('#login-key', 'not-the-key');
       await page.keyboard.press('Enter');
       await page.waitForSelector('#login-error:not(:empty)');
       assert.match(await page.textContent('#login-error'), /не подошёл/);
       assert.equal(await Visible(page, '#app'), false);

       await page.fill('#login-key', fake.key);
       await page.keyboard.press('Enter');
       await page.waitForSelector('#app', {state: 'visible'});
       assert.equal(await page.inputValue('#login-key'), '', 'the key is not kept in the form');
       assert.equal(await page.evaluate(() => document.cookie), '', 'the cookie is HttpOnly');
       assert.equal(await page.textContent('#server-name'), `Сервер: ${fake.serverName}`);
       // Asked once: a reload goes straight to the lessons.
       await page.reload();
       await page.waitForSelector('#app', {state: 'visible'});
       assert.equal(await Visible(page, '#login'), false);

       // A key made anew on the server: the next call's 401 brings the prompt back.
       fake.key = 'another-key';
       await page.click('#lessons-refresh');
       await page.waitForSelector('#login', {state: 'visible'});
       assert.equal(await Visible(page, '#app'), false);
       await page.fill('#login-key', fake.key);
       await page.keyboard.press('Enter');
       await page.waitForSelector('#app', {state: 'visible'});

       await page.click('#logout');
       await page.waitForSelector('#login', {state: 'visible'});
       assert.equal(fake.made('POST /api/logout').length, 1);
       assert.deepEqual(errors, []);
       await context.close();
     });

test('a lesson of a seed, of a shipped exercise and of an uploaded file; a refused file says why',
     async () => {
       const {page, context, errors} = await OpenPage();
       const shipped = JSON.parse(fs.readFileSync(path.join(site, 'exercises.json'), 'utf8'));
       assert.ok(shipped.length > 0);
       assert.deepEqual(
           await page.$$eval('#create-exercise option', (options) => options.map((o) => o.value)),
           shipped.map((e) => e.name));

       // A seed, with a closing time read in the browser's own time zone.
       await page.fill('#create-title', 'Группа 101');
       await page.click('#kind-seed');
       await page.fill('#create-seed', '123456789');
       await page.fill('#create-closes', '2099-05-01T10:30');
       await page.click('#create-form button[type=submit]');
       await page.waitForSelector('#created', {state: 'visible'});
       const closesAt = await page.evaluate(() => new Date('2099-05-01T10:30').getTime() / 1000);
       assert.deepEqual(fake.made('POST /api/lessons')[0].body,
                        {title: 'Группа 101', seed: 123456789, closesAt});
       const first = [...fake.lessons.values()][0];
       assert.equal(await page.textContent('#created-code'), first.code);
       assert.equal(await page.inputValue('#created-link'), `${fake.origin}/?join=${first.code}`);
       assert.equal(await page.evaluate(() => document.activeElement.id), 'created-heading');
       await page.click('#created-copy');
       await page.waitForSelector('#created-copied:not(:empty)');
       assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
                    `${fake.origin}/?join=${first.code}`);
       const row = await page.$$eval(`tr[data-lesson="${first.id}"] > *`,
                                     (cells) => cells.map((c) => c.textContent));
       assert.deepEqual(row.slice(0, 5),
                        ['Группа 101', first.code, 'вариант 123456789', fake.serverName, '0']);
       assert.match(row[5], /^закроется 01\.05\.2099/);

       // A shipped exercise, by keyboard: its field chooses its kind.
       await page.fill('#create-title', 'Группа 102');
       await page.focus('#create-exercise');
       await page.selectOption('#create-exercise', shipped[0].name);
       await page.click('#create-form button[type=submit]');
       await CountOf(page, '#own-lessons tbody tr', 2);
       assert.deepEqual(fake.made('POST /api/lessons')[1].body,
                        {title: 'Группа 102', exercise: shipped[0].name, closesAt: null});
       assert.ok((await page.textContent('#own-lessons'))
                     .includes(`упражнение «${shipped[0].title}»`));

       // A file of the instructor's, sent as its text.
       const text = 'title = "Своё упражнение"\nseed = 5\n';
       await page.fill('#create-title', 'Группа 103');
       await page.click('#kind-file');
       await page.setInputFiles(
           '#create-file', {name: 'own.toml', mimeType: 'text/plain', buffer: Buffer.from(text)});
       await page.click('#create-form button[type=submit]');
       await CountOf(page, '#own-lessons tbody tr', 3);
       assert.equal(fake.made('POST /api/lessons')[2].body.exerciseText, text);
       assert.ok((await page.textContent('#own-lessons'))
                     .includes('упражнение из файла «Своё упражнение»'));

       // Refused: the checker's message, its lines kept, and no lesson more.
       await page.fill('#create-title', 'Группа 104');
       await page.setInputFiles('#create-file', {name: 'bad.toml', mimeType: 'text/plain',
                                                 buffer: Buffer.from('seed = 5\n')});
       await page.click('#create-form button[type=submit]');
       await page.waitForSelector('#create-error:not(:empty)');
       const shown = await page.$eval('#create-error', (e) => ({
         tag: e.tagName, text: e.textContent, role: e.getAttribute('role'),
       }));
       assert.equal(shown.tag, 'PRE');
       assert.equal(shown.text, kNoTitle);
       assert.equal(shown.role, 'alert');
       assert.equal(fake.lessons.size, 3);

       // What the form lacks is said before anything is sent.
       await page.click('#kind-seed');
       await page.fill('#create-seed', '1000000000');
       await page.click('#create-form button[type=submit]');
       await Saying(page, 'create-error', '999');
       assert.equal(fake.made('POST /api/lessons').length, 4);
       assert.deepEqual(errors, []);
       await context.close();
     });

const kFiled = {
  keys: 40, day: 2, time: '10:35', lastAction: 'Станции', ended: false,
  days: [{day: 1, grade: 4.5, average: 4.5, maximum: 5, items: []}],
  expectations: [{text: 'Найти аварию', met: true, why: ''},
                 {text: 'Подать справку', met: false, why: 'справка не подана'}],
  expectationPoints: 2, expectationPointsPossible: 3, failure: '',
};

test('the live table follows the lesson within two seconds, without a reload', async () => {
  const lesson = fake.addLesson({seed: null, exercise: 'title = "x"', exerciseTitle: 'x'});
  fake.setTrainees(lesson.id, [{id: 11, name: 'Анна', connected: true, keys: 3}]);
  const {page, context, errors} = await OpenPage();
  await OpenLesson(page, lesson);
  await CountOf(page, '#trainees tbody tr', 1);
  assert.equal(await page.textContent('#lesson-count'), 'Обучаемых: 1');
  assert.equal(await page.getAttribute('#lesson-count', 'aria-live'), 'polite');
  const headers = await page.$$eval('#trainees thead th', (all) => all.map((h) => h.scope));
  assert.equal(headers.length, 10);
  assert.ok(headers.every((scope) => scope === 'col'));
  await page.evaluate(() => {
    window.notReloaded = true;
  });

  // The page waits in a long poll; the lesson changes on the server.
  while (fake.waiting(lesson.id) === 0) await new Promise((resolve) => setTimeout(resolve, 20));
  fake.setTrainees(lesson.id, [
    {id: 11, name: 'Анна', connected: true, keys: 40, replayedKeys: 40, status: kFiled},
    {id: 12, name: 'Борис', connected: false, keys: 12, replayedKeys: 10, status: null},
  ]);
  // Within two seconds: the long poll answers at the change.
  await CountOf(page, '#trainees tbody tr', 2, {timeout: 2000});
  assert.equal(await page.evaluate(() => window.notReloaded), true);
  assert.deepEqual(await Rows(page), [
    ['Анна', 'на связи', 'день 2, 10:35', 'Станции', 'день 1: 4,5 из 5', '4,5',
     '2 из 3✓ Найти аварию✗ Подать справку — справка не подана', '40', 'готов', 'открыть'],
    ['Борис', 'не на связи', 'ещё нет данных', '—', '—', '—', '—', '12', 'идёт: 10 из 12',
     'открыть'],
  ]);
  assert.equal(await page.textContent('#lesson-count'), 'Обучаемых: 2');
  assert.equal(await page.textContent('#lesson-connected'), 'на связи сейчас: 1');
  assert.equal(await page.$eval('#trainees tbody tr th', (th) => th.scope), 'row');
  const link = await page.$eval('#trainees tbody tr a', (a) => ({
    href: a.getAttribute('href'), target: a.target, label: a.getAttribute('aria-label'),
  }));
  assert.deepEqual(link, {href: `/lessons/${lesson.id}/trainees/11/debrief`, target: '_blank',
                          label: 'Разбор: Анна (в новой вкладке)'});
  assert.equal(await page.getAttribute('#lesson-class', 'href'), `/lessons/${lesson.id}/class/`);
  assert.equal(await page.getAttribute('#lesson-csv', 'href'),
               `/api/lessons/${lesson.id}/results.csv`);
  // The list's count of trainees follows as well.
  assert.equal(await page.textContent(`tr[data-lesson="${lesson.id}"] td:nth-of-type(4)`), '2');

  // A seed's lesson has no expectations column.
  const seeded = fake.addLesson({title: 'Вариант'});
  await page.click('#lessons-refresh');
  await page.waitForSelector(`tr[data-lesson="${seeded.id}"]`);
  await OpenLesson(page, seeded);
  assert.equal(await Visible(page, '#trainees thead th.expectations'), false);
  assert.deepEqual(errors, []);
  await context.close();
});

test('names and titles with markup are shown as text, another server\'s lesson read-only',
     async () => {
       const markup = '<img src=x onerror="window.injected=1">';
       const lesson = fake.addLesson({title: `<b>${markup}</b>`});
       fake.setTrainees(lesson.id, [{id: 21, name: markup, keys: 0}]);
       const foreign = fake.addLesson({title: `<i>${markup}</i>`, server: 'класс-2'});
       const {page, context, errors} = await OpenPage();
       await OpenLesson(page, lesson);
       await CountOf(page, '#trainees tbody tr', 1);
       assert.equal(await page.textContent('#trainees tbody th'), markup);
       assert.equal(await page.textContent('#lesson-title'), `<b>${markup}</b>`);
       assert.equal(await page.textContent(`tr[data-lesson="${lesson.id}"] th`),
                    `<b>${markup}</b>`);
       assert.equal(await page.textContent(`#other-lessons tr[data-lesson="${foreign.id}"] th`),
                    `<i>${markup}</i>`);
       assert.equal(await page.locator('img, b, i').count(), 0);
       assert.equal(await page.evaluate(() => window.injected), undefined);

       await OpenLesson(page, foreign);
       assert.equal(await Visible(page, '#lesson-foreign'), true);
       assert.equal(await Visible(page, '#lesson-delete'), false);
       assert.equal(await Visible(page, '#lesson-close'), false);
       assert.deepEqual(errors, []);
       await context.close();
     });

test('closing and deleting a lesson ask first; deleting says the names and games go for good',
     async () => {
       const lesson = fake.addLesson({title: 'Утренняя группа'});
       fake.setTrainees(lesson.id, [{id: 31, name: 'Вера', keys: 5}]);
       const {page, context, errors} = await OpenPage();
       await OpenLesson(page, lesson);

       await page.click('#lesson-delete');
       await page.waitForSelector('#confirm[open]');
       assert.equal(await page.textContent('#confirm-text'),
                    'Удалить занятие «Утренняя группа»? Имена обучаемых и их игры будут удалены ' +
                    'безвозвратно.');
       assert.equal(await page.evaluate(() => document.activeElement.id), 'confirm-cancel');
       await page.keyboard.press('Escape');
       await page.waitForSelector('#confirm:not([open])', {state: 'attached'});
       assert.equal(fake.made(`DELETE /api/lessons/${lesson.id}`).length, 0);

       await page.click('#lesson-close');
       await page.click('#confirm-ok');
       await page.waitForFunction(() => document.getElementById('lesson-close').disabled);
       assert.equal(fake.lessons.get(lesson.id).closed, true);
       assert.match(await page.textContent(`tr[data-lesson="${lesson.id}"]`), /закрыто/);

       await page.click('#lesson-delete');
       await page.click('#confirm-ok');
       await page.waitForSelector('#lesson', {state: 'hidden'});
       assert.equal(fake.made(`DELETE /api/lessons/${lesson.id}`).length, 1);
       assert.equal(await page.locator(`tr[data-lesson="${lesson.id}"]`).count(), 0);
       assert.equal(await page.textContent('#lessons-message'),
                    'Занятие «Утренняя группа» удалено.');
       assert.deepEqual(errors, []);
       await context.close();
     });

test('the store is set with its secret never shown, results are sent and the backup downloads',
     async () => {
       const lesson = fake.addLesson();
       const {page, context, errors} = await OpenPage();
       assert.equal(await page.textContent('#lrs-state'), 'Не задано.');
       await page.fill('#lrs-endpoint', 'https://lrs.example/xapi/');
       await page.fill('#lrs-key', 'user');
       await page.fill('#lrs-secret', 'секрет-42');
       await page.click('#lrs-form button[type=submit]');
       await Saying(page, 'lrs-state', 'https');
       assert.deepEqual(fake.lrs,
                        {endpoint: 'https://lrs.example/xapi/', key: 'user', secret: 'секрет-42'});
       await page.reload();
       await page.waitForSelector('#app', {state: 'visible'});
       await Saying(page, 'lrs-state', 'https');
       assert.deepEqual([await page.inputValue('#lrs-key'), await page.inputValue('#lrs-secret')],
                        ['', '']);
       assert.ok(!(await page.content()).includes('секрет-42'));

       await OpenLesson(page, lesson);
       await page.click('#lesson-send');
       await Saying(page, 'lesson-message', '3');
       assert.equal(await page.textContent('#lesson-message'), 'Отправлено записей: 3.');

       const [download] = await Promise.all([page.waitForEvent('download'), page.click('#backup')]);
       assert.equal(download.suggestedFilename(), 'krenot-class-backup.sqlite');
       assert.deepEqual(errors, []);
       await context.close();
     });

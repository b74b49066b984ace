'use strict';

// The one text rendering of the screen (web/screen_text.js), which the page's screen-reader
// mirror and the debrief's player share: cells to rows, the rows that changed, what to say of
// them. Checked on made-up screens and on krenot-replay's.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const {execFileSync} = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const replayTool = process.env.KRENOT_REPLAY || path.join(root, 'build/krenot-replay');
const ScreenText = require(path.join(root, 'web/screen_text.js'));

// An 80-column screen of blank rows in one colour, with the given rows of text and colours.
function Screen(rows = {}, colours = {}, base = '07') {
  const text = [];
  const attr = [];
  for (let row = 0; row < 25; ++row) {
    text.push((rows[row] || '').padEnd(80));
    attr.push((colours[row] || '').padEnd(160, base));
  }
  return {columns: 80, text, attr};
}

function Replay(script, seed) {
  const lines = execFileSync(replayTool, ['--seed', String(seed)], {input: script})
                    .toString().trim().split('\n');
  return JSON.parse(lines[lines.length - 1]);
}

test('cells become rows of text and colour hex, 40 or 80 to a row', () => {
  const glyphs =
      Array.from({length: 256}, (_, byte) => (byte === 0 ? ' ' : String.fromCharCode(byte)));
  glyphs[0x80] = 'А';
  for (const columns of [40, 80]) {
    const bytes = new Uint8Array(2 * columns * 25);
    bytes.set([0x80, 0x1f, 0x41, 0x8e], 0);  // "А" white on blue, "A" blinking yellow on black
    bytes.set([0x00, 0x07], 2 * (columns * 24 + columns - 1));  // NUL shows as a blank
    const screen = ScreenText.fromCells(bytes, columns, glyphs);
    assert.equal(screen.columns, columns);
    assert.equal(screen.text.length, 25);
    assert.equal(screen.text[0], 'АA'.padEnd(columns, ' '));
    assert.equal(screen.attr[0], '1f8e'.padEnd(2 * columns, '0'));
    assert.equal(screen.text[24].length, columns);
    assert.equal(screen.attr[24].slice(-2), '07');
  }
});

test('the changed rows are those whose text or colours differ, all of them after a mode change',
     () => {
       const before = Screen({2: 'Отчет'}, {5: '1f1f'});
       const cases = [
         {name: 'the same screen', after: Screen({2: 'Отчет'}, {5: '1f1f'}), rows: []},
         {name: 'a text', after: Screen({2: 'Отчёт'}, {5: '1f1f'}), rows: [2]},
         {name: 'a colour', after: Screen({2: 'Отчет'}, {5: '1f30'}), rows: [5]},
         {name: 'both, two rows', after: Screen({2: 'Отчет', 24: 'x'}, {0: '30'}),
          rows: [0, 5, 24]},
       ];
       for (const {name, after, rows} of cases) {
         assert.deepEqual(ScreenText.changedRows(before, after), rows, name);
       }
       const all = Array.from({length: 25}, (_, row) => row);
       assert.deepEqual(ScreenText.changedRows(null, before), all);
       assert.deepEqual(ScreenText.changedRows({...before, columns: 40}, before), all);
     });

test('a row is said without frames, shading and the map\'s textures', () => {
  const cases = [
    ['║ D ░░░░╔ВЫЗЫВАЙТЕ ПРОГРАММУ═══════╗НАКИ  ', 'D ВЫЗЫВАЙТЕ ПРОГРАММУ НАКИ'],
    ['║~~~~~~~~~│ ♦7 ☼3 ▲6 ♣♣♣♣ │ X → восток', '♦7 ☼3 ▲6 X → восток'],
    ['  1 2 ... 9 для набора числа процентов  ', '1 2 ... 9 для набора числа процентов'],
    ['Поставьте курсор правильно ! ! !', 'Поставьте курсор правильно ! ! !'],
    ['╚════════════╝      ', ''],
  ];
  for (const [line, said] of cases) assert.equal(ScreenText.spoken(line), said);
});

test('what a key changed: the new texts, and where a highlight went', () => {
  // A framed menu of three items on rows 4 to 6, one of them white on blue.
  const menu = (highlighted) => Screen(
      {4: '║Первый║', 5: '║Второй║', 6: '║Третий║'},
      Object.fromEntries([4, 5, 6].map(
          (row) => [row, `3f${(row === highlighted ? '1f' : '30').repeat(6)}3f`])));
  const cases = [
    {name: 'nothing changed', before: menu(4), after: menu(4), said: []},
    {name: 'the highlight moved down', before: menu(4), after: menu(5), said: ['Второй']},
    {name: 'the highlight moved back', before: menu(6), after: menu(4), said: ['Первый']},
    {name: 'a text changed, blank rows are not said', before: Screen({3: 'X= 17', 9: 'old'}),
     after: Screen({3: 'X= 18'}), said: ['X= 18']},
    {name: 'a colour not a highlight', before: Screen({3: 'abc'}, {3: '070707'}),
     after: Screen({3: 'abc'}, {3: '0e0e0e'}), said: []},
    {name: 'the report\'s highlight, blinking', before: Screen({8: ' НОРМА'}, {8: '585858585858'}),
     after: Screen({8: ' НОРМА'}, {8: '939393939393'}), said: ['НОРМА']},
    {name: 'the value being edited', before: Screen({6: '= 100'}, {6: '1f1f1f1f1f'}),
     after: Screen({6: '= 100'}, {6: '1f1f707070'}), said: ['100']},
  ];
  for (const {name, before, after, said} of cases) {
    assert.deepEqual(ScreenText.announcement(before, after), said, name);
  }
  // With no screen before, or after a mode change, the whole screen is new.
  const page = Screen({0: 'ИНСТРУКЦИЯ', 12: '║ВАША ЗАДАЧА║'});
  assert.deepEqual(ScreenText.announcement(null, page), ['ИНСТРУКЦИЯ', 'ВАША ЗАДАЧА']);
  assert.deepEqual(ScreenText.announcement({...page, columns: 40}, page),
                   ['ИНСТРУКЦИЯ', 'ВАША ЗАДАЧА']);
});

test('on the game\'s own screens the menus are followed', () => {
  const start = 'Space Space Space Esc';
  const cases = [
    // Along the main menu: the name now highlighted and its description.
    {keys: '', key: 'Right', said: ['Справка', 'ПОЛУЧИТЬ СПРАВКУ']},
    {keys: 'Right', key: 'Right', said: ['Метео', 'ЗАПРОСИТЬ МЕТЕОСВОДКУ']},
    {keys: 'Right*2', key: 'Home', said: ['Сервис', 'ВЫЗВАТЬ СЛУЖЕБНУЮ ПРОГРАММУ']},
    // A key the main menu has no use for redraws the same screen.
    {keys: '', key: 'Down', said: []},
    // Down a pop-up menu, and Down on its last item, which stays.
    {keys: 'Enter', key: 'Down',
     said: ['Интерполяция поля загрязнения по замерам станций контроля']},
    {keys: 'Enter Down*4', key: 'Down', said: []},
    {keys: 'Enter Down*4', key: 'Up', said: ['Определение источника,имеющего повышенный выброс']},
  ];
  for (const {keys, key, said} of cases) {
    const before = Replay(`${start} ${keys}`, 3);
    const after = Replay(`${start} ${keys} ${key}`, 3);
    assert.deepEqual(ScreenText.announcement(before, after), said, `${keys} ${key}`);
  }
  // Opening a menu says its frame's rows, the map around it as little as there is of it.
  const said = ScreenText.announcement(Replay(start, 3), Replay(`${start} Enter`, 3));
  assert.ok(said.includes('Построение поля загрязнения по известным выбросам предприятий'), said);
  assert.ok(said.includes('Работы с банком данных ипа'), said);
  assert.ok(said.every((line) => !/[═║░~]/.test(line)), said);
});

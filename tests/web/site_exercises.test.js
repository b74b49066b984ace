'use strict';

// The index of the site's exercises that scripts/web.sh writes with krenot-site-exercises, read
// back as the page reads it (JSON), and the files it refuses. Needs the native build:
//   node --test tests/web/
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const tool = process.env.KRENOT_SITE_EXERCISES || path.join(root, 'build/krenot-site-exercises');

function Folder(files) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'krenot-site-exercises-'));
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(folder, name)), {recursive: true});
    fs.writeFileSync(path.join(folder, name), text);
  }
  return folder;
}

function Index(folder, names) {
  const run = spawnSync(tool, names.map((name) => path.join(folder, name)), {encoding: 'utf8'});
  return {status: run.status, out: run.stdout, errors: run.stderr};
}

test('no exercises make an empty index', () => {
  assert.deepEqual(Index(os.tmpdir(), []), {status: 0, out: '[]\n', errors: ''});
});

test('each exercise is listed by its file name with its title, briefing, seed and hints', () => {
  const folder = Folder({
    'b_calm.toml': 'title = "Тихий день"\nseed = 999999999\n',
    // Every character a JSON string must escape, and some a page must not take for markup.
    'a-1.toml': String.raw`title = "Кавычки \" и \\ и <b>теги</b> & \u00e9"` +
                '\nseed = 0\nhints = false\n' +
                'briefing = """Строка 1.\n\tСтрока 2 с табуляцией; \\u0001 \\u007f\n</script>"""\n',
  });
  const run = Index(folder, ['b_calm.toml', 'a-1.toml']);
  assert.equal(run.status, 0, run.errors);
  assert.deepEqual(JSON.parse(run.out), [
    {name: 'a-1', title: 'Кавычки " и \\ и <b>теги</b> & é', seed: 0, hints: false,
     briefing: 'Строка 1.\n\tСтрока 2 с табуляцией; \u0001 \u007f\n</script>'},
    {name: 'b_calm', title: 'Тихий день', briefing: '', seed: 999999999, hints: true},
  ]);
  fs.rmSync(folder, {recursive: true});
});

test('a file the game would refuse, or could not be named by the page, stops the index', () => {
  const good = 'title = "Т"\nseed = 1\n';
  const folder = Folder({
    'bad-value.toml': 'title = "Т"\nseed = 1\n\n[[breakdown]]\nstation = 5\nday = 1\nat = "09:00"\n',
    'unknown-key.toml': 'title = "Т"\nseed = 1\nwind = 3\n',
    'two.names.toml': good,
    'Авария.toml': good,
    'notes.txt': good,
    'twice.toml': good,
    'more/twice.toml': good,
  });
  const cases = [
    [['bad-value.toml'], /bad-value\.toml:5:11: station = 5: .*1 to 4/],
    [['unknown-key.toml'], /unknown-key\.toml:3:1: /],
    [['two.names.toml'], /two\.names\.toml': the page names an exercise by its file's name/],
    [['Авария.toml'], /Авария\.toml': the page names/],
    [['notes.txt'], /notes\.txt': the page names/],
    [['twice.toml', 'more/twice.toml'], /more\/twice\.toml': a second exercise named 'twice'/],
    [['missing.toml'], /cannot read '.*missing\.toml'/],
  ];
  for (const [names, message] of cases) {
    const run = Index(folder, names);
    assert.equal(run.status, 2, names.join(' '));
    assert.equal(run.out, '', names.join(' '));
    assert.match(run.errors, /^krenot-site-exercises: /, names.join(' '));
    assert.match(run.errors, message, names.join(' '));
  }
  fs.rmSync(folder, {recursive: true});
});

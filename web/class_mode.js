'use strict';

// The game page in class mode (the address has ?join=CODE, or this browser plays a class game):
// the join form, then the lesson's scenario and the keys played so far for the module, and the
// line under the screen that says what the server has. The keys themselves travel through
// KrenotClassLink (class_link.js).
class KrenotClassMode {
  // A seed or an exercise in the address is a game of its own, besides the class game.
  static wanted(params) {
    if (params.has('join')) return true;
    return !params.has('seed') && !params.has('exercise') && new KrenotClassLink().stored() !== null;
  }

  constructor(params) {
    this.link = new KrenotClassLink(() => this.show());
    this.status = document.getElementById('class-status');
    this.notice = document.getElementById('class-notice');
    // Keys of the module's recording already in the link's list.
    this.recorded = 0;
    // Resolves to {arguments, files} for the module once the game is known.
    this.ready = this.begin(params.get('join'));
  }

  async begin(code) {
    const stored = this.link.stored();
    if (stored !== null && (code === null || code.trim() === stored.lesson.code)) {
      this.link.take(stored);
      await this.link.restore();
    } else {
      await this.askToJoin(code === null ? '' : code.trim());
    }
    this.recorded = this.link.game.keys.length;
    this.link.start();
    this.show();
    return this.startOptions();
  }

  askToJoin(code) {
    const section = document.getElementById('class-join');
    const form = document.getElementById('class-join-form');
    const nameInput = document.getElementById('class-name');
    const codeInput = document.getElementById('class-code');
    const error = document.getElementById('class-join-error');
    const button = form.querySelector('button');
    codeInput.value = code;
    section.hidden = false;
    document.getElementById('loading').hidden = true;
    (code === '' ? codeInput : nameInput).focus();
    return new Promise((resolve) => {
      form.addEventListener('submit', async (event) => {
        event.preventDefault();
        const name = nameInput.value.trim();
        const problem = KrenotClassLink.nameProblem(name);
        if (problem !== '') {
          error.textContent = problem;
          return;
        }
        if (codeInput.value.trim() === '') {
          error.textContent = 'Введите код занятия.';
          return;
        }
        button.disabled = true;
        error.textContent = '';
        const refusal = await this.link.join(codeInput.value.trim(), name);
        button.disabled = false;
        if (refusal !== '') {
          error.textContent = refusal;
          return;
        }
        section.hidden = true;
        document.getElementById('loading').hidden = false;
        resolve();
      });
    });
  }

  // The module's options and the files they name: the lesson's seed or its exercise's text, and
  // the keys to play again, one line each with its time.
  startOptions() {
    const lesson = this.link.game.lesson;
    const start = {arguments: [], files: []};
    if (lesson.seed !== null && lesson.seed !== undefined) {
      start.arguments.push('--seed', String(lesson.seed));
    } else if (typeof lesson.exercise === 'string') {
      start.files.push(['/class/exercise.toml', lesson.exercise]);
      start.arguments.push('--exercise-file', '/class/exercise.toml');
    }
    const keys = this.link.game.keys;
    if (keys.length > 0) {
      const lines = keys.map(([token, ms]) => (ms >= 0 ? `${token} # t=${ms}\n` : `${token}\n`));
      start.files.push(['/class/keys.txt', lines.join('')]);
      start.arguments.push('--keys', '/class/keys.txt');
    }
    return start;
  }

  // The keys the module's recording holds beyond those known, passed on to be sent.
  collect(module) {
    const count = module._krenot_key_count();
    const keys = [];
    for (let i = this.recorded; i < count; ++i)
      keys.push([module.UTF8ToString(module._krenot_key_token(i)), module._krenot_key_time(i)]);
    this.recorded = Math.max(this.recorded, count);
    this.link.add(keys);
  }

  // Text, never markup: the trainee's name and the lesson's title go in as typed.
  show() {
    const game = this.link.game;
    if (game === null) return;
    const pending = this.link.pending();
    const parts = [`Занятие «${game.lesson.title}»`, game.name];
    if (!this.link.closed) {
      parts.push(pending === 0 ? 'все нажатия на сервере' : `не отправлено нажатий: ${pending}`);
      if (!this.link.online) parts.push('нет связи с сервером, нажатия сохраняются в браузере');
    }
    this.status.textContent = parts.join(' · ');
    this.status.hidden = false;
    let notice = '';
    if (this.link.closed) {
      notice = `${this.link.closedMessage}` +
               (pending > 0 ? ` Не отправлено нажатий: ${pending}, они сохранены в этом браузере.`
                            : '');
    } else if (this.link.problem !== '') {
      notice = `Сервер занятия не принимает нажатия: ${this.link.problem} ` +
               'Нажатия сохранены в этом браузере; скачайте запись сеанса для преподавателя.';
    }
    if (this.notice.textContent !== notice) this.notice.textContent = notice;
    this.notice.hidden = notice === '';
  }

  fileName() {
    return `krenot-${this.link.game.lesson.code}.keys`;
  }
}

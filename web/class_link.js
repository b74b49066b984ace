'use strict';

// A class game's side of the conversation with the class server: joining a lesson, the game the
// server holds, and the keys sent on in order, every one acknowledged. The game is kept in the
// browser's storage under krenot-class:<origin>:<trainee> as {token, trainee, name, lesson, keys,
// acked}: keys are all the game's keys as [TOKEN, MS], sequence number = index, and acked how
// many of them the server holds; krenot-class:<origin>:current names the trainee of the game
// this browser plays. What is not acknowledged is sent again after a break, a reload or a
// restart of the server; nothing is dropped from storage before the server has it.
class KrenotClassLink {
  static kBatchKeys = 100;
  static kHeartbeatMs = 10000;
  static kRequestTimeoutMs = 15000;
  static kLongestWaitMs = 30000;

  // onChange is told whenever what status() says may have changed.
  constructor(onChange = () => {}) {
    this.prefix = `krenot-class:${window.location.origin}:`;
    this.onChange = onChange;
    this.game = null;
    this.closed = false;
    this.closedMessage = '';
    this.problem = '';  // a refusal that sending again will not mend
    this.unsaved = false;
    this.online = false;
    this.inFlight = false;
    this.failures = 0;
    this.retryTimer = null;
    this.lastSentMs = 0;
    this.heartbeat = null;
  }

  // The game this browser plays, from storage; null when none.
  // Storage the browser refuses (a private window's policy) holds none.
  stored() {
    try {
      const trainee = window.localStorage.getItem(`${this.prefix}current`);
      if (trainee === null) return null;
      const game = JSON.parse(window.localStorage.getItem(this.prefix + trainee));
      return game !== null && typeof game.token === 'string' && Array.isArray(game.keys) ? game
                                                                                        : null;
    } catch (error) {
      return null;
    }
  }

  take(game) {
    this.game = game;
    this.closed = Boolean(game.lesson && game.lesson.closed);
    if (this.closed) this.closedMessage = KrenotClassLink.closedText('');
  }

  // A full or refused storage leaves the keys in memory, still sent: said once on the console.
  save() {
    const trainee = String(this.game.trainee);
    try {
      window.localStorage.setItem(this.prefix + trainee, JSON.stringify(this.game));
      window.localStorage.setItem(`${this.prefix}current`, trainee);
    } catch (error) {
      if (!this.unsaved) console.warn(`krenot: the class game is not kept in storage (${error})`);
      this.unsaved = true;
    }
  }

  // What a name must be, in words; empty for a good one (the server says the same).
  static nameProblem(name) {
    if (name === '') return 'Введите имя.';
    if (/[\u0000-\u001f\u007f-\u009f]/.test(name)) return 'В имени не должно быть управляющих символов.';
    if ([...name].length > 60) return 'Имя длиннее 60 знаков.';
    return '';
  }

  static closedText(message) {
    return message !== '' ? message
                          : 'Занятие закрыто преподавателем: новые нажатия сервер не принимает.';
  }

  // Joins the lesson; the server's refusal in its words, or '' once joined.
  async join(code, name) {
    let response;
    try {
      response = await fetch('/api/join', {
        method: 'POST',
        headers: {'Content-Type': 'application/json'},
        body: JSON.stringify({code, name}),
      });
    } catch (error) {
      return 'Сервер занятия недоступен. Проверьте сеть и попробуйте ещё раз.';
    }
    const body = await KrenotClassLink.body(response);
    if (!response.ok) return body.error || `Сервер отказал (${response.status}).`;
    this.take({
      token: body.token, trainee: body.trainee, name: body.name, lesson: body.lesson, keys: [],
      acked: 0,
    });
    this.save();
    this.online = true;
    return '';
  }

  // The game as the server holds it, its keys first, then the stored ones beyond them. Without an
  // answer the stored game is played as it is and sent later. A game the server does not know
  // (a deleted lesson) says so and is kept.
  async restore() {
    let response;
    try {
      response = await this.request('GET', '/api/game');
    } catch (error) {
      this.online = false;
      return;
    }
    const body = await KrenotClassLink.body(response);
    if (!response.ok) {
      this.online = response.status < 500;
      if (response.status === 410) {
        this.closed = true;
        this.closedMessage = KrenotClassLink.closedText(body.error || '');
      }
      if (response.status === 401) this.problem = body.error || 'Сервер не знает этой игры.';
      return;
    }
    this.online = true;
    const held = Array.isArray(body.keys) ? body.keys : [];
    const local = this.game.keys;
    this.game.keys = held.concat(local.slice(held.length));
    this.game.acked = held.length;
    if (body.lesson) this.game.lesson = body.lesson;
    this.closed = Boolean(this.game.lesson.closed);
    if (this.closed) this.closedMessage = KrenotClassLink.closedText('');
    this.save();
  }

  // Starts sending: the keys waiting, and a heartbeat while nothing else goes.
  start() {
    window.addEventListener('online', () => this.sendNow());
    this.heartbeat = setInterval(() => {
      if (Date.now() - this.lastSentMs >= KrenotClassLink.kHeartbeatMs - 50) this.pump(true);
    }, KrenotClassLink.kHeartbeatMs / 2);
    this.pump(true);
  }

  // Keys the game has recorded, in order, from sequence number this.game.keys.length on.
  add(keys) {
    if (keys.length === 0) return;
    this.game.keys.push(...keys);
    this.save();
    this.onChange();
    this.pump(false);
  }

  pending() {
    return this.game === null ? 0 : this.game.keys.length - this.game.acked;
  }

  sendNow() {
    if (this.retryTimer !== null) clearTimeout(this.retryTimer);
    this.retryTimer = null;
    this.pump(true);
  }

  // One request at a time, as soon as keys wait (or for a heartbeat), none while a retry waits.
  pump(heartbeat) {
    if (this.game === null || this.inFlight || this.retryTimer !== null || this.closed ||
        this.problem !== '')
      return;
    if (this.pending() === 0 && !heartbeat) return;
    const from = this.game.acked;
    const keys = this.game.keys.slice(from, from + KrenotClassLink.kBatchKeys);
    this.inFlight = true;
    this.lastSentMs = Date.now();
    this.exchange(from, keys).finally(() => {
      this.inFlight = false;
      this.onChange();
      if (this.pending() > 0) this.pump(false);
    });
  }

  async exchange(from, keys) {
    let response;
    try {
      response = await this.request('POST', '/api/keys', {from, keys});
    } catch (error) {
      this.online = false;
      this.retryLater(null);
      return;
    }
    const body = await KrenotClassLink.body(response);
    this.online = response.status < 500;
    const acked = Number.isInteger(body.acked) ? body.acked : null;
    if (response.ok) {
      this.failures = 0;
      if (acked !== null) this.acknowledged(acked);
    } else if (response.status === 409 && acked !== null && acked < from) {
      // The server holds fewer keys than thought (a lost answer, a restored database): resent
      // from where it stands.
      this.acknowledged(acked);
    } else if (response.status === 410) {
      if (acked !== null) this.acknowledged(acked);
      this.closed = true;
      this.closedMessage = KrenotClassLink.closedText(body.error || '');
      this.game.lesson.closed = true;
      this.save();
    } else if (response.status === 429) {
      if (acked !== null) this.acknowledged(acked);
      const seconds = Number(response.headers.get('Retry-After'));
      this.retryLater(Number.isFinite(seconds) && seconds > 0 ? seconds * 1000 : 1000);
    } else if (response.status >= 500) {
      this.retryLater(null);
    } else {
      // 400, 401, 409 on keys that differ, 413: the same request would be refused again.
      this.problem = body.error || `Сервер отказал (${response.status}).`;
      console.error(`krenot: the class server refused the keys: ${this.problem}`);
    }
  }

  // The server holds count keys: those are no longer pending (but stay stored for a restore).
  acknowledged(count) {
    const acked = Math.max(0, Math.min(count, this.game.keys.length));
    if (acked === this.game.acked) return;
    this.game.acked = acked;
    this.save();
  }

  // Waits before the next attempt: as told, or longer after each failure in a row.
  retryLater(ms) {
    ++this.failures;
    const wait = ms !== null ? ms
                             : Math.min(KrenotClassLink.kLongestWaitMs,
                                        500 * 2 ** Math.min(this.failures - 1, 6));
    this.retryTimer = setTimeout(() => {
      this.retryTimer = null;
      this.pump(true);
    }, wait);
  }

  async request(method, address, body = undefined) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), KrenotClassLink.kRequestTimeoutMs);
    try {
      return await fetch(address, {
        method,
        headers: {Authorization: `Bearer ${this.game.token}`,
                  ...(body === undefined ? {} : {'Content-Type': 'application/json'})},
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: abort.signal,
        cache: 'no-store',
      });
    } finally {
      clearTimeout(timer);
    }
  }

  // A JSON body, or {} for none or another kind.
  static async body(response) {
    try {
      const value = await response.json();
      return value !== null && typeof value === 'object' ? value : {};
    } catch (error) {
      return {};
    }
  }

  status() {
    return {
      joined: this.game !== null,
      trainee: this.game === null ? null : this.game.trainee,
      acked: this.game === null ? 0 : this.game.acked,
      pending: this.pending(),
      closed: this.closed,
      online: this.online,
    };
  }
}

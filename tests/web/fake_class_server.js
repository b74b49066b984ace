'use strict';

// A stand-in for krenot-class's trainee side, for the game page's class-mode test: POST
// /api/join, GET /api/game and POST /api/keys as the class server answers them, and the site's
// files besides. Switches make it lose requests or their answers, answer 503, or close a lesson.
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.woff2': 'font/woff2',
  '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
};

class FakeClassServer {
  constructor(site) {
    this.site = site;
    this.lessons = new Map();  // code → lesson
    this.games = new Map();  // token → {trainee, name, lesson, keys, inFlight, mostInFlight}
    this.nextId = 1;
    // null, 'drop' (no answer, nothing done), 'drop-answer' (done, the answer lost), '503', or
    // '429' (keys refused as a flood, to come again after a second)
    this.fault = null;
    this.keyRequests = 0;
    // Requests for keys under way at once, at most, per token.
    this.inFlight = new Map();
    this.mostInFlight = 0;
  }

  // A lesson of a seed or of an exercise's text.
  addLesson({code, title, seed = null, exercise = null}) {
    const lesson = {id: this.nextId++, code, title, seed, exercise, closed: false};
    this.lessons.set(code, lesson);
    return lesson;
  }

  close(code) {
    this.lessons.get(code).closed = true;
  }

  // The game of a trainee by name.
  game(name) {
    return [...this.games.values()].find((game) => game.name === name);
  }

  listen() {
    this.server = http.createServer((request, response) => this.serve(request, response));
    return new Promise((resolve) => this.server.listen(0, '127.0.0.1', () => {
      this.origin = `http://127.0.0.1:${this.server.address().port}`;
      resolve(this.origin);
    }));
  }

  stop() {
    this.server.closeAllConnections();
    this.server.close();
  }

  serve(request, response) {
    const address = new URL(request.url, 'http://x').pathname;
    if (!address.startsWith('/api/')) {
      this.file(address, response);
      return;
    }
    const token = request.headers.authorization || '';
    this.inFlight.set(token, (this.inFlight.get(token) || 0) + 1);
    this.mostInFlight = Math.max(this.mostInFlight, this.inFlight.get(token));
    response.on('close', () => this.inFlight.set(token, this.inFlight.get(token) - 1));
    let text = '';
    request.setEncoding('utf8');
    request.on('data', (chunk) => {
      text += chunk;
    });
    request.on('end', () => {
      const fault = this.fault;
      if (fault === 'drop') {
        request.socket.destroy();
        return;
      }
      if (fault === '503') {
        this.answer(response, 503, {error: 'Сервер перегружен'});
        return;
      }
      const [status, body, headers] = this.api(request.method, address, request, text);
      if (fault === 'drop-answer') {
        request.socket.destroy();
        return;
      }
      this.answer(response, status, body, headers);
    });
  }

  answer(response, status, body, headers = {}) {
    response.writeHead(status, {'Content-Type': 'application/json; charset=utf-8', ...headers});
    response.end(JSON.stringify(body));
  }

  file(address, response) {
    const name = decodeURIComponent(address);
    const file = path.join(this.site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(this.site + path.sep) || !fs.existsSync(file) ||
        fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  }

  static lessonPublic(lesson) {
    return {id: lesson.id, title: lesson.title, code: lesson.code, seed: lesson.seed,
            exercise: lesson.exercise, exerciseTitle: null, closesAt: null, closed: lesson.closed};
  }

  // [status, body, headers] of an API request.
  api(method, address, request, text) {
    let body = null;
    if (method === 'POST') {
      try {
        body = JSON.parse(text);
      } catch (error) {
        return [400, {error: 'Тело запроса — не JSON'}];
      }
    }
    if (method === 'POST' && address === '/api/join') return this.join(body);
    const token = (request.headers.authorization || '').replace(/^Bearer /, '');
    const game = this.games.get(token);
    if (game === undefined) return [401, {error: 'Нет такой игры'}];
    if (method === 'GET' && address === '/api/game') {
      return [200, {trainee: game.trainee, name: game.name,
                    lesson: FakeClassServer.lessonPublic(game.lesson), keys: game.keys}];
    }
    if (method === 'POST' && address === '/api/keys') return this.keys(game, body);
    return [404, {error: 'Нет такого адреса'}];
  }

  join(body) {
    const name = typeof body.name === 'string' ? body.name.trim() : '';
    if (name === '' || [...name].length > 60 || /[\u0000-\u001f\u007f-\u009f]/.test(name))
      return [400, {error: 'Имя должно быть от 1 до 60 знаков без управляющих символов'}];
    const lesson = this.lessons.get(body.code);
    if (lesson === undefined) return [404, {error: 'Нет занятия с таким кодом'}];
    if (lesson.closed) return [410, {error: 'Занятие закрыто'}];
    if ([...this.games.values()].some((game) => game.lesson === lesson && game.name === name))
      return [409, {error: 'Это имя на занятии уже занято'}];
    const token = crypto.randomBytes(16).toString('hex');
    const game = {trainee: this.nextId++, name, lesson, keys: []};
    this.games.set(token, game);
    return [200, {token, trainee: game.trainee, name, lesson: FakeClassServer.lessonPublic(lesson)}];
  }

  keys(game, body) {
    ++this.keyRequests;
    const acked = game.keys.length;
    if (this.fault === '429')
      return [429, {error: 'Слишком много нажатий', acked}, {'Retry-After': '1'}];
    const {from, keys} = body;
    if (!Number.isInteger(from) || from < 0 || !Array.isArray(keys) || keys.length > 500 ||
        !keys.every((key) => Array.isArray(key) && key.length === 2 &&
                             typeof key[0] === 'string' && /^\S+$/.test(key[0]) &&
                             Number.isInteger(key[1]) && key[1] >= 0))
      return [400, {error: 'Неверный пакет нажатий'}];
    if (game.lesson.closed)
      return [410, {error: 'Занятие закрыто преподавателем: нажатия больше не принимаются', acked}];
    if (from > acked) return [409, {error: 'Пропуск в нажатиях', acked}];
    for (let i = 0; i < keys.length && from + i < acked; ++i) {
      const held = game.keys[from + i];
      if (held[0] !== keys[i][0] || held[1] !== keys[i][1])
        return [409, {error: 'Нажатия расходятся с сервером', acked}];
    }
    game.keys.push(...keys.slice(acked - from));
    return [200, {acked: game.keys.length}];
  }
}

module.exports = {FakeClassServer};

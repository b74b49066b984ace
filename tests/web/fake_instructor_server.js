'use strict';

// A stand-in for the instructor's side of krenot-class, in memory, for the instructor page's
// test: the same paths, statuses and bodies, the site's files besides. The test changes its
// lessons directly (change, setTrainees) and reads what the page asked for (requests).
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.json': 'application/json; charset=utf-8',
  '.wasm': 'application/wasm', '.woff2': 'font/woff2', '.txt': 'text/plain; charset=utf-8',
};

// What the fake's exercise checker says of a file without a title: two lines, as the real one
// may say more than one thing.
const kNoTitle = 'файл упражнения, строка 1: нет названия (title = "…")\n' +
                 'файл упражнения: проверка остановлена на первой ошибке';

function Send(response, status, body, headers = {}) {
  if (body === undefined) {
    response.writeHead(status, headers);
    response.end();
    return;
  }
  response.writeHead(status, {'Content-Type': 'application/json; charset=utf-8', ...headers});
  response.end(JSON.stringify(body));
}

function Cookie(request, name) {
  for (const part of (request.headers.cookie || '').split(';')) {
    const [key, ...value] = part.trim().split('=');
    if (key === name) return value.join('=');
  }
  return null;
}

async function Body(request) {
  const chunks = [];
  for await (const chunk of request) chunks.push(chunk);
  const text = Buffer.concat(chunks).toString('utf8');
  if (text === '') return null;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

class FakeInstructorServer {
  constructor(site) {
    this.site = site;
    this.key = 'k3y-of-the-instructor';
    this.serverName = 'класс-1';
    this.lessons = new Map();
    this.nextId = 1;
    this.requests = [];  // {method, path, body} of every /api/ request
    this.lrs = {endpoint: null, key: null, secret: null};
    this.waiters = new Map();  // lesson id → resolvers of long polls waiting for a change
    this.exercises = JSON.parse(fs.readFileSync(path.join(site, 'exercises.json'), 'utf8'));
  }

  async start() {
    this.server = http.createServer((request, response) => {
      this.handle(request, response).catch((error) => {
        response.writeHead(500);
        response.end(String(error));
      });
    });
    await new Promise((resolve) => this.server.listen(0, '127.0.0.1', resolve));
    this.origin = `http://127.0.0.1:${this.server.address().port}`;
    return this;
  }

  async close() {
    for (const list of this.waiters.values()) for (const wake of [...list]) wake();
    this.server.closeAllConnections();
    await new Promise((resolve) => this.server.close(resolve));
  }

  // A lesson as the database would hold it; fields override the defaults.
  addLesson(fields = {}) {
    const id = this.nextId++;
    const lesson = {
      id, code: `Q${String(id).padStart(5, '0')}`, title: `Занятие ${id}`,
      server: this.serverName, seed: 7, exercise: null, exerciseTitle: null, exerciseName: null,
      closesAt: null, closed: false, createdAt: 1700000000 + id, version: 1, traineeList: [],
      ...fields,
    };
    this.lessons.set(id, lesson);
    return lesson;
  }

  // A change of the lesson: a new version, and the long polls waiting for one answered.
  change(id, mutate) {
    const lesson = this.lessons.get(id);
    mutate(lesson);
    ++lesson.version;
    for (const wake of [...(this.waiters.get(id) || [])]) wake();
  }

  setTrainees(id, trainees) {
    this.change(id, (lesson) => {
      lesson.traineeList = trainees.map((trainee) => ({
        connected: false, keys: 0, status: null, replayedKeys: trainee.keys || 0,
        debrief: `/lessons/${id}/trainees/${trainee.id}/debrief`, ...trainee,
      }));
    });
  }

  // How many long polls of the lesson wait now.
  waiting(id) {
    return (this.waiters.get(id) || []).length;
  }

  made(name) {
    return this.requests.filter((r) => `${r.method} ${r.path}` === name);
  }

  listed(lesson) {
    const {version, traineeList, ...rest} = lesson;
    return {...rest, trainees: traineeList.length, link: `/?join=${lesson.code}`};
  }

  authorised(request) {
    return Cookie(request, 'krenot_instructor') === this.key ||
           request.headers.authorization === `Bearer ${this.key}`;
  }

  async handle(request, response) {
    const url = new URL(request.url, 'http://x');
    const route = url.pathname;
    if (!route.startsWith('/api/') && !route.startsWith('/lessons/')) {
      this.serveFile(route, response);
      return;
    }
    const body = await Body(request);
    if (route.startsWith('/api/')) this.requests.push({method: request.method, path: route, body});
    if (route === '/api/login' && request.method === 'POST') {
      if (body === null || body === undefined || body.key !== this.key) {
        Send(response, 401, {error: 'Неверный ключ преподавателя'});
        return;
      }
      Send(response, 204, undefined, {
        'Set-Cookie': `krenot_instructor=${this.key}; Path=/; HttpOnly; SameSite=Strict`,
      });
      return;
    }
    if (!this.authorised(request)) {
      Send(response, 401, {error: 'Нужен ключ преподавателя'});
      return;
    }
    if (body === undefined) {
      Send(response, 400, {error: 'Тело запроса — не JSON'});
      return;
    }
    const endpoint = `${request.method} ${route.replace(/\/\d+(?=\/|$)/g, '/ID')}`;
    const id = Number((/\/(\d+)/.exec(route) || [])[1]);
    const lesson = this.lessons.get(id);
    if (endpoint.includes('/ID') && lesson === undefined) {
      Send(response, 404, {error: 'Нет такого занятия'});
      return;
    }
    const foreign = lesson !== undefined && lesson.server !== this.serverName;
    switch (endpoint) {
      case 'POST /api/logout':
        Send(response, 204, undefined,
             {'Set-Cookie': 'krenot_instructor=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0'});
        return;
      case 'GET /api/server':
        Send(response, 200, {name: this.serverName});
        return;
      case 'GET /api/lessons':
        Send(response, 200, [...this.lessons.values()].map((l) => this.listed(l)));
        return;
      case 'POST /api/lessons':
        this.create(body, response);
        return;
      case 'GET /api/lessons/ID':
        await this.longPoll(lesson, url.searchParams.get('since'), response);
        Send(response, 200, {...this.listed(lesson), version: lesson.version,
                             traineeList: lesson.traineeList});
        return;
      case 'POST /api/lessons/ID/close':
        if (foreign) break;
        this.change(id, (l) => {
          l.closed = true;
        });
        Send(response, 200, this.listed(lesson));
        return;
      case 'DELETE /api/lessons/ID':
        if (foreign) break;
        this.lessons.delete(id);
        Send(response, 204);
        return;
      case 'GET /api/lessons/ID/results.csv':
        response.writeHead(200, {'Content-Type': 'text/csv; charset=utf-8'});
        response.end('name,day,grade\n');
        return;
      case 'GET /api/lessons/ID/xapi':
        Send(response, 200, []);
        return;
      case 'POST /api/lessons/ID/xapi/send':
        if (this.lrs.endpoint === null) {
          Send(response, 502, {error: 'Хранилище не задано'});
          return;
        }
        Send(response, 200, {sent: 3});
        return;
      case 'GET /api/lrs':
        Send(response, 200, {endpoint: this.lrs.endpoint, configured: this.lrs.endpoint !== null});
        return;
      case 'PUT /api/lrs':
        this.lrs = {endpoint: body.endpoint, key: body.key, secret: body.secret};
        Send(response, 204);
        return;
      case 'GET /api/backup':
        response.writeHead(200, {'Content-Type': 'application/vnd.sqlite3'});
        response.end('SQLite format 3\0');
        return;
      default:
        Send(response, 404, {error: 'Нет такого адреса'});
        return;
    }
    Send(response, 421, {error: 'Занятие другого сервера'});
  }

  // Answers at once when the page has not seen the lesson's version, else at its next change or
  // after 10 s.
  async longPoll(lesson, since, response) {
    if (since === null || Number(since) < lesson.version) return;
    await new Promise((resolve) => {
      const wake = () => {
        clearTimeout(timer);
        const list = this.waiters.get(lesson.id) || [];
        if (list.includes(wake)) list.splice(list.indexOf(wake), 1);
        resolve();
      };
      const timer = setTimeout(wake, 10000);
      if (!this.waiters.has(lesson.id)) this.waiters.set(lesson.id, []);
      this.waiters.get(lesson.id).push(wake);
      // A page gone away waits no longer.
      response.on('close', wake);
    });
  }

  create(body, response) {
    if (body === null || typeof body.title !== 'string' || body.title.trim() === '') {
      Send(response, 400, {error: 'Нужно название занятия'});
      return;
    }
    const kinds = ['seed', 'exercise', 'exerciseText'].filter((kind) => body[kind] !== undefined);
    if (kinds.length !== 1) {
      Send(response, 400, {error: 'Нужен один сценарий: вариант, упражнение или файл'});
      return;
    }
    const fields = {title: body.title, closesAt: body.closesAt ?? null, seed: null};
    if (kinds[0] === 'seed') {
      if (!Number.isInteger(body.seed) || body.seed < 0 || body.seed > 999999999) {
        Send(response, 400, {error: 'Вариант — число от 0 до 999999999'});
        return;
      }
      fields.seed = body.seed;
    } else if (kinds[0] === 'exercise') {
      const shipped = this.exercises.find((e) => e.name === body.exercise);
      if (shipped === undefined) {
        Send(response, 400, {error: 'Нет такого упражнения'});
        return;
      }
      Object.assign(fields, {exercise: `# ${shipped.name}\n`, exerciseName: shipped.name,
                             exerciseTitle: shipped.title});
    } else {
      const title = /^title\s*=\s*"([^"]*)"/m.exec(body.exerciseText);
      if (title === null) {
        Send(response, 400, {error: kNoTitle});
        return;
      }
      Object.assign(fields, {exercise: body.exerciseText, exerciseTitle: title[1]});
    }
    Send(response, 201, this.listed(this.addLesson(fields)));
  }

  serveFile(route, response) {
    const name = route === '/instructor' ? 'instructor.html' : route === '/' ? 'index.html' : route;
    const file = path.join(this.site, decodeURIComponent(name));
    if (!file.startsWith(this.site + path.sep) || !fs.existsSync(file) ||
        fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200,
                       {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  }
}

module.exports = {FakeInstructorServer, kNoTitle};

'use strict';

// The instructor's page of the class server: the key asked once (the server keeps it in an
// HttpOnly cookie, the page never holds it), the lessons of every server on the database, a new
// lesson, one lesson live by long poll, its exports, the learning-record store, the backup.
// Whatever the server sends goes in as text: trainees choose their names, instructors their
// titles, and either may hold markup.
(() => {
  const $ = (id) => document.getElementById(id);
  const numbers = new Intl.NumberFormat('ru-RU', {maximumFractionDigits: 2});
  const kMaxExerciseBytes = 250 * 1024;  // the server takes 256 KiB for the whole request

  const state = {
    serverName: null,  // null: the server names none, and every lesson counts as its own
    lessons: [],
    lrs: {endpoint: null, configured: false},
    current: null,     // the lesson shown live: {id, lesson, own, count}
  };
  let poll = {generation: 0, controller: null};

  class Unauthorized extends Error {}

  // One request with the instructor's cookie; a 401 anywhere but the login brings the key back.
  async function call(method, url, body, signal) {
    const options = {method, credentials: 'same-origin', headers: {}, signal};
    if (body !== undefined) {
      options.headers['Content-Type'] = 'application/json';
      options.body = JSON.stringify(body);
    }
    const response = await fetch(url, options);
    let data = null;
    if ((response.headers.get('Content-Type') || '').includes('json')) {
      try {
        data = await response.json();
      } catch {
        data = null;
      }
    }
    if (response.status === 401 && url !== '/api/login') {
      showLogin();
      throw new Unauthorized();
    }
    return {status: response.status, ok: response.ok, data};
  }

  function refusal(result, what) {
    if (result.data !== null && typeof result.data.error === 'string') return result.data.error;
    return `${what}: ответ сервера ${result.status}`;
  }

  // An unexpected failure of an action, said where the action is; a 401 has already been said.
  function failed(target, error) {
    if (error instanceof Unauthorized) return;
    target.textContent = `Нет связи с сервером: ${error.message}`;
  }

  function cell(row, text, header = false) {
    const element = document.createElement(header ? 'th' : 'td');
    if (header) element.scope = 'row';
    if (text !== undefined) element.textContent = text;
    row.appendChild(element);
    return element;
  }

  function when(seconds) {
    return new Date(seconds * 1000).toLocaleString('ru-RU', {
      day: '2-digit', month: '2-digit', year: 'numeric', hour: '2-digit', minute: '2-digit',
    });
  }

  function isClosed(lesson) {
    return lesson.closed === true ||
           (typeof lesson.closesAt === 'number' && lesson.closesAt * 1000 <= Date.now());
  }

  function closingText(lesson) {
    if (isClosed(lesson)) return 'закрыто';
    if (typeof lesson.closesAt === 'number') return `закроется ${when(lesson.closesAt)}`;
    return 'открыто, без срока';
  }

  function isExercise(lesson) {
    return lesson.seed === null || lesson.seed === undefined;
  }

  function scenarioText(lesson) {
    if (!isExercise(lesson)) return `вариант ${lesson.seed}`;
    const title = lesson.exerciseTitle || 'без названия';
    if (lesson.exerciseName) return `упражнение «${title}» (${lesson.exerciseName})`;
    return `упражнение из файла «${title}»`;
  }

  function isOwn(lesson) {
    return state.serverName === null || lesson.server === state.serverName;
  }

  function joinLink(lesson) {
    return `${window.location.origin}/?join=${encodeURIComponent(lesson.code)}`;
  }

  function lessonPath(id) {
    return `/api/lessons/${encodeURIComponent(String(id))}`;
  }

  // --- The key -------------------------------------------------------------------------------

  function showLogin() {
    stopPoll();
    $('app').hidden = true;
    $('logout').hidden = true;
    $('backup').hidden = true;
    $('login').hidden = false;
    $('login-key').focus();
  }

  $('login-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const error = $('login-error');
    error.textContent = '';
    try {
      const result = await call('POST', '/api/login', {key: $('login-key').value.trim()});
      if (!result.ok) {
        error.textContent = result.status === 401
                                ? 'Ключ не подошёл. Проверьте его и войдите снова.'
                                : refusal(result, 'Вход не удался');
        $('login-key').select();
        return;
      }
      $('login-key').value = '';
      await start();
    } catch (problem) {
      failed(error, problem);
    }
  });

  $('logout').addEventListener('click', async () => {
    try {
      await call('POST', '/api/logout');
    } catch {
      // Whatever the server says, the page forgets the lessons and asks for the key.
    }
    state.current = null;
    $('lesson').hidden = true;
    $('created').hidden = true;
    $('login-error').textContent = '';
    showLogin();
  });

  // --- Lessons ---------------------------------------------------------------------------------

  async function loadLessons() {
    const result = await call('GET', '/api/lessons');
    if (!result.ok || !Array.isArray(result.data)) {
      $('lessons-error').textContent = refusal(result, 'Список занятий не получен');
      return;
    }
    $('lessons-error').textContent = '';
    state.lessons = result.data;
    showLessons();
  }

  function showLessons() {
    const own = state.lessons.filter(isOwn);
    const others = state.lessons.filter((lesson) => !isOwn(lesson));
    fillLessons($('own-lessons'), own);
    fillLessons($('other-lessons'), others);
    $('own-empty').hidden = own.length > 0;
    $('other-lessons').hidden = others.length === 0;
  }

  function fillLessons(table, lessons) {
    const rows = lessons.map((lesson) => {
      const row = document.createElement('tr');
      row.dataset.lesson = String(lesson.id);
      if (state.current !== null && state.current.id === lesson.id) row.className = 'current';
      cell(row, lesson.title, true);
      cell(row, lesson.code).className = 'code-cell';
      cell(row, scenarioText(lesson));
      cell(row, lesson.server);
      cell(row, String(lesson.trainees));
      cell(row, closingText(lesson));
      const open = document.createElement('button');
      open.type = 'button';
      open.textContent = isOwn(lesson) ? 'Открыть' : 'Смотреть';
      open.setAttribute('aria-label', `${open.textContent}: ${lesson.title}`);
      open.addEventListener('click', () => openLesson(lesson.id, true));
      cell(row).appendChild(open);
      return row;
    });
    table.tBodies[0].replaceChildren(...rows);
  }

  $('lessons-refresh').addEventListener('click', () => {
    loadLessons().catch((error) => failed($('lessons-error'), error));
  });

  // --- A new lesson ----------------------------------------------------------------------------

  async function loadExercises() {
    const select = $('create-exercise');
    let exercises = [];
    try {
      const response = await fetch('exercises.json');
      if (response.ok) exercises = await response.json();
    } catch (error) {
      console.warn(`krenot: no index of exercises (${error})`);
    }
    const options = exercises.map((exercise) => {
      const option = document.createElement('option');
      option.value = exercise.name;
      option.textContent = `${exercise.title} (${exercise.name})`;
      return option;
    });
    if (options.length === 0) {
      const none = document.createElement('option');
      none.textContent = 'в наборе нет упражнений';
      none.value = '';
      options.push(none);
      $('kind-exercise').disabled = true;
    }
    select.replaceChildren(...options);
  }

  // Going to a scenario's field chooses that scenario.
  const kScenarioFields = [
    ['create-seed', 'kind-seed'],
    ['create-exercise', 'kind-exercise'],
    ['create-file', 'kind-file'],
  ];
  for (const [control, radio] of kScenarioFields) {
    $(control).addEventListener('focus', () => {
      if (!$(radio).disabled) $(radio).checked = true;
    });
  }

  function chosenKind() {
    return document.querySelector('input[name="kind"]:checked').value;
  }

  // The request's body, or a message for what the form lacks.
  async function lessonRequest() {
    const title = $('create-title').value.trim();
    if (title === '') return {problem: 'Укажите название занятия.'};
    const body = {title};
    const kind = chosenKind();
    if (kind === 'seed') {
      const text = $('create-seed').value.trim();
      if (!/^\d{1,9}$/.test(text)) return {problem: 'Вариант — целое число от 0 до 999 999 999.'};
      body.seed = Number(text);
    } else if (kind === 'exercise') {
      if ($('create-exercise').value === '') return {problem: 'Выберите упражнение.'};
      body.exercise = $('create-exercise').value;
    } else {
      const file = $('create-file').files[0];
      if (file === undefined) return {problem: 'Выберите файл упражнения (.toml).'};
      if (file.size > kMaxExerciseBytes) return {problem: 'Файл упражнения больше 250 КБ.'};
      body.exerciseText = await file.text();
    }
    body.closesAt = null;
    const closes = $('create-closes').value;
    if (closes !== '') {
      const ms = new Date(closes).getTime();
      if (Number.isNaN(ms)) return {problem: 'Время закрытия не прочитано.'};
      if (ms <= Date.now()) return {problem: 'Время закрытия уже прошло.'};
      body.closesAt = Math.floor(ms / 1000);
    }
    return {body};
  }

  $('create-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const error = $('create-error');
    error.textContent = '';
    try {
      const request = await lessonRequest();
      if (request.problem !== undefined) {
        error.textContent = request.problem;
        return;
      }
      const result = await call('POST', '/api/lessons', request.body);
      if (!result.ok) {
        // The exercise checker's message, its lines as they are.
        error.textContent = refusal(result, 'Занятие не создано');
        return;
      }
      showCreated(result.data);
      $('create-title').value = '';
      $('create-file').value = '';
      $('create-closes').value = '';
      await loadLessons();
      openLesson(result.data.id, false);
    } catch (problem) {
      failed(error, problem);
    }
  });

  function showCreated(lesson) {
    $('created-code').textContent = lesson.code;
    $('created-link').value = joinLink(lesson);
    $('created-copied').textContent = '';
    $('created').hidden = false;
    $('created-heading').focus();
  }

  // The clipboard's interface is there only in a secure context: elsewhere the old command.
  $('created-copy').addEventListener('click', async () => {
    const link = $('created-link');
    const said = $('created-copied');
    try {
      await navigator.clipboard.writeText(link.value);
      said.textContent = 'Скопировано.';
    } catch {
      link.select();
      said.textContent = document.execCommand('copy') ? 'Скопировано.'
                                                      : 'Ссылка выделена: скопируйте её (Ctrl+C).';
    }
  });

  // --- One lesson live -------------------------------------------------------------------------

  function stopPoll() {
    ++poll.generation;
    if (poll.controller !== null) poll.controller.abort();
    poll.controller = null;
  }

  function openLesson(id, focus) {
    stopPoll();
    $('lessons-message').textContent = '';
    const known = state.lessons.find((lesson) => lesson.id === id);
    state.current = {id, lesson: null, own: known === undefined ? true : isOwn(known), count: null};
    $('lesson-message').textContent = '';
    $('poll-error').textContent = '';
    $('lesson-count').textContent = '';
    $('trainees').tBodies[0].replaceChildren();
    if (known !== undefined) showLesson(known);
    $('lesson').hidden = false;
    showLessons();
    if (focus) $('lesson-heading').focus();
    follow(id, poll.generation);
  }

  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // The long poll: the server answers at once with a newer version, or after up to 10 s with the
  // same; a failure is tried again after a second.
  async function follow(id, generation) {
    poll.controller = new AbortController();
    const {signal} = poll.controller;
    let version = null;
    while (generation === poll.generation) {
      const started = Date.now();
      const url = version === null ? lessonPath(id) : `${lessonPath(id)}?since=${version}`;
      try {
        const result = await call('GET', url, undefined, signal);
        if (generation !== poll.generation) return;
        if (result.status === 404) {
          lessonGone('Этого занятия больше нет.');
          return;
        }
        if (!result.ok || result.data === null) throw new Error(refusal(result, 'ответ'));
        $('poll-error').textContent = '';
        const same = result.data.version === version;
        version = result.data.version;
        showLesson(result.data);
        // A server that answered at once with nothing new is not asked again at once.
        if (same) await sleep(Math.max(0, 1000 - (Date.now() - started)));
      } catch (error) {
        if (error instanceof Unauthorized || generation !== poll.generation) return;
        $('poll-error').textContent =
            `Нет связи с сервером, новая попытка через секунду (${error.message}).`;
        await sleep(1000);
      }
    }
  }

  function lessonGone(message) {
    stopPoll();
    state.current = null;
    $('lesson').hidden = true;
    $('lessons-message').textContent = message;
    loadLessons().catch((error) => failed($('lessons-error'), error));
  }

  function showLesson(lesson) {
    const current = state.current;
    current.lesson = lesson;
    const id = encodeURIComponent(String(lesson.id));
    $('lesson-title').textContent = lesson.title;
    $('lesson-facts').textContent = `Код ${lesson.code} · ${joinLink(lesson)} · ` +
        `${scenarioText(lesson)} · сервер ${lesson.server} · ${closingText(lesson)}`;
    $('lesson-foreign').hidden = current.own;
    $('lesson-class').href = `/lessons/${id}/class/`;
    $('lesson-csv').href = `${lessonPath(lesson.id)}/results.csv`;
    $('lesson-csv').download = `krenot-${lesson.code}.csv`;
    $('lesson-xapi').href = `${lessonPath(lesson.id)}/xapi`;
    $('lesson-xapi').download = `krenot-${lesson.code}-xapi.json`;
    $('lesson-close').hidden = !current.own;
    $('lesson-close').disabled = isClosed(lesson);
    $('lesson-delete').hidden = !current.own;
    if (Array.isArray(lesson.traineeList)) showTrainees(lesson, lesson.traineeList);
  }

  function showTrainees(lesson, trainees) {
    const exercise = isExercise(lesson);
    for (const header of document.querySelectorAll('#trainees .expectations'))
      header.hidden = !exercise;
    const body = $('trainees').tBodies[0];
    const before = new Map([...body.rows].map((row) => [row.dataset.trainee, row]));
    const rows = trainees.map((trainee) => {
      const signature = JSON.stringify([exercise, trainee]);
      const old = before.get(String(trainee.id));
      // An unchanged row stays, and with it the focus of whoever is going along the table.
      if (old !== undefined && old.dataset.signature === signature) return old;
      const row = traineeRow(lesson, trainee, exercise);
      row.dataset.trainee = String(trainee.id);
      row.dataset.signature = signature;
      if (old !== undefined && old.contains(document.activeElement)) {
        const focused = document.activeElement.dataset.focus;
        queueMicrotask(() => row.querySelector(`[data-focus="${focused}"]`)?.focus());
      }
      return row;
    });
    body.replaceChildren(...rows);
    $('trainees-empty').hidden = trainees.length > 0;
    const connected = trainees.filter((trainee) => trainee.connected === true).length;
    $('lesson-connected').textContent = `на связи сейчас: ${connected}`;
    // The live region speaks when someone joins or leaves, not at every key.
    if (state.current.count !== trainees.length) {
      state.current.count = trainees.length;
      $('lesson-count').textContent = `Обучаемых: ${trainees.length}`;
    }
    const listed = state.lessons.find((entry) => entry.id === lesson.id);
    if (listed !== undefined && listed.trainees !== trainees.length) {
      listed.trainees = trainees.length;
      showLessons();
    }
  }

  function traineeRow(lesson, trainee, exercise) {
    const row = document.createElement('tr');
    const status = trainee.status;
    cell(row, trainee.name, true);

    const now = cell(row);
    const dot = document.createElement('span');
    dot.className = trainee.connected ? 'dot on' : 'dot';
    dot.setAttribute('aria-hidden', 'true');
    now.append(dot, trainee.connected ? 'на связи' : 'не на связи');

    if (status === null || status === undefined) {
      cell(row, 'ещё нет данных');
    } else if (status.failure) {
      cell(row, `не воспроизводится: ${status.failure}`).className = 'error';
    } else if (status.day === 0) {
      cell(row, 'ещё не начал');
    } else {
      cell(row, `день ${status.day}, ${status.time}${status.ended ? ', игра окончена' : ''}`);
    }
    cell(row, status && status.lastAction ? status.lastAction : '—');

    const days = status && Array.isArray(status.days) ? status.days : [];
    const filed = cell(row, days.length === 0 ? '—' : undefined);
    if (days.length > 0) {
      const list = document.createElement('ul');
      for (const day of days) {
        const item = document.createElement('li');
        item.textContent =
            `день ${day.day}: ${numbers.format(day.grade)} из ${numbers.format(day.maximum)}`;
        list.appendChild(item);
      }
      filed.appendChild(list);
    }
    cell(row, days.length === 0 ? '—' : numbers.format(days[days.length - 1].average));

    if (exercise) {
      const met = cell(row, status ? undefined : '—');
      if (status) expectationsInto(met, status);
    }
    cell(row, String(trainee.keys));
    const upToDate = trainee.replayedKeys === trainee.keys;
    cell(row, upToDate ? 'готов' : `идёт: ${trainee.replayedKeys} из ${trainee.keys}`)
        .className = upToDate ? '' : 'behind';

    const link = document.createElement('a');
    link.textContent = 'открыть';
    link.href = typeof trainee.debrief === 'string' && trainee.debrief.startsWith('/lessons/')
                    ? trainee.debrief
                    : `/lessons/${encodeURIComponent(String(lesson.id))}/trainees/` +
                          `${encodeURIComponent(String(trainee.id))}/debrief`;
    link.target = '_blank';
    link.rel = 'noopener';
    link.dataset.focus = 'debrief';
    link.setAttribute('aria-label', `Разбор: ${trainee.name} (в новой вкладке)`);
    cell(row).appendChild(link);
    return row;
  }

  // "M из P" and, unfolded, each expectation with why it was missed.
  function expectationsInto(target, status) {
    const details = document.createElement('details');
    const summary = document.createElement('summary');
    summary.dataset.focus = 'expectations';
    summary.textContent =
        `${status.expectationPoints ?? 0} из ${status.expectationPointsPossible ?? 0}`;
    const list = document.createElement('ul');
    for (const expectation of status.expectations || []) {
      const item = document.createElement('li');
      item.textContent = (expectation.met ? '✓ ' : '✗ ') + expectation.text +
                         (!expectation.met && expectation.why ? ` — ${expectation.why}` : '');
      list.appendChild(item);
    }
    details.append(summary, list);
    target.appendChild(details);
  }

  // --- Actions on the lesson -------------------------------------------------------------------

  // The page's own dialog: a question, a cancel (focused first, and Esc) and the action.
  function confirmAction(text, action) {
    const dialog = $('confirm');
    $('confirm-text').textContent = text;
    $('confirm-ok').textContent = action;
    dialog.returnValue = '';
    dialog.showModal();
    return new Promise((resolve) => {
      dialog.addEventListener('close', () => resolve(dialog.returnValue === 'ok'), {once: true});
    });
  }

  $('lesson-close').addEventListener('click', async () => {
    const current = state.current;
    if (current === null || current.lesson === null) return;
    const message = $('lesson-message');
    if (!await confirmAction(`Закрыть занятие «${current.lesson.title}»? Обучаемые больше не ` +
                             'смогут в нём играть; их игры и оценки останутся.', 'Закрыть')) return;
    try {
      const result = await call('POST', `${lessonPath(current.id)}/close`);
      message.textContent = result.ok ? 'Занятие закрыто.' : refusal(result, 'Занятие не закрыто');
      if (result.ok && state.current === current) {
        showLesson({...current.lesson, ...result.data});
        await loadLessons();
      }
    } catch (error) {
      failed(message, error);
    }
  });

  $('lesson-delete').addEventListener('click', async () => {
    const current = state.current;
    if (current === null || current.lesson === null) return;
    const title = current.lesson.title;
    if (!await confirmAction(`Удалить занятие «${title}»? Имена обучаемых и их игры будут ` +
                             'удалены безвозвратно.', 'Удалить навсегда')) return;
    try {
      const result = await call('DELETE', lessonPath(current.id));
      if (!result.ok) {
        $('lesson-message').textContent = refusal(result, 'Занятие не удалено');
        return;
      }
      lessonGone(`Занятие «${title}» удалено.`);
    } catch (error) {
      failed($('lesson-message'), error);
    }
  });

  $('lesson-send').addEventListener('click', async () => {
    const current = state.current;
    if (current === null) return;
    const message = $('lesson-message');
    if (!state.lrs.configured) {
      message.textContent = 'Хранилище не задано: задайте его адрес, ключ и секрет ниже.';
      return;
    }
    message.textContent = 'Отправляется…';
    try {
      const result = await call('POST', `${lessonPath(current.id)}/xapi/send`);
      message.textContent = result.ok ? `Отправлено записей: ${result.data.sent}.`
                                      : refusal(result, 'Записи не отправлены');
    } catch (error) {
      failed(message, error);
    }
  });

  // --- The learning-record store ---------------------------------------------------------------

  async function loadLrs() {
    const result = await call('GET', '/api/lrs');
    if (!result.ok || result.data === null) {
      $('lrs-state').textContent = refusal(result, 'Настройки хранилища не получены');
      return;
    }
    state.lrs = result.data;
    $('lrs-state').textContent = state.lrs.configured
                                     ? `Задано: ${state.lrs.endpoint}. Ключ и секрет хранятся ` +
                                           'только на сервере.'
                                     : 'Не задано.';
    if (state.lrs.endpoint) $('lrs-endpoint').value = state.lrs.endpoint;
  }

  $('lrs-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const message = $('lrs-message');
    message.textContent = '';
    try {
      const result = await call('PUT', '/api/lrs', {
        endpoint: $('lrs-endpoint').value.trim(),
        key: $('lrs-key').value,
        secret: $('lrs-secret').value,
      });
      if (!result.ok) {
        message.textContent = refusal(result, 'Не сохранено');
        return;
      }
      $('lrs-key').value = '';
      $('lrs-secret').value = '';
      message.textContent = 'Сохранено.';
      await loadLrs();
    } catch (error) {
      failed(message, error);
    }
  });

  // --- The start -------------------------------------------------------------------------------

  // The server's name tells its own lessons from the others'.
  async function loadServer() {
    const result = await call('GET', '/api/server');
    state.serverName = result.ok && result.data !== null && typeof result.data.name === 'string'
                           ? result.data.name
                           : null;
    $('server-name').textContent = state.serverName === null ? '' : `Сервер: ${state.serverName}`;
  }

  async function start() {
    await loadServer();
    await Promise.all([loadLessons(), loadLrs(), loadExercises()]);
    $('login').hidden = true;
    $('app').hidden = false;
    $('logout').hidden = false;
    $('backup').hidden = false;
    if (state.current !== null) openLesson(state.current.id, false);
  }

  start().catch((error) => {
    if (error instanceof Unauthorized) return;
    showLogin();
    $('login-error').textContent = `Нет связи с сервером: ${error.message}`;
  });
})();

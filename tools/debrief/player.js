'use strict';

// The debrief page's session player: every screen the trainee saw, drawn by the browser build's
// own KrenotScreen in its own font, kept in step with a text copy and a polite live region
// (KrenotScreenMirror), with the session's pace, the day's timelines and the truth beside it.
// The page holds, compressed (zlib, base64), #player-data: per frame its time, day, clock and
// action, the actions with their truth and the days' markers; and #player-screens: the screens
// as changes from key to key, in the format of tools/debrief/screen_deltas.h.
// Test hook: krenotPlayer (go, frame, at, actions, cells, text, said, timings), once ready.
(() => {
  const root = document.getElementById('player');
  if (root === null) return;

  async function inflated(id) {
    const text = document.getElementById(id).textContent.trim();
    const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  Promise.all([inflated('player-data'), inflated('player-screens'),
               document.fonts.load('16px "Krenot Mono"', 'Ж').catch(() => null)])
      .then(([data, deltas]) => start(JSON.parse(new TextDecoder().decode(data)), deltas),
            (error) => {
              document.getElementById('player-status').textContent =
                  `Запись не открывается в этом браузере (${error}).`;
              console.error(`krenot: ${error}`);
            });

  function start(data, deltas) {
    const count = data.frames;
    if (count === 0) return;

    // ---- the screens

    // Reads the changes of tools/debrief/screen_deltas.h.
    class DeltaReader {
      constructor(bytes, at = 0) {
        this.bytes = bytes;
        this.at = at;
      }

      count() {
        let n = 0;
        for (let scale = 1; ; scale *= 128) {
          const b = this.bytes[this.at++];
          n += (b & 0x7f) * scale;
          if ((b & 0x80) === 0) return n;
        }
      }

      // Applies one change to the screen's 4000 bytes.
      apply(screen) {
        const runs = this.count();
        let end = 0;
        for (let r = 0; r < runs; ++r) {
          const first = end + this.count();
          const length = this.count();
          const mode = this.bytes[this.at++];
          this.plane(screen, mode & 3, first, length, 0);
          this.plane(screen, mode >> 2, first, length, 1);
          end = first + length;
        }
      }

      plane(screen, mode, first, length, plane) {
        const last = first + length;
        if (mode === 0) return;
        if (mode === 1) {
          const value = this.bytes[this.at++];
          for (let c = first; c < last; ++c) screen[2 * c + plane] = value;
        } else if (mode === 2) {
          for (let c = first; c < last; ++c) screen[2 * c + plane] = this.bytes[this.at++];
        } else {
          for (let c = first; c < last;) {
            const n = this.count();
            const value = this.bytes[this.at++];
            for (let k = 0; k < n; ++k, ++c) screen[2 * c + plane] = value;
          }
        }
      }
    }

    // A whole screen every so many frames, so that a jump applies a few changes only.
    const kKeyframeEvery = 64;
    const offsets = new Uint32Array(count);
    const keyframes = [];
    {
      const reader = new DeltaReader(deltas);
      const screen = new Uint8Array(4000);
      for (let n = 0; n < count; ++n) {
        offsets[n] = reader.at;
        reader.apply(screen);
        if (n % kKeyframeEvery === 0) keyframes.push(screen.slice());
      }
    }

    function screenAt(n) {
      const k = Math.floor(n / kKeyframeEvery);
      const screen = keyframes[k].slice();
      for (let m = k * kKeyframeEvery + 1; m <= n; ++m) new DeltaReader(deltas, offsets[m]).apply(screen);
      return screen;
    }

    // The frames' times, from their steps.
    const ms = new Float64Array(count);
    for (let n = 0, t = 0; n < count; ++n) ms[n] = t += data.ms[n];

    // ---- the parts of the section

    const canvas = document.getElementById('player-screen');
    const screen = new KrenotScreen(canvas, (byte) => data.glyphs[byte]);
    const mirror = new KrenotScreenMirror(document.getElementById('player-text'),
                                          document.getElementById('player-changes'));
    const status = document.getElementById('player-status');
    const truthPanel = document.getElementById('player-truth');
    const playButton = document.getElementById('player-play');
    const timelines = document.getElementById('player-timelines');

    const months = ' июня';
    function clock(minute) {
      const m = Math.max(0, minute);
      return `${Math.floor(m / 60)}:${String(m % 60).padStart(2, '0')}`;
    }
    function elapsed(milliseconds) {
      const s = Math.floor(milliseconds / 1000);
      const two = (v) => String(v).padStart(2, '0');
      return `${two(Math.floor(s / 3600))}:${two(Math.floor(s / 60) % 60)}:${two(s % 60)}`;
    }

    // The action a frame belongs to, or the last one before it at the main menu; -1 before any.
    function actionOf(n) {
      if (data.action[n] >= 0) return data.action[n];
      let found = -1;
      for (let a = 0; a < data.actions.length && data.actions[a].first <= n; ++a) found = a;
      return found;
    }

    function element(tag, text, className) {
      const e = document.createElement(tag);
      if (text !== undefined) e.textContent = text;
      if (className !== undefined) e.className = className;
      return e;
    }

    // The command that plays the session up to this action's choice and hands the game over
    // there, into a new recording: the keys before the one that chose it are played again.
    function shellWord(word) {
      return /^[A-Za-z0-9_.\/-]+$/.test(word) ? word : `'${word.replace(/'/g, `'\\''`)}'`;
    }
    function retry(action) {
      const p = element('p', 'Ещё раз с этого действия: ', 'retry');
      const file = data.recording === '' ? 'ЗАПИСЬ' : shellWord(data.recording);
      p.append(element('code', `krenot --resume ${file} --at ${action.first} --record НОВАЯ`));
      return p;
    }

    let shownTruth = -2;
    function showTruth(a) {
      if (a === shownTruth) return;
      shownTruth = a;
      if (a < 0) {
        truthPanel.replaceChildren(element('p', 'Стажёр ещё не выбрал ни одного действия.', 'note'));
        return;
      }
      const action = data.actions[a];
      const t = action.truth;
      const table = element('table');
      const row = (heading, lines) => {
        const tr = element('tr');
        tr.append(element('th', heading));
        const td = element('td');
        for (const line of lines) td.append(element('div', line));
        tr.append(td);
        table.append(tr);
      };
      row('Станции', t.stations);
      row('Выбросы', t.emissions.length > 0 ? t.emissions : ['все предприятия в пределах ПДВ']);
      row('ПСК', t.labs);
      row('Бригада', [t.crew]);
      row('Погода', [t.rain]);
      truthPanel.replaceChildren(
          element('h3', `Истина на ${clock(t.minute)}, ${action.day}${months}`),
          element('p', `в начале действия «${action.name}»`, 'note'), mapChooser(), map(t),
          table, retry(action));
    }

    // The chosen ingredient's true concentrations over the city, drawn as the day's maps are (the
    // page's palette k0..k8 and its drawing of the city, #city), with the labs out on their tasks.
    let ingredient = 0;
    function mapChooser() {
      const chooser = element('p', 'Карта: ', 'player-ingredients');
      data.ingredients.forEach((name, j) => {
        const button = element('button', name);
        button.type = 'button';
        button.setAttribute('aria-pressed', String(j === ingredient));
        button.addEventListener('click', () => {
          ingredient = j;
          const a = shownTruth;
          shownTruth = -2;
          showTruth(a);
        });
        chooser.append(button);
      });
      return chooser;
    }

    function map(t) {
      const bins = t.maps[ingredient];
      const counts = new Array(9).fill(0);
      for (const bin of bins) ++counts[Number(bin)];
      const common = counts.indexOf(Math.max(...counts));
      const runs = new Array(9).fill('');
      for (let row = 0; row < 20; ++row) {
        for (let column = 0; column < 30;) {
          const bin = Number(bins[row * 30 + column]);
          let end = column + 1;
          while (end < 30 && Number(bins[row * 30 + end]) === bin) ++end;
          if (bin !== common) runs[bin] += `M${column} ${row}h${end - column}v1h-${end - column}z`;
          column = end;
        }
      }
      let svg = `<rect class="k${common}" width="30" height="20"/>`;
      runs.forEach((d, k) => {
        if (d !== '') svg += `<path class="k${k}" d="${d}"/>`;
      });
      svg += '<use href="#city"/>';
      for (const [lab, x, y] of t.places) {
        svg += `<text x="${x - 0.5}" y="${20.5 - y + 0.35}" font-size="0.9" text-anchor="middle" ` +
               `fill="#000" stroke="#fff" stroke-width="0.15" paint-order="stroke">П${lab}</text>`;
      }
      const name = data.ingredients[ingredient];
      const figure = element('figure', undefined, 'player-map');
      // Parsed as markup, the picture is an SVG one.
      figure.innerHTML = `<svg class="map" viewBox="-0.2 -0.2 30.4 20.4" role="img">${svg}</svg>`;
      figure.firstChild.setAttribute('aria-label', `${name}: до ${t.peaks[ingredient]} ПДК`);
      figure.append(element('figcaption', `${name}: макс. ${t.peaks[ingredient]} ПДК; ` +
                                          'П1, П2 — ПСК на задании'));
      return figure;
    }

    // ---- the timelines: one a day, 6:00 to 22:00

    const kFromMinute = 360;
    const kToMinute = 1320;
    function place(minute) {
      const m = Math.min(Math.max(minute, kFromMinute), kToMinute);
      return `${((m - kFromMinute) / (kToMinute - kFromMinute)) * 100}%`;
    }
    const nowMarks = new Map();
    for (const day of data.days) {
      const line = element('div', undefined, 'player-day');
      line.dataset.day = day.day;
      line.append(element('span', `${day.day}${months}`, 'player-day-label'));
      const track = element('div', undefined, 'player-track');
      for (const marker of day.markers) {
        const button = element('button', undefined, `player-marker ${marker.kind}`);
        button.type = 'button';
        button.title = marker.title;
        button.setAttribute('aria-label', marker.title);
        button.tabIndex = -1;
        button.dataset.frame = marker.frame;
        button.style.left = place(marker.minute);
        button.addEventListener('click', () => {
          pause();
          go(marker.frame);
          canvas.focus({preventScroll: true});
        });
        track.append(button);
      }
      const now = element('span', undefined, 'player-now');
      now.hidden = true;
      track.append(now);
      nowMarks.set(day.day, now);
      line.append(track);
      timelines.append(line);
    }

    // ---- showing a frame

    let current = -1;
    let bytes = null;
    function go(n) {
      n = Math.min(Math.max(n, 0), count - 1);
      if (n === current) return;
      if (bytes !== null && n === current + 1) {
        new DeltaReader(deltas, offsets[n]).apply(bytes);
      } else {
        bytes = screenAt(n);
      }
      const before = current;
      current = n;
      screen.present(bytes, data.columns[n], data.cursor[2 * n], data.cursor[2 * n + 1]);
      mirror.show(screen.cells());
      mirror.settle();
      const a = actionOf(n);
      status.textContent = `Клавиш нажато: ${n} из ${data.keys} · ` +
          `${data.day[n]}${months} ${clock(data.minute[n])} · ` +
          `${data.action[n] >= 0 ? data.actions[data.action[n]].name : 'главное меню'} · ` +
          `${elapsed(ms[n])}${data.timed ? '' : ' (ровный темп)'}`;
      showTruth(a);
      if (before < 0 || data.day[before] !== data.day[n]) {
        for (const mark of nowMarks.values()) mark.hidden = true;
      }
      const mark = nowMarks.get(data.day[n]);
      if (mark !== undefined) {
        mark.hidden = false;
        mark.style.left = place(data.minute[n]);
      }
    }

    // ---- where the keys jump

    function dayStart(n) {
      let s = n;
      while (s > 0 && data.day[s - 1] === data.day[n]) --s;
      return s;
    }
    function nextDay(n) {
      let s = n;
      while (s < count - 1 && data.day[s] === data.day[n]) ++s;
      return s;
    }
    function home() {
      const start = dayStart(current);
      return start === current && start > 0 ? dayStart(start - 1) : start;
    }
    function actionBefore(n) {
      let found = 0;
      for (const action of data.actions) {
        if (action.first < n) found = action.first;
      }
      return found;
    }
    function actionAfter(n) {
      for (const action of data.actions) {
        if (action.first > n && action.first < count) return action.first;
      }
      return count - 1;
    }

    const jumps = {
      ArrowLeft: () => current - 1,
      ArrowRight: () => current + 1,
      PageUp: () => actionBefore(current),
      PageDown: () => actionAfter(current),
      Home: () => home(),
      End: () => nextDay(current),
    };

    root.addEventListener('keydown', (event) => {
      if (event.ctrlKey || event.altKey || event.metaKey) return;
      if (event.key === ' ' && event.target === canvas) {
        event.preventDefault();
        toggle();
        return;
      }
      const jump = jumps[event.key];
      if (jump === undefined) return;
      event.preventDefault();
      pause();
      go(jump());
    });

    // ---- playing at the recorded pace

    // Waits longer than this are cut short, so that a trainee's coffee does not stop the film.
    const kLongestWaitMs = 30000;
    let speed = 1;
    let playing = false;
    let waited = 0;
    let lastTick = 0;

    function tick(now) {
      if (!playing) return;
      waited += (now - lastTick) * speed;
      lastTick = now;
      while (current + 1 < count) {
        const wait = Math.min(ms[current + 1] - ms[current], kLongestWaitMs);
        if (waited < wait) break;
        waited -= wait;
        go(current + 1);
      }
      if (current + 1 >= count) {
        pause();
        return;
      }
      requestAnimationFrame(tick);
    }

    function play() {
      if (playing) return;
      if (current + 1 >= count) go(0);
      playing = true;
      waited = 0;
      lastTick = performance.now();
      playButton.textContent = '⏸ Пауза';
      playButton.setAttribute('aria-pressed', 'true');
      requestAnimationFrame(tick);
    }

    function pause() {
      playing = false;
      playButton.textContent = '▶ Играть';
      playButton.setAttribute('aria-pressed', 'false');
    }

    function toggle() {
      if (playing) pause();
      else play();
    }

    playButton.addEventListener('click', toggle);
    for (const button of root.querySelectorAll('[data-jump]')) {
      button.addEventListener('click', () => {
        pause();
        go(jumps[button.dataset.jump]());
      });
    }
    for (const button of root.querySelectorAll('[data-speed]')) {
      button.addEventListener('click', () => {
        speed = Number(button.dataset.speed);
        for (const other of root.querySelectorAll('[data-speed]')) {
          other.setAttribute('aria-pressed', String(other === button));
        }
      });
    }
    canvas.addEventListener('mousedown', () => canvas.focus());

    const timings = {readyMs: null};
    window.krenotPlayer = {
      go: (n) => {
        pause();
        go(n);
      },
      frame: () => current,
      frames: () => count,
      at: (n) => ({day: data.day[n], minute: data.minute[n], action: data.action[n], ms: ms[n]}),
      actions: () => data.actions.map(({item, day, minute, first, end}) => ({item, day, minute, first, end})),
      cells: () => screen.cells(),
      text: () => document.getElementById('player-text').textContent.split('\n'),
      said: () => [...document.getElementById('player-changes').children].map((p) => p.textContent),
      playing: () => playing,
      play,
      timings,
    };

    // The first frame is drawn once the font is there, so that no cell is ever drawn in another one.
    screen.fit(720, 450);
    go(0);
    timings.readyMs = performance.now();
  }
})();

'use strict';

// The real class server (build/krenot-class serve) for the browser tests: started on a free port
// of 127.0.0.1 with a database of its own, its instructor's key and port read off what it prints,
// stopped, killed and started again on the same database and port (the pages are same-origin
// with it, so their storage belongs to that origin). A PostgreSQL database comes from
// tests/support/postgres-cluster.sh.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawn, execFileSync} = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const classTool = process.env.KRENOT_CLASS || path.join(root, 'build/krenot-class');
const clusterScript = path.join(root, 'tests/support/postgres-cluster.sh');

class ClassServerProcess {
  // db: a file (made fresh in a folder of the test's) or a postgresql:// address.
  constructor({db, site, workers = 2, extra = []}) {
    this.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'krenot-class-e2e-'));
    this.db = db || path.join(this.folder, 'class.sqlite');
    this.site = site;
    this.workers = workers;
    this.extra = extra;
    this.key = null;
    this.port = 0;
    this.child = null;
    this.output = '';
  }

  get origin() {
    return `http://127.0.0.1:${this.port}`;
  }

  // Starts the server and resolves once it listens; the key is kept from the first start.
  async start() {
    // The port of the last run may still be held a moment by the killed process's sockets.
    for (let attempt = 0;; ++attempt) {
      const started = await this.startOnce();
      if (started.ok) return this;
      const busy = this.port !== 0 && /bind|address|in use|listen/i.test(started.errors);
      if (!busy || attempt === 20) {
        throw new Error(`krenot-class did not start (exit ${started.code}):\n${started.errors}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  startOnce() {
    const args = ['serve', '--db', this.db, '--listen', `127.0.0.1:${this.port}`, '--site',
                  this.site, '--workers', String(this.workers), ...this.extra];
    const child = spawn(classTool, args, {stdio: ['ignore', 'pipe', 'pipe']});
    let out = '';
    let errors = '';
    return new Promise((resolve) => {
      const done = (result) => {
        child.stdout.removeAllListeners('data');
        resolve(result);
      };
      child.stdout.on('data', (data) => {
        out += data.toString();
        const key = /krenot-class: instructor key: ([0-9A-Za-z]+)/.exec(out);
        if (key) this.key = key[1];
        const listening = /krenot-class: listening on http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
        if (listening) {
          this.port = Number(listening[1]);
          this.child = child;
          // A run that ends with the server still up leaves none behind.
          const orphan = () => child.kill('SIGKILL');
          process.once('exit', orphan);
          child.once('exit', () => process.removeListener('exit', orphan));
          this.output += out;
          done({ok: true});
        }
      });
      child.stderr.on('data', (data) => {
        errors += data.toString();
        this.output += data.toString();
      });
      child.on('exit', (code) => done({ok: false, code, errors}));
    });
  }

  // SIGTERM or SIGKILL; resolves when the process is gone.
  stop(signal = 'SIGTERM') {
    const child = this.child;
    this.child = null;
    if (child === null || child.exitCode !== null || child.signalCode !== null) {
      return Promise.resolve();
    }
    return new Promise((resolve) => {
      child.on('exit', () => resolve());
      child.kill(signal);
    });
  }

  kill() {
    return this.stop('SIGKILL');
  }

  async restart(signal = 'SIGTERM') {
    await this.stop(signal);
    return this.start();
  }

  // A request with the instructor's key; the body parsed when it is JSON.
  async api(method, address, body = undefined, headers = {}) {
    const response = await fetch(this.origin + address, {
      method,
      headers: {Authorization: `Bearer ${this.key}`,
                ...(body === undefined ? {} : {'Content-Type': 'application/json'}), ...headers},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    let json = null;
    try {
      json = JSON.parse(text);
    } catch (error) {
      json = null;
    }
    return {status: response.status, json, text};
  }

  async cleanUp() {
    await this.stop('SIGKILL');
    fs.rmSync(this.folder, {recursive: true, force: true});
  }
}

// A throwaway PostgreSQL cluster: {url} once started, or {skip: why} where no server is
// installed (the script's exit 77); anything else is a failure.
function StartPostgres() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'krenot-class-pg-'));
  fs.chmodSync(folder, 0o755);
  const dir = path.join(folder, 'cluster');
  try {
    const url = execFileSync(clusterScript, ['start', dir], {stdio: ['ignore', 'pipe', 'pipe']})
                    .toString().trim();
    const stop = () => {
      process.removeListener('exit', stop);
      execFileSync(clusterScript, ['stop', dir], {stdio: 'ignore'});
      fs.rmSync(folder, {recursive: true, force: true});
    };
    // Nor a cluster still running.
    process.once('exit', stop);
    return {url, stop};
  } catch (error) {
    fs.rmSync(folder, {recursive: true, force: true});
    if (error.status === 77) return {skip: error.stderr.toString().trim()};
    throw new Error(`${clusterScript} start failed (${error.status}): ${error.stderr}`);
  }
}

module.exports = {ClassServerProcess, StartPostgres, classTool};

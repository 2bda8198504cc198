// The real high-score service (build/server/swishline-scores) for the browser
// tests: SQLite in a scratch folder, a small table imported first, on a free
// loopback port; the tests' static server passes /games/ on to it, so the
// page reaches it from its own origin.
import { spawn, execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

let service = null;  // { child, port, work }

export async function startScores(root) {
  if (service) return true;
  const exe = process.env.SWISHLINE_SCORES_EXE || path.join(root, 'build/server/swishline-scores');
  if (!fs.existsSync(exe)) throw new Error(`no ${exe}: build the target swishline-scores first`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'swishline-scores-'));
  fs.writeFileSync(path.join(work, 'table.txt'), 'PLAYERAXYZ,Ada,500\nPLAYERBXYZ,Bob,420\nPLAYERCXYZ,Cy,77\n');
  const db = `sqlite:${path.join(work, 'scores.db')}`;
  // The service needs a submission key; the page is never given it.
  const keys = path.join(work, 'keys');
  const alphabet = 'ABCDEFGHKLMNPQRSTUVWXYZabcdefghkmnpqrstuvwxyz23456789';
  const key = Array.from(crypto.randomBytes(19), (b) => alphabet[b % alphabet.length]).join('');
  fs.writeFileSync(keys, `12 ${key}\n`, { mode: 0o600 });
  execFileSync(exe, ['admin', '--db', db, 'import', '12', path.join(work, 'table.txt')], { stdio: 'ignore' });
  const child = spawn(exe, ['--listen', '127.0.0.1:0', '--db', db, '--key-file', keys],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  const port = await new Promise((resolve) => {
    let text = '';
    const timer = setTimeout(() => resolve(null), 10000);
    child.stderr.on('data', (d) => {
      text += d;
      const m = /listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(+m[1]); }
    });
    child.on('exit', () => { clearTimeout(timer); resolve(null); });
  });
  service = { child, port, work };
  return port !== null;
}

/// For serveStatic: requests under /games/ go to the service (502 while it is not running).
export function proxyScores(req, res) {
  if (!req.url.startsWith('/games/')) return false;
  if (!service || !service.port) { res.writeHead(502).end('no high-score service'); return true; }
  const up = http.request({ host: '127.0.0.1', port: service.port, path: req.url, method: req.method,
    headers: { ...req.headers, host: `127.0.0.1:${service.port}` } }, (r) => {
    res.writeHead(r.statusCode, r.headers);
    r.pipe(res);
  });
  up.on('error', () => res.writeHead(502).end('high-score service unreachable'));
  req.pipe(up);
  return true;
}

export async function stopScores() {
  if (!service) return;
  const { child, work } = service;
  service = null;
  if (child.exitCode === null) {
    const ended = new Promise((ok) => child.on('exit', ok));
    child.kill('SIGTERM');
    await ended;
  }
  fs.rmSync(work, { recursive: true, force: true });
}

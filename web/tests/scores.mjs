// The real high-score service (build/server/swishline-scores) for the browser
// tests, serving the page too (--web DIST), as when it hosts the game: the
// page, its API and the consent answer on one origin. Each instance has SQLite
// in a scratch folder with a small table imported first, on a free loopback
// port.
import { spawn, execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

/// Starts an instance serving `dist`; resolves to { origin, close } or throws.
export async function startScores(root, dist) {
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
  const child = spawn(exe, ['--listen', '127.0.0.1:0', '--db', db, '--key-file', keys, '--web', dist],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  let text = '';
  const port = await new Promise((resolve) => {
    const timer = setTimeout(() => resolve(null), 10000);
    child.stderr.on('data', (d) => {
      text += d;
      const m = /listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(+m[1]); }
    });
    child.on('exit', () => { clearTimeout(timer); resolve(null); });
  });
  const close = async () => {
    if (child.exitCode === null && child.signalCode === null) {
      const ended = new Promise((ok) => child.on('exit', ok));
      child.kill('SIGTERM');
      await ended;
    }
    fs.rmSync(work, { recursive: true, force: true });
  };
  if (port === null) {
    await close();
    throw new Error(`the high-score service did not start:\n${text.slice(-2000)}`);
  }
  return { origin: `http://127.0.0.1:${port}`, close };
}

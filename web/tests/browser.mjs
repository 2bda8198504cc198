// What the browser tests and the benchmark share: Debian's Chromium started
// headless by puppeteer-core (never a downloaded one), and a plain static
// server for dist/ on 127.0.0.1 (the benchmark's; the tests use the service).
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.txt': 'text/plain' };

/// Serves `dir` on a free loopback port; `extra(req, res)` may answer first.
export async function serveStatic(dir, extra) {
  const server = http.createServer((req, res) => {
    if (extra && extra(req, res)) return;
    const url = new URL(req.url, 'http://x');
    let file = path.join(dir, decodeURIComponent(url.pathname));
    if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
    if (file.endsWith('/')) file += 'index.html';
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404).end('not found'); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache' });
      res.end(data);
    });
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { server, origin: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((ok) => server.close(ok)) };
}

export function chromiumPath() {
  if (process.env.SWISHLINE_CHROMIUM) return process.env.SWISHLINE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, 'chromium');
    if (fs.existsSync(p)) return p;
  }
  return '/usr/bin/chromium';
}

/// Headless Chromium with WebGL 2 on the machine's GL (llvmpipe here), a fresh profile.
export async function launch(profileDir) {
  const userDataDir = profileDir || fs.mkdtempSync(path.join(os.tmpdir(), 'swishline-chromium-'));
  const args = ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--autoplay-policy=no-user-gesture-required', '--window-size=720,1280', `--user-data-dir=${userDataDir}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: 'new', args,
    defaultViewport: { width: 405, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true } });
  return { browser, userDataDir };
}

// The browser build's start and frame figures (a benchmark, not a test):
// bytes the first visit transfers (gzip), navigation to the logo's first
// frame and to the menu's hand-over, and the in-play frame time at 720x1280,
// in Debian's headless Chromium on this machine's GL.
//   node web/bench/start.mjs [DIST]       (scripts/bench-web runs it after a build)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { serveStatic, launch } from '../tests/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = path.resolve(process.argv[2] || path.join(here, '../../build-web/dist'));
const firstVisit = ['index.html', 'swishline-page.js', 'swishline.js', 'swishline.wasm', 'swishline.data',
  'manifest.webmanifest', 'sw.js', 'icons/icon-256.png'];
let gz = 0;
for (const f of firstVisit) gz += zlib.gzipSync(fs.readFileSync(path.join(dist, f)), { level: 9 }).length;
console.log(`first visit, gzip: ${(gz / 1e6).toFixed(2)} MB`);

const site = await serveStatic(dist);
const { browser, userDataDir } = await launch();
const markAt = (page, text) => page.evaluate((t) => {
  const i = window.swishlineLog.findIndex((l) => l.includes(t));
  return i < 0 ? null : window.swishlineLogTimes[i];
}, text);
try {
  const starts = [];
  for (let run = 0; run < 3; ++run) {
    const page = await browser.newPage();
    await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await page.evaluateOnNewDocument(() => { window.swishlineVerbose = true; });
    await page.goto(`${site.origin}/?sw=0`);
    await page.waitForFunction(() => window.swishlineLog && window.swishlineLog.some((l) => l.includes('5 frames after the hand-over')),
      { timeout: 60000 });
    starts.push([await markAt(page, 'first frame presented'), await markAt(page, 'start-up: hand-over')]);
    await page.close();
  }
  for (const [i, [logo, menu]] of starts.entries())
    console.log(`run ${i + 1}: navigation -> logo's first frame ${logo.toFixed(0)} ms, -> menu hand-over ${menu.toFixed(0)} ms`);

  // In play at 720x1280: a practice game, frame times over 5 s.
  const page = await browser.newPage();
  await page.setViewport({ width: 720, height: 1280, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const script = ['wait 4.5', 'tap Canvas/AllParent/MainMenu/PracticeBtn', 'wait 1',
    'tap Canvas/AllParent/EnterName/NamePlayerBtn0', 'wait 0.8', 'type Bench', 'key escape', 'wait 0.8',
    'tap Canvas/AllParent/EnterName/StartGameBtn', 'wait 1.5', 'tap Canvas/AllParent/Help', 'wait 1.5',
    'print MainScriptObj:MainScript.curScreen', 'wait 600', ''].join('\n');
  await page.evaluateOnNewDocument((t) => { window.swishlineScenario = t; }, script);
  await page.goto(`${site.origin}/?sw=0&seed=1`);
  await page.waitForFunction(() => window.swishlineLog && window.swishlineLog.some((l) => l.includes('curScreen = InGame')),
    { timeout: 120000 });
  const frames = await page.evaluate(() => new Promise((done) => {
    const times = [];
    const end = performance.now() + 5000;
    function tick(t) { times.push(t); if (t < end) requestAnimationFrame(tick); else done(times); }
    requestAnimationFrame(tick);
  }));
  const gaps = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
  const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
  console.log(`in play at 720x1280: ${mean.toFixed(1)} ms a frame on average, median ${gaps[gaps.length >> 1].toFixed(1)} ms, ` +
    `95th percentile ${gaps[Math.floor(gaps.length * 0.95)].toFixed(1)} ms (${gaps.length} frames)`);
} finally {
  await browser.close();
  await site.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}

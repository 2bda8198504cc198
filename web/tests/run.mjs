// The browser tests (scripts/test --web): the real game in Debian's headless
// Chromium, served by the high-score service on 127.0.0.1, driven by its own scenario runner inside
// the page and by real touches. Each case prints "ok NAME" or "FAIL NAME: why";
// the exit code is the number of failures.
//   node web/tests/run.mjs [DIST] [CASE-NAME-FILTER]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './browser.mjs';
import { startScores } from './scores.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const dist = path.resolve(process.argv[2] || path.join(root, 'build-web/dist'));
const only = process.argv[3] || '';
const scenarios = path.join(root, 'tests/scenarios');
const kPageSize = { width: 540, height: 960 };  // the scenarios' screen

class Failure extends Error {}
function check(cond, why) { if (!cond) throw new Failure(why); }
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Lines that must never appear: the log's errors and per-frame GL errors.
function badLines(log) {
  return log.filter((l) => /^error: /.test(l) || /GL error/.test(l) || /^Aborted/.test(l));
}

// `verbose` lets the game's detail lines (the display, the audio output) reach the page's log.
async function openPage(browser, url, scenarioText, scenarioArgs = [], { verbose = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ ...kPageSize, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(String(e.message || e)));
  if (verbose) await page.evaluateOnNewDocument(() => { window.swishlineVerbose = true; });
  if (scenarioText !== undefined) {
    await page.evaluateOnNewDocument((text, extra) => {
      window.swishlineScenario = text;
      window.swishlineScenarioArgs = extra;
    }, scenarioText, scenarioArgs);
  }
  await page.goto(url, { waitUntil: 'load' });
  return { page, pageErrors };
}

async function waitFor(page, fn, timeoutMs, what, ...args) {
  try {
    await page.waitForFunction(fn, { timeout: timeoutMs, polling: 200 }, ...args);
  } catch (e) {
    const log = await page.evaluate(() => (window.swishlineLog || []).slice(-15).join('\n')).catch(() => '');
    throw new Failure(`${what} within ${timeoutMs / 1000} s; the log ends:\n${log}`);
  }
}

async function logOf(page) { return page.evaluate(() => window.swishlineLog.slice()); }

// Runs one of the game's scenario files in the page: every check passes.
async function runScenario(browser, origin, file, timeoutMs = 120000) {
  return runScenarioText(browser, origin, fs.readFileSync(path.join(scenarios, file), 'utf8'), timeoutMs, file);
}

async function runScenarioText(browser, origin, text, timeoutMs = 120000, file = 'the script') {
  const extra = text.split('\n').filter((l) => l.startsWith('#! ')).flatMap((l) => l.slice(3).trim().split(/\s+/));
  const { page, pageErrors } = await openPage(browser, `${origin}/?seed=1&sw=0`, text, extra);
  await waitFor(page, () => window.swishlineResult, timeoutMs, `${file} did not finish`);
  const result = await page.evaluate(() => window.swishlineResult);
  const log = await logOf(page);
  await page.close();
  check(pageErrors.length === 0, `page errors: ${pageErrors.join('; ')}`);
  check(result.failed === 0 && result.passed > 0,
    `${file}: ${result.passed} passed, ${result.failed} failed\n` +
    log.filter((l) => /FAIL|expect/.test(l)).slice(0, 10).join('\n'));
  check(badLines(log).length === 0, `error lines:\n${badLines(log).slice(0, 5).join('\n')}`);
  return log;
}

const cases = {
  // The logo shows, the loading scene hands over to the menu, and a first
  // launch shows the menu's first-launch state (the game's own checks).
  'loading hands over; first launch': async (browser, site) => {
    await runScenario(browser, site.origin, 'loading_timeline.txt');
    await runScenario(browser, site.origin, 'menus_first_launch.txt');
  },

  // The ball carousel turned by swipes.
  'ball carousel by swipe': async (browser, site) => {
    await runScenario(browser, site.origin, 'balls_swipe.txt');
  },

  // A time trial played with real touches on the canvas: a name, the help
  // away, then upward flicks from the ball until a throw scores.
  'time trial by touch flicks scores': async (browser, site) => {
    const setup = [
      'wait 4.5', 'tap Canvas/AllParent/MainMenu/TimeTrialBtn', 'wait 1',
      'tap Canvas/AllParent/EnterName/NamePlayerBtn0', 'wait 0.8', 'type Tess', 'key escape', 'wait 0.8',
      'tap Canvas/AllParent/EnterName/StartGameBtn', 'wait 1.5', 'tap Canvas/AllParent/Help', 'wait 1.5',
      'expect MainScriptObj:MainScript.curScreen == InGame', 'print MainScriptObj:MainScript.curScreen',
      // The page flicks meanwhile; by then a throw has scored.
      'wait 25', 'expect MainScriptObj:MainScript.throwCount > 0', 'expect MainScriptObj:MainScript.playerScoresArray[0] > 0',
      ''].join('\n');
    const { page, pageErrors } = await openPage(browser, `${site.origin}/?seed=1&sw=0`, setup);
    await waitFor(page, () => window.swishlineLog.some((l) => l.includes('curScreen = InGame')), 60000,
      'the time trial did not start');
    const ts = page.touchscreen;
    // The five balls lie in a row at the bottom (x 130 to 410 at y 865 on
    // 540 x 960); each flick starts on one and goes up towards the hoop.
    const balls = [270, 200, 340, 130, 410, 270, 200, 340];
    for (const x of balls) {
      const y0 = 865, x1 = 270, y1 = 330;
      await ts.touchStart(x, y0);
      for (let k = 1; k <= 8; ++k) { await ts.touchMove(x + (x1 - x) * k / 8, y0 + (y1 - y0) * k / 8); await sleep(16); }
      await ts.touchEnd();
      await sleep(2000);
    }
    await waitFor(page, () => window.swishlineResult, 60000, 'the time trial scenario did not finish');
    const result = await page.evaluate(() => window.swishlineResult);
    const log = await logOf(page);
    check(result.failed === 0, `the flicks did not score: ${log.filter((l) => /FAIL/.test(l)).join('\n')}`);
    await page.close();
    check(pageErrors.length === 0, `page errors: ${pageErrors.join('; ')}`);
    check(badLines(log).length === 0, `error lines:\n${badLines(log).slice(0, 5).join('\n')}`);
  },

  // The browser's back button and a real Escape key both reach the game's
  // back key: each takes the stats screen back to the main menu.
  'back button and Escape are the back key': async (browser, site) => {
    const stats = 'tap Canvas/AllParent/MainMenu/ButtonsParent/Group/StatsBtn';
    const script = ['wait 4.5', stats, 'wait 1', 'expect MainScriptObj:MainScript.curScreen == Stats',
      'print MainScriptObj:MainScript.gameNameTargetPos', 'wait 3', 'expect MainScriptObj:MainScript.curScreen == MainMenu',
      stats, 'wait 1', 'expect MainScriptObj:MainScript.curScreen == Stats', 'print MainScriptObj:MainScript.curScreen',
      'wait 3', 'expect MainScriptObj:MainScript.curScreen == MainMenu', ''].join('\n');
    const { page, pageErrors } = await openPage(browser, `${site.origin}/?seed=1&sw=0`, script);
    await waitFor(page, () => window.swishlineLog.some((l) => l.includes('gameNameTargetPos = ')), 60000,
      'the stats screen did not open');
    await page.evaluate(() => history.back());
    await waitFor(page, () => window.swishlineLog.some((l) => l.includes('curScreen = Stats')), 60000,
      'the stats screen did not open again');
    await page.keyboard.press('Escape');
    await waitFor(page, () => window.swishlineResult, 60000, 'the script did not finish');
    const result = await page.evaluate(() => window.swishlineResult);
    const log = await logOf(page);
    await page.close();
    check(pageErrors.length === 0, `page errors: ${pageErrors.join('; ')}`);
    check(result.failed === 0, log.filter((l) => /FAIL/.test(l)).join('\n'));
  },

  // A save written in one visit is there after a reload (IndexedDB), and a
  // hidden page goes through the background path (pause, save).
  'reload keeps the save; hidden page pauses and saves': async (browser, site) => {
    const naming = ['wait 4.5', 'tap Canvas/AllParent/MainMenu/PracticeBtn', 'wait 1',
      'tap Canvas/AllParent/EnterName/NamePlayerBtn0', 'wait 0.8', 'type Ruby', 'key escape', 'wait 0.8',
      'tap Canvas/AllParent/EnterName/StartGameBtn', 'wait 1.5', 'print MainScriptObj:MainScript.saveData.playerNames[0]',
      'wait 30', ''].join('\n');
    const { page } = await openPage(browser, `${site.origin}/?seed=1&sw=0`, naming);
    await waitFor(page, () => window.swishlineLog.some((l) => l.includes('playerNames[0] = Ruby')), 60000, 'the name was not given');
    const persistedBefore = await page.evaluate(() => window.swishlinePersisted || 0);
    // The page goes hidden as when the player switches apps.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitFor(page, () => window.swishlineLog.some((l) => l.includes('app: in the background')), 10000,
      'the hidden page did not reach the background path');
    await waitFor(page, (n) => (window.swishlinePersisted || 0) > n, 10000,
      'nothing was saved to IndexedDB on going to the background', persistedBefore);
    const firstLog = await logOf(page);
    await page.close();
    check(badLines(firstLog).length === 0, `error lines on the first visit:\n${badLines(firstLog).slice(0, 5).join('\n')}`);
    // A new visit (no scenario) reads the folder back from IndexedDB. Its
    // display line is a detail line, printed only when the game runs verbose.
    const again = await openPage(browser, `${site.origin}/?sw=0`, undefined, [], { verbose: true });
    await waitFor(again.page, () => window.swishlineLog.some((l) => l.startsWith('render: display')), 60000,
      'the second visit did not start');
    const secondLog = await logOf(again.page);
    check(badLines(secondLog).length === 0, `error lines on the second visit:\n${badLines(secondLog).slice(0, 5).join('\n')}`);
    const names = await again.page.evaluate(() => {
      const FS = window.Module.FS;
      const dir = '/libsdl/yw/swishline';
      return FS.readdir(dir).filter((n) => n !== '.' && n !== '..').map((n) => [n, FS.readFile(dir + '/' + n, { encoding: 'utf8' })]);
    });
    await again.page.close();
    const save = names.find(([n]) => n === 'save.dat');
    check(save, `no save.dat after the reload (found ${names.map(([n]) => n).join(', ')})`);
    check(save[1].includes('Ruby'), 'the reloaded save.dat lacks the name given before');
  },

  // TOP 25 from the page against the real high-score service on loopback
  // that serves the page, reached from the page's own origin.
  'TOP 25 against the real service': async (browser, site) => {
    const P = 'Canvas/AllParent/HighScores/HighScoresParent';
    await runScenarioText(browser, site.origin, ['wait 4.5', 'tap Canvas/AllParent/MainMenu/HighScoresBtn', 'wait 2',
      'expect MainScriptObj:MainScript.curScreen == HighScores',
      'expect HighScoresScriptObj:HighScoresScript.ywHighScoresGetError == 0',
      `expect ${P}/Panel/ErrorText:active == 0`,
      `expect ${P}/Panel/ScrollArea/Contents/Row0/Name:text == Ada`,
      `expect ${P}/Panel/ScrollArea/Contents/Row0/Score:text == 500`,
      ''].join('\n'));
  },

  // The page is installable (Chromium's own criteria), and a second visit
  // with the server gone plays from the service worker's cache.
  'installable; offline second visit': async (browser) => {
    const site = await startScores(root, dist);
    try {
      const { page } = await openPage(browser, `${site.origin}/`);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const client = await page.target().createCDPSession();
      const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0,
        `not installable: ${installabilityErrors.map((e) => e.errorId).join(', ')}`);
      const { errors } = await client.send('Page.getAppManifest');
      check(errors.length === 0, `manifest errors: ${JSON.stringify(errors)}`);
      await page.close();
    } finally {
      await site.close();
    }
    // The server is gone: everything comes from the cache, and TOP 25 shows its error text.
    const P = 'Canvas/AllParent/HighScores/HighScoresParent';
    await runScenarioText(browser, site.origin, ['wait 4.5', 'tap Canvas/AllParent/MainMenu/HighScoresBtn', 'wait 2',
      'expect MainScriptObj:MainScript.curScreen == HighScores', `expect ${P}/Panel/ErrorText:active == 1`,
      `expect ${P}/Panel/ScrollArea:active == 0`, ''].join('\n'));
  },
};

const { browser, userDataDir } = await launch();
let failures = 0;
let passes = 0;
try {
  for (const [name, run] of Object.entries(cases)) {
    if (only && !name.includes(only)) continue;
    const started = Date.now();
    // Each case has an origin of its own (a new port): its own IndexedDB, a first launch.
    let site;
    try {
      site = await startScores(root, dist);
      await run(browser, site);
      passes += 1;
      console.log(`ok ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failures += 1;
      console.log(`FAIL ${name}: ${e instanceof Failure ? e.message : e.stack}`);
    } finally {
      if (site) await site.close();
    }
  }
} finally {
  await browser.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
// The closing line CI reads, as the other runners write it.
console.log(`browser: ${passes} passed, ${failures} failed`);
process.exitCode = failures;  // (no process.exit: the output is written out first)

#!/usr/bin/env node
// Figures of the browser build (a report, not a test): the site's transfer size compressed as a web
// server sends it, the time from page load to the first splash frame and to the menu in headless
// Chromium, and the game's own CPU time per mission frame in the page against the desktop game
// headless. Run after scripts/web and the desktop build:
//   node tests/web/figures.mjs [FRAMES [DRAWN]]   (FRAMES of mission 01 to time, default 600; DRAWN
//                                                  frames of each phone figure, default 120)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { drive, launchBrowser, openGame, phone, phoneDpr3, root, serveSite, siteDir } from './support.mjs';

const frames = Number(process.argv[2] || 600);
const drawnFrames = Number(process.argv[3] || 120);
const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;

function transferSizes() {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const name of fs.readdirSync(siteDir)) {
    const bytes = fs.readFileSync(path.join(siteDir, name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return { raw, gzip, brotli };
}

// The commands that put mission 01 on screen, then one step of `frames` frames.
const missionSetup = [
  { cmd: 'prefs.set', key: 'LevelToPlay', type: 'string', value: '01' },
  { cmd: 'load', scene: 'GamePlay' },
  { cmd: 'step', frames: 3 },
  { cmd: 'press', path: 'MissionPanels/ObjectivePanel/Card/ContinueButton' },
  { cmd: 'step', frames: 60 },
];

async function browserFigures(site, browser) {
  const page = await openGame(browser, site);
  await page.waitForFunction(() => window.gsaFirstFrameAt !== undefined, { timeout: 60000 });
  const firstFrame = await page.evaluate(() => window.gsaFirstFrameAt);
  await page.close();
  // A returning player (consent recorded) reaches the menu after the splash's own wait.
  const returning = await openGame(browser, site, 'drive=1');
  await drive(returning, { cmd: 'prefs.set', key: 'MediationUserConsent', type: 'int', value: 0 });
  await returning.evaluate(() => window.gsaSaved());
  await returning.goto(`${site.url}`, { waitUntil: 'load' });
  await returning.waitForFunction(() => window.gsaSceneTimes && window.gsaSceneTimes.Menu !== undefined,
                                  { timeout: 60000 });
  const menu = await returning.evaluate(() => window.gsaSceneTimes.Menu);
  await returning.close();

  const ms = await timeFrames(browser, site, 'args=--drive%20--headless');
  const drawnMs = await timeFrames(browser, site, 'drive=1');
  return { firstFrame, menu, ms, drawnMs };
}

// Milliseconds a frame of a mission: the game's own work (the driver without a window, so the
// browser draws nothing), or with its drawing. WebGL only queues the drawing, so the clock stops
// after a one-pixel readPixels, which returns once every queued frame is drawn.
async function timeFrames(browser, site, query, { viewport = phone, level = '01', scene = 'GamePlay',
                                                  count = frames, throttle = 1 } = {}) {
  const p = await openGame(browser, site, query, { viewport });
  const setup = missionSetup.map((c) => (c.cmd === 'prefs.set' ? { ...c, value: level }
                                         : c.cmd === 'load' ? { ...c, scene } : c));
  for (const c of setup) await drive(p, c);
  const cdp = await p.createCDPSession();
  if (throttle !== 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const ms = await p.evaluate((n) => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    const pixel = new Uint8Array(4);
    const t0 = performance.now();
    window.gsaDrive(JSON.stringify({ cmd: 'step', frames: n }));
    if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    return (performance.now() - t0) / n;
  }, count);
  const stats = (await drive(p, { cmd: 'render.stats' }));
  await p.close();
  return { ms, drawCalls: stats.drawCalls, triangles: stats.triangles };
}

// Drawn frames on a phone-sized screen at one and three device pixels a CSS pixel, for the first day
// mission and the heaviest night one, and the game's own work under a mid-range phone's CPU; each
// line is printed as soon as it is measured.
async function phoneFigures(site, browser, count) {
  for (const [name, level, scene] of [['day 01', '01', 'GamePlay'], ['night 20', '20', 'GamePlayNight']]) {
    for (const dpr of [1, 3]) {
      const t = await timeFrames(browser, site, 'drive=1', { viewport: { ...phoneDpr3, deviceScaleFactor: dpr },
                                                              level, scene, count });
      console.log(`${name}, 844x390 at DPR ${dpr}: ${t.ms.toFixed(1)} ms a drawn frame ` +
                  `(${t.drawCalls} draw calls, ${t.triangles} triangles)`);
    }
    const cpu = await timeFrames(browser, site, 'args=--drive%20--headless', { level, scene, count, throttle: 4 });
    const drawn = await timeFrames(browser, site, 'drive=1', { viewport: phoneDpr3, level, scene, count, throttle: 4 });
    console.log(`${name}, CPU throttled 4x: ${cpu.ms.toFixed(2)} ms of game work a frame, ` +
                `${drawn.ms.toFixed(1)} ms a drawn frame at DPR 3`);
  }
}

// The same mission frames on the desktop, headless, timed around the same step command.
function desktopFrameMs() {
  return new Promise((resolve, reject) => {
    const game = spawn(path.join(root, 'build', 'bin', 'granite-squad'), ['--headless', '--drive'],
                       { stdio: ['pipe', 'pipe', 'inherit'] });
    let out = '';
    let started = 0;
    game.stdout.on('data', (d) => {
      out += d;
      const lines = out.split('\n').filter(Boolean);
      if (lines.length === missionSetup.length && !started) {
        started = performance.now();
        game.stdin.write(`${JSON.stringify({ cmd: 'step', frames })}\n`);
      } else if (lines.length === missionSetup.length + 1 && started) {
        const ms = (performance.now() - started) / frames;
        game.stdin.end(`${JSON.stringify({ cmd: 'quit' })}\n`);
        resolve(ms);
      }
    });
    game.on('error', reject);
    for (const c of missionSetup) game.stdin.write(`${JSON.stringify(c)}\n`);
  });
}

const size = transferSizes();
console.log(`site transfer size: ${mb(size.raw)} raw, ${mb(size.gzip)} gzip, ${mb(size.brotli)} brotli (goal: under 10 MB)`);
const site = await serveSite();
const browser = await launchBrowser();
try {
  const b = await browserFigures(site, browser);
  console.log(`page load to first splash frame: ${(b.firstFrame / 1000).toFixed(2)} s`);
  console.log(`page load to the menu (returning player, includes the splash's wait): ${(b.menu / 1000).toFixed(2)} s (goal: under 3 s)`);
  const d = await desktopFrameMs();
  console.log(`mission 01, ${frames} frames: ${b.ms.ms.toFixed(3)} ms of game work a frame in the browser, ` +
              `${d.toFixed(3)} ms on the desktop headless; ratio ${(b.ms.ms / d).toFixed(2)} (goal: at most 2); ` +
              `${b.drawnMs.ms.toFixed(2)} ms a frame in the browser with its drawing (software WebGL)`);
  await phoneFigures(site, browser, drawnFrames);
} finally {
  await browser.close();
  await site.close();
}

// What the browser tests share: the built site served on 127.0.0.1, Debian's Chromium started
// headless with software WebGL 2, the game's page opened in it, and the driver called through the
// page's window.gsaDrive.
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');
export const siteDir = path.join(root, 'build-web', 'site');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json',
};

// Serves the site from a free port on 127.0.0.1; resolves to { url, close, served }, where served
// counts the bytes sent of each file by name ('index.html' for the folder).
export async function serveSite(dir = siteDir) {
  if (!fs.existsSync(path.join(dir, 'index.html')))
    throw new Error(`${dir} holds no built site: run scripts/web first`);
  const served = {};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    const base = path.basename(file);
    served[base] = (served[base] || 0) + fs.statSync(file).size;
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, served,
           close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }) };
}

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* not this one */ }
  }
  throw new Error('no Chromium on PATH: run scripts/web, which installs Debian\'s chromium');
}

// Headless Chromium drawing WebGL 2 in software; the sandbox needs a user other than root.
export async function launchBrowser(extraArgs = []) {
  const autoplay = extraArgs.some((a) => a.startsWith('--autoplay-policy='))
    ? [] : ['--autoplay-policy=no-user-gesture-required'];
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--ignore-gpu-blocklist', '--enable-webgl', ...autoplay,
                '--disable-dev-shm-usage', '--no-first-run', '--mute-audio', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'gsa-chromium-'));
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                           userDataDir, protocolTimeout: 180000 });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close().catch(() => {});
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// A phone-sized touch screen in landscape (CSS pixels; the canvas has as many drawing pixels).
export const phone = { width: 960, height: 540, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
// A current phone held sideways: 844 x 390 CSS pixels at three device pixels each.
export const phoneDpr3 = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Opens the game's page with a query string and waits until the game runs (or the page says why
// it does not). Each page has a browser context of its own, so its saved state starts empty and
// lasts until page.close(). The page keeps every console line in page.consoleLines, and its kind
// (log, info, warning, error) beside it in page.consoleKinds.
export async function openGame(browser, site, query = '', { viewport = phone, beforeLoad } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const closePage = page.close.bind(page);
  page.close = async () => {
    await closePage().catch(() => {});
    await context.close().catch(() => {});
  };
  page.consoleLines = [];
  page.consoleKinds = [];
  page.on('console', (m) => { page.consoleLines.push(m.text()); page.consoleKinds.push(m.type()); });
  page.on('pageerror', (e) => { page.consoleLines.push(`pageerror: ${e.message}`); page.consoleKinds.push('error'); });
  await page.setViewport(viewport);
  if (beforeLoad) await beforeLoad(page);
  await page.goto(site.url + (query ? `?${query}` : ''), { waitUntil: 'load' });
  await waitForGame(page);
  return page;
}

// Waits until the game has started on the page, or until the page shows a message.
export async function waitForGame(page, timeout = 120000) {
  await page.waitForFunction(
    () => window.gsaStartupMs !== undefined || window.gsaUnsupported ||
          document.getElementById('message').classList.contains('shown') &&
          /could not|needs WebGL|stopped/.test(document.getElementById('message').textContent),
    { timeout, polling: 100 });
}

export async function reload(page) {
  await page.reload({ waitUntil: 'load' });
  await waitForGame(page);
}

export async function messageText(page) {
  return page.$eval('#message', (m) => (m.classList.contains('shown') ? m.textContent.trim() : ''));
}

// One driver command: an object in, the parsed answer out; an answer with ok:false fails the test.
export async function drive(page, command, { allowError = false } = {}) {
  const line = await page.evaluate((l) => window.gsaDrive(l), JSON.stringify(command));
  const answer = JSON.parse(line);
  if (!answer.ok && !allowError)
    throw new Error(`${JSON.stringify(command)} answered ${line}`);
  return answer;
}

// Every shown object under `root`, with what `get` says of it.
export async function shownUnder(page, root) {
  const out = [];
  const walk = async (path) => {
    const got = await drive(page, { cmd: 'get', path });
    if (!got.exists || !got.shown) return;
    out.push({ path, got });
    for (const child of got.children) await walk(`${path}/${child}`);
  };
  await walk(root);
  return out;
}

// Steps the game in slices until `check(answerOfGet)` holds for the object at `objectPath`, or fails
// after `seconds` of game time.
// Opens mission 1 of the day set through the driver and closes its objective panel, so the fight
// runs from the next step.
export async function startFirstMission(page) {
  await drive(page, { cmd: 'prefs.set', key: 'LevelToPlay', type: 'string', value: '01' });
  await drive(page, { cmd: 'load', scene: 'GamePlay' });
  await drive(page, { cmd: 'step', frames: 3 });
  await drive(page, { cmd: 'press', path: 'MissionPanels/ObjectivePanel/Card/ContinueButton' });
  await drive(page, { cmd: 'step', seconds: 0.5 });
}

export async function stepUntil(page, objectPath, check, { seconds = 20, slice = 0.25 } = {}) {
  for (let t = 0; t <= seconds; t += slice) {
    const got = await drive(page, { cmd: 'get', path: objectPath }, { allowError: true });
    if (got.ok && check(got)) return got;
    await drive(page, { cmd: 'step', seconds: slice });
  }
  throw new Error(`${objectPath} did not reach the expected state within ${seconds} s of game time`);
}

// How many distinct colours a screenshot of the page holds (a blank canvas has one).
export async function distinctColours(page) {
  const shot = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = `data:image/png;base64,${data}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 97) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, shot);
}

// The screen position (CSS pixels from the top left) of an interface object's centre, from the
// driver's world position (drawing pixels from the bottom left).
export async function screenPoint(page, objectPath) {
  const got = await drive(page, { cmd: 'get', path: objectPath });
  const [x, y] = got.position;
  return page.evaluate((wx, wy) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const sx = r.width / c.width;
    const sy = r.height / c.height;
    return { x: r.left + wx * sx, y: r.top + (c.height - wy) * sy };
  }, x, y);
}

// Starts the local promotion server on a free port, with the headers that let the page read its
// answers unless cors is false; resolves to { base, stop }.
export async function startPromotionServer(artDir, { cors = true } = {}) {
  const args = [path.join(root, 'tools/promotion/promotion_server.py'), '--port', '0', '--art', artDir];
  if (cors) args.push('--cors');
  const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  child.stdout.on('data', (d) => { out += d; });
  child.stderr.on('data', (d) => { out += d; });
  const started = Date.now();
  while (!/https?:\/\/127\.0\.0\.1:\d+/.test(out)) {
    if (child.exitCode !== null || Date.now() - started > 20000)
      throw new Error(`the promotion server did not start: ${out}`);
    await new Promise((r) => setTimeout(r, 100));
  }
  const base = out.match(/https?:\/\/127\.0\.0\.1:\d+/)[0];
  return { base, stop: () => { child.kill(); } };
}

// For a test file: the site served and one browser started before its tests, both ended after
// them. The returned object's site and browser are set once the tests run.
export function siteAndBrowser() {
  const shared = { site: null, browser: null };
  before(async () => {
    shared.site = await serveSite();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.site?.close();
  });
  return shared;
}

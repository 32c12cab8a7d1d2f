// What the page does when something is wrong: a bad flag in the query, a browser without WebGL 2,
// a storage the browser refuses, a lost WebGL context.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { distinctColours, drive, messageText, openGame, siteAndBrowser } from './support.mjs';

const shared = siteAndBrowser();

test('flags in the query that the game refuses show the desktop\'s one-line error on the page', async () => {
  const cases = [
    { query: 'Frames=3', line: 'granite-squad: unknown flag --Frames (did you mean --frames?)' },
    { query: 'args=--audio%20maybe', line: 'granite-squad: --audio: "maybe" is not one of on, off' },
  ];
  for (const { query, line } of cases) {
    const page = await openGame(shared.browser, shared.site, query);
    const text = await messageText(page);
    assert.ok(text.includes(line), `?${query} shows "${line}" (the page says "${text}")`);
    await page.close();
  }
});

test('a browser without WebGL 2 gets a page that says so', async () => {
  const page = await openGame(shared.browser, shared.site, '', {
    beforeLoad: (p) => p.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    }),
  });
  assert.match(await messageText(page), /needs WebGL 2/);
  assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the game is not loaded');
  await page.close();
});

test('a refused storage is logged once and the game goes on in memory', async () => {
  const page = await openGame(shared.browser, shared.site, 'drive=1', {
    beforeLoad: (p) => p.evaluateOnNewDocument(() => {
      // As in a private window that allows no storage: opening the database fails.
      Object.defineProperty(window, 'indexedDB', { value: {
        open() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); },
      } });
    }),
  });
  await drive(page, { cmd: 'load', scene: 'Splash' });
  await drive(page, { cmd: 'step', frames: 5 });
  await drive(page, { cmd: 'prefs.set', key: 'GameCash', type: 'int', value: 777 }, { allowError: true });
  await drive(page, { cmd: 'step', frames: 5 });
  const lines = (await drive(page, { cmd: 'log' })).lines.filter((l) => l.text.startsWith('Nothing will be saved'));
  assert.equal(lines.length, 1, 'one line says nothing will be saved');
  assert.equal(lines[0].level, 'error');
  assert.equal((await drive(page, { cmd: 'prefs.get', key: 'GameCash', type: 'int' })).value, 777,
               'the game keeps its values in memory');
  await page.close();
});

test('a lost WebGL context shows a message, and the game draws again once it is restored', async () => {
  const page = await openGame(shared.browser, shared.site);
  await page.waitForFunction(() => window.gsaFrameTimes().length >= 10, { timeout: 60000 });
  await page.evaluate(() => {
    window.gsaLoseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.gsaLoseContext.loseContext();
  });
  await page.waitForFunction(() => window.gsaContextLost === true, { timeout: 10000 });
  assert.match(await messageText(page), /picture was lost/);
  await page.evaluate(() => window.gsaLoseContext.restoreContext());
  await page.waitForFunction(() => window.gsaContextLost === false, { timeout: 10000 });
  const frames = await page.evaluate(() => window.gsaFrameTimes().length);
  await page.waitForFunction((n) => window.gsaFrameTimes().length >= Math.min(600, n + 20), { timeout: 60000 }, frames);
  assert.equal(await messageText(page), '');
  assert.ok(await distinctColours(page) > 8, 'the splash is drawn again with its textures');
  const errors = page.consoleLines.filter((l) => /did not compile|did not link|GL_INVALID/.test(l));
  assert.deepEqual(errors, []);
  await page.close();
});

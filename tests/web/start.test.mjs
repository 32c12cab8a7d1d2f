// The page starts the game, draws its splash, takes a real tap on the consent prompt and keeps
// the answer across a reload.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  distinctColours, drive, messageText, openGame, reload, screenPoint, siteAndBrowser, stepUntil,
} from './support.mjs';

const shared = siteAndBrowser();

test('the page starts the game and draws the splash', async () => {
  const page = await openGame(shared.browser, shared.site);
  assert.equal(await messageText(page), '', 'no message over the game');
  // A few animation frames: the splash picture and its loading bar are drawn.
  await page.waitForFunction(() => window.gsaFrameTimes().length >= 10, { timeout: 60000 });
  assert.ok(await distinctColours(page) > 8, 'the splash is drawn, not a blank canvas');
  const shaderErrors = page.consoleLines.filter((l) => /Shader .* did not (compile|link)/.test(l));
  assert.deepEqual(shaderErrors, [], 'every shader builds on WebGL 2');
  const size = await page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
  assert.deepEqual(size, [960, 540, 960, 540], 'the canvas fills the viewport at its pixel size');
  await page.close();
});

test('the game\'s log reaches the browser console, each line at its level', async () => {
  // A scripted press of a button the splash does not have is logged as a warning on its third frame.
  const page = await openGame(shared.browser, shared.site, 'press-buttons=Canvas%2FNowhere');
  const line = 'Scripted press: no shown, interactable button at Canvas/Nowhere';
  await page.waitForFunction(() => window.gsaFrameTimes().length >= 10, { timeout: 60000 });
  const at = page.consoleLines.findIndex((l) => l.endsWith(`[warning] ${line}`));
  assert.ok(at >= 0, `the console shows "${line}" (it shows: ${page.consoleLines.slice(0, 20).join(' | ')})`);
  assert.ok(['warn', 'warning'].includes(page.consoleKinds[at]), `a warning, not ${page.consoleKinds[at]}`);
  await page.close();
});

test('a tap on the consent prompt records the answer, and a reload does not ask again', async () => {
  const page = await openGame(shared.browser, shared.site, 'drive=1');
  await drive(page, { cmd: 'load', scene: 'Splash' });
  await stepUntil(page, 'Canvas/GDPR', (g) => g.shown, { seconds: 10 });
  assert.equal((await drive(page, { cmd: 'prefs.has', key: 'MediationUserConsent' })).has, false);

  // A real finger on the touch screen, through the browser's touch events and the game's hit testing.
  const at = await screenPoint(page, 'Canvas/GDPR/Personal');
  await page.touchscreen.tap(at.x, at.y);
  await drive(page, { cmd: 'step', frames: 3 });
  const consent = await drive(page, { cmd: 'prefs.get', key: 'MediationUserConsent', type: 'int', default: -1 });
  assert.equal(consent.value, 1, 'Personal grants consent');
  await stepUntil(page, 'Canvas/GDPR', (g) => !g.shown, { seconds: 2 });
  await page.evaluate(() => window.gsaSaved());

  await reload(page);
  assert.equal((await drive(page, { cmd: 'prefs.get', key: 'MediationUserConsent', type: 'int' })).value, 1,
               'the answer was kept in the browser\'s storage');
  await drive(page, { cmd: 'load', scene: 'Splash' });
  await drive(page, { cmd: 'step', seconds: 4 });
  const prompt = await drive(page, { cmd: 'get', path: 'Canvas/GDPR' }, { allowError: true });
  assert.ok(!prompt.ok || !prompt.shown, 'the prompt is not shown again');
  await page.close();
});

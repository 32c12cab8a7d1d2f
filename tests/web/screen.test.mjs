// The phone's screen and the page's life: turning the phone, the notch's safe area, the page going
// to the background, and playing offline after the first visit.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { drive, messageText, openGame, phone, siteAndBrowser, startFirstMission, stepUntil, waitForGame } from './support.mjs';

const shared = siteAndBrowser();
const settle = () => new Promise((r) => setTimeout(r, 300));

test('the game follows the screen when the phone turns and keeps clear of the notch', async () => {
  const page = await openGame(shared.browser, shared.site, 'drive=1');
  const device = () => drive(page, { cmd: 'device' });
  assert.deepEqual((await device()).safeRect, { x: 0, y: 0, width: 960, height: 540 });

  await page.setViewport({ ...phone, width: phone.height, height: phone.width });
  await settle();
  await drive(page, { cmd: 'step', frames: 1 });
  const portrait = await device();
  assert.equal(portrait.orientation, 'portrait');
  assert.deepEqual(portrait.safeRect, { x: 0, y: 0, width: 540, height: 960 });

  // The page's env(safe-area-inset-*) as a phone with a notch and a home bar reports it.
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 44, bottom: 34, left: 0, right: 0 } });
  await page.setViewport(phone);
  await settle();
  await drive(page, { cmd: 'step', frames: 1 });
  const landscape = await device();
  assert.equal(landscape.orientation, 'landscapeLeft');
  assert.deepEqual(landscape.safeArea, [0, 44, 0, 34]);
  assert.deepEqual(landscape.safeRect, { x: 0, y: 34, width: 960, height: 540 - 44 - 34 });
  await page.close();
});

test('the page going to the background pauses the mission', async () => {
  const page = await openGame(shared.browser, shared.site, 'drive=1');
  await startFirstMission(page);
  assert.equal((await drive(page, { cmd: 'timescale' })).value, 1);

  const visibility = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await visibility(true);
  assert.equal((await drive(page, { cmd: 'app' })).paused, true, 'the application is paused');
  await stepUntil(page, 'MissionPanels/PausePanel', (g) => g.shown, { seconds: 2 });
  assert.equal((await drive(page, { cmd: 'timescale' })).value, 0, 'the mission stands still');

  await visibility(false);
  assert.equal((await drive(page, { cmd: 'app' })).paused, false);
  await drive(page, { cmd: 'step', frames: 5 });
  assert.ok((await drive(page, { cmd: 'get', path: 'MissionPanels/PausePanel' })).shown,
            'the mission stays paused until the player resumes');
  await page.close();
});

test('after the first visit the game starts offline', async () => {
  const page = await openGame(shared.browser, shared.site);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await waitForGame(page);
  assert.equal(await messageText(page), '', 'no message: the game started');
  await page.waitForFunction(() => window.gsaFrameTimes().length >= 5, { timeout: 60000 });
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await (await fetch(link.href)).json()).name;
  });
  assert.equal(manifest, 'Granite Squad Assault', 'the web app manifest is there, offline too');
  await page.close();
});

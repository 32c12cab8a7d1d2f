// The game on a phone: a landscape phone screen at three device pixels a CSS pixel, touch events
// only, and Chrome's phone rule that sound and full screen wait for a user activation (the end of
// a touch, not its start).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { drive, launchBrowser, openGame, phoneDpr3, serveSite, startFirstMission, stepUntil, waitForGame } from './support.mjs';

const portraitDpr3 = { ...phoneDpr3, width: 390, height: 844 };

const shared = { site: null, browser: null };
before(async () => {
  shared.site = await serveSite();
  shared.browser = await launchBrowser(['--autoplay-policy=user-gesture-required']);
});
after(async () => {
  await shared.browser?.close();
  await shared.site?.close();
});

// Opens the game on the phone, runs `use` on the page and closes it, whatever happened.
async function onPhone(query, options, use) {
  const page = await openGame(shared.browser, shared.site, query, { viewport: phoneDpr3, ...options });
  try {
    return await use(page);
  } finally {
    await page.close();
  }
}
const tap = (page, x = phoneDpr3.width / 2, y = phoneDpr3.height / 2) => page.touchscreen.tap(x, y);

// Chrome headless lets sound start without a gesture whatever its autoplay flag says, so the page's
// AudioContext is held to a phone's rule: it starts suspended and resumes only under a user
// activation, which the browser itself tracks (a touch activates when it ends).
function phoneAudioRule() {
  const Real = window.AudioContext;
  window.AudioContext = window.webkitAudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      if (!navigator.userActivation.isActive) super.suspend();
    }
    resume() {
      if (!navigator.userActivation.isActive)
        return Promise.reject(new DOMException('The AudioContext was not allowed to start.', 'NotAllowedError'));
      return super.resume();
    }
  };
}

// Reads the page without granting it a user activation, as puppeteer's evaluate would.
async function quietly(page) {
  const cdp = await page.createCDPSession();
  return async (expression) => {
    const { result } = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false });
    return result.value;
  };
}
async function until(read, expression, timeout) {
  for (const end = Date.now() + timeout; Date.now() < end; await new Promise((r) => setTimeout(r, 100)))
    if (await read(expression)) return true;
  return false;
}

test('taps on a phone start the sound and turn full screen on', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await context.newPage();
  try {
    await page.setViewport(phoneDpr3);
    await page.evaluateOnNewDocument(phoneAudioRule);
    const read = await quietly(page);
    await page.goto(shared.site.url, { waitUntil: 'load' });
    const audio = 'window.Module && Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state';
    assert.ok(await until(read, `window.gsaStartupMs !== undefined && ${audio}`, 120000), 'the game runs');
    assert.equal(await read(audio), 'suspended', 'no sound before the player touched the screen');
    for (let i = 0; i < 3; ++i) await tap(page, 40 + i * 10, 40);
    assert.ok(await until(read, `${audio} === 'running'`, 5000), `the sound runs (${await read(audio)})`);
    assert.equal(await read('document.fullscreenElement === document.documentElement'), true,
                 'the page went full screen');

    // The system suspends the sound (a call, the page in the background): the next tap brings it back.
    await read('Module.SDL2.audioContext.suspend(), 0');
    assert.ok(await until(read, `${audio} === 'suspended'`, 5000));
    await tap(page, 60, 40);
    assert.ok(await until(read, `${audio} === 'running'`, 5000), 'the next tap resumes it');
  } finally {
    await context.close();
  }
});

test('without a full-screen call (iPhone Safari) the menu says once how to add the game to the home screen', async () => {
  const iphone = {
    beforeLoad: (p) => p.evaluateOnNewDocument(() => {
      delete Element.prototype.requestFullscreen;
      delete Element.prototype.webkitRequestFullscreen;
      Object.defineProperty(navigator, 'standalone', { value: false });
    }),
  };
  const hint = (page) => page.$eval('#home-hint', (e) => (e.classList.contains('shown') ? e.textContent : ''));
  await onPhone('drive=1&page-prompts=1', iphone, async (page) => {
    await drive(page, { cmd: 'load', scene: 'Menu' });
    await drive(page, { cmd: 'step', frames: 2 });
    assert.match(await hint(page), /Add to Home Screen/);
    const box = await (await page.$('#home-hint')).boundingBox();
    await tap(page, box.x + box.width / 2, box.y + box.height / 2);
    assert.equal(await hint(page), '', 'a tap on it puts it away');
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.gsaDrive !== undefined, { timeout: 120000 });
    await drive(page, { cmd: 'load', scene: 'Menu' });
    await drive(page, { cmd: 'step', frames: 2 });
    assert.equal(await hint(page), '', 'said once, not on every visit');
  });

  // A browser that can go full screen needs no hint.
  await onPhone('drive=1&page-prompts=1', {}, async (page) => {
    await drive(page, { cmd: 'load', scene: 'Menu' });
    await drive(page, { cmd: 'step', frames: 2 });
    assert.equal(await hint(page), '');
  });
});

test('a mission held in portrait asks to turn the phone; the menu does not', async () => {
  await onPhone('drive=1&page-prompts=1', { viewport: portraitDpr3 }, async (page) => {
    const rotate = () => page.$eval('#rotate', (e) => e.classList.contains('shown'));
    await drive(page, { cmd: 'load', scene: 'Menu' });
    await drive(page, { cmd: 'step', frames: 2 });
    assert.equal(await rotate(), false, 'the menu plays in portrait');
    await startFirstMission(page);
    assert.equal(await rotate(), true, 'the browser cannot lock the screen here: the page asks');
    // A driven page draws no frames of its own; the browser tells it of a turn at the next one.
    const turn = async (viewport) => {
      await page.setViewport(viewport);
      await page.evaluate(() => new Promise(requestAnimationFrame));
    };
    await turn(phoneDpr3);
    assert.equal(await rotate(), false, 'turned sideways, the mission plays');
    await turn(portraitDpr3);
    assert.equal(await rotate(), true);
    await drive(page, { cmd: 'load', scene: 'Menu' });
    await drive(page, { cmd: 'step', frames: 2 });
    assert.equal(await rotate(), false);
  });
});

test('the browser menu has no QUIT, which would leave a dead page', async () => {
  await onPhone('drive=1', {}, async (page) => {
    await drive(page, { cmd: 'load', scene: 'Menu' });
    await drive(page, { cmd: 'step', frames: 2 });
    assert.equal((await drive(page, { cmd: 'get', path: 'Canvas/MainMenu/TopBar/Quit' })).shown, false);
    assert.equal((await drive(page, { cmd: 'get', path: 'Canvas/MainMenu/TopBar/Settings' })).shown, true);
  });
});

test('the health video returns straight to the fight, its health coming back', async () => {
  await onPhone('drive=1', {}, async (page) => {
    await drive(page, { cmd: 'load', scene: 'Splash' });
    await drive(page, { cmd: 'ads.configure', fill: true, outcome: 'manual' });
    await drive(page, { cmd: 'step', seconds: 3 });
    await drive(page, { cmd: 'press', path: 'Canvas/GDPR/Random' });
    await stepUntil(page, 'Canvas/MainMenu', (g) => g.shown);
    await startFirstMission(page);
    for (const enemy of (await drive(page, { cmd: 'find', component: 'Enemy' })).paths)
      await drive(page, { cmd: 'set', path: enemy, component: 'Enemy', field: 'enabled', value: false });
    const [player] = (await drive(page, { cmd: 'find', component: 'FpsPlayer' })).paths;
    await drive(page, { cmd: 'set', path: player, component: 'FpsPlayer', field: 'hitPoints', value: 50 });
    await drive(page, { cmd: 'step', frames: 2 });
    await drive(page, { cmd: 'press', path: 'GamePlayUI/HealthPackButton' });
    await drive(page, { cmd: 'step', frames: 2 });
    assert.equal((await drive(page, { cmd: 'ads.finish', outcome: 'complete' })).finished, 'rewarded');
    await drive(page, { cmd: 'step', seconds: 1 });
    assert.equal((await drive(page, { cmd: 'get', path: 'MissionPanels/PausePanel' })).shown, false);
    assert.equal((await drive(page, { cmd: 'timescale' })).value, 1);
    const fps = (await drive(page, { cmd: 'get', path: player })).components.FpsPlayer;
    assert.equal(fps.healthRegeneration, true);
  });
});

test('the page can be installed, with PNG icons of the sizes it names', async () => {
  // The browser's own profile: a page of a separate context counts as incognito, never installable.
  const page = await shared.browser.newPage();
  try {
    await page.setViewport(phoneDpr3);
    await page.goto(`${shared.site.url}?drive=1`, { waitUntil: 'load' });
    await waitForGame(page);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    assert.ok(manifest.theme_color && manifest.background_color);
    const touchIcon = await page.$eval('link[rel="apple-touch-icon"]', (l) => l.getAttribute('href'));
    const pngs = manifest.icons.filter((i) => i.type === 'image/png')
      .map((i) => ({ src: i.src, sizes: i.sizes, purpose: i.purpose }))
      .concat([{ src: touchIcon, sizes: '180x180', purpose: 'apple-touch-icon' }]);
    for (const purpose of ['any', 'maskable', 'apple-touch-icon'])
      assert.ok(pngs.some((i) => i.purpose === purpose), `a PNG icon for ${purpose}`);
    for (const size of ['192x192', '512x512']) assert.ok(pngs.some((i) => i.sizes === size), `a ${size} icon`);
    for (const icon of pngs) {
      const drawn = await page.evaluate(async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        return `${img.naturalWidth}x${img.naturalHeight}`;
      }, icon.src);
      assert.equal(drawn, icon.sizes, `${icon.src} is a picture of the size it says`);
    }
  } finally {
    await page.close();
  }
});

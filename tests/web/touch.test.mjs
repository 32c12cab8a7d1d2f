// Fingers on a phone's touch screen, through the browser's own touch events: one walks with the
// joystick while the other holds FIRE; a drag turns as far at any pixel density; a drag that starts
// on FIRE or on a button turns the view.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { drive, openGame, phone, siteAndBrowser, startFirstMission } from './support.mjs';

const shared = siteAndBrowser();

test('a finger on the joystick walks while another holds FIRE', async () => {
  const page = await openGame(shared.browser, shared.site, 'drive=1');
  await startFirstMission(page);
  // Nobody shoots back meanwhile: the enemies stand still.
  for (const enemy of (await drive(page, { cmd: 'find', component: 'Enemy' })).paths)
    await drive(page, { cmd: 'set', path: enemy, component: 'Enemy', field: 'enabled', value: false });

  const [player] = (await drive(page, { cmd: 'find', component: 'FpsPlayer' })).paths;
  const where = async () => (await drive(page, { cmd: 'get', path: player })).position;
  const clip = async () => Number((await drive(page, { cmd: 'get', path: 'GamePlayUI/Ammo/Clip' })).text);
  const startPos = await where();
  const startClip = await clip();
  assert.ok(startClip > 0, 'the gun in hand is loaded');

  // The joystick floats where the left thumb lands; FIRE sits at the right (both in screen fractions).
  const thumb = { x: phone.width * 0.16, y: phone.height * 0.72, id: 0 };
  const fire = { x: phone.width * 0.86, y: phone.height * 0.7, id: 1 };
  const cdp = await page.createCDPSession();
  const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  await touch('touchStart', [thumb]);
  await drive(page, { cmd: 'step', frames: 2 });
  await touch('touchStart', [thumb, fire]);
  await drive(page, { cmd: 'step', frames: 2 });
  const forward = { ...thumb, y: thumb.y - phone.height * 0.2 };
  await touch('touchMove', [forward, fire]);
  await drive(page, { cmd: 'step', seconds: 1.5 });
  await touch('touchEnd', []);
  await drive(page, { cmd: 'step', frames: 2 });

  const endPos = await where();
  const walked = Math.hypot(endPos[0] - startPos[0], endPos[2] - startPos[2]);
  assert.ok(walked > 1, `the player walked (${walked.toFixed(2)} m)`);
  const endClip = await clip();
  assert.ok(endClip < startClip, `rounds left the clip (${startClip} -> ${endClip})`);
  await page.close();
});

// A phone at three drawing pixels a CSS pixel, as most are.
const densePhone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Where a touch control rests, in CSS pixels: its centre in fractions of the screen moved by its
// offset in fractions of the shorter side (no notch here).
async function controlPoint(page, viewport, path, type) {
  const c = (await drive(page, { cmd: 'get', path })).components[type];
  const short = Math.min(viewport.width, viewport.height);
  return { x: c.center[0] * viewport.width + c.offset[0] * short,
           y: c.center[1] * viewport.height + c.offset[1] * short };
}

// A mission at the given screen, its enemies standing still, with a one-finger drag helper that
// answers how far the view turned (degrees of yaw) and how many rounds left the clip.
async function missionOn(viewport) {
  const page = await openGame(shared.browser, shared.site, 'drive=1', { viewport });
  await startFirstMission(page);
  for (const enemy of (await drive(page, { cmd: 'find', component: 'Enemy' })).paths)
    await drive(page, { cmd: 'set', path: enemy, component: 'Enemy', field: 'enabled', value: false });
  const [player] = (await drive(page, { cmd: 'find', component: 'FpsPlayer' })).paths;
  const yaw = async () => (await drive(page, { cmd: 'get', path: player })).rotation[1];
  const clip = async () => Number((await drive(page, { cmd: 'get', path: 'GamePlayUI/Ammo/Clip' })).text);
  const cdp = await page.createCDPSession();
  const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  const drag = async (from, dx, dy = 0) => {
    const y0 = await yaw(), c0 = await clip();
    await touch('touchStart', [{ ...from, id: 0 }]);
    await drive(page, { cmd: 'step', frames: 2 });
    for (let i = 1; i <= 4; i++) {
      await touch('touchMove', [{ x: from.x + (dx * i) / 4, y: from.y + (dy * i) / 4, id: 0 }]);
      await drive(page, { cmd: 'step', frames: 2 });
    }
    await touch('touchEnd', []);
    await drive(page, { cmd: 'step', frames: 4 });
    const turned = ((await yaw()) - y0 + 540) % 360 - 180;
    return { turned, fired: c0 - (await clip()) };
  };
  return { page, drag };
}

test('a drag of the same length turns as far at one and at three pixels a CSS pixel', async () => {
  const turns = [];
  for (const viewport of [{ ...densePhone, deviceScaleFactor: 1 }, densePhone]) {
    const { page, drag } = await missionOn(viewport);
    const { turned } = await drag({ x: viewport.width * 0.62, y: viewport.height * 0.3 }, 120);
    turns.push(Math.abs(turned));
    await page.close();
  }
  const [sparse, dense] = turns;
  assert.ok(sparse > 15, `a 120 px drag turns the view (${sparse.toFixed(1)} deg)`);
  assert.ok(Math.abs(dense - sparse) < sparse * 0.1,
            `the same drag turns ${sparse.toFixed(1)} deg at DPR 1 and ${dense.toFixed(1)} deg at DPR 3`);
});

test('a drag that starts on FIRE fires and aims; one that starts on JUMP or DUCK looks', async () => {
  const { page, drag } = await missionOn(densePhone);
  const t = 'GamePlayUI/TouchControls/';
  const fire = await controlPoint(page, densePhone, t + 'FireButton', 'TouchFireButton');
  const onFire = await drag(fire, -120);
  assert.ok(onFire.fired > 0, `the drag on FIRE fired (${onFire.fired} rounds)`);
  assert.ok(Math.abs(onFire.turned) > 15, `the drag on FIRE turned the view (${onFire.turned.toFixed(1)} deg)`);
  for (const name of ['JumpButton', 'CrouchButton']) {
    const from = await controlPoint(page, densePhone, t + name, 'TouchButton');
    const { turned } = await drag(from, -150);
    assert.ok(Math.abs(turned) > 10, `a drag off ${name} turned the view (${turned.toFixed(1)} deg)`);
  }
  await page.close();
});

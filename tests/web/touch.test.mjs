// Two fingers at once on a phone's touch screen: one walks with the joystick while the other holds
// FIRE, through the browser's own touch events.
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

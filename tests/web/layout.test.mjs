// The touch layout editor in Settings, as a phone player uses it: a control dragged by a finger
// stays where it was put across a reload of the page and in a mission, and a reset brings it back;
// on the desktop the mouse drags the same way.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { drive, openGame, reload, screenPoint, siteAndBrowser, startFirstMission } from './support.mjs';

const shared = siteAndBrowser();
const densePhone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const editor = 'Canvas/SettingScreen/TouchLayoutScreen';

async function openEditor(page) {
  await drive(page, { cmd: 'load', scene: 'Menu' });
  await drive(page, { cmd: 'step', frames: 3 });
  await drive(page, { cmd: 'call', path: 'Menu', component: 'Menu', op: 'SettingScreen' });
  await drive(page, { cmd: 'step', frames: 2 });
}

// A finger (CDP touch events) or the mouse down at `from`, moved by `by` in steps, and up.
async function fingerDrag(page, cdp, from, by) {
  const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  await touch('touchStart', [{ ...from, id: 0 }]);
  await drive(page, { cmd: 'step', frames: 2 });
  for (let i = 1; i <= 5; i++) {
    await touch('touchMove', [{ x: from.x + (by.x * i) / 5, y: from.y + (by.y * i) / 5, id: 0 }]);
    await drive(page, { cmd: 'step', frames: 1 });
  }
  await touch('touchEnd', []);
  await drive(page, { cmd: 'step', frames: 3 });
}

async function fingerTap(page, cdp, at) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...at, id: 0 }] });
  await drive(page, { cmd: 'step', frames: 1 });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await drive(page, { cmd: 'step', frames: 3 });
}

const near = (a, b, what) =>
  assert.ok(Math.hypot(a.x - b.x, a.y - b.y) < 3, `${what}: (${a.x.toFixed(1)}, ${a.y.toFixed(1)}) ` +
            `is not (${b.x.toFixed(1)}, ${b.y.toFixed(1)})`);

test('a finger drags FIRE in the layout editor; it stays there after a reload and in a mission; reset brings it back',
  async () => {
    const page = await openGame(shared.browser, shared.site, 'drive=1', { viewport: densePhone });
    const cdp = await page.createCDPSession();
    await openEditor(page);
    await fingerTap(page, cdp, await screenPoint(page, 'Canvas/SettingScreen/TouchLayout'));
    assert.ok((await drive(page, { cmd: 'get', path: editor })).shown, 'TOUCH LAYOUT opens the editor');
    const home = await screenPoint(page, 'TouchOverlay/FireButton');
    const by = { x: -160, y: -70 };
    await fingerDrag(page, cdp, home, by);
    const moved = { x: home.x + by.x, y: home.y + by.y };
    near(await screenPoint(page, 'TouchOverlay/FireButton'), moved, 'FIRE follows the finger');
    const stored = await drive(page, { cmd: 'prefs.get', key: 'TouchLayout', type: 'string' });
    assert.match(stored.value, /^FireButton /m, 'the layout is stored');

    await page.evaluate(() => window.gsaSaved());
    await reload(page);
    await openEditor(page);
    await drive(page, { cmd: 'call', path: 'Canvas/SettingScreen', component: 'TouchLayoutEditor', op: 'OpenTouchLayout' });
    await drive(page, { cmd: 'step', frames: 2 });
    near(await screenPoint(page, 'TouchOverlay/FireButton'), moved, 'after a reload FIRE is where it was put');

    await startFirstMission(page);
    near(await screenPoint(page, 'TouchOverlay/FireButton'), moved, 'a mission puts FIRE there too');

    await openEditor(page);
    await drive(page, { cmd: 'call', path: 'Canvas/SettingScreen', component: 'TouchLayoutEditor', op: 'OpenTouchLayout' });
    await drive(page, { cmd: 'step', frames: 2 });
    await fingerTap(page, cdp, await screenPoint(page, `${editor}/Panel/Reset`));
    near(await screenPoint(page, 'TouchOverlay/FireButton'), home, 'RESET puts FIRE back');
    await page.close();
  });

test('on the desktop the mouse drags a control in the layout editor', async () => {
  const page = await openGame(shared.browser, shared.site, 'drive=1', { viewport: { width: 1280, height: 720 } });
  await openEditor(page);
  const open = await screenPoint(page, 'Canvas/SettingScreen/TouchLayout');
  await page.mouse.click(open.x, open.y);
  await drive(page, { cmd: 'step', frames: 3 });
  assert.ok((await drive(page, { cmd: 'get', path: editor })).shown, 'a click on TOUCH LAYOUT opens the editor');
  const home = await screenPoint(page, 'TouchOverlay/Button JUMP');
  await page.mouse.move(home.x, home.y);
  await page.mouse.down();
  await drive(page, { cmd: 'step', frames: 2 });
  for (let i = 1; i <= 5; i++) {
    await page.mouse.move(home.x - 30 * i, home.y - 12 * i);
    await drive(page, { cmd: 'step', frames: 1 });
  }
  await page.mouse.up();
  await drive(page, { cmd: 'step', frames: 3 });
  near(await screenPoint(page, 'TouchOverlay/Button JUMP'), { x: home.x - 150, y: home.y - 60 }, 'JUMP follows the mouse');
  await page.close();
});

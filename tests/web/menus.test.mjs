// The menus on a phone held either way, at three drawing pixels a CSS pixel: every screen's labels
// are at least 11 CSS pixels high at the default text size, its buttons at least 44 by 44, and
// nothing it shows runs off the screen's edges (a tall phone is narrower than the layout's 720
// units); at the LARGE text size no label is cut off.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { drive, openGame, shownUnder, siteAndBrowser } from './support.mjs';

const shared = siteAndBrowser();
const dpr = 3;

// The screens, each opened from the main menu by the operation its button runs.
const screens = [
  ['main menu', 'Canvas/MainMenu', []],
  ['settings', 'Canvas/SettingScreen', ['SettingScreen']],
  ['missions', 'Canvas/MissionScreen', ['MissionScreen']],
  ['mission list', 'Canvas/LevelScreen', ['MissionScreen', ['MissionSelect', 'GamePlay']]],
  ['armory', 'Canvas/WeaponScreen', ['WeaponScreen']],
  ['leave', 'Canvas/ExitScreen', ['ExitScreen']],
];

// Opens each screen in turn and hands every shown object under it to `check`.
async function eachScreen(page, check) {
  for (const [screen, root, steps] of screens) {
    await drive(page, { cmd: 'load', scene: 'Menu' });
    await drive(page, { cmd: 'step', frames: 2 });
    for (const s of steps) {
      const [op, arg] = Array.isArray(s) ? s : [s];
      await drive(page, { cmd: 'call', path: 'Menu', component: 'Menu', op, ...(arg ? { arg } : {}) });
      await drive(page, { cmd: 'step', frames: 2 });
    }
    await drive(page, { cmd: 'step', frames: 2 });
    for (const { path, got } of await shownUnder(page, root)) {
      // Rows of the mission list scroll: what is scrolled out of its view is not on screen.
      if (!path.includes('/Missions/Content/')) check(screen, path, got);
    }
  }
}

const phoneOf = (viewport) => ({ viewport: { ...viewport, deviceScaleFactor: dpr, isMobile: true, hasTouch: true } });

for (const [name, viewport] of [
  ['landscape', { width: 844, height: 390 }],
  ['portrait', { width: 390, height: 844 }],
]) {
  test(`every menu screen fits a phone and a thumb (${name})`, async () => {
    const page = await openGame(shared.browser, shared.site, 'drive=1', phoneOf(viewport));
    const faults = [];
    const W = viewport.width * dpr, H = viewport.height * dpr;
    await eachScreen(page, (screen, path, got) => {
      const text = (got.text || '').trim();
      if (got.fontPixels !== undefined && text !== '' && got.fontPixels / dpr < 11)
        faults.push(`${screen}: ${path} "${text}" type ${(got.fontPixels / dpr).toFixed(1)} px`);
      if (!got.screenRect) return;
      const [x, y, w, h] = got.screenRect;
      if (got.components.Button && (w / dpr < 44 || h / dpr < 44))
        faults.push(`${screen}: ${path} ${(w / dpr).toFixed(0)}x${(h / dpr).toFixed(0)} px`);
      const drawn = got.components.Button || got.components.Text && text !== '' ||
                    got.components.Image && got.components.Image.color[3] > 0;
      if (drawn && w < W - 1 && (x < -1 || y < -1 || x + w > W + 1 || y + h > H + 1))
        faults.push(`${screen}: ${path} runs off the screen (${[x, y, w, h].map((v) => (v / dpr).toFixed(0))})`);
    });
    assert.deepEqual(faults, [], 'every menu screen fits');
    await page.close();
  });

  test(`at the LARGE text size no menu label is cut off (${name})`, async () => {
    const page = await openGame(shared.browser, shared.site, 'drive=1', phoneOf(viewport));
    await drive(page, { cmd: 'load', scene: 'Menu' });
    await drive(page, { cmd: 'call', path: 'Menu', component: 'Menu', op: 'SettingScreen' });
    await drive(page, { cmd: 'call', path: 'Canvas/SettingScreen', component: 'ControlOptions', op: 'TextSizeLarge' });
    const faults = [];
    await eachScreen(page, (screen, path, got) => {
      if (got.clipped && got.text.trim() !== '') faults.push(`${screen}: ${path} "${got.text}"`);
    });
    assert.deepEqual(faults, [], 'every label fits its place');
    await page.close();
  });
}

// The mission's interface on a phone held either way, as a thumb meets it: at the default text
// size every label shown is at least 11 CSS pixels high and every button at least 44 by 44, from
// the drawn sizes the driver reports at three drawing pixels a CSS pixel.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { drive, openGame, shownUnder, siteAndBrowser, startFirstMission } from './support.mjs';

const shared = siteAndBrowser();
const dpr = 3;

// What is too small, in CSS pixels: labels under 11 high; buttons (and, with `rounds`, anything
// that takes a tap) under 44 by 44.
function tooSmall(objects, { rounds = false } = {}) {
  const small = [];
  for (const { path, got } of objects) {
    if (got.fontPixels !== undefined && got.text.trim() !== '' && got.fontPixels / dpr < 11)
      small.push(`${path} "${got.text}" type ${(got.fontPixels / dpr).toFixed(1)} px`);
    const tapped = got.components.Button || (rounds && got.components.Image && got.components.Image.raycastTarget);
    if (tapped && got.screenRect) {
      const [, , w, h] = got.screenRect;
      if (w / dpr < 44 || h / dpr < 44) small.push(`${path} ${(w / dpr).toFixed(0)}x${(h / dpr).toFixed(0)} px`);
    }
  }
  return small;
}

for (const [name, viewport] of [
  ['landscape', { width: 844, height: 390 }],
  ['portrait', { width: 390, height: 844 }],
]) {
  test(`a mission's labels and buttons are made for thumbs (${name})`, async () => {
    const page = await openGame(shared.browser, shared.site, 'drive=1',
                                { viewport: { ...viewport, deviceScaleFactor: dpr, isMobile: true, hasTouch: true } });
    await startFirstMission(page);
    // The controls drawn over the world take a thumb too: every round one at least 44 across.
    const hud = await shownUnder(page, 'GamePlayUI');
    const overlay = await shownUnder(page, 'TouchOverlay');
    const rounds = overlay.filter(({ got }) => got.components.Image && got.components.Image.raycastTarget);
    assert.ok(rounds.length >= 4, `the touch controls are drawn (${rounds.length})`);
    const small = [...tooSmall(hud), ...tooSmall(overlay, { rounds: true })];
    // The pause panel, over the frozen game.
    await drive(page, { cmd: 'press', path: 'GamePlayUI/PauseButton' });
    await drive(page, { cmd: 'step', frames: 3 });
    small.push(...tooSmall(await shownUnder(page, 'MissionPanels')));
    assert.deepEqual(small, [], 'nothing is smaller than a thumb needs');
    await page.close();
  });
}

// Render quality on a phone: the world is drawn below the screen's resolution by the quality tier,
// while the canvas (and so the interface drawn on it) keeps every device pixel.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { drive, openGame, siteAndBrowser, startFirstMission } from './support.mjs';

const shared = siteAndBrowser();
// A phone held sideways at a device-pixel ratio of 3: 2532 x 1170 drawing pixels.
const densePhone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

test('on a dense phone the world is drawn at the tier\'s scale and the interface at the screen\'s', async () => {
  const page = await openGame(shared.browser, shared.site, 'drive=1', { viewport: densePhone });
  await startFirstMission(page);
  const canvas = await page.$eval('canvas', (c) => [c.width, c.height]);
  const statsAt = async (quality) => {
    await drive(page, { cmd: 'render.quality', quality });
    await drive(page, { cmd: 'step', frames: 3 });
    const s = await drive(page, { cmd: 'render.stats' });
    assert.ok(s.drawn, 'a frame was drawn');
    return s;
  };

  const auto = await statsAt('auto');
  assert.deepEqual([auto.screenWidth, auto.screenHeight], canvas, 'the interface draws on the whole canvas');
  assert.ok(canvas[0] >= 2500, `the canvas has the device's pixels (${canvas})`);
  assert.equal(auto.tier, 'medium');
  assert.equal(auto.dynamicScale, true, 'a phone follows its frame time');
  // Medium draws the world at 1.5 device pixels a CSS pixel, the dynamic share down to half of it.
  assert.ok(auto.worldWidth <= Math.round(auto.screenWidth * 0.5) + 1 &&
            auto.worldWidth >= Math.round(auto.screenWidth * 0.25) - 1, `world ${auto.worldWidth} wide`);
  assert.ok(Math.abs(auto.worldWidth - auto.screenWidth * auto.renderScale) <= 1);
  assert.ok(Math.abs(auto.worldWidth / auto.worldHeight - auto.screenWidth / auto.screenHeight) < 0.01,
            'the world keeps the screen\'s shape');

  const cases = [
    { quality: 'high', scale: 1 },
    { quality: 'low', scale: 1 / 3 },
    { quality: 'medium', scale: 0.5 },
  ];
  for (const k of cases) {
    const s = await statsAt(k.quality);
    assert.equal(s.dynamicScale, false, k.quality);
    assert.ok(Math.abs(s.worldWidth - Math.round(s.screenWidth * k.scale)) <= 1,
              `${k.quality}: world ${s.worldWidth} of ${s.screenWidth}`);
    assert.equal(s.screenWidth, canvas[0], `${k.quality}: the interface still fills the canvas`);
  }
  // High draws the shadows low and medium cut.
  const high = await statsAt('high');
  const medium = await statsAt('medium');
  assert.ok(medium.triangles <= high.triangles, `medium ${medium.triangles} triangles, high ${high.triangles}`);
  await page.close();
});

// The cross-promotion in the browser: the catalogue and its images come from the local promotion
// server through the browser's fetch (the server sends CORS headers with --cors), and are cached in
// the game's data folder; without those headers the browser refuses the answer and the game logs it.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { drive, openGame, root, siteAndBrowser, startPromotionServer } from './support.mjs';

const artDir = path.join(root, 'build', 'promotion-art');
const shared = siteAndBrowser();

// The cached promotion pictures in the game's data folder.
const cachedPictures = (page) => page.evaluate(() => {
  const dir = '/libsdl/GraniteSquad/GraniteSquadAssault';
  try {
    return Module.FS.readdir(dir).filter((n) => n.endsWith('.jpg')).sort();
  } catch {
    return [];
  }
});

// Steps frames, letting the browser finish its fetches between them, until `done` holds.
async function stepWhile(page, done, seconds = 30) {
  const until = Date.now() + seconds * 1000;
  while (!(await done())) {
    if (Date.now() > until) return false;
    await drive(page, { cmd: 'step', frames: 5 });
    await new Promise((r) => setTimeout(r, 50));
  }
  return true;
}

test('the catalogue and its pictures are fetched from the promotion server', async (t) => {
  const server = await startPromotionServer(artDir);
  t.after(() => server.stop());
  const page = await openGame(shared.browser, shared.site, `drive=1&promotion-server=${encodeURIComponent(server.base)}`);
  await drive(page, { cmd: 'load', scene: 'Splash' });
  const nine = await stepWhile(page, async () => (await cachedPictures(page)).length === 9);
  assert.ok(nine, `all nine pictures were cached (${(await cachedPictures(page)).join(', ')})`);
  const fetcher = (await drive(page, { cmd: 'get', path: 'CheckForUpdate' })).components.CheckForUpdate;
  assert.ok(fetcher.allGamesInfo.gameInfo.length >= 4, 'the catalogue was read');
  const version = await drive(page, { cmd: 'prefs.get', key: 'AdvertismentVersion', type: 'int', default: 0 });
  assert.equal(version.value, 1, 'the catalogue\'s version was stored');
  await page.close();
});

test('a server the browser may not read from is a logged download failure, and the game goes on', async (t) => {
  const server = await startPromotionServer(artDir, { cors: false });
  t.after(() => server.stop());
  const page = await openGame(shared.browser, shared.site, `drive=1&promotion-server=${encodeURIComponent(server.base)}`);
  await drive(page, { cmd: 'load', scene: 'Splash' });
  const lines = [];
  const logged = await stepWhile(page, async () => {
    lines.push(...(await drive(page, { cmd: 'log' })).lines);
    return lines.some((l) => l.text.startsWith('Could not download config file'));
  });
  assert.ok(logged, 'the failed catalogue download is logged');
  assert.deepEqual(await cachedPictures(page), [], 'no picture was cached');
  const steps = await drive(page, { cmd: 'step', seconds: 2 });
  assert.ok(steps.frames > 0, 'the game runs on');
  await page.close();
});

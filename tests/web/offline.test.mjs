// The service worker: each file of the site is downloaded once on a first visit, a return visit
// downloads nothing that did not change, and an update downloads only what changed and leaves one
// cache behind.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, phoneDpr3, root, serveSite, siteDir, waitForGame } from './support.mjs';

let browser;
let copy;
before(async () => {
  browser = await launchBrowser();
  // A copy of the site, so the test can publish an update of it.
  copy = fs.mkdtempSync(path.join(os.tmpdir(), 'gsa-site-'));
  fs.cpSync(siteDir, copy, { recursive: true });
});
after(async () => {
  await browser?.close();
  fs.rmSync(copy, { recursive: true, force: true });
});

const workerControls = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                                                      { timeout: 30000 });
const sizeOf = (name) => fs.statSync(path.join(copy, name)).size;

test('a return visit downloads nothing unchanged and an update only what changed', async () => {
  const site = await serveSite(copy);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phoneDpr3);
  try {
    await page.goto(site.url, { waitUntil: 'load' });
    await waitForGame(page);
    await workerControls(page);
    for (const name of ['granite-squad.data', 'granite-squad.wasm', 'granite-squad.js'])
      assert.equal(site.served[name], sizeOf(name), `${name} downloaded once on the first visit`);
    // The few kilobytes the page loaded before the worker came are fetched once more for its cache.
    for (const name of ['index.html', 'page.js', 'manifest.webmanifest'])
      assert.ok(site.served[name] <= 2 * sizeOf(name), `${name}: ${site.served[name]} bytes`);

    for (const name of Object.keys(site.served)) delete site.served[name];
    await page.reload({ waitUntil: 'load' });
    await waitForGame(page);
    // The browser checks its worker for a new version, and asks for the tab's icon itself.
    const again = Object.entries(site.served).filter(([name]) => !['sw.js', 'icon.svg'].includes(name));
    assert.deepEqual(again, [], 'nothing else is downloaded again');

    // An update: a new page script, and the worker the build writes for it.
    fs.appendFileSync(path.join(copy, 'page.js'), '\n// a new version\n');
    execFileSync('python3', [path.join(root, 'tools/web/site_manifest.py'), copy, path.join(root, 'app/web/sw.js')]);
    for (const name of Object.keys(site.served)) delete site.served[name];
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r.active && !r.installing && !r.waiting && (await caches.keys()).length === 1 &&
             (await (await fetch('page.js')).text()).includes('a new version');
    }, { timeout: 30000, polling: 200 });
    assert.equal(site.served['page.js'], sizeOf('page.js'), 'the changed file is downloaded');
    assert.equal(site.served['granite-squad.data'], undefined, 'the unchanged data is not');
    assert.equal(site.served['granite-squad.wasm'], undefined);
    await page.reload({ waitUntil: 'load' });
    await waitForGame(page);
    assert.equal(site.served['granite-squad.data'], undefined);

    // Offline, the kept copy plays.
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await waitForGame(page);
    assert.equal(await page.evaluate(() => window.gsaStartupMs !== undefined), true);
  } finally {
    await context.close();
    await site.close();
  }
});

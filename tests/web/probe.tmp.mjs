import { launchBrowser, openGame, serveSite, phoneDpr3, drive } from './support.mjs';
const site = await serveSite();
const browser = await launchBrowser();
const page = await openGame(browser, site, 'args=--drive%20--window%20--autoplay%20--autoplay-missions%2010%20--seed%203', { viewport: { ...phoneDpr3, deviceScaleFactor: 1 } });
const mem = () => page.evaluate(() => (window.Module.HEAPU8 ? window.Module.HEAPU8.length : -1));
console.log('limit', await page.evaluate(() => window.Module.gsaMemoryLimit), 'start', await mem());
await drive(page, { cmd: 'load', scene: 'Splash' });
let peak = 0; const t0 = Date.now();
for (let i = 0; i < 400; ++i) {
  const a = await drive(page, { cmd: 'step', frames: 600 }, { allowError: true });
  peak = Math.max(peak, await mem());
  if (i % 10 === 0) console.log(i, a.scene, a.time?.toFixed?.(0), (peak / 1048576).toFixed(0), 'MB', ((Date.now() - t0) / 1000).toFixed(0), 's');
  if (!a.ok) { console.log(JSON.stringify(a)); break; }
  if (Date.now() - t0 > 420000) break;
}
const lines = (await drive(page, { cmd: 'log' })).lines.filter(l => /mission|Mission|summary/.test(l.text)).slice(-14);
console.log(lines.map(l => l.text).join('\n'));
console.log('peak', peak / 1048576, 'MB');
await browser.close(); await site.close();

// The whole loop in the browser through window.gsaDrive: the menu, a purchase in the store, a
// mission started, fought and completed, and the cash and the unlock still there after a reload.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { drive, openGame, reload, siteAndBrowser, stepUntil } from './support.mjs';

const shared = siteAndBrowser();

const intPref = async (page, key) =>
  (await drive(page, { cmd: 'prefs.get', key, type: 'int', default: -1 })).value;
const press = (page, path) => drive(page, { cmd: 'press', path });

async function toMenu(page) {
  await drive(page, { cmd: 'load', scene: 'Splash' });
  await drive(page, { cmd: 'ads.configure', outcome: 'complete' });
  await stepUntil(page, 'Canvas/GDPR', (g) => g.shown, { seconds: 10 });
  await press(page, 'Canvas/GDPR/Random');
  for (let i = 0; i < 400 && (await drive(page, { cmd: 'step', frames: 5 })).scene !== 'Menu'; ++i);
  assert.equal((await drive(page, { cmd: 'step', frames: 1 })).scene, 'Menu');
}

test('menu, store purchase and a won mission, kept across a reload', async () => {
  const page = await openGame(shared.browser, shared.site, 'drive=1');
  await toMenu(page);
  const startCash = await intPref(page, 'GameCash');
  assert.equal(startCash, 500, 'a fresh install starts with 500');

  // The store: the cheapest weapon not owned yet, bought with the cash.
  await drive(page, { cmd: 'prefs.set', key: 'GameCash', type: 'int', value: 100000 });
  await press(page, 'Canvas/MainMenu/Store');
  await drive(page, { cmd: 'step', frames: 2 });
  const store = (await drive(page, { cmd: 'get', path: 'Canvas/WeaponScreen' })).components.WeaponSystem;
  const owned = async (slot) => (await intPref(page, `HaseWeapon${slot}`)) === 1;
  let bought = null;
  for (let p = 0; p < store.WeaponOrder.length && !bought; ++p) {
    const buy = await drive(page, { cmd: 'get', path: 'Canvas/WeaponScreen/Buy' });
    if (buy.shown) {
      const slot = store.WeaponOrder[(await intPref(page, 'LastWeaponSelected'))].index;
      await press(page, 'Canvas/WeaponScreen/Buy');
      await drive(page, { cmd: 'step', frames: 2 });
      assert.ok(await owned(slot), `the weapon in slot ${slot} is owned after buying it`);
      bought = slot;
    } else {
      await drive(page, { cmd: 'call', path: 'Canvas/WeaponScreen', component: 'WeaponSystem', op: 'NextWeapon' });
      await drive(page, { cmd: 'step', frames: 1 });
    }
  }
  assert.ok(bought !== null, 'the store offered a weapon to buy');
  const afterPurchase = await intPref(page, 'GameCash');
  assert.ok(afterPurchase < 100000, 'the purchase was paid');

  // Mission 01 of the day set: started from the list, fought, completed.
  await press(page, 'Canvas/WeaponScreen/Back').catch(() => {});
  await drive(page, { cmd: 'prefs.set', key: 'LevelToPlay', type: 'string', value: '01' });
  await drive(page, { cmd: 'load', scene: 'GamePlay' });
  await drive(page, { cmd: 'step', frames: 3 });
  await press(page, 'MissionPanels/ObjectivePanel/Card/ContinueButton');
  await drive(page, { cmd: 'step', seconds: 1 });
  const enemies = (await drive(page, { cmd: 'find', component: 'Enemy' })).paths;
  assert.ok(enemies.length > 0, 'the mission has enemies');
  await drive(page, { cmd: 'input', fireHeld: true });
  await drive(page, { cmd: 'step', seconds: 0.5 });
  await drive(page, { cmd: 'input', fireHeld: false });
  for (const enemy of enemies) {
    const hit = await drive(page, { cmd: 'damage', path: enemy, amount: 10000 }, { allowError: true });
    if (!hit.ok) continue; // already down
    await drive(page, { cmd: 'step', frames: 2 });
  }
  await stepUntil(page, 'MissionPanels/CompletePanel', (g) => g.shown, { seconds: 10 });
  const paid = await intPref(page, 'GameCash');
  assert.ok(paid > afterPurchase, `the mission paid out (${afterPurchase} -> ${paid})`);
  const unlocked = await intPref(page, 'LevelCompleteByUser');
  assert.equal(unlocked, 1, 'completing mission 01 unlocks mission 02');
  await page.evaluate(() => window.gsaSaved());

  await reload(page);
  assert.equal(await intPref(page, 'GameCash'), paid, 'the cash survives a reload');
  assert.equal(await intPref(page, 'LevelCompleteByUser'), unlocked, 'the unlock survives a reload');
  assert.ok(await owned(bought), 'the bought weapon survives a reload');
  await page.close();
});

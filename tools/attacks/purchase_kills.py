#!/usr/bin/env python3
"""Kills the game at random moments while it buys and upgrades a weapon, and checks after each kill
that the saved state holds whole purchases only: no cash taken without the weapon or the upgrade,
no weapon or upgrade without its price.

    tools/attacks/purchase_kills.py [--kills N] [--game build/bin/granite-squad] [--seed S]

Each round starts the game under the driver on one data folder, opens the store on the MP5 (slot 4),
buys it in the first round and upgrades it again and again, and is killed (SIGKILL) 0 to 30 ms after its
first purchase answered. The store file is then read directly. Prints one line per torn state and
a summary; exits 1 when any round tore a purchase, or when no kill at all struck while purchases were
still being made (then the attack has shown nothing). The test suite runs a short attack (20 kills).
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

START_CASH = 2_000_000_000
SLOT = 4


def driver_lines(position, buy, upgrades):
    """The store on the weapon, then the buy (first round only) or an upgrade, then upgrades."""
    lines = [
        {"cmd": "load", "scene": "Menu"},
        {"cmd": "call", "path": "Menu", "component": "Menu", "op": "WeaponScreen"},
        {"cmd": "prefs.set", "key": "LastWeaponSelected", "type": "int", "value": position},
        {"cmd": "call", "path": "Canvas/WeaponScreen", "component": "WeaponSystem",
         "op": "BuyWeapon" if buy else "UpgradeWeapon"},
    ]
    lines += [{"cmd": "call", "path": "Canvas/WeaponScreen", "component": "WeaponSystem",
               "op": "UpgradeWeapon"}] * upgrades
    return "".join(json.dumps(line) + "\n" for line in lines)


def store_weapon(game, data):
    """The MP5's position in the store list and its price, damage and force."""
    request = (json.dumps({"cmd": "load", "scene": "Menu"}) + "\n" +
               json.dumps({"cmd": "get", "path": "Canvas/WeaponScreen"}) + "\n" +
               json.dumps({"cmd": "quit"}) + "\n")
    out = subprocess.run([game, "--headless", "--drive", "--data-dir", data], input=request,
                         capture_output=True, text=True, timeout=60).stdout.splitlines()
    order = json.loads(out[1])["components"]["WeaponSystem"]["WeaponOrder"]
    for position, w in enumerate(order):
        if w["index"] == SLOT:
            return position, w["price"], w["damage"], w["force"]
    raise SystemExit("no weapon in slot %d" % SLOT)


def saved(data):
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
    rows = dict(db.execute("SELECT key, ival FROM prefs").fetchall())
    db.close()
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "../../build/bin/granite-squad"))
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    data = tempfile.mkdtemp(prefix="purchase-kills-")
    try:
        return attack(args, data)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def attack(args, data):
    rnd = random.Random(args.seed)
    position, price, damage, force = store_weapon(args.game, data)
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
    db.execute("INSERT INTO prefs (key, kind, ival, fval, sval) VALUES ('GameCash', 0, ?, 0, '') "
               "ON CONFLICT(key) DO UPDATE SET ival = excluded.ival", (START_CASH,))
    db.commit()
    db.close()

    torn = 0
    steps = 0
    midway = 0  # rounds killed while purchases were still being made
    credited = 0  # cash added between rounds so that purchases never stop for want of it
    started = time.time()
    for round_ in range(args.kills):
        game = subprocess.Popen([args.game, "--headless", "--drive", "--data-dir", data],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True)
        game.stdin.write(driver_lines(position, round_ == 0, 3000))
        game.stdin.flush()
        for _ in range(4):  # load, screen, position, the first purchase
            game.stdout.readline()
        time.sleep(rnd.uniform(0, 0.03))
        game.send_signal(signal.SIGKILL)
        game.wait()
        for stream in (game.stdin, game.stdout):
            try:
                stream.close()
            except OSError:
                pass
        s = saved(data)
        owned = s.get("HaseWeapon%d" % SLOT, 0)
        level = s.get("Kestrel_Weapon_Level%d" % SLOT, 1)
        expected_cash = START_CASH + credited - price * (owned + level - 1)
        whole = (s.get("GameCash") == expected_cash and
                 s.get("Kestrel_Weapon_Damage%d" % SLOT, damage) == level * damage and
                 s.get("Kestrel_Weapon_Force%d" % SLOT, force) == level * force)
        midway += 0 < owned + level - 1 - steps < 3001
        steps = owned + level - 1
        if s.get("GameCash", 0) < START_CASH // 2:
            db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
            db.execute("UPDATE prefs SET ival = ival + ? WHERE key = 'GameCash'", (START_CASH // 2,))
            db.commit()
            db.close()
            credited += START_CASH // 2
        if not whole:
            torn += 1
            print("round %d torn: %s" % (round_ + 1, s))
            # Mended to a whole state at the saved level, so each kill is judged on its own.
            db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
            for key, value in (("GameCash", expected_cash), ("Kestrel_Weapon_Damage%d" % SLOT, level * damage),
                               ("Kestrel_Weapon_Force%d" % SLOT, level * force)):
                db.execute("INSERT INTO prefs (key, kind, ival, fval, sval) VALUES (?, 0, ?, 0, '') "
                           "ON CONFLICT(key) DO UPDATE SET ival = excluded.ival", (key, value))
            db.commit()
            db.close()
    print("%d kills (%d with purchases still running), %d torn; %d purchases and upgrades saved whole in %.0f s"
          % (args.kills, midway, torn, steps, time.time() - started))
    if midway == 0:
        print("no kill struck while purchases were running: the attack proved nothing")
        return 1
    return 1 if torn else 0


if __name__ == "__main__":
    sys.exit(main())

"""The ten Desert levels: gentle, they teach the controls one at a time.

    python3 tools/levels/desert.py          # rewrites assets/levels/desert/1.json .. 10.json
    python3 tools/levels/desert.py --hand   # and rides the hand-written replays again (below)

Replays come from `flipside-levels record`, except the ones ridden by hand (HAND_RIDES): the
search flies desert/2's seesaw at full speed (the hand ride slows in the valley so the plank tips
under the bike), and its rides balance on long wheelies, so most of their neighbours (each stretch
0.1 s longer or shorter) crash; the hand rides of 1, 2 and 9 ride as a person would, and
nearly all of their neighbours finish too. (Desert 3's hand ride braked too late for the whoops
once the bikes pulled harder; its replay is the search's now, kept only when most of its
neighbours finish.)

A clean run takes about 20 s on level 1 and about 45 s on level 10; from level 3 on, holding the
throttle alone does not finish a level, and checkpoint gates stand on rest flats.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compose import Level  # noqa: E402


def level1(altitude=0.0):
    lv = Level("desert/1", "Desert", "First ride: hold the throttle and clear one small jump.", altitude=altitude)
    lv.flat(70).kicker(height=1.0, length=6, gap=6, landing=16).flat(70)
    lv.bumps(length=20, count=2, height=0.2).flat(60)
    lv.slope(1.5, 25, name="up the dune").flat(20).slope(-1.5, 25, name="down the dune").flat(60)
    return lv.finish()


def level2(altitude=0.0):
    lv = Level("desert/2", "Desert", "Drop and climb: down into a valley, over a seesaw, up a step.", altitude=altitude)
    lv.flat(50).slope(-2.0, 16, name="down to the valley").flat(25)
    lv.seesaw(length=10, pivot_height=1.05)
    lv.flat(25).slope(2.0, 18, name="up the far side").flat(40)
    lv.slope(-2.5, 18, name="down again").flat(30).slope(0.8, 8, name="step").flat(50).slope(-0.8, 10).flat(40)
    return lv.finish()


def level3(altitude=0.0):
    lv = Level("desert/3", "Desert", "Whoops and a bridge: ease off over the bumps, then cross the creek.", altitude=altitude)
    lv.flat(35).bumps(length=28, count=4, height=0.3).flat(15).gate()
    lv.flat(15).bridge(length=16).flat(20).kicker(height=0.9, length=5, gap=6, landing=10).flat(30)
    lv.bumps(length=24, count=3, height=0.35).flat(15).gate()
    lv.flat(15).bridge(length=22).flat(25).bumps(length=30, count=5, height=0.3).flat(20)
    lv.kicker(height=1.0, length=5, gap=8, landing=12).flat(25).bumps(length=24, count=4, height=0.3).flat(60)
    return lv.finish()


def level4(altitude=0.0):
    lv = Level("desert/4", "Desert", "Lean in the air: level the bike over four kickers and land on their steep slopes; ease off over the whoops.", altitude=altitude)
    # The kickers throw the bike nose-high and their landings fall away steeply: only a lean
    # forward in the air brings the bike level with the slope.
    lv.flat(40).kicker(height=2.0, length=6, gap=10, landing=14, landing_drop=2.0, camera=True).flat(30)
    lv.gate().flat(15).kicker(height=2.4, length=5, gap=10, landing=12, landing_drop=3.5).flat(30)
    lv.gate().flat(15).kicker(height=2.4, length=5, gap=12, landing=12, landing_drop=3.5, camera=True).flat(30)
    lv.gate().flat(15).kicker(height=2.0, length=5, gap=10, landing=12, landing_drop=3.0).flat(30)
    lv.kicker(height=2.4, length=5, gap=12, landing=14, landing_drop=3.5, camera=True).flat(20)
    lv.bumps(length=24, count=4, height=0.35).flat(50)
    return lv.finish()


def level5(altitude=0.0):
    lv = Level("desert/5", "Desert", "The first flip: tall kickers with long downslopes to land a back flip on.", altitude=altitude)
    lv.flat(50).kicker(height=2.6, length=8, gap=14, landing=20, landing_drop=2.0, camera=True).flat(30)
    lv.gate().bumps(length=18, count=3, height=0.3).flat(25)
    lv.kicker(height=2.2, length=7, gap=12, landing=18, landing_drop=1.0, camera=True).flat(30)
    # The steep kickers throw the bike nose-high: held as it leaves, it lands on its back wheel
    # and loops over; a back flip (or a lean forward all the way down) lands it.
    lv.gate().flat(20).kicker(height=3.2, length=6, gap=14, landing=18, landing_drop=3.0, camera=True).flat(30)
    lv.slope(-1.5, 14).flat(20).gate().bumps(length=20, count=3, height=0.3).flat(20)
    lv.kicker(height=3.4, length=6, gap=14, landing=22, landing_drop=3.0, camera=True).flat(60)
    return lv.finish()


def level6(altitude=0.0):
    lv = Level("desert/6", "Desert", "Speed pad: the boost carries you over a long gap; slow down before the whoops.", altitude=altitude)
    # Top speed is the same with the pad; its lighter pull is what clears these gaps.
    lv.flat(40).speed_zone().flat(40).kicker(height=1.8, length=7, gap=13, landing=16, camera=True)
    lv.close_speed_zone().flat(25).gate().flat(15)
    lv.speed_zone().flat(35).kicker(height=1.6, length=6, gap=11, landing=16).close_speed_zone().flat(20)
    lv.bumps(length=24, count=4, height=0.4).flat(20).gate()
    lv.flat(15).speed_zone().flat(40).kicker(height=2.0, length=7, gap=14, landing=18, camera=True)
    lv.close_speed_zone().flat(20).bumps(length=24, count=4, height=0.4).flat(60)
    return lv.finish()


def level7(altitude=0.0):
    lv = Level("desert/7", "Desert", "Falling rocks: ease over the whoops, then pass under the cliff before the rocks come down.", altitude=altitude)
    lv.flat(40).falling_rocks(count=2, spacing=8).flat(15).gate()
    lv.flat(15).kicker(height=1.2, length=6, gap=8, landing=12).flat(10)
    lv.falling_rocks(count=3, spacing=7).flat(15).gate()
    lv.bumps(length=24, count=4, height=0.4).flat(10).falling_rocks(count=2, spacing=6).flat(15).gate()
    lv.flat(15).kicker(height=1.4, length=6, gap=10, landing=12).flat(10).falling_rocks(count=3, spacing=6).flat(15)
    lv.gate().bumps(length=24, count=4, height=0.4).flat(15).falling_rocks(count=4, spacing=6).flat(15)
    lv.kicker(height=1.2, length=6, gap=8, landing=12).flat(10).falling_rocks(count=3, spacing=7).flat(60)
    return lv.finish()


def level8(altitude=0.0):
    lv = Level("desert/8", "Desert", "Mesa steps: lift the front wheel onto each step of the mesa.", altitude=altitude)
    lv.flat(40).stairs(count=3, height=0.45, tread=6).flat(20).slope(-1.35, 14).flat(20).gate()
    lv.flat(10).stairs(count=4, height=0.45, tread=6).flat(15).drop(0.9, 6).flat(10).drop(1.0, 20).gate()
    lv.flat(10).stairs(count=3, height=0.55, tread=5).flat(20).slope(-1.65, 16).flat(20).gate()
    lv.flat(10).stairs(count=4, height=0.45, tread=6).flat(15).slope(-1.8, 20).flat(20)
    lv.bumps(length=20, count=3, height=0.3).flat(20).slope(1.5, 16, name="up the last mesa").flat(15)
    lv.drop(1.5, 20).flat(50)
    return lv.finish()


def level9(altitude=0.0):
    lv = Level("desert/9", "Desert", "Canyon lift: ease off in the soft sand, stop on the platform and ride it up the canyon wall.", altitude=altitude)
    lv.flat(40).lift(rise=3.0, ledge=25, drag=2.5).gate()
    lv.flat(10).kicker(height=1.2, length=6, gap=8, landing=12).flat(35).lift(rise=3.5, ledge=20)
    lv.gate().flat(10).slope(-3.0, 24, name="down the canyon").flat(15).bumps(length=18, count=3, height=0.3).flat(30)
    lv.lift(rise=4.0, ledge=20).gate().flat(10).slope(-3.5, 24, name="down to the canyon floor").flat(20)
    lv.kicker(height=1.4, length=6, gap=10, landing=14).flat(60)
    return lv.finish()


def level10(altitude=0.0):
    lv = Level("desert/10", "Desert", "Desert finale: drop, whoops, seesaw, a flip jump and the lift in one run.", altitude=altitude)
    lv.flat(40).slope(-2.0, 14).flat(20).bumps(length=24, count=4, height=0.35).flat(15).gate()
    lv.flat(15)
    lv.seesaw(length=10, pivot_height=1.05)
    # A longer run-up from the seesaw: the flip jump's gap needs the speed the bike has after 30 m.
    lv.flat(32).kicker(height=2.4, length=8, gap=14, landing=20, landing_drop=1.5, camera=True).flat(20).gate()
    lv.flat(30).lift(rise=3.5, ledge=20).falling_rocks(count=2, spacing=7).flat(15).gate()
    lv.stairs(count=3, height=0.45, tread=6).flat(15).slope(-2.9, 20).flat(20)
    lv.bumps(length=24, count=4, height=0.35).flat(20).gate()
    lv.flat(10).speed_zone().flat(35).kicker(height=1.8, length=7, gap=13, landing=16, camera=True).close_speed_zone()
    lv.flat(20).slope(-1.5, 14).flat(60)
    return lv.finish()


# Levels whose shipped replay is these controls rather than the search's ride.
HAND_RIDES = {
    "desert/1": "throttle 30",
    # Ease off in the soft sand, hold the brake while each lift carries the bike.
    "desert/9": "throttle 4.36; none 2.14; brake 2.60; throttle 7.48; none 1.40; brake 2.60; throttle 5.18; brake 0.52; "
                "none 1.24; throttle 1.60; none 1.66; brake 2.60; throttle 14.34; none 8",
    "desert/2": "throttle 3; none 1; brake 4.5; throttle 0.3; none 1; throttle 30",
}


def ride_by_hand(name, controls):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    replay = os.path.join(root, "assets", "replays", name + ".replay")
    with tempfile.TemporaryDirectory() as profile:  # a fresh profile, as the replay test rides it
        return subprocess.run([os.path.join(root, "build", "app", "flipside"), "ride", "--level", name, "--input", controls,
                               "--record", replay, "--data-dir", profile], check=True, capture_output=True, text=True).stdout.strip()


def lowest_surface(lv):
    """The lowest height the bike rides on (pits under gaps and creeks do not count)."""
    tops = [lv.altitude]
    for p in lv.pieces:
        if p.get("name", "").startswith(("gap floor", "creek bed")):
            continue
        if p["shape"] == "box":
            tops.append(p["center"][1] + p["size"][1] / 2)
        elif p["shape"] in ("ramp", "bumps"):
            tops.append(p["from"][1])
        elif p["shape"] == "curve":
            tops.append(min(q[1] for q in p["points"]))
    return min(tops)


def build(make):
    """The level, started high enough that none of it sinks under the backdrop's plain."""
    lv = make()
    low = lowest_surface(lv)
    return make(-low) if low < 0 else lv


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]

if __name__ == "__main__":
    for make in LEVELS:
        lv = build(make)
        print("%-10s %5.0f m  %s" % (lv.name, lv.length(), os.path.relpath(lv.write())))
    if "--hand" in sys.argv[1:]:
        for name, controls in HAND_RIDES.items():
            print("%-10s %s" % (name, ride_by_hand(name, controls)))

"""The ten Ship levels: tight and mechanical, the hardest environment.

    python3 tools/levels/ship.py            # rewrites the shipped levels (LEVELS)
    python3 tools/levels/ship.py --drafts   # and writes the drafts after them too, to ride and record

Containers stand on the deck with loading ramps on and off; kickers carry the bike between
decks (a landing lower than the take-off is the next deck down); crane lifts carry the bike up
to the bridge deck and the hatch covers (ease off on the soft deck before each); doors slide open
on a switch close before them, the rolling deck holds the bike level over the swell, lean lanes
force a lean before a jump, cargo falls from the cranes and turning bars swing low over the
track. Replays come from `flipside-levels record`.

From level 3 on, holding the throttle alone does not finish a level, and checkpoint gates stand
on rest flats.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compose  # noqa: E402
from compose import Level  # noqa: E402

# The files go where the game reads its assets: FLIPSIDE_ASSETS, as for the game, or the repository's.
compose.ASSETS = os.environ.get("FLIPSIDE_ASSETS", compose.ASSETS)


def level1():
    lv = Level("ship/1", "Ship", "Loading ramp: up onto the containers and back down to the deck.")
    lv.flat(50).containers(heights=(1, 1)).flat(50)
    lv.kicker(height=1.0, length=6, gap=6, landing=16).flat(50)
    lv.containers(heights=(1, 1, 1)).flat(60)
    return lv.finish()


def level2():
    lv = Level("ship/2", "Ship", "Container hops: a long container run, a kicker, and a hop over the gap between two containers.")
    lv.flat(50).containers(heights=(1, 1, 1)).flat(50)
    lv.kicker(height=1.0, length=6, gap=6, landing=16).flat(50)
    lv.containers(heights=(1, 1), gap=0.6).flat(60)
    return lv.finish()


def level3():
    lv = Level("ship/3", "Ship", "Between decks: ramps down to the lower decks; lean to land on their slopes.")
    lv.flat(40).kicker(height=1.6, length=6, gap=10, landing=14, landing_drop=1.5, camera=True).flat(25).gate()
    lv.flat(15).containers(heights=(1, 1), gap=2.0).flat(20)
    lv.kicker(height=2.0, length=6, gap=14, landing=14, landing_drop=2.0, camera=True).flat(25).gate()
    lv.flat(15).bumps(length=24, count=4, height=0.35).flat(20)
    lv.kicker(height=2.2, length=6, gap=15, landing=14, landing_drop=2.0).flat(60)
    return lv.finish()


def level4():
    lv = Level("ship/4", "Ship", "Sliding doors: the switch opens each hatch; do not outrun it.")
    lv.flat(40).sliding_door(trigger_before=14.0).flat(25).gate()
    lv.flat(10).containers(heights=(1, 1), gap=2.0).flat(15)
    lv.sliding_door(trigger_before=10.0).flat(20).gate()
    lv.flat(10).kicker(height=1.6, length=6, gap=10, landing=14, landing_drop=1.5).flat(15)
    lv.sliding_door(trigger_before=8.0).flat(20).bumps(length=24, count=4, height=0.35).flat(60)
    return lv.finish()


def swell(lv, length=36.0, count=5, height=0.4):
    """The rolling deck: the bike is held level (FreezeRot) over a run of swells, then EnableRot
    hands the lean back."""
    lv.volume("FreezeRot", lv.x + 0.5)
    lv.flat(4).bumps(length=length, count=count, height=height).flat(4)
    lv.volume("EnableRot", lv.x - 0.5)
    return lv


def level5():
    lv = Level("ship/5", "Ship", "Rolling deck: held level over the swell; the lean is yours again for the jump down after it.")
    lv.flat(40)
    swell(lv, length=30, count=3, height=0.2).flat(20).gate()
    lv.flat(10).kicker(height=2.0, length=6, gap=14, landing=14, landing_drop=2.0, camera=True).flat(20)
    swell(lv, length=24, count=2, height=0.25).flat(10)
    lv.kicker(height=2.2, length=6, gap=15, landing=14, landing_drop=2.5, camera=True).flat(20).gate()
    lv.flat(10).containers(heights=(2, 2, 1), gap=2.0).flat(20)
    lv.kicker(height=2.4, length=6, gap=16, landing=14, landing_drop=2.5, camera=True).flat(60)
    return lv.finish()


def level6():
    lv = Level("ship/6", "Ship", "Lean lanes: the deck leans the bike for you; right it in the air before each landing.")
    lv.flat(40).lean_zone("LeftLean").flat(20).kicker(height=1.8, length=6, gap=12, landing=14, landing_drop=1.5, camera=True)
    lv.flat(25).gate()
    lv.flat(10).lean_zone("RightLean").flat(20).kicker(height=2.2, length=6, gap=15, landing=14, landing_drop=2.5, camera=True)
    lv.flat(25).gate()
    lv.flat(10).containers(heights=(2, 2), gap=2.0).flat(15)
    lv.lean_zone("LeftLean").flat(18).kicker(height=2.4, length=6, gap=16, landing=14, landing_drop=2.5, camera=True)
    lv.flat(20).gate()
    lv.flat(10).lean_zone("RightLean").flat(18).kicker(height=2.0, length=6, gap=14, landing=12, landing_drop=2.0)
    lv.flat(20).bumps(length=24, count=4, height=0.4).flat(60)
    return lv.finish()


def level7():
    lv = Level("ship/7", "Ship", "Funnel jump: the crane lifts you to the bridge deck; jump the funnel and flip to land on the aft deck's slope.")
    lv.flat(40).lift(rise=4.5, ledge=30).gate()
    lv.flat(15).kicker(height=2.8, length=8, gap=16, landing=24, landing_drop=4.5, camera=True).flat(25).gate()
    lv.flat(10).bumps(length=20, count=3, height=0.4).flat(20)
    lv.containers(heights=(2, 2, 2), gap=2.0).flat(15)
    lv.kicker(height=3.0, length=8, gap=17, landing=24, landing_drop=3.0, camera=True).flat(25).gate()
    lv.flat(25).kicker(height=3.2, length=8, gap=16, landing=26, landing_drop=3.5, camera=True).flat(60)
    return lv.finish()


def level8():
    lv = Level("ship/8", "Ship", "Cargo cranes: ride the crane up to the hatch covers; crates drop behind you, so keep the pace.")
    lv.flat(40).lift(rise=4.0, ledge=10).falling_rocks(count=2, spacing=8).flat(10).gate()
    lv.flat(10).kicker(height=1.8, length=6, gap=12, landing=14, landing_drop=4.0, camera=True).flat(15)
    lv.falling_rocks(count=3, spacing=7).flat(10).gate()
    lv.flat(10).lift(rise=4.5, ledge=10).falling_rocks(count=3, spacing=6).flat(10).gate()
    lv.flat(10).containers(heights=(1, 1), gap=2.0).flat(10)
    lv.kicker(height=2.2, length=6, gap=15, landing=14, landing_drop=4.5, camera=True).flat(15)
    lv.bumps(length=24, count=4, height=0.4).flat(10).falling_rocks(count=4, spacing=6).flat(30)
    return lv.finish()


def level9():
    lv = Level("ship/9", "Ship", "Hatches and booms: slow for each hatch to slide open, even off a jump, and pass under the turning booms between sweeps.")
    lv.flat(40).sliding_door(trigger_before=6.0).flat(15).rotating(speed=60, arm=3.0).flat(20).gate()
    lv.flat(10).kicker(height=1.8, length=6, gap=12, landing=14, landing_drop=1.5).flat(15)
    lv.rotating(speed=75, arm=3.2, clearance=1.4).flat(10).rotating(speed=-60, arm=3.2, clearance=1.4).flat(20).gate()
    lv.flat(10).sliding_door(trigger_before=5.0).flat(10).containers(heights=(1, 1), gap=2.0).flat(15)
    lv.rotating(speed=90, arm=3.2, clearance=1.4).flat(20).gate()
    # The hatch's switch lies at the foot of the landing: come down slow enough to stop for it.
    lv.flat(10).kicker(height=2.0, length=6, gap=14, landing=14, landing_drop=2.0, camera=True).sliding_door(trigger_before=5.0)
    lv.flat(10).rotating(speed=-75, arm=3.2, clearance=1.4).flat(20).gate()
    lv.flat(10).sliding_door(trigger_before=4.0).flat(8).rotating(speed=-90, arm=3.2, clearance=1.4).flat(10)
    lv.bumps(length=24, count=4, height=0.4).flat(60)
    return lv.finish()


def level10():
    lv = Level("ship/10", "Ship", "Ship finale: bow to stern across every deck: a hatch, the swell, the crane, a boom, falling cargo, a lean lane and the funnel jump.")
    lv.flat(30).containers(heights=(2, 1, 1), gap=2.0).flat(20).sliding_door(trigger_before=6.0).flat(20).gate()
    lv.flat(10)
    swell(lv, length=24, count=2, height=0.25).flat(15)
    lv.kicker(height=2.2, length=6, gap=15, landing=14, landing_drop=2.5, camera=True).flat(20).gate()
    lv.flat(10).lift(rise=4.0, ledge=12, drag=2.5).falling_rocks(count=3, spacing=7).flat(15).gate()
    lv.flat(10).rotating(speed=60, arm=3.2, clearance=1.4).flat(15)
    lv.lean_zone("RightLean").flat(20).kicker(height=2.4, length=6, gap=16, landing=14, landing_drop=2.5, camera=True)
    lv.flat(20).gate()
    lv.flat(20).kicker(height=3.0, length=8, gap=16, landing=24, landing_drop=4.0, camera=True).flat(10)
    return lv.finish()


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]
DRAFTS = []

if __name__ == "__main__":
    for make in LEVELS:
        lv = make()
        print("%-10s %5.0f m  %s" % (lv.name, lv.length(), os.path.relpath(lv.write())))
    if "--drafts" in sys.argv[1:]:
        for make in DRAFTS:
            lv = make()
            print("%-10s %5.0f m  %s (draft)" % (lv.name, lv.length(), os.path.relpath(lv.write())))

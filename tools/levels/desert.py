"""The ten Desert levels: gentle, they teach the controls one at a time.

    python3 tools/levels/desert.py      # rewrites assets/levels/desert/1.json .. 10.json
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compose import Level  # noqa: E402


def level1():
    lv = Level("desert/1", "Desert", "First ride: hold the throttle and clear one small jump.")
    lv.flat(60).kicker(height=1.0, length=6, gap=6, landing=16).flat(60).bumps(length=20, count=2, height=0.2).flat(80)
    return lv.finish()


def level2():
    lv = Level("desert/2", "Desert", "Drop and climb: down into a valley, up a step, over a seesaw.")
    lv.flat(40).slope(-2.0, 16, name="down to the valley").flat(30).slope(2.0, 18, name="up the far side")
    lv.flat(30).seesaw(length=8, pivot_height=0.8).flat(60)
    return lv.finish()


def level3():
    lv = Level("desert/3", "Desert", "Whoops and a bridge: ease off over the bumps, then cross the creek.")
    lv.flat(35).bumps(length=28, count=4, height=0.3).flat(15).gate()
    lv.flat(15).bridge(length=16).flat(20).kicker(height=0.9, length=5, gap=6, landing=10).flat(20)
    lv.gate().bumps(length=20, count=3, height=0.35).flat(40)
    return lv.finish()


def level4():
    lv = Level("desert/4", "Desert", "Lean in the air: land the kickers nose-down on their slopes.")
    lv.flat(40).kicker(height=1.6, length=6, gap=10, landing=14, landing_drop=1.0, camera=True).flat(25)
    lv.gate().flat(15).kicker(height=1.8, length=6, gap=12, landing=14, landing_drop=1.5).flat(25)
    lv.gate().flat(15).kicker(height=1.4, length=6, gap=9, landing=12).flat(40)
    return lv.finish()


def level5():
    lv = Level("desert/5", "Desert", "The first flip: a tall kicker with a long downslope to land a back flip on.")
    lv.flat(50).kicker(height=2.6, length=8, gap=14, landing=20, landing_drop=2.0, camera=True).flat(25)
    lv.gate().bumps(length=18, count=3, height=0.3).flat(20)
    lv.kicker(height=2.2, length=7, gap=12, landing=18, landing_drop=1.0, camera=True).flat(25)
    lv.gate().slope(-1.5, 14).flat(40)
    return lv.finish()


def level6():
    lv = Level("desert/6", "Desert", "Speed pad: the boost carries you over a long gap; slow down before the landing zone.")
    lv.flat(40).speed_zone().flat(40).kicker(height=1.6, length=7, gap=20, landing=16, camera=True)
    lv.close_speed_zone().flat(25).gate().flat(15)
    lv.speed_zone().flat(35).kicker(height=1.4, length=6, gap=18, landing=16).close_speed_zone().flat(25)
    lv.gate().bumps(length=20, count=3, height=0.3).flat(40)
    return lv.finish()


def level7():
    lv = Level("desert/7", "Desert", "Falling rocks: pass under the cliff before the rocks come down.")
    lv.flat(40).falling_rocks(count=2, spacing=8).flat(15).gate()
    lv.flat(15).kicker(height=1.2, length=6, gap=8, landing=12).flat(10)
    lv.falling_rocks(count=3, spacing=7).flat(15).gate()
    lv.bumps(length=20, count=3, height=0.35).flat(10).falling_rocks(count=2, spacing=6).flat(40)
    return lv.finish()


def level8():
    lv = Level("desert/8", "Desert", "Mesa steps: lift the front wheel onto each step of the mesa.")
    lv.flat(40).stairs(count=3, height=0.45, tread=6).flat(20).slope(-1.35, 14).flat(20).gate()
    lv.flat(10).stairs(count=4, height=0.5, tread=5).flat(15).drop(1.0, 6).flat(10).drop(1.0, 20).gate()
    lv.flat(10).stairs(count=3, height=0.55, tread=5).flat(20).slope(-1.65, 16).flat(40)
    return lv.finish()


def level9():
    lv = Level("desert/9", "Desert", "Canyon lift: stop on the platforms and ride them up the canyon wall.")
    lv.flat(40).lift(rise=3.0, ledge=25).gate()
    lv.flat(10).kicker(height=1.2, length=6, gap=8, landing=12).flat(35).lift(rise=3.5, ledge=20)
    lv.gate().flat(10).slope(-3.0, 24, name="down the canyon").flat(15).bumps(length=18, count=3, height=0.3).flat(40)
    return lv.finish()


def level10():
    lv = Level("desert/10", "Desert", "Desert finale: drop, whoops, seesaw, a flip jump and the lift in one run.")
    lv.flat(40).slope(-2.0, 14).flat(20).bumps(length=24, count=4, height=0.35).flat(15).gate()
    lv.flat(10).seesaw(length=8, pivot_height=0.8).flat(20)
    lv.kicker(height=2.4, length=8, gap=14, landing=20, landing_drop=1.5, camera=True).flat(20).gate()
    lv.flat(30).lift(rise=3.5, ledge=20).falling_rocks(count=2, spacing=7).flat(15).gate()
    lv.stairs(count=2, height=0.45, tread=6).flat(15).slope(-2.9, 20).flat(40)
    return lv.finish()


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]

if __name__ == "__main__":
    for make in LEVELS:
        lv = make()
        print("%-10s %5.0f m  %s" % (lv.name, lv.length(), lv.write()))

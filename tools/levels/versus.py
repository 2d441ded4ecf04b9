"""Writes the 17 versus levels (assets/levels/versus/1.json .. 17.json).

Versus tracks are short races against the opponent, who holds its throttle open and never
leans: its volumes carry it through the parts a rider has to ride well. Whoops are the part
throttle alone cannot ride (the bike bounces onto its back), so every track has a row of them.
The opponent crosses every row of whoops, kicker, bank, climb and drop held level: a `HandleAI` locks
its rotation (and adds drag, more with each tier, over the whoops) and a `NormalAI` gives it
back on the flat after the feature, where an `AIIncreaseSpeed` restores its drive. Left free,
it lands a jump or a drop on its nose and rides into the next feature still rocking.

Tiers draw versus 1-5, 7-9, 11-13 and 15-17; versus 6, 10 and 14 are practice tracks no tier
draws. A tier is raced on the store's bike of its number (cub, scrambler, enduro, raptor): the
shipped ride of each level (assets/replays/versus/) is recorded on that bike and beats the
tier's opponent. Run from anywhere: python3 tools/levels/versus.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compose import Level  # noqa: E402

LONGEST_SLAB = 40.0  # long single boxes make the wheels judder; flats are laid in slabs


def straight(lv, length):
    """A flat of `length` metres in slabs no longer than LONGEST_SLAB."""
    while length > 0.01:
        part = min(LONGEST_SLAB, length)
        lv.flat(part)
        length -= part
    return lv


def held(lv, section, drag=0.0, settle=3.0):
    """Lays `section` (a callable adding it to `lv`) with the opponent held level across it: a
    HandleAI locks its rotation (and adds `drag`) before it, a NormalAI lets go `settle` metres
    after it and its drive is given back on the run-out."""
    lv.ai("HandleAI", -2.0, angularDrag=2, drag=drag, dontRot=True)
    section()
    lv.ai("NormalAI", settle, angularDrag=0.05, drag=0)
    lv.ai("AIIncreaseSpeed", settle + 1.0)
    return lv


def held_whoops(lv, length=60.0, count=8, height=0.7, drag=0.3):
    """Whoops that buck a bike at full throttle onto its back; the opponent crosses them held.
    Each race has a row of eight tall ones: the held throttle got over a row of five or six now
    and then, depending on the moment after GO it opened."""
    return held(lv, lambda: lv.bumps(length, count, height), drag=drag)


def held_kicker(lv, height, gap, landing=12.0, settle=3.0):
    """A kicker the opponent flies held level, so it lands on both wheels whatever its pitch off
    the lip, and is let go `settle` metres past the landing."""
    return held(lv, lambda: lv.kicker(height=height, gap=gap, landing=landing), settle=settle)


def held_climb(lv, rise, length):
    """A gangway up; the opponent climbs it held level, since its drive would stand it up over
    its back wheel at the crest, and is let go on the deck above."""
    def climb():
        lv.slope(rise, length)
        straight(lv, 8.0)
    return held(lv, climb)


def held_bank(lv, height=1.5):
    """A bank to climb and drop off the far side of, crossed by the opponent held level. (Versus
    tracks have no seesaw: both lanes share its plank, and whoever crosses it first leaves it
    tipped up in the other rider's way.)"""
    def bank():
        lv.slope(height, 10.0)
        straight(lv, 6.0)
        lv.drop(height, 3.0)
        straight(lv, 12.0)
    return held(lv, bank)


def held_drop(lv, height, run_out=3.0, landing=12.0):
    """A ledge; the opponent rolls off it held level, so it lands on both wheels, and is let go
    `landing` metres past the ledge, on the flat after it (a fast opponent flies most of that
    off a tall ledge: let go just after touching down, its springing forks pitch it up)."""
    def ledge():
        lv.drop(height, run_out)
        straight(lv, landing)
    return held(lv, ledge)


def held_start(lv, length=16.0):
    """Holds the opponent level off the line for its first `length` metres. The raptor's grippy
    rear tyre stands it up at full drive from a standstill and it rides on past upright, front
    wheel behind it, into the first feature; held level it gets away on both wheels. Laid on
    every track a raptor opponent races: the Legend tier's and the practice tracks."""
    start = lv.x
    lv.ai("HandleAI", 3.5 - start, angularDrag=2, drag=0, dontRot=True)
    lv.ai("NormalAI", 3.5 + length - start, angularDrag=0.05, drag=0)
    lv.ai("AIIncreaseSpeed", 4.5 + length - start)
    return lv


def level(n, environment, idea):
    return Level("versus/%d" % n, environment, idea, depth=6)


def tier0():
    out = []
    lv = level(1, "Desert", "Kickers and humps: land on the downslope, ease off over the humps.")
    straight(lv, 40)
    held_kicker(lv, 1.3, 7)
    straight(lv, 40)
    held_whoops(lv, drag=0.6)
    straight(lv, 40)
    held_kicker(lv, 1.5, 8)
    straight(lv, 60).finish()
    out.append(lv)

    lv = level(2, "Snow", "Whoops: ease off over the humps or the bike bucks onto its back.")
    straight(lv, 60)
    held_whoops(lv, drag=0.3)
    straight(lv, 120).finish()
    out.append(lv)

    lv = level(3, "Desert", "Drops down the mesa: land on both wheels, then tame the humps between.")
    straight(lv, 40)
    held_drop(lv, 2.0)
    straight(lv, 40)
    held_drop(lv, 2.5)
    straight(lv, 30)
    held_whoops(lv, drag=0.6)
    straight(lv, 30)
    held_drop(lv, 3.0)
    straight(lv, 70).finish()
    out.append(lv)

    lv = level(4, "Snow", "Two snow banks and humps between: up, off the lip on both wheels, then keep the front down.")
    straight(lv, 50)
    held_bank(lv)
    straight(lv, 30)
    held_whoops(lv, drag=0.3)
    straight(lv, 30)
    held_bank(lv)
    straight(lv, 80).finish()
    out.append(lv)

    lv = level(5, "Ship", "Up the gangways: two climbs to the upper deck with cable humps between.")
    straight(lv, 50)
    held_climb(lv, 3.0, 14)
    straight(lv, 30)
    held_whoops(lv, drag=0.9)
    straight(lv, 30)
    held_climb(lv, 3.0, 14)
    straight(lv, 30)
    held_whoops(lv, drag=0.0)
    straight(lv, 50).finish()
    out.append(lv)
    return out


def practice(n, environment):
    lv = level(n, environment, "Practice: a kicker, whoops and a drop to warm up on.")
    held_start(lv)
    straight(lv, 40)
    held_kicker(lv, 1.2, 6)
    straight(lv, 30)
    held_whoops(lv, drag=0.3)
    straight(lv, 30)
    held_drop(lv, 2.0)
    straight(lv, 70).finish()
    return lv


def tier1():
    out = []
    lv = level(7, "Desert", "Drop and whoops: roll off the ledge, then tame the humps.")
    straight(lv, 50)
    held_drop(lv, 3.0)
    straight(lv, 30)
    held_whoops(lv, drag=0.5)
    straight(lv, 100).finish()
    out.append(lv)

    lv = level(8, "Snow", "Bank and whoops: drop off the snow bank, then keep the front down.")
    straight(lv, 50)
    held_bank(lv)
    straight(lv, 34)
    held_whoops(lv, drag=0.5)
    straight(lv, 30)
    held_drop(lv, 2.0)
    straight(lv, 80).finish()
    out.append(lv)

    lv = level(9, "Ship", "Kicker and whoops: jump the hatch, then ride the cable humps.")
    straight(lv, 50)
    held_kicker(lv, 1.5, 12)
    straight(lv, 30)
    held_whoops(lv, drag=0.5)
    straight(lv, 100).finish()
    out.append(lv)
    return out


def tier2():
    out = []
    lv = level(11, "Desert", "Speed pad: a long jump on lighter gravity, then the whoops.")
    straight(lv, 30).speed_zone()
    straight(lv, 20)
    held_kicker(lv, 1.5, 20, landing=14, settle=15.0)
    lv.close_speed_zone()
    straight(lv, 30)
    held_whoops(lv, drag=0.6)
    straight(lv, 90).finish()
    out.append(lv)

    lv = level(12, "Snow", "Light snow: a drop, a floating jump and a row of humps.")
    straight(lv, 40)
    held_drop(lv, 2.5)
    lv.speed_zone()
    straight(lv, 20)
    held_kicker(lv, 1.5, 15, landing=14)
    lv.close_speed_zone()
    straight(lv, 30)
    held_whoops(lv, drag=0.6)
    straight(lv, 80).finish()
    out.append(lv)

    lv = level(13, "Snow", "Bank, float and humps: every trick of the snow in one race.")
    straight(lv, 40)
    held_bank(lv)
    straight(lv, 20).speed_zone()
    straight(lv, 20)
    held_kicker(lv, 1.5, 15, landing=14)
    lv.close_speed_zone()
    straight(lv, 20)
    held_whoops(lv, drag=0.6)
    straight(lv, 20)
    held_drop(lv, 2.5)
    straight(lv, 70).finish()
    out.append(lv)
    return out


def tier3():
    out = []
    lv = level(15, "Ship", "Hatch humps: two rows of whoops on the deck, a jump between.")
    held_start(lv)
    straight(lv, 40)
    held_whoops(lv, 30, 4, 0.5, drag=0.7)
    straight(lv, 20)
    held_kicker(lv, 1.5, 12)
    straight(lv, 20)
    held_whoops(lv, 30, 4, 0.5, drag=0.7)
    straight(lv, 80).finish()
    out.append(lv)

    lv = level(16, "Ship", "Deck to deck: down the ledges, over the hatch humps, up the gangway.")
    held_start(lv)
    straight(lv, 40)
    held_drop(lv, 2.5)
    straight(lv, 30)
    held_whoops(lv, drag=0.0)
    straight(lv, 20).slope(3.0, 24)
    straight(lv, 30)
    held_drop(lv, 3.0)
    straight(lv, 30)
    held_whoops(lv, 30, 4, 0.5, drag=0.7)
    straight(lv, 80).finish()
    out.append(lv)

    lv = level(17, "Ship", "The long deck: jumps, humps and drops, the toughest race at sea.")
    held_start(lv)
    straight(lv, 40)
    held_kicker(lv, 1.5, 12)
    straight(lv, 20)
    held_whoops(lv, 30, 4, 0.5, drag=0.7)
    straight(lv, 20)
    held_drop(lv, 3.0, landing=28.0)
    straight(lv, 12)
    held_bank(lv)
    straight(lv, 20)
    held_whoops(lv, drag=0.0)
    straight(lv, 80).finish()
    out.append(lv)
    return out


def all_levels():
    return tier0() + [practice(6, "Desert")] + tier1() + [practice(10, "Snow")] + tier2() + \
        [practice(14, "Ship")] + tier3()


if __name__ == "__main__":
    for lv in all_levels():
        print("%s: %.0f m -> %s" % (lv.name, lv.length(), lv.write()))

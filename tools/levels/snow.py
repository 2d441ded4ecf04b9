"""The ten Snow levels: slippery descents, lighter gravity, jumps that need the brakes and the lean.

    python3 tools/levels/snow.py          # rewrites assets/levels/snow/1.json .. 10.json
    python3 tools/levels/snow.py 4 6      # only those levels
    python3 tools/levels/snow.py --hand   # and rides the hand-written replays again (HAND_RIDES)

Snow is a descent: most levels end lower than they start. It sits between Desert (gentle) and
Ship (tight): longer jumps, speed that has to be given back before a lip, and moving scenery.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compose import Level, r  # noqa: E402
from desert import ride_by_hand  # noqa: E402

ICE = "#bcd7ec"
BARK = "#5a3b22"
CABIN = "#7a4f2c"
ROOF = "#f4f7fb"


class SnowLevel(Level):
    """The composer's sections plus the ones only the snow has."""

    def __init__(self, n, idea):
        super().__init__("snow/%d" % n, "Snow", idea)

    def light_snow(self):
        """IncreaseSpeed: a lighter pull and more drive until a later volume sets them back."""
        self.volume("IncreaseSpeed", self.x + 0.5, name=self.unique("light snow"))
        return self

    def log_pile(self, height=1.0, up=4.0, down=3.0, radius=0.25, run_in=3.0, run_out=3.0):
        """A pile of logs across the track: a mound `height` high, `up` metres of logs on the way
        up and `down` on the way down, each log half sunk into the one below, so the wheels meet
        a washboard of logs."""
        self.flat(run_in)
        x0, y0 = self.x, self.y
        width = up + down

        def mound(x):
            if x < x0 + up:
                return y0 + height * (x - x0) / up
            return y0 + height * (x0 + width - x) / down

        circles = []
        x = x0 + radius
        while x < x0 + width - radius * 0.5:
            circles.append((x, mound(x) + radius * 0.2))
            x += radius * 2
        pts = []
        steps = int(width / 0.08)
        for i in range(steps + 1):
            px = x0 + width * i / steps
            top = max(y0, mound(px))
            for cx, cy in circles:
                dx = px - cx
                if abs(dx) <= radius:
                    top = max(top, cy + math.sqrt(radius * radius - dx * dx))
            pts.append((px, top))
        pts[0] = (x0, y0)
        pts[-1] = (x0 + width, y0)
        self.box(x0, y0, width, name="under logs")
        self.curve(pts, name="log pile", base=y0 - 0.05, color=BARK)  # a shallow base: no face fights the ground's
        self.x += width
        self.flat(run_out)
        return self

    def downhill(self, drop, length, name="downhill"):
        return self.slope(-drop, length, name=name)

    def ski_jump(self, inrun_drop=6.0, inrun=30.0, lip=1.0, lip_length=5.0, gap=18.0, landing_drop=6.0,
                 landing=30.0, camera=True):
        """An in-run down the hill, a lip that kicks up, open air and a long landing hill down to
        an outrun `landing_drop` below the lip's foot. The camera pulls back over the jump."""
        if camera:
            self.volume("CamPos", self.x + 2, view=2)
        self.slope(-inrun_drop, inrun, name="in-run")
        self.box(self.x, self.y, lip_length, name="under the lip")
        self.ramp(self.x, self.y, lip_length, lip, name="take-off", color=ICE)
        gap_start = self.x + lip_length
        top = self.y + lip
        floor = self.y - landing_drop - 3.0
        self.box(gap_start, floor, gap, name="below the jump")
        # The landing hill: steepest at its top, easing into the outrun.
        x0 = gap_start + gap
        pts = []
        start_y = top - 0.6
        end_y = self.y - landing_drop
        for i in range(13):
            t = i / 12.0
            s = math.sin(math.pi / 2 * t)
            pts.append((x0 + landing * t, start_y + (end_y - start_y) * s))
        self.curve(pts, name="landing hill", base=floor)
        # A bike that falls short of the hill passes through the curve's face and falls out of
        # the world; a block just under the hill's lip gives that face something to hit.
        self.box(x0, start_y - 0.25, 0.4, thickness=start_y - 0.25 - floor, name="face of the landing hill")
        self.x = x0 + landing
        self.y = end_y
        if camera:
            self.volume("CamPos", self.x + 6, view=1)
        return self

    def descent(self, steps=3, step_drop=1.2, tread=6.0, drag=0.6, angular_drag=2.5):
        """A controlled descent: ControlBike (less drive, more pull, drag) down a staircase of
        ledges, then NormalBike gives the bike back."""
        self.volume("ControlBike", self.x + 0.5, name=self.unique("controlled descent"), angularDrag=angular_drag, drag=drag)
        self.flat(4.0)
        for _ in range(steps):
            self.drop(step_drop, tread)
        self.flat(6.0)
        self.volume("NormalBike", self.x - 0.5, name=self.unique("end of descent"), angularDrag=0.05, drag=0)
        return self

    def rotating_log(self, speed=60.0, arm=3.2, clearance=1.6, before=4.0, after=8.0):
        """A log turning about z over the track: pass under it while it lies flat."""
        self.flat(before)
        self.volumes.append({"type": "Rotate", "name": self.unique("turning log"),
                             "center": [r(self.x + 4), r(self.y + clearance + arm / 2)], "size": [r(arm), 0.4],
                             "speed": r(speed), "color": BARK})
        self.flat(after)
        return self

    def cabin(self, height=2.5, length=8.0, ridge=0.8, peak=0.5, name="cabin"):
        """A cabin whose roof is the track: walls from the ground up and a roof whose ridge, `ridge`
        above the eaves, stands `peak` of the way along (0.5 a gable, 1 a lean-to rising forward)."""
        eave = self.y + height
        self.box(self.x, eave, length, thickness=height, name=name + " walls", color=CABIN)
        pts = [(self.x, eave)]
        if 0 < peak < 1:
            pts.append((self.x + length * peak, eave + ridge))
            pts.append((self.x + length, eave))
        elif peak >= 1:
            pts = [(self.x, eave), (self.x + length, eave + ridge)]
        else:
            pts = [(self.x, eave + ridge), (self.x + length, eave)]
        self.curve(pts, name=name + " roof", base=eave - 0.2, color=ROOF)
        self.x += length
        return self

    def rooftops(self, cabins, gaps):
        """A row of cabins (height, length, ridge, peak) with `gaps` of open ground between them;
        a ramp of packed snow up to the first roof and one down from the last."""
        ground = self.y
        first = cabins[0][0]
        self.box(self.x, ground, first * 3, name="under the ramp")
        self.ramp(self.x, ground, first * 3, first, name="ramp to the roofs", color=ICE)
        self.x += first * 3
        for i, (height, length, ridge, peak) in enumerate(cabins):
            self.y = ground
            self.cabin(height, length, ridge, peak, name=self.unique("cabin"))
            if i < len(gaps):
                self.box(self.x, ground, gaps[i], name="between cabins")
                self.x += gaps[i]
        last = cabins[-1][0]
        self.y = ground
        self.box(self.x, ground, last * 4, name="under the ramp")
        self.ramp(self.x + last * 4, ground, -last * 4, last, name="ramp off the roofs", color=ICE)
        self.x += last * 4
        return self

    def avalanche_door(self, trigger_before=8.0, height=4.5):
        """An ice wall across the track that opens 0.5 s after the bike passes its switch: too
        fast and the bike meets it closed."""
        name = self.unique("avalanche door")
        self.flat(trigger_before + 2.0)
        self.volumes.append({"type": "Prop", "name": name, "center": [r(self.x - 1.0), r(self.y + height / 2)],
                             "size": [0.8, r(height)], "color": ICE})
        self.volume("ActiveDeActive", self.x - 2.0 - trigger_before, name=self.unique("door switch"), deactivate=name)
        self.flat(6.0)
        return self

    def snowfall(self, count=2, spacing=7.0, height=6.0, size=0.9):
        """Blocks of snow held over the track until the bike has passed under them; then they
        come down behind it and slide after it: keep the pace up."""
        self.flat(6.0)
        for i in range(count):
            name = self.unique("snow block")
            self.volumes.append({"type": "Prop", "name": name, "center": [r(self.x + i * spacing), r(self.y + height)],
                                 "size": [r(size), r(size)], "color": ROOF, "rigidbody": {"mass": 4}})
            self.volume("PlayerTrigger", self.x + i * spacing + 3.0, target=name)
        self.flat(20.0 + count * spacing)
        return self


def level1():
    lv = SnowLevel(1, "Downhill: roll down the hills and ease off before each lip.")
    lv.flat(30).light_snow().downhill(3.0, 30).flat(15).close_speed_zone().flat(10)
    lv.kicker(height=0.8, length=5, gap=6, landing=14, landing_drop=1.0).flat(10).gate()
    lv.downhill(2.5, 25).flat(15).kicker(height=1.0, length=6, gap=8, landing=16, landing_drop=1.5).flat(20)
    lv.downhill(2.0, 20).flat(40)
    return lv.finish()


def level2():
    lv = SnowLevel(2, "Speed zone: the light snow carries you over the long gap; it gives the speed back after.")
    lv.flat(30).downhill(2.0, 20).flat(10).light_snow().flat(35)
    lv.kicker(height=1.8, length=7, gap=16, landing=30, landing_drop=2.0, camera=True).close_speed_zone().flat(25)
    lv.downhill(2.0, 16).flat(15).light_snow().flat(30)
    lv.kicker(height=1.2, length=6, gap=16, landing=24, landing_drop=1.5).close_speed_zone().flat(40)
    return lv.finish()


def level3():
    lv = SnowLevel(3, "Log pile: feather the throttle over each stack of logs.")
    lv.flat(30).log_pile(height=0.5, up=3, down=3).flat(15).log_pile(height=0.8, up=4, down=4).flat(10).gate()
    lv.downhill(2.5, 20).flat(10).log_pile(height=1.1, up=5, down=4).flat(8).log_pile(height=1.3, up=6, down=5)
    lv.flat(15).gate().downhill(2.0, 14).flat(10).log_pile(height=1.0, up=4, down=4, radius=0.3).flat(10)
    lv.log_pile(height=1.2, up=5, down=5, radius=0.3).flat(30)
    return lv.finish()


def level4():
    lv = SnowLevel(4, "Ski jump: down the in-run, fly (a flip if you dare) and land on the hill.")
    lv.flat(30).ski_jump(inrun_drop=5.0, inrun=30, lip=1.2, gap=16, landing_drop=6.0, landing=30).flat(25).gate()
    lv.flat(10).light_snow().ski_jump(inrun_drop=6.0, inrun=30, lip=1.6, gap=17, landing_drop=8.0, landing=36)
    lv.close_speed_zone().flat(25).gate()
    lv.flat(10).ski_jump(inrun_drop=4.0, inrun=24, lip=1.4, gap=14, landing_drop=6.0, landing=30).flat(40)
    return lv.finish()


def level5():
    lv = SnowLevel(5, "Frozen seesaws: planks in pairs tip under the bike; feather over the logs between them.")
    lv.flat(30).seesaw(length=8, pivot_height=0.9).flat(15).gate()
    lv.flat(5).seesaw(length=8, pivot_height=1.0).flat(4).seesaw(length=9, pivot_height=1.1).flat(15).gate()
    lv.downhill(2.5, 16).flat(10).seesaw(length=9, pivot_height=1.1).flat(3).seesaw(length=9, pivot_height=1.2).flat(15)
    lv.gate().flat(5).kicker(height=1.0, length=5, gap=6, landing=12, landing_drop=1.0).flat(15)
    lv.log_pile(height=0.8, up=4, down=4).flat(10)
    lv.seesaw(length=10, pivot_height=1.3).flat(3).seesaw(length=10, pivot_height=1.3).flat(30)
    return lv.finish()


def level6():
    lv = SnowLevel(6, "Avalanche door: the ice wall opens a moment after you pass the switch.")
    # The first door opens in time for a bike at full speed; the second, with its switch closer,
    # only for one that slows down before the switch.
    lv.flat(30).avalanche_door(trigger_before=12).flat(15).gate()
    lv.flat(10).slope(1.5, 14, name="up to the pass").flat(6).avalanche_door(trigger_before=6).snowfall(count=2).gate()
    lv.downhill(3.0, 16).flat(15).slope(1.0, 10, name="up to the gully").flat(4).avalanche_door(trigger_before=9)
    lv.flat(5).downhill(2.0, 14).flat(10).gate()
    lv.flat(10).snowfall(count=3, spacing=6).slope(1.2, 12, name="up to the col").flat(4).avalanche_door(trigger_before=9)
    lv.downhill(2.5, 16).flat(30)
    return lv.finish()


def level7():
    lv = SnowLevel(7, "Controlled descent: the drag zone holds you back down the icy ledges.")
    lv.flat(30).descent(steps=3, step_drop=1.2, tread=6).flat(15).gate()
    lv.flat(10).descent(steps=4, step_drop=1.5, tread=5).flat(10).bumps(length=18, count=3, height=0.35).flat(10).gate()
    lv.flat(10).descent(steps=5, step_drop=1.6, tread=4.5).flat(15).gate()
    lv.flat(10).kicker(height=1.2, length=6, gap=8, landing=14, landing_drop=1.5).flat(10)
    lv.descent(steps=4, step_drop=1.8, tread=5).flat(30)
    return lv.finish()


def level8():
    lv = SnowLevel(8, "Rotating logs: wait for each turning log to lie flat, then pass under it.")
    lv.flat(30).rotating_log(speed=45).flat(15).gate()
    lv.flat(5).rotating_log(speed=60).flat(6).rotating_log(speed=-60).flat(15).gate()
    lv.downhill(2.0, 14).rotating_log(speed=75).log_pile(height=0.8, up=4, down=3).rotating_log(speed=-75).flat(15)
    lv.gate().flat(5).rotating_log(speed=60).flat(4).rotating_log(speed=-50).flat(4).rotating_log(speed=70).flat(30)
    return lv.finish()


def level9():
    lv = SnowLevel(9, "Cabin roofs: brake on each roof so you land on the next one down.")
    lv.flat(30).rooftops([(3.0, 10, 0.6, 0.5), (2.6, 10, 0.6, 0.5)], gaps=[3.5]).flat(15).gate()
    lv.flat(10).rooftops([(3.5, 10, 0.8, 0.6), (3.0, 6, 0.6, 0.3), (2.4, 10, 0.6, 0.4)], gaps=[4.0, 5.0]).flat(15).gate()
    lv.flat(10).rooftops([(4.0, 10, 0.8, 0.7), (3.4, 8, 0.6, 0.3), (2.8, 7, 0.5, 0.5), (2.2, 10, 0.6, 0.4)],
                         gaps=[4.5, 5.0, 5.0]).flat(15).gate()
    lv.flat(10).rooftops([(4.2, 12, 0.8, 0.8), (3.4, 7, 0.5, 0.4), (3.0, 8, 0.6, 0.5), (2.2, 8, 0.5, 0.4),
                          (1.6, 10, 0.5, 0.5)], gaps=[5.0, 4.5, 4.5, 4.0]).flat(30)
    return lv.finish()


def level10():
    lv = SnowLevel(10, "Snow finale: the whole mountain in one descent.")
    lv.flat(30).downhill(3.0, 24).flat(10).log_pile(height=1.1, up=5, down=4).flat(15).gate()
    lv.flat(5).ski_jump(inrun_drop=5.0, inrun=28, lip=1.4, gap=18, landing_drop=6.0, landing=30).flat(15)
    lv.seesaw(length=8, pivot_height=1.0).flat(4).seesaw(length=9, pivot_height=1.1).flat(10).gate()
    lv.flat(5).slope(1.0, 10, name="up to the pass").flat(4).avalanche_door(trigger_before=9)
    lv.descent(steps=3, step_drop=1.4, tread=5).flat(10).gate()
    lv.flat(5).rotating_log(speed=60).flat(4).rotating_log(speed=-75).flat(10)
    lv.rooftops([(3.5, 10, 0.8, 0.6), (3.0, 6, 0.6, 0.3), (2.4, 10, 0.6, 0.4)], gaps=[4.0, 5.0]).flat(15).gate()
    lv.flat(10).light_snow().flat(25).kicker(height=1.6, length=7, gap=16, landing=24, landing_drop=2.0, camera=True)
    lv.close_speed_zone().flat(30).log_pile(height=0.7, up=4, down=3).flat(10).snowfall(count=2)
    lv.downhill(3.0, 20).flat(40)
    return lv.finish()


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]

# Levels whose shipped replay is these controls rather than the search's ride.
# (none now: snow/4's lean over the light-snow jump lands only at one timing with the present bikes,
# so its replay is the search's.)
HAND_RIDES = {}

if __name__ == "__main__":
    only = [int(a) for a in sys.argv[1:] if a != "--hand"]
    for i, make in enumerate(LEVELS, 1):
        if only and i not in only:
            continue
        lv = make()
        print("%-8s %5.0f m  %s" % (lv.name, lv.length(), lv.write()))
    if "--hand" in sys.argv[1:]:
        for name, controls in HAND_RIDES.items():
            print("%-8s %s" % (name, ride_by_hand(name, controls)))

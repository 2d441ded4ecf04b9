"""Composes level files from sections laid end to end.

A level is a run of sections (a kicker, whoops, a drop, a seesaw, a lift, ...). Each section
starts where the last one ended (a cursor at the track's surface height) and adds its pieces and
volumes to the level, so a designer writes what the rider meets, in order, and the numbers that
make it hard, instead of coordinates. `write()` puts the file where the game reads it, one piece
or volume a line; then `flipside-levels check` and `flipside-levels record` take over.

    from compose import Level
    lv = Level("desert/4", "Desert", "Lean in the air: a kicker with a nose-down landing.")
    lv.flat(30).kicker(height=1.6, gap=12).flat(20).gate().flat(30).finish()
    lv.write()
"""
import json
import math
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

PALETTE = {
    "Desert": {"ground": "#c9965a", "soft": "#a97a45", "wood": "#8a5a32", "rock": "#a8643c", "metal": "#707070", "prop": "#b0773f"},
    "Snow": {"ground": "#dfe8f2", "soft": "#bccbdb", "wood": "#6b4a2e", "rock": "#7d8a99", "metal": "#5d6b78", "prop": "#8fb3d9"},
    "Ship": {"ground": "#6f7b86", "soft": "#3f4a52", "wood": "#9a6b3f", "rock": "#4d5660", "metal": "#c44f2a", "prop": "#d8a23a"},
}
# Past the finish line the rider lets go and the locked rear wheel skids the bike to a stop: the
# fastest store bike (the raptor with the best engine and frame) skids about 60 m from top speed
# (tests/race/RaceRunOutTest measures it), so the run-out leaves 80 m of ground past the line.
FINISH_RUN_OUT = 88.0
CONTAINER_COLOURS = ["#b8402e", "#2e6bb8", "#d8a23a", "#3f8a4e", "#8a3f8a"]


def r(v):
    """Rounds a coordinate for the file (centimetres are plenty)."""
    return round(float(v), 2)


class Level:
    def __init__(self, name, environment, idea, depth=5, start_flat=12.0, altitude=0.0):
        """`altitude`: the start's height. The backdrop's plain lies about a metre below 0, so a
        level that ends up lower than that (drops, landings below the take-off) starts higher."""
        self.name = name
        self.environment = environment
        self.idea = idea
        self.depth = depth
        self.colours = PALETTE[environment]
        self.pieces = []
        self.volumes = []
        self.gates = []
        self.flags = []
        self.x = 0.0  # the cursor: where the next section starts, on the surface
        self.y = float(altitude)
        self.altitude = float(altitude)
        self.finish_at = None
        self.opponent = name.startswith("versus/")
        self.counter = {}
        self.medals = None  # kept from the file write() replaces (tools/levels/medals.py sets them)
        # The bike starts on a flat that reaches back behind it.
        self.box(-8.0, self.y, start_flat + 8.0, name="start flat")
        self.x = start_flat

    # ------------------------------------------------------------------ low-level pieces

    def unique(self, base):
        n = self.counter.get(base, 0) + 1
        self.counter[base] = n
        return base if n == 1 else "%s %d" % (base, n)

    def box(self, x0, top, length, thickness=1.0, name="ground", color=None, tag="Ground", angle=None):
        """A slab from x0 to x0 + length whose top face is at `top`."""
        p = {"shape": "box", "center": [r(x0 + length / 2), r(top - thickness / 2)], "size": [r(length), r(thickness)],
             "tag": tag, "name": self.unique(name), "color": color or self.colours["ground"]}
        if angle:
            p["angle"] = r(angle)
        self.pieces.append(p)
        return p

    def ramp(self, x0, y0, length, height, name="ramp", color=None):
        """A wedge whose low end is at (x0, y0); a negative length rises towards -x."""
        self.pieces.append({"shape": "ramp", "from": [r(x0), r(y0)], "length": r(length), "height": r(height),
                            "tag": "Ground", "name": self.unique(name), "color": color or self.colours["ground"]})

    def curve(self, points, name="slope", base=None, color=None):
        p = {"shape": "curve", "points": [[r(a), r(b)] for a, b in points], "tag": "Ground",
             "name": self.unique(name), "color": color or self.colours["ground"]}
        if base is not None:
            p["base"] = r(base)
        self.pieces.append(p)

    def volume(self, type_, x, y=None, size=(1.0, 4.0), **fields):
        v = {"type": type_, "center": [r(x), r((self.y if y is None else y) + size[1] / 2 - 0.5)],
             "size": [r(size[0]), r(size[1])]}
        v.update(fields)
        self.volumes.append(v)
        return v

    # ------------------------------------------------------------------ sections

    def flat(self, length):
        self.box(self.x, self.y, length)
        self.x += length
        return self

    def kicker(self, height=1.2, length=5.0, gap=10.0, landing=12.0, landing_drop=None, camera=False):
        """A ramp up, a gap over a lower floor, a landing ramp down to the old height plus
        `landing_drop` lower (default: the same height as before the kicker)."""
        drop = 0.0 if landing_drop is None else landing_drop
        self.box(self.x, self.y, length)  # under the ramp
        self.ramp(self.x, self.y, length, height, name="kicker", color=self.colours["wood"])
        if camera:
            self.volume("CamPos", self.x - 6, view=2)
        gap_start = self.x + length
        landing_top = self.y + height - 0.1
        floor = min(self.y, self.y - drop) - 2.5
        self.box(gap_start, floor, gap, name="gap floor")
        landing_end = gap_start + gap + landing
        self.ramp(landing_end, self.y - drop, -landing, landing_top - (self.y - drop), name="landing")
        self.box(gap_start + gap, self.y - drop, landing, name="under landing")
        self.x = landing_end
        self.y -= drop
        if camera:
            self.volume("CamPos", self.x + 4, view=1)
        return self

    def bumps(self, length=24.0, count=3, height=0.3):
        self.box(self.x, self.y, length, name="under whoops")
        self.pieces.append({"shape": "bumps", "from": [r(self.x), r(self.y)], "length": r(length), "count": int(count),
                            "height": r(height), "tag": "Ground", "name": self.unique("whoops"),
                            "color": self.colours["ground"]})
        self.x += length
        return self

    def logs(self, count=3, spacing=6.0, radius=0.22):
        """Logs across the track: low boxes to roll over."""
        for i in range(count):
            self.box(self.x, self.y, spacing, name="log run")
            self.box(self.x + spacing / 2 - radius, self.y + radius * 2, radius * 2, thickness=radius * 2, name="log",
                     color=self.colours["wood"])
            self.x += spacing
        return self

    def slope(self, rise, length, name="slope"):
        """A smooth slope that rises (or with a negative rise falls) by `rise` over `length`."""
        pts = []
        for i in range(9):
            t = i / 8.0
            s = (1 - math.cos(math.pi * t)) / 2  # eased at both ends
            pts.append((self.x + length * t, self.y + rise * s))
        self.curve(pts, name=name, base=min(self.y, self.y + rise) - 1.5)
        self.x += length
        self.y += rise
        return self

    def drop(self, height, run_out=3.0):
        """A ledge the bike drops off: the track continues `height` lower."""
        self.box(self.x, self.y - height, run_out, name="below the drop")
        self.x += run_out
        self.y -= height
        return self

    def step_up(self, height=0.5, length=4.0, name="step"):
        self.box(self.x, self.y + height, length, thickness=height + 1.0, name=name, color=self.colours["rock"])
        self.x += length
        self.y += height
        return self

    def stairs(self, count=3, height=0.4, tread=4.0):
        for _ in range(count):
            self.step_up(height, tread, name="stair")
        return self

    def seesaw(self, length=8.0, pivot_height=0.9, run_up=1.2):
        """A plank tipping about its middle; a short ramp onto its low end."""
        half = length / 2
        pivot_x = self.x + run_up + half
        tilt = math.degrees(math.asin(min(0.95, (pivot_height - 0.125) / half)))
        self.box(self.x, self.y, length + run_up * 2, name="under seesaw")
        self.ramp(self.x, self.y, run_up, 0.25, name="seesaw step", color=self.colours["wood"])
        self.pieces.append({"shape": "seesaw", "pivot": [r(pivot_x), r(self.y + pivot_height)], "length": r(length),
                            "limits": [r(-tilt), r(tilt)], "tilt": r(tilt), "base": r(self.y), "tag": "Ground",
                            "name": self.unique("seesaw"), "color": self.colours["wood"]})
        self.x += length + run_up * 2
        return self

    def bridge(self, length=16.0, depth=2.5):
        self.box(self.x, self.y - depth, length, name="creek bed")
        self.pieces.append({"shape": "plank", "from": [r(self.x), r(self.y)], "to": [r(self.x + length), r(self.y)],
                            "tag": "Ground", "name": self.unique("bridge"), "color": self.colours["wood"]})
        self.x += length
        return self

    def containers(self, heights=(1, 2, 1), gap=0.0, width=6.1):
        """Stacks of containers side by side, `heights` containers high, with ramps on and off."""
        h0 = heights[0] * 2.6
        self.ramp(self.x, self.y, 10.0, h0, name="ramp up", color=self.colours["wood"])
        self.box(self.x, self.y, 10.0, name="deck")
        self.x += 10.0
        for i, h in enumerate(heights):
            for level in range(h):
                self.pieces.append({"shape": "container", "center": [r(self.x + width / 2), r(self.y + 1.3 + level * 2.6)],
                                    "tag": "Ground", "name": self.unique("container"),
                                    "color": CONTAINER_COLOURS[(i + level) % len(CONTAINER_COLOURS)]})
            self.box(self.x, self.y, width + gap, name="deck")
            self.x += width + gap
        hn = heights[-1] * 2.6
        self.box(self.x, self.y, 12.0, name="deck")
        self.ramp(self.x + 12.0, self.y, -12.0, hn, name="ramp down", color=self.colours["wood"])
        self.x += 12.0
        return self

    def speed_zone(self):
        """IncreaseSpeed: more drive and a little less gravity until close_speed_zone()."""
        self.volume("IncreaseSpeed", self.x + 0.5)
        return self

    def close_speed_zone(self):
        """DecreaseSpeed: the drive and gravity back to the ride's usual."""
        self.volume("DecreaseSpeed", self.x + 0.5)
        return self

    def control_zone(self, length=30.0, drag=0.3, angular_drag=2.0):
        """ControlBike (heavier, slower, drag) over flat ground, then NormalBike."""
        self.volume("ControlBike", self.x + 0.5, angularDrag=angular_drag, drag=drag)
        self.flat(length)
        self.volume("NormalBike", self.x - 0.5, angularDrag=0.05, drag=0)
        return self

    def frozen_section(self, length=30.0):
        """FreezeRot: the bike is held level for `length` m, then EnableRot gives it back."""
        self.volume("FreezeRot", self.x + 0.5)
        self.flat(length)
        self.volume("EnableRot", self.x - 0.5)
        return self

    def lean_zone(self, kind="LeftLean"):
        self.volume(kind, self.x + 0.5)
        return self

    def lift(self, rise=4.0, ledge=20.0, run_in=16.0, drag=2.0, platform=9.0):
        """A carrier that lifts the bike by `rise` to a ledge. StopBike only cuts the drive, so the
        bike arrives with whatever speed it had: a run-in of soft ground (`run_in` m of ControlBike
        with `drag`, drawn darker) takes the pace off, and the platform is long enough to brake on
        before its guard bar at the far end. Full throttle through the soft ground still reaches
        the guard too fast (with the default drag); easing off in it is enough. StopBike fires only
        once the whole bike is on the platform, so the rear wheel never meets its rising edge.
        NormalBike on the ledge gives the drags back (and the gravity of the ride's usual zones)."""
        name = self.unique("lift")
        if run_in > 0:
            self.volume("ControlBike", self.x + 0.5, angularDrag=2.0, drag=r(drag))
            self.box(self.x, self.y, run_in, name="soft ground", color=self.colours["soft"])
            self.x += run_in
        plat_x0 = self.x + 0.5
        self.box(self.x, self.y, platform + 0.55, name="lift pit")
        self.volumes.append({"type": "Carrier", "name": name, "center": [r(plat_x0 + platform / 2), r(self.y - 0.1)],
                             "size": [r(platform), 0.2], "guard": {"center": [r(platform / 2 - 0.3), 0.4], "size": [0.15, 0.8]},
                             "color": self.colours["metal"],
                             "animation": {"keys": [{"time": 0, "offset": [0, 0]}, {"time": 1.8, "offset": [0, r(rise)]}]}})
        self.volume("StopBike", plat_x0 + 2.6, size=(0.6, 3.0), carrier=name)
        # A wall the bike could not climb without the lift; the ledge on top.
        wall_x = plat_x0 + platform + 0.05
        self.box(wall_x, self.y + rise, ledge, thickness=rise + 1.0, name="ledge", color=self.colours["rock"])
        self.y += rise
        if run_in > 0:
            self.volume("NormalBike", wall_x + 3.0, angularDrag=0.05, drag=0)
        self.x = wall_x + ledge
        return self

    def door(self, trigger_before=10.0, height=4.0):
        """A wall that opens (is hidden) shortly after the bike passes a trigger before it."""
        name = self.unique("door")
        self.flat(trigger_before + 2.0)
        self.volumes.append({"type": "Prop", "name": name, "center": [r(self.x - 1.0), r(self.y + height / 2)],
                             "size": [0.6, r(height)], "color": self.colours["metal"]})
        self.volume("ActiveDeActive", self.x - 2.0 - trigger_before, deactivate=name)
        self.flat(6.0)
        return self

    def falling_rocks(self, count=2, spacing=8.0, height=6.0, size=0.8):
        """Rocks held up over the track until the bike has passed under them; then they fall
        behind it and are shoved along +x after it: keep up the pace or they catch you."""
        self.flat(6.0)
        for i in range(count):
            name = self.unique("falling rock")
            self.volumes.append({"type": "Prop", "name": name, "center": [r(self.x + i * spacing), r(self.y + height)],
                                 "size": [r(size), r(size)], "color": self.colours["rock"], "rigidbody": {"mass": 4}})
            self.volume("PlayerTrigger", self.x + i * spacing + 3.0, target=name)
        self.flat(20.0 + count * spacing)
        return self

    def rotating(self, speed=60.0, arm=3.0, clearance=1.6):
        """A bar turning about z over the track: time the pass under it."""
        self.flat(4.0)
        self.volumes.append({"type": "Rotate", "name": self.unique("turning bar"),
                             "center": [r(self.x + 4), r(self.y + clearance + arm / 2)], "size": [r(arm), 0.3],
                             "speed": r(speed), "color": self.colours["metal"]})
        self.flat(8.0)
        return self

    def sliding_door(self, trigger_before=12.0, height=3.5):
        """A `Move` box that glides up out of the way when the bike passes its switch."""
        name = self.unique("sliding door")
        self.flat(trigger_before + 2.0)
        self.volumes.append({"type": "Move", "name": name, "center": [r(self.x - 1.0), r(self.y + height / 2)],
                             "size": [0.6, r(height)], "to": [r(self.x - 1.0), r(self.y + height + 3.0)],
                             "color": self.colours["metal"]})
        self.volume("MoveSceneObject", self.x - 2.0 - trigger_before, target=name)
        self.flat(6.0)
        return self

    def gate(self, rest=10.0):
        """A checkpoint gate (and its flag) in the middle of a rest flat."""
        self.box(self.x, self.y, rest, name="rest flat")
        self.gates.append([r(self.x + rest / 2), r(self.y)])
        self.flags.append([r(self.x + rest / 2), r(self.y)])
        self.x += rest
        return self

    def ai(self, kind, dx=0.0, **fields):
        """An opponent's volume (AIIncreaseSpeed, AIDecreaseSpeed, HandleAI, NormalAI); HandleAI
        and NormalAI take `angularDrag`, `drag` (and HandleAI `dontRot`) as fields."""
        self.volume(kind, self.x + dx, **fields)
        return self

    def finish(self, run_out=FINISH_RUN_OUT):
        self.box(self.x, self.y, run_out, name="run-out")
        self.finish_at = [r(self.x + 8), r(self.y)]
        if self.opponent:
            self.volume("StopAI", self.x + 10)
        self.x += run_out
        return self

    # ------------------------------------------------------------------ output

    def document(self):
        assert self.finish_at, "a level needs finish()"
        doc = {"idea": self.idea}
        if self.medals:
            doc["medals"] = self.medals
        doc.update({"name": self.name, "environment": self.environment, "start": [0.0, r(self.altitude + 0.05)]})
        if self.opponent:
            # A bike length ahead, as far as its StopAI lies past the finish: the same distance.
            doc["opponentStart"] = [1.8, r(self.altitude + 0.05)]
        doc["finish"] = self.finish_at
        doc["depth"] = self.depth
        doc["pieces"] = self.pieces
        if self.volumes:
            doc["volumes"] = self.volumes
        if self.gates:
            doc["checkpoints"] = {"gates": [{"at": g} for g in self.gates], "volumes": [{"at": f} for f in self.flags]}
        return doc

    def text(self):
        doc = self.document()
        lines = ["{"]
        keys = list(doc.keys())
        for i, k in enumerate(keys):
            end = "," if i + 1 < len(keys) else ""
            v = doc[k]
            if k in ("pieces", "volumes"):
                lines.append('  "%s": [' % k)
                for j, item in enumerate(v):
                    lines.append("    " + json.dumps(item) + ("," if j + 1 < len(v) else ""))
                lines.append("  ]" + end)
            else:
                lines.append('  "%s": %s%s' % (k, json.dumps(v), end))
        lines.append("}")
        return "\n".join(lines) + "\n"

    def length(self):
        return self.finish_at[0] if self.finish_at else self.x

    def write(self):
        path = os.path.join(ASSETS, "levels", self.name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if self.medals is None and os.path.exists(path):
            with open(path) as f:
                self.medals = json.load(f).get("medals")
        with open(path, "w") as f:
            f.write(self.text())
        return path

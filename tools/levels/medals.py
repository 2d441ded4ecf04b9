"""Medal times of the environment levels, from their shipped replays.

    python3 tools/levels/medals.py [LEVEL ...]   # default: every Desert, Snow and Ship level

Each level's replay (assets/replays/LEVEL.replay) is ridden headless with build/app/flipside
(`$FLIPSIDE` names another binary); its finishing time t sets the level's "medals": gold is
t + 10 % rounded up to half a second, silver 1.25 x gold and bronze 1.6 x gold, each rounded up
to half a second. Only the "medals" line of the level file changes (it comes right after the
"idea" line); the medals are not part of a level's version, so the replays stay current. Run it
again after the replays are recorded again.
"""
import json
import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")
FLIPSIDE = os.environ.get("FLIPSIDE", os.path.join(ROOT, "build", "app", "flipside"))

GOLD_MARGIN = 1.10
SILVER = 1.25
BRONZE = 1.6


def half_up(seconds):
    return math.ceil(seconds * 2 - 1e-9) / 2


def medals_for(seconds):
    gold = half_up(seconds * GOLD_MARGIN)
    return {"gold": gold, "silver": half_up(gold * SILVER), "bronze": half_up(gold * BRONZE)}


def replay_seconds(level):
    replay = os.path.join(ASSETS, "replays", level + ".replay")
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([FLIPSIDE, "ride", "--replay", replay, "--data-dir", data],
                             check=True, capture_output=True, text=True).stdout
    report = json.loads(out.strip().splitlines()[-1])
    if report["outcome"] != "finished":
        raise SystemExit("%s: its replay does not finish (%s)" % (level, report["outcome"]))
    return report["seconds"]


def set_medals(level, medals):
    path = os.path.join(ASSETS, "levels", level + ".json")
    with open(path) as f:
        lines = f.read().split("\n")
    line = '  "medals": %s,' % json.dumps(medals)
    lines = [l for l in lines if not re.match(r'\s*"medals":', l)]
    at = next(i for i, l in enumerate(lines) if re.match(r'\s*"idea":', l)) + 1
    lines.insert(at, line)
    with open(path, "w") as f:
        f.write("\n".join(lines))
    json.loads("\n".join(lines))  # still one JSON object


def environment_levels():
    levels = []
    for folder in ("desert", "snow", "ship"):
        n = 1
        while os.path.exists(os.path.join(ASSETS, "levels", folder, "%d.json" % n)):
            levels.append("%s/%d" % (folder, n))
            n += 1
    return levels


def main():
    for level in sys.argv[1:] or environment_levels():
        seconds = replay_seconds(level)
        medals = medals_for(seconds)
        set_medals(level, medals)
        print("%s: replay %.2f s -> gold %.1f, silver %.1f, bronze %.1f" % (level, seconds, medals["gold"], medals["silver"], medals["bronze"]))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the yardstick session to standard output: seed 3, thirty days, each day every
main-menu action once (a field computation, a reference screen, a weather report, the station
readings, a laboratory, a message to an enterprise, the repair crew, a break, the report filed
by choice); End after the last report; 3,999 keys. One key a line with its time, as the game
records them: a few seconds' thought before each action, a fraction of a second between its
keys.

    tests/data/yardstick/make_session.py build/krenot-replay > tests/data/yardstick/session.txt

The crew goes to the first station out of order when there is one to repair, so the script asks
krenot-replay for the world before each day's crew; every other action takes the same keys daily.
"""
import json
import subprocess
import sys

SEED = 3
START = "Space Space Space Esc"
BEFORE_CREW = [
    # Program 1: passport emissions, today at 12:00, the squares table.
    "Enter Enter Enter Enter Left + Right + + Enter Enter Down Enter Space Esc*5",
    # The MPC values.
    "Right Enter Down*2 Enter Space Esc Esc",
    "Right*2 Enter Enter Space Esc Space",
    "Right*3 Enter Down Enter Enter Space Esc Esc Space",
    "Right*4 Enter Enter Enter Space Esc Space",
    "Right*6 Enter Left*3 Down*3 Enter Enter Enter Space Esc Esc Space",
]
AFTER_CREW = [
    "Right*8 Enter Enter Enter Space",
    # The report by choice with every first answer, then its closing screens.
    "Right*7 Enter Enter*6 Space Enter Space Enter Space Enter Space Space Enter Enter Space Space "
    "Space",
]
# From the map cursor's starting cell to each station.
STATION_MOVES = {1: "Left*19 Down*2", 2: "Left*5 Up*6", 3: "Left*3 Down*5", 4: "Right*19 Down*2"}
LAST_CREW_MINUTE = 1020


def tokens(text):
    out = []
    for word in text.split():
        key, _, times = word.partition("*")
        out += [key] * (int(times) if times else 1)
    return out


def world(replay, keys):
    script = f"# seed {SEED}\n" + "\n".join(keys) + "\nstate\n"
    run = subprocess.run([replay], input=script.encode(), capture_output=True, check=True)
    return json.loads(run.stdout.decode().splitlines()[0])


def working(station, t):
    return (station["workFrom"] <= t < station["failAt"]) or t >= station["repairedAt"]


def crew_keys(state):
    t = state["minute"]
    crew = state["crew"]
    broken = [s for s, station in enumerate(state["stations"], 1) if not working(station, t)]
    busy = crew["station"] != 0 and t <= crew["busyUntil"]
    if not broken or busy or t > LAST_CREW_MINUTE:
        # One of the crew's refusals: its box, then the key after the action.
        return "Right*5 Enter Space Space"
    return f"Right*5 Enter {STATION_MOVES[broken[0]]} Enter Space Space"


def main():
    replay = sys.argv[1]
    actions = [START]
    keys = tokens(START)
    for _ in range(30):
        for line in BEFORE_CREW:
            actions.append(line)
            keys += tokens(line)
        line = crew_keys(world(replay, keys))
        actions.append(line)
        keys += tokens(line)
        for line in AFTER_CREW:
            actions.append(line)
            keys += tokens(line)
    # The key after the last report's closing screens leaves the game.
    actions[-1] = actions[-1][: -len("Space")] + "End"

    # A fixed pseudo-random pace, the game's own generator's formula.
    seed = 12345

    def draw(lo, hi):
        nonlocal seed
        seed = (seed * 13077 + 6925) % 32768
        return lo + seed * (hi - lo) // 32768

    out = [f"# seed {SEED}"]
    t = 0
    for line in actions:
        for i, key in enumerate(tokens(line)):
            t += draw(2500, 9000) if i == 0 else draw(180, 1400)
            out.append(f"{key} # t={t}")
    sys.stdout.write("\n".join(out) + "\n")


main()

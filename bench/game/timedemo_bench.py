#!/usr/bin/env python3
"""The timed demo of the real program on the sample's first level and on
the benchmark map, at 320x200 and 1280x1024: frames, seconds and frames per
second as "stopdemo" reports them. Run it under a display (xvfb-run):

  xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/game/timedemo_bench.py build-rel

The build directory holds vantor, vantorsample.wad and mkbigmap (a release
build with VANTOR_BENCH off has them all). The level starts and settles for
a second; then "timedemo" draws and presents frames as fast as the program
can for a fixed number of frames (the console's "wait" counts one per pass
while a demo is timed) and "stopdemo" prints the speed. Nothing is played
back; the player turns on the spot while the timing runs (the right arrow
key held down through xdotool), so every frame shows a new view as in play, and the
game keeps the clock's pace, so runs of two builds see the same level turn
by the same angle per second. With --still the player stands still: most
rows of a frame then repeat the last one. A short first run of each
case sets the number of frames so that a run lasts about --seconds (the
report counts time in tics of 1/35 s); then each case runs several times
and the table gives the median and the spread. The benchmark map needs
more than the default 32 MiB of zone memory at large sizes: it runs with
"-mb 256".

  --runs N      runs per case (default 5)
  --seconds S   length of a timed run (default 4)
  --only NAME   one scene: sample or bigmap
  --still       do not turn
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [(320, 200), (1280, 1024)]
RESULT = re.compile(r"timed (\d+) gametics in (\d+) realtics\s+([0-9.]+) secondes, ([0-9.]+) avg fps")


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def timed_run(build, scene, width, height, frames, work, turn):
    with open(os.path.join(work, "autoexec.cfg"), "w") as f:
        f.write(f"wait 35\ntimedemo bench\nwait {frames}\nstopdemo\nwait 2\nquit\n")
    args = [os.path.join(build, "vantor"), "-iwad", os.path.join(build, "vantorsample.wad"),
            "-width", str(width), "-height", str(height), "-nosound", "-nomusic"]
    if scene == "sample":
        args += ["-warp", "1", "1"]
    else:
        args += ["-file", os.path.join(work, "big.wad"), "-warp", "1", "9", "-mb", "256"]
    env = dict(os.environ, HOME=work)
    # Line by line, so the timing's start is seen as it happens.
    proc = subprocess.Popen(["stdbuf", "-oL"] + args, cwd=work, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    head = []
    held = False
    if turn:
        # The key goes down as the timing starts: the keyboard is read by
        # then, and the turn lasts exactly the timed frames.
        for line in proc.stdout:
            head.append(line)
            if line.startswith("Timing demo"):
                window = xdotool("search", "--limit", "1", "--name", "^Vantor")
                if window:
                    xdotool("windowfocus", "--sync", window, "keydown", "Right")
                    held = True
                break
    try:
        out, err = proc.communicate(timeout=600)
    finally:
        if held:
            xdotool("keyup", "Right")
    out = "".join(head) + out
    m = RESULT.search(out)
    if not m:
        sys.exit(f"no timed demo result for {scene} {width}x{height}:\n{out[-2000:]}\n{err[-2000:]}")
    seconds, fps = float(m[3]), float(m[4])
    return round(fps * seconds), seconds, fps


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=4.0)
    ap.add_argument("--only", choices=["sample", "bigmap"])
    ap.add_argument("--still", action="store_true")
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    if not os.environ.get("DISPLAY"):
        sys.exit("timedemo_bench: needs a display (run under xvfb-run)")
    work = tempfile.mkdtemp(prefix="vantor-timedemo-")
    subprocess.run([os.path.join(build, "mkbigmap"), os.path.join(work, "big.wad"), "E1M9"], check=True,
                   stdout=subprocess.DEVNULL)
    scenes = [a.only] if a.only else ["sample", "bigmap"]
    print(f"| scene{' (still)' if a.still else ''} | size | frames | seconds | fps (median of {a.runs}) | fps range |")
    print("|---|---|---:|---:|---:|---|")
    for scene in scenes:
        for width, height in SIZES:
            probe = timed_run(build, scene, width, height, 350, work, not a.still)
            frames = max(70, min(50000, round(probe[2] * a.seconds)))
            runs = [timed_run(build, scene, width, height, frames, work, not a.still) for _ in range(a.runs)]
            fps = [r[2] for r in runs]
            med = statistics.median(fps)
            frames = statistics.median(r[0] for r in runs)
            seconds = statistics.median(r[1] for r in runs)
            print(f"| {scene} | {width}x{height} | {frames:.0f} | {seconds:.2f} | {med:.1f} | "
                  f"{min(fps):.1f}-{max(fps):.1f} |", flush=True)


if __name__ == "__main__":
    main()

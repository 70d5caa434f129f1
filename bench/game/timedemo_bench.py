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
back and nobody moves, and the game keeps the clock's pace: between two
tics the program draws the same view again, so runs of two builds draw the
same views (the monsters' idle frames aside). The number of frames of each
case is fixed (--frames scales them) so that builds compare the same work;
the report counts time in tics of 1/35 s. Each case runs several times and
the table gives the median and the spread. The benchmark map needs more
than the default 32 MiB of zone memory at large sizes: it runs with
"-mb 256".

  --runs N      runs per case (default 5)
  --frames F    scale of the frame counts (default 1)
  --only NAME   one scene: sample or bigmap
  --data DIR    the sample archive and mkbigmap of another build directory,
                so that two builds of the engine run on the same data
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

SIZES = [(320, 200), (1280, 1024)]
RESULT = re.compile(r"timed (\d+) gametics in (\d+) realtics\s+([0-9.]+) secondes, ([0-9.]+) avg fps")


# Frames timed per case: a few seconds each on this machine before the
# speed work of the renderer and the platform layer.
FRAMES = {("sample", 320): 20000, ("sample", 1280): 1500, ("bigmap", 320): 200, ("bigmap", 1280): 120}


def timed_run(build, data, scene, width, height, frames, work):
    with open(os.path.join(work, "autoexec.cfg"), "w") as f:
        f.write(f"wait 35\ntimedemo bench\nwait {frames}\nstopdemo\nwait 2\nquit\n")
    args = [os.path.join(build, "vantor"), "-iwad", os.path.join(data, "vantorsample.wad"),
            "-width", str(width), "-height", str(height), "-nosound", "-nomusic"]
    if scene == "sample":
        args += ["-warp", "1", "1"]
    else:
        args += ["-file", os.path.join(work, "big.wad"), "-warp", "1", "9", "-mb", "256"]
    env = dict(os.environ, HOME=work)
    out = subprocess.run(args, cwd=work, env=env, capture_output=True, text=True, timeout=600).stdout
    m = RESULT.search(out)
    if not m:
        sys.exit(f"no timed demo result for {scene} {width}x{height}:\n{out[-2000:]}")
    seconds, fps = float(m[3]), float(m[4])
    return round(fps * seconds), seconds, fps


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--frames", type=float, default=1.0)
    ap.add_argument("--only", choices=["sample", "bigmap"])
    ap.add_argument("--data")
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    data = os.path.abspath(a.data or a.build)
    if not os.environ.get("DISPLAY"):
        sys.exit("timedemo_bench: needs a display (run under xvfb-run)")
    work = tempfile.mkdtemp(prefix="vantor-timedemo-")
    subprocess.run([os.path.join(data, "mkbigmap"), os.path.join(work, "big.wad"), "E1M9"], check=True,
                   stdout=subprocess.DEVNULL)
    try:
        table(build, data, work, a)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def table(build, data, work, a):
    scenes = [a.only] if a.only else ["sample", "bigmap"]
    print(f"| scene | size | frames | seconds | fps (median of {a.runs}) | fps range |")
    print("|---|---|---:|---:|---:|---|")
    for scene in scenes:
        for width, height in SIZES:
            frames = max(35, round(FRAMES[(scene, width)] * a.frames))
            runs = [timed_run(build, data, scene, width, height, frames, work) for _ in range(a.runs)]
            fps = [r[2] for r in runs]
            med = statistics.median(fps)
            frames = statistics.median(r[0] for r in runs)
            seconds = statistics.median(r[1] for r in runs)
            print(f"| {scene} | {width}x{height} | {frames:.0f} | {seconds:.2f} | {med:.1f} | "
                  f"{min(fps):.1f}-{max(fps):.1f} |", flush=True)


if __name__ == "__main__":
    main()

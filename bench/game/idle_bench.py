#!/usr/bin/env python3
"""Idle cost of the real program: runs it under the current display (use
xvfb-run) for a fixed number of tics on the title screen and in the first
level, and reports processor time per tic, drawing time per frame and
wake-ups per second.

  xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/game/idle_bench.py \
      build-rel/vantor build-rel/vantorsample.wad

Each scene runs twice, for a short and a long count of tics; the figures
are the differences of the two runs, so start-up and shutdown fall out.
With `perf` on the machine, the long run is also sampled, and the shares of
ticking, drawing and presenting in the main loop give the loop's own
overhead (everything else it spends), split into sleeping until the next
tic (the system's cost of one wake-up a tic) and the rest. The library's
own threads (its X input thread wakes about 1000 times a second) are
reported on their own line: they are neither in the main thread's figures
nor in the loop's overhead. Build the program with optimisation
(RelWithDebInfo) for figures that mean something."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from time import sleep

SHORT, LONG = 70, 420  # tics
TICRATE = 35


def thread_readings(pid, seen):
    """Updates `seen` ({thread id: [processor ns, context switches]}) with
    what each of the program's threads has used so far. A thread that ends
    before the program keeps its last reading."""
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except (FileNotFoundError, ProcessLookupError):
        return
    for tid in tids:
        try:
            row = [0, 0]
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                row[0] = int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        row[1] += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError, IndexError, ValueError):
            continue
        seen[int(tid)] = row


def thread_totals(pid, seen):
    """{"main" or "library": [processor ns, context switches]}: the main
    thread, and the platform library's threads summed."""
    totals = {"main": [0, 0], "library": [0, 0]}
    for tid, (ns, switches) in seen.items():
        row = totals["main" if tid == pid else "library"]
        row[0] += ns
        row[1] += switches
    return totals


def run(program, iwad, scene, tics, perf_out=None):
    """Runs the program for `tics` tics after start-up; returns its thread
    totals as last seen before it quit."""
    work = tempfile.mkdtemp(prefix="vantor-idle-")
    try:
        with open(os.path.join(work, "autoexec.cfg"), "w") as f:
            f.write(f"wait {tics}\nquit\n")
        args = [os.path.abspath(program), "-iwad", os.path.abspath(iwad), "-width", "320", "-height", "200"]
        if scene == "level":
            args += ["-warp", "1", "1"]
        if perf_out:
            args = ["perf", "record", "-q", "-F", "4000", "--call-graph", "dwarf,16384", "-o", perf_out, "--"] + args
        env = dict(os.environ, HOME=work)
        proc = subprocess.Popen(args, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pid = proc.pid
        if perf_out:  # the program is perf's child
            sleep(0.3)
            kids = open(f"/proc/{pid}/task/{pid}/children").read().split()
            pid = int(kids[0]) if kids else pid
        seen = {}
        while proc.poll() is None:
            thread_readings(pid, seen)
            sleep(0.01)
        if proc.returncode != 0 or pid not in seen:
            sys.exit(f"{scene}: the program failed (status {proc.returncode})")
        return thread_totals(pid, seen)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def loop_shares(perf_data):
    """Samples of the main loop's iteration by what it was doing: the
    frame's drawing, presenting it, ticking, sleeping until the next tic
    (the system's own cost of a wake-up) and the rest of the loop's own
    work (polling, the clock, the command buffer, the consoles' and menus'
    tickers, music). Presenting may be a tail call of the drawing and show
    up beside it. Loading the level and the quit that ends the run (saving
    the configuration, closing the library) are no work of a tic: their
    samples are left out."""
    script = subprocess.run(["perf", "script", "-i", perf_data], capture_output=True, text=True).stdout
    counts = {"drawing": 0, "presenting": 0, "ticking": 0, "sleeping": 0, "other": 0}
    others = {}
    for stack in script.split("\n\n"):
        frames = []
        for line in stack.strip().splitlines()[1:]:
            words = line.split()
            if len(words) > 1:
                frames.append(re.sub(r"\+0x[0-9a-f]+$", "", words[1]))
        if "D_BrakLoopIteration" not in frames:
            continue
        inner = frames[:frames.index("D_BrakLoopIteration")]
        if "I_Quit" in inner or "G_DoLoadLevel" in inner:
            continue
        if "I_FinishUpdate" in inner:
            counts["presenting"] += 1
        elif "D_Display" in inner:
            counts["drawing"] += 1
        elif "G_Ticker" in inner:
            counts["ticking"] += 1
        elif "I_WaitVBL" in inner or "I_WaitUntilMS" in inner or "restUntilTic" in inner:
            counts["sleeping"] += 1
        else:
            counts["other"] += 1
            # Named by the outermost call under the iteration.
            name = inner[-1] if inner else "D_BrakLoopIteration"
            if name == "TryRunTics" and len(inner) > 1:
                name = inner[-2]
            others[name] = others.get(name, 0) + 1
    return counts, others


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, iwad = sys.argv[1], sys.argv[2]
    if not os.environ.get("DISPLAY"):
        sys.exit("no display: run under xvfb-run")
    have_perf = shutil.which("perf") is not None
    for scene in ("title", "level"):
        short = run(program, iwad, scene, SHORT)
        long = run(program, iwad, scene, LONG)
        tics = LONG - SHORT
        seconds = tics / TICRATE
        figures = {}
        for part in ("main", "library"):
            cpu = (long[part][0] - short[part][0]) / tics / 1e6
            wakeups = (long[part][1] - short[part][1]) / seconds
            figures[part] = cpu
            print(f"{scene}: {part} thread{'s' if part == 'library' else ''}: {cpu:.3f} ms of processor per tic, "
                  f"{wakeups:.0f} wake-ups per second")
        per_tic_ms = figures["main"]
        if have_perf:
            data = tempfile.mktemp(prefix="vantor-idle-", suffix=".perf")
            try:
                run(program, iwad, scene, LONG, perf_out=data)
                counts, others = loop_shares(data)
            finally:
                if os.path.exists(data):
                    os.remove(data)
            loop = sum(counts.values())
            if loop == 0:
                print(f"{scene}: no samples in the main loop (no symbols?)")
                continue
            ms = lambda part: per_tic_ms * counts[part] / loop
            own = counts["sleeping"] + counts["other"]
            print(f"{scene}: main loop per tic: ticking {ms('ticking'):.3f} ms, drawing {ms('drawing'):.3f} ms, "
                  f"presenting {ms('presenting'):.3f} ms, the loop's own work {ms('sleeping') + ms('other'):.3f} ms "
                  f"({100 * own / loop:.1f} % of the loop's processor time, {loop} samples)")
            print(f"{scene}: the loop's own work: sleeping {ms('sleeping'):.3f} ms "
                  f"({100 * counts['sleeping'] / loop:.1f} %; the wake-up's skid lands in the first call after it), "
                  f"the rest {ms('other'):.3f} ms ({100 * counts['other'] / loop:.1f} %): "
                  + ", ".join(f"{name} {100 * n / loop:.1f} %" for name, n in
                              sorted(others.items(), key=lambda item: -item[1])[:6]))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""make bench: runs every benchmark of bench/ from a Release build and prints one table.

Usage: run_bench.py BUILD_DIR [--pairs N]

Each figure comes from paired runs that alternate ours and the baseline, after a warm-up, and is
the median of each side. The process figures (start, memory, idle CPU) run the real tolvaren
against the local test back office on the X server in DISPLAY; the in-process benchmarks print
their rows as `ROW {json}` lines.
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Starts that did not paint their first frame and exit cleanly, by program: started again, never timed.
failed_starts = {}
FIRST_FRAME = "first-frame"
SHELL_FRAME = "shell-frame"
SPLASH_MINIMUM_MS = 1100  # the splash's own minimum, which a stored session's start waits out
START_ATTEMPTS = 5

SETTLE_S = 4.0  # splash to the sign-in page, then quiet
IDLE_CPU_S = 5.0


def clock_ticks():
    return os.sysconf("SC_CLK_TCK")


def cpu_ms(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / clock_ticks()


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


class Backoffice:
    def __init__(self, build):
        self.proc = subprocess.Popen([os.path.join(build, "tolvaren-backoffice"), "--port", "0"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.base = None
        for line in self.proc.stdout:
            m = re.match(r"listening on (\S+)", line)
            if m:
                self.base = m.group(1)
                break
        if not self.base:
            raise SystemExit("bench: the test back office did not start")

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def environment(home, base=None, quit_after_first_frame=False, extra=None):
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env["HOME"] = home
    for name, sub in (("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                      ("XDG_CACHE_HOME", ".cache"), ("XDG_DOCUMENTS_DIR", "Documents")):
        env[name] = os.path.join(home, sub)
    if base:
        env["TOLVAREN_API_BASE"] = base
    if quit_after_first_frame:
        env["TOLVAREN_QUIT_AFTER_FIRST_FRAME"] = "1" if quit_after_first_frame is True else quit_after_first_frame
    else:
        env.pop("TOLVAREN_QUIT_AFTER_FIRST_FRAME", None)
    env.update(extra or {})
    return env


def start_ms(cmd, env, attempts=START_ATTEMPTS, mark=FIRST_FRAME):
    """The wall time of one start that painted its first frame and exited 0.

    A busy X server now and then refuses a connection and Qt aborts within milliseconds: such a
    start, or any that did not report its first frame, is started again and counted in
    failed_starts, so that it can neither shorten nor lengthen the figure."""
    for _ in range(attempts):
        t0 = time.perf_counter()
        p = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=60)
        ms = (time.perf_counter() - t0) * 1000.0
        if p.returncode == 0 and mark in p.stdout.split():
            return ms
        name = os.path.basename(cmd[0])
        failed_starts.setdefault(name, []).append(p.returncode)
    raise SystemExit(f"bench: {cmd[0]} failed {attempts} starts in a row (exits {failed_starts[name][-attempts:]})")


def rss_anon_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("RssAnon:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def wakeups(pid):
    """Context switches of every thread of the process so far: each is a wake-up or a preemption."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def idle_signed_in(cmd, env, settle_s=6.0, over_s=10.0):
    """Resident and anonymous memory once the signed-in window has settled, then CPU and wake-ups a
    second over `over_s` while nothing is done to it."""
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle_s)
        if p.poll() is not None:
            raise SystemExit(f"bench: {cmd[0]} stopped early (exit {p.returncode})")
        rss, anon = rss_mib(p.pid), rss_anon_mib(p.pid)
        cpu0, wake0 = cpu_ms(p.pid), wakeups(p.pid)
        time.sleep(over_s)
        cpu, wake = cpu_ms(p.pid) - cpu0, (wakeups(p.pid) - wake0) / over_s
    finally:
        p.terminate()
        p.wait()
    return rss, anon, cpu, wake


def idle(cmd, env, attempts=3):
    # A busy X server now and then refuses a connection: such a run is started again.
    for attempt in range(attempts):
        try:
            return idle_once(cmd, env)
        except EarlyStop as e:
            if attempt == attempts - 1:
                raise SystemExit(str(e))
            sys.stderr.write(f"bench: note: {e}; started again\n")


class EarlyStop(Exception):
    pass


def idle_once(cmd, env):
    log = tempfile.TemporaryFile(mode="w+")
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=log)
    try:
        time.sleep(SETTLE_S)
        if p.poll() is not None:
            log.seek(0)
            sys.stderr.write(log.read()[-2000:])
            raise EarlyStop(f"{cmd[0]} stopped early (exit {p.returncode})")
        rss = rss_mib(p.pid)
        before = cpu_ms(p.pid)
        time.sleep(IDLE_CPU_S)
        used = cpu_ms(p.pid) - before
    finally:
        p.terminate()
        p.wait()
    return rss, used


def paired(pairs, ours, baseline):
    ours(), baseline()  # warm-up: disk caches, fonts, the X server
    a, b = [], []
    for _ in range(pairs):
        a.append(ours())
        b.append(baseline())
    return a, b


def median(values):
    return statistics.median(values)


def process_rows(build, pairs):
    tolvaren = [os.path.join(build, "tolvaren")]
    bare = [os.path.join(build, "bench", "bench_bare_window")]
    backoffice = Backoffice(build)
    home = tempfile.mkdtemp(prefix="tolvaren-bench-")
    rows = []
    try:
        ours_env = environment(home, backoffice.base, True)
        bare_env = environment(home, None, True)
        a, b = paired(pairs, lambda: start_ms(tolvaren, ours_env), lambda: start_ms(bare, bare_env))
        rows.append({"figure": "start → first frame on screen (splash)", "ours": median(a), "baseline": median(b),
                     "unit": "ms", "goal_ratio": 2.0})
        ours_env = environment(home, backoffice.base)
        bare_env = environment(home)
        a, b = paired(pairs, lambda: idle(tolvaren, ours_env), lambda: idle(bare, bare_env))
        rows.append({"figure": "idle resident memory, sign-in page", "ours": median(x[0] for x in a),
                     "baseline": median(x[0] for x in b), "unit": "MiB", "goal_ratio": 1.8})
        rows.append({"figure": f"idle CPU over {IDLE_CPU_S:.0f} s, sign-in page, animations on",
                     "ours": median(x[1] for x in a), "baseline": median(x[1] for x in b), "unit": "ms",
                     "goal_max": 50.0})
        rows += stored_session_rows(build, backoffice, pairs)
    finally:
        backoffice.stop()
        shutil.rmtree(home, ignore_errors=True)
    return rows


def stored_session_rows(build, backoffice, pairs):
    """A stored session's start, in Arabic at 1280 × 720: from the process start to the shell's
    first frame, against a bare Qt client that checks the same session and shows a sidebar and a list;
    then both signed in and left alone: their memory, idle CPU and wake-ups."""
    home = tempfile.mkdtemp(prefix="tolvaren-bench-session-")
    try:
        env = environment(home, backoffice.base)
        made = subprocess.run([os.path.join(build, "bench", "bench_make_session"), "owner@demo.tolvaren.test",
                               "owner-demo-2024", "ar"], env=env, capture_output=True, text=True, timeout=60)
        if made.returncode != 0 or not made.stdout.strip():
            raise SystemExit(f"bench: no stored session: {made.stderr.strip()}")
        ours_env = environment(home, backoffice.base, "shell")
        bare_env = environment(home, backoffice.base, "shell", {"TOLVAREN_BENCH_TOKEN": made.stdout.strip()})
        tolvaren = [os.path.join(build, "tolvaren")]
        bare = [os.path.join(build, "bench", "bench_bare_client")]
        a, b = paired(pairs, lambda: start_ms(tolvaren, ours_env, mark=SHELL_FRAME),
                      lambda: start_ms(bare, bare_env, mark=SHELL_FRAME))
        rows = [{"figure": "stored session → shell on screen, Arabic, 1280 × 720 (vs a bare Qt client)",
                 "ours": median(a), "baseline": median(b), "unit": "ms",
                 "goal_max": SPLASH_MINIMUM_MS + 1.5 * median(b)}]
        # Signed in and left alone: ours on its first section, the bare client on its list.
        ours_env = environment(home, backoffice.base)
        bare_env = environment(home, backoffice.base, extra={"TOLVAREN_BENCH_TOKEN": made.stdout.strip()})
        runs = max(3, pairs // 2)
        a, b = paired(runs, lambda: idle_signed_in(tolvaren, ours_env), lambda: idle_signed_in(bare, bare_env))
    finally:
        shutil.rmtree(home, ignore_errors=True)
    col = lambda runs, i: median(x[i] for x in runs)  # noqa: E731
    rows += [
        {"figure": "resident memory, signed in and settled", "ours": col(a, 0), "baseline": col(b, 0), "unit": "MiB",
         "goal_ratio": 1.6},
        {"figure": "anonymous memory, signed in and settled", "ours": col(a, 1), "baseline": col(b, 1),
         "unit": "MiB"},
        {"figure": "idle CPU over 10 s, signed in, nothing on screen moving", "ours": col(a, 2), "baseline": col(b, 2),
         "unit": "ms"},
        {"figure": "idle wake-ups a second, signed in (every thread)", "ours": col(a, 3), "baseline": col(b, 3),
         "unit": "/s"},
    ]
    return rows


def program_rows(build, name, pairs):
    exe = os.path.join(build, "bench", name)
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "offscreen"
    env["TOLVAREN_BENCH_PAIRS"] = str(pairs)
    home = tempfile.mkdtemp(prefix="tolvaren-bench-")
    env["HOME"] = home
    env["XDG_DOCUMENTS_DIR"] = os.path.join(home, "Documents")
    try:
        out = subprocess.run([exe], env=env, capture_output=True, text=True, timeout=900)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    if out.returncode != 0:
        sys.stderr.write(out.stderr)
        raise SystemExit(f"bench: {name} exited with {out.returncode}")
    return [json.loads(line[4:]) for line in out.stdout.splitlines() if line.startswith("ROW ")]


def fmt(value, unit):
    if value is None:
        return "—"
    return f"{value:.2f} {unit}" if value < 10 else f"{value:.1f} {unit}"


def table(rows):
    print("| figure | ours | baseline | ratio | goal | met |")
    print("|---|---|---|---|---|---|")
    for r in rows:
        ours, base, unit = r["ours"], r.get("baseline"), r["unit"]
        ratio = ours / base if base else None
        goals, met = [], True
        if "goal_ratio" in r:
            goals.append(f"≤ {r['goal_ratio']:g}×")
            met = met and ratio is not None and ratio <= r["goal_ratio"]
        if "goal_max" in r:
            goals.append(f"≤ {r['goal_max']:g} {unit}")
            met = met and ours <= r["goal_max"]
        verdict = ("yes" if met else "no") if goals else "—"
        print(f"| {r['figure']} | {fmt(ours, unit)} | {fmt(base, unit)} | "
              f"{'—' if ratio is None else f'{ratio:.2f}×'} | {', '.join(goals) or '—'} | {verdict} |")


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    build = sys.argv[1]
    pairs = int(sys.argv[sys.argv.index("--pairs") + 1]) if "--pairs" in sys.argv else 7
    rows = process_rows(build, pairs)
    for name in ("bench_decode", "bench_cache", "tolvaren_bench_list", "bench_signed_in", "bench_repair_pdf"):
        rows += program_rows(build, name, pairs)
    print(f"{os.cpu_count()} cores, {pairs} pairs after a warm-up, medians")
    table(rows)
    for name, exits in sorted(failed_starts.items()):
        print(f"note: {len(exits)} start(s) of {name} failed and were started again, untimed (exits {exits})")


if __name__ == "__main__":
    main()

#!/usr/bin/env bash
# Runs the release build's benchmarks and checks the goals of bench/goals.txt, one line each:
#
#   goal NAME: MEASURED (target TARGET) PASS|FAIL
#
# Usage: bench/run.sh [--quick] [FILTER]
#   FILTER     a regular expression; only goals whose name it matches are run
#   --quick    one run, one short repetition of each row: proves the script and the rows work,
#              not the figures
#
# A ratio is the median of each run's ratio of the row's median to its peer's, both from that
# run; the times shown are the medians over every run.
#
# Builds nothing. Exit status: 0 when every goal passed, 1 when one failed, 2 when a goal could
# not be measured (a missing executable or row, a row that reported an error).
#
# Environment:
#   MERGECAMP_BENCH_BIN          where the executables are (default build/release/bin)
#   MERGECAMP_BENCH_PROCESSES    runs of each executable, their repetitions pooled (default 3)
#   MERGECAMP_BENCH_REPETITIONS  repetitions of every row in each run, interleaved at random
#                                (default 20)
#   MERGECAMP_BENCH_MIN_TIME     seconds each repetition runs at least (default 0.03)
#   MERGECAMP_BENCH_CPU          pins the benchmarks to this core (taskset -c) when set
#   MERGECAMP_BENCH_SAVE_FOLDER  the folder the save rows write to (default under the build)
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
filter=""
for argument in "$@"; do
  case "$argument" in
    --quick) quick=1 ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $argument" >&2; exit 2 ;;
    *) filter="$argument" ;;
  esac
done

bin=${MERGECAMP_BENCH_BIN:-build/release/bin}
if [ "$quick" = 1 ]; then
  processes=${MERGECAMP_BENCH_PROCESSES:-1}
  repetitions=${MERGECAMP_BENCH_REPETITIONS:-1}
  min_time=${MERGECAMP_BENCH_MIN_TIME:-0.01}
else
  processes=${MERGECAMP_BENCH_PROCESSES:-3}
  repetitions=${MERGECAMP_BENCH_REPETITIONS:-20}
  min_time=${MERGECAMP_BENCH_MIN_TIME:-0.03}
fi
# Save passes are mostly fsync: write where the game would, on a disk, not in a memory folder.
export MERGECAMP_BENCH_SAVE_FOLDER=${MERGECAMP_BENCH_SAVE_FOLDER:-$(dirname "$bin")/bench-saves}

exec python3 - "$bin" "$processes" "$repetitions" "$min_time" "${MERGECAMP_BENCH_CPU:-}" "$filter" bench/goals.txt <<'PYTHON'
import json, os, re, statistics, subprocess, sys, tempfile

bin_dir, processes, repetitions, min_time, cpu, name_filter, goals_file = sys.argv[1:8]
UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
# What Google Benchmark appends to a row's name for its options (->Iterations(3), ->UseRealTime()).
OPTION_SUFFIXES = r"(/(iterations|repeats|min_time|min_warmup_time|threads):[^/]*|/real_time|/manual_time|/process_time)*"


def problem(message):
    print(f"error: {message}", file=sys.stderr)


def give_up(message):
    problem(message)
    sys.exit(2)


def parse_bound(text):
    match = re.fullmatch(r"(<=|>=)([0-9.]+)(x|ns|us|ms|s|MB)", text)
    if not match or (match[3] != "x" and match[1] != "<="):
        raise ValueError(f"bound {text!r} is not <=Nx, >=Nx or <=N<unit>")
    return match[1], float(match[2]), match[3]


goals = []
with open(goals_file) as lines:
    for number, line in enumerate(lines, 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = line.split()
        if len(fields) != 6:
            give_up(f"{goals_file}:{number}: expected 6 columns, found {len(fields)}")
        name, bench, row, peer, bound, allocs = fields
        try:
            operator, value, unit = parse_bound(bound)
        except ValueError as failure:
            give_up(f"{goals_file}:{number}: {failure}")
        if (unit == "x") != (peer != "-"):
            give_up(f"{goals_file}:{number}: a ratio needs a peer row, a fixed limit none")
        row, _, counter = row.partition(":")
        if unit == "MB" and not counter:
            give_up(f"{goals_file}:{number}: a bound in MB needs a counter (ROW:COUNTER)")
        goals.append(dict(name=name, bench=bench, row=row, counter=counter or None, peer=None if peer == "-" else peer,
                          operator=operator, value=value, unit=unit, bound=bound,
                          allocs=None if allocs == "-" else float(allocs)))

try:
    selected = [goal for goal in goals if re.search(name_filter, goal["name"])]
except re.error as failure:
    give_up(f"FILTER {name_filter!r}: {failure}")
if not selected:
    give_up(f"no goal matches {name_filter!r}")

# One process per executable, every row it needs in the same run.
rows_by_bench = {}
for goal in selected:
    wanted = rows_by_bench.setdefault(goal["bench"], [])
    for row in (goal["row"], goal["peer"]):
        if row is not None and row not in wanted:
            wanted.append(row)

runs = {}  # (bench, row) -> list of repetition entries
broken = set()  # (bench, row) that reported an error
for bench, rows in rows_by_bench.items():
    executable = os.path.join(bin_dir, bench)
    if not os.access(executable, os.X_OK):
        problem(f"{executable} is missing (build the release preset first)")
        continue
    pattern = "^(" + "|".join(re.escape(row) for row in rows) + ")" + OPTION_SUFFIXES + "$"
    # A process keeps some of the machine's state for its whole life (where it runs, what
    # shares the core), so the repetitions come from a few processes, not one.
    for process in range(int(processes)):
        with tempfile.NamedTemporaryFile(suffix=".json") as out:
            command = [executable, f"--benchmark_filter={pattern}", f"--benchmark_repetitions={repetitions}",
                       f"--benchmark_min_time={min_time}", "--benchmark_enable_random_interleaving=true",
                       f"--benchmark_out={out.name}", "--benchmark_out_format=json"]
            if cpu:
                command = ["taskset", "-c", cpu] + command
            finished = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if finished.returncode != 0:
                problem(f"{bench} exited with {finished.returncode}: {finished.stderr.strip()[-400:]}")
            try:
                report = json.load(open(out.name))
            except (OSError, ValueError) as failure:
                problem(f"{bench} wrote no readable report (does it have the rows {', '.join(rows)}?): {failure}")
                break
        for entry in report.get("benchmarks", []):
            if entry.get("run_type", "iteration") != "iteration":
                continue
            row = re.sub(OPTION_SUFFIXES + "$", "", entry["run_name"])
            if entry.get("error_occurred"):
                if (bench, row) not in broken:
                    problem(f"{bench} {row}: {entry.get('error_message', 'error')}")
                broken.add((bench, row))
                continue
            entry["process"] = process
            runs.setdefault((bench, row), []).append(entry)


def median_of(bench, row, counter=None, process=None):
    """The row's median over its repetitions (of one process, or all): time in ns, or the counter."""
    entries = [entry for entry in runs.get((bench, row), []) if process is None or entry["process"] == process]
    if not entries:
        return None
    if counter is not None:
        if any(counter not in entry for entry in entries):
            return None
        return statistics.median(entry[counter] for entry in entries)
    return statistics.median(entry["real_time"] * UNITS[entry["time_unit"]] for entry in entries)


def show_time(ns):
    for unit, scale in (("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


unmeasured = 0
failed = 0
for goal in selected:
    bench, row, peer = goal["bench"], goal["row"], goal["peer"]
    measured = median_of(bench, row, goal["counter"])
    reference = median_of(bench, peer) if peer else None
    if measured is None or (peer and reference is None):
        missing = [r for r in (row, peer) if r and median_of(bench, r, goal["counter"] if r == row else None) is None]
        if not any((bench, r) in broken for r in missing):
            problem(f"goal {goal['name']}: no figure for {', '.join(missing)} from {bench}")
        unmeasured += 1
        continue
    if goal["unit"] == "x":
        # Each process's row against its own peer, then the median of those ratios.
        ratios = []
        for process in sorted({entry["process"] for entry in runs[(bench, row)]}):
            mine, theirs = median_of(bench, row, None, process), median_of(bench, peer, None, process)
            if mine and theirs:
                ratios.append(mine / theirs)
        if goal["operator"] == "<=":
            ratio = statistics.median(ratios)
            passed = ratio <= goal["value"]
            text = f"{ratio:.2f}x {peer} ({show_time(measured)} against {show_time(reference)})"
            target = f"at most {goal['value']:g}x"
        else:
            ratio = 1 / statistics.median(ratios)
            passed = ratio >= goal["value"]
            text = f"{ratio:.1f}x faster than {peer} ({show_time(measured)} against {show_time(reference)})"
            target = f"at least {goal['value']:g}x faster"
    else:
        # A counter is taken to be in the bound's unit; a time is compared in ns.
        if goal["counter"] is None:
            passed = measured <= goal["value"] * UNITS[goal["unit"]]
            text = show_time(measured)
        else:
            passed = measured <= goal["value"]
            text = f"{measured:.3g} {goal['unit']} ({goal['counter']})"
        target = f"at most {goal['value']:g} {goal['unit']}"
    if goal["allocs"] is not None:
        counts = [entry.get("allocs/op") for entry in runs[(bench, row)]]
        if None in counts:
            problem(f"goal {goal['name']}: {bench} {row} reports no allocs/op")
            unmeasured += 1
            continue
        most = max(counts)
        passed = passed and most <= goal["allocs"]
        text += f", {most:.3g} allocs/op"
        target += f", {goal['allocs']:g} allocs/op"
    print(f"goal {goal['name']}: {text} (target {target}) {'PASS' if passed else 'FAIL'}", flush=True)
    failed += not passed

if unmeasured:
    sys.exit(2)
sys.exit(1 if failed else 0)
PYTHON

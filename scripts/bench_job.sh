#!/usr/bin/env bash
# The main job measured from outside, all in one run: the fsync calls of the whole job (every
# process, strace -c), its whole-process time (the best of RUNS runs, 3 by default, each on a
# fresh root) and the baseline, a plain write and read once of the work files the job leaves
# (bench_job_io), with the ratio of the two. The job's time is its own: the fresh root is laid
# out and synced before the clock starts. Targets: fewer than 400 fsync calls; the job at
# most 5 times the baseline. Sample 3 unless 1 or 2 is named. Exit code 2 when the job or a
# measurement fails. Uses the build in BUILD (build/release by default); builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${BUILD:-build/release}"
RUNS="${RUNS:-3}"
sample="${1:-3}"
command -v strace >/dev/null || { echo "strace is missing (scripts/setup.sh installs it)" >&2; exit 2; }
[ -x "$BUILD/bench/road/bench_job_io" ] || { echo "$BUILD/bench/road/bench_job_io is not built" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --install "$BUILD" --prefix "$work/clean/c/KOBU" >/dev/null ||
  { echo "the build in $BUILD cannot be installed" >&2; exit 2; }

# One job on a fresh copy of the installed root, under the command given (if any).
job() {
  rm -rf "$work/root"
  cp -a "$work/clean" "$work/root"
  sync
  local t0 t1
  t0=$(date +%s%N)
  if ! KOBU_ROOT="$work/root" "$@" "$work/root/c/KOBU/kobujob" \
      "$work/root/c/KOBU/samples/sample$sample.txt" >"$work/job.out" 2>&1; then
    tail -20 "$work/job.out" >&2
    echo "the main job failed" >&2
    exit 2
  fi
  t1=$(date +%s%N)
  job_ms=$(( (t1 - t0) / 1000000 ))
}

job strace -f -c -o "$work/strace.txt" -e trace=fsync,fdatasync,syncfs
[ -s "$work/strace.txt" ] || { echo "strace counted nothing" >&2; exit 2; }
calls() { awk -v s="$1" '$NF == s { n = $4 } END { print n + 0 }' "$work/strace.txt"; }
echo "main job on sample $sample: $(calls fsync) fsync, $(calls fdatasync) fdatasync and" \
     "$(calls syncfs) syncfs calls (target: fewer than 400 fsync)"

best=""
for _ in $(seq "$RUNS"); do
  job
  ms=$job_ms
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
project="$(awk '$1 == "project" && $2 == "folder" { print $3 }' "$work/job.out")"
[ -d "$project" ] || { echo "the job's project folder is not named in its summary" >&2; exit 2; }
io="$("$BUILD/bench/road/bench_job_io" "$project")" || { echo "the baseline cannot be measured" >&2; exit 2; }
read -r _ files _ bytes _ seconds <<<"$io"
base_ms="$(awk -v s="$seconds" 'BEGIN { printf "%.1f", s * 1000 }')"
ratio="$(awk -v a="$best" -v b="$seconds" 'BEGIN { printf "%.1f", (b > 0) ? a / (b * 1000) : 0 }')"
echo "main job whole-process time ${best} ms (best of $RUNS); plain write and read once of its $files work files ($bytes bytes, one sync) ${base_ms} ms; job / baseline = $ratio (target: at most 5, and the job under 1 s on a quiet machine)"

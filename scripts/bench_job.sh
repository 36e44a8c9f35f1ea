#!/usr/bin/env bash
# The main job measured from outside against its physical limit. One job runs first under
# strace and counts, over every process: the files it makes new, hard links, removals, renames,
# folders made, the programs started and the fsync, fdatasync and syncfs calls, with the time
# spent in the syncs (a sync of the file system waits for everything written to it, other
# programs' writes too). The new files are split into the work files of the project the job
# makes from the master set, those of the first scratch copy, and the job's own. Then RUNS
# pairs (5 by default) of whole-process runs at one time, alternating: the job on a fresh copy
# of the installed root, then its baseline, the job's physical limit (bench_job_io as a whole
# process: its start, a plain write once of files of the names and sizes of the work files
# the job leaves, one sync, a read of each back, and as many program starts as the job makes).
# Each side's folders are laid out before its clock starts and removed after it stops. It
# prints the median job time and the median CPU of those jobs' processes (no wrappers), the
# median baseline and the median of the pairs' ratios (the job's ratio to its physical
# limit), so that the machine's load weighs on both sides alike.
# The syncs are also counted per program (a thread's with its process's). CPU_RUNS more jobs
# (5 by default) run with each installed program behind a small shell wrapper that waits for
# it and notes the CPU time (user and system) it and the programs it waited for used: the
# median CPU of each program on its own, and of the job in all, with their ranges. Targets: job / limit at most 10 on a quiet machine; at most
# 30 fsync and fdatasync calls and no syncfs per job; at most 300 new files of the job's own,
# no hard link; at most 0.8 s of CPU over the job's programs. Sample 3 unless another is named.
# Exit code 2 when the job or a measurement fails. Uses the build in BUILD (build/release by
# default); builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${BUILD:-build/release}"
RUNS="${RUNS:-5}"
sample="${1:-3}"
fail() { echo "$1" >&2; exit 2; }
command -v strace >/dev/null || fail "strace is missing (scripts/setup.sh installs it)"
[ -x "$BUILD/bench/road/bench_job_io" ] || fail "$BUILD/bench/road/bench_job_io is not built"
work="$(mktemp -d)" || fail "no temporary folder (TMPDIR=${TMPDIR:-})"
trap 'rm -rf "$work"' EXIT
cmake --install "$BUILD" --prefix "$work/clean/c/KOBU" >/dev/null ||
  fail "the build in $BUILD cannot be installed"

now_ns() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The user and system seconds of this shell's waited-for children so far, in ms, into
# children_ms (bash's times must run in this shell: a subshell's children are its own).
children_cpu() {
  times >"$work/times"
  children_ms=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { v = $i; m = v; sub(/m.*/, "", m);
      sub(/^[0-9]+m/, "", v); sub(/s$/, "", v); t += m * 60 + v } printf "%d\n", t * 1000 + 0.5 }' "$work/times")
}

# One job on a fresh copy of the installed root, under the command given (if any); its time
# in ms in job_ms and the CPU of all its processes (each waits for those it starts) in
# job_cpu_ms. The copy is laid out and synced before the clock starts.
job() {
  rm -rf "$work/root"
  cp -a "$work/clean" "$work/root"
  sync
  local t0 t1 c0
  children_cpu
  c0=$children_ms
  t0=$(now_ns)
  if ! KOBU_ROOT="$work/root" "$@" "$work/root/c/KOBU/kobujob" \
      "$work/root/c/KOBU/samples/sample$sample.txt" >"$work/job.out" 2>&1; then
    tail -20 "$work/job.out" >&2
    fail "the main job failed"
  fi
  t1=$(now_ns)
  job_ms=$(( (t1 - t0) / 1000000 ))
  children_cpu
  job_cpu_ms=$(( children_ms - c0 ))
}

# The baseline on the project folder the last job left; its whole-process time in base_ms.
# Its new folder is removed and the file system synced before its clock starts, and the folder
# removed again after it stops, as the job's root is.
baseline() {
  local project t0 t1
  project="$(awk '$1 == "project" && $2 == "folder" { print $3 }' "$work/job.out")"
  [ -d "$project" ] || fail "the job's project folder is not named in its summary"
  rm -rf "$work/plain"
  sync
  t0=$(now_ns)
  io="$("$BUILD/bench/road/bench_job_io" "$project" "$work/plain" "$starts")" ||
    fail "the baseline cannot be measured"
  t1=$(now_ns)
  base_ms=$(( (t1 - t0) / 1000000 ))
  rm -rf "$work/plain"
}

# The file counts of one more job. Every process is traced to its own file with the resolved
# paths of its descriptors, all bytes of the names in hex, so that names compare as bytes.
mkdir "$work/trace"
rm -rf "$work/root"
cp -a "$work/clean" "$work/root"
# The names there before the job, spelled as strace spells them.
(cd "$work/root" && find "$PWD" -print0) | od -An -v -tx1 | tr -s ' \n' '\n\n' |
  awk 'NF { if ($1 == "00") { print s; s = "" } else s = s "\\x" $1 }' >"$work/before"
# The work files of the data folder's projects (the scratch copy apart) before the job.
data_files() {
  [ ! -d "$work/root/c/KOBUDATA" ] ||
    (cd "$work/root/c/KOBUDATA" && find . -mindepth 2 -path './zd*/*' -type f | LC_ALL=C sort)
}
data_files >"$work/data_before"
KOBU_ROOT="$work/root" strace -f -ff -ttt -T -y -xx -qq -o "$work/trace/t" \
  -e trace=open,openat,creat,link,linkat,unlink,unlinkat,rmdir,rename,renameat,renameat2,mkdir,mkdirat,execve,fsync,fdatasync,syncfs,clone,clone3,fork,vfork \
  "$work/root/c/KOBU/kobujob" "$work/root/c/KOBU/samples/sample$sample.txt" >"$work/job.out" 2>&1 ||
  { tail -20 "$work/job.out" >&2; fail "the main job failed under strace"; }
ls "$work/trace" | grep -q . || fail "strace traced nothing"
# The work files the job leaves that were not there: those of the project it makes from the
# master set (one file per record type) and of the scratch copy its opening makes when the root
# has none. Every other new file is the job's own (temporaries, logs, files made again).
data_files | LC_ALL=C comm -13 "$work/data_before" - >"$work/data_new"
scratch_new=$(grep -c '^\./zd999/' "$work/data_new" || true)
project_new=$(( $(wc -l <"$work/data_new") - scratch_new ))
# Each line after the id of the process or thread that made it, in the order of their times.
for t in "$work/trace"/t.*; do awk -v id="${t##*.}" '{ print id, $0 }' "$t"; done | sort -n -s -k2,2 |
  awk -v before="$work/before" -v project_new="$project_new" -v scratch_new="$scratch_new" \
      -v starts_file="$work/starts" '
  BEGIN { while ((getline p < before) > 0) have[p] = 1; hexd = "0123456789abcdef" }
  # The path of argument k (counted from 1) of a call whose arguments are (dirfd, "name", ...)
  # pairs: the name when absolute, else the folder of its descriptor and the name.
  function quoted(s, k,    i, n, out) {
    n = 0
    while (match(s, /"[^"]*"/)) {
      out = substr(s, RSTART + 1, RLENGTH - 2)
      if (++n == k) return out
      s = substr(s, RSTART + RLENGTH)
    }
    return ""
  }
  function dir_before(s, k,    n, d) {
    n = 0
    while (match(s, /<[^>]*>, "/)) {
      d = substr(s, RSTART + 1, RLENGTH - 5)
      if (++n == k) return d
      s = substr(s, RSTART + RLENGTH)
    }
    return ""
  }
  function full(s, k, at,    name, d) {
    name = quoted(s, k)
    if (substr(name, 1, 4) == "\\x2f" || !at) return name
    d = dir_before(s, k)
    return d "\\x2f" name
  }
  {
    id = $1
    line = $0
    sub(/^[0-9]+ [0-9.]+ /, "", line)
    # The time the call took (strace -T), taken off the end.
    took = 0
    if (match(line, / <[0-9.]+>$/)) { took = substr(line, RSTART + 2, RLENGTH - 3); line = substr(line, 1, RSTART - 1) }
    call = line; sub(/\(.*/, "", call)
    ok = line !~ /\) = -1 / && line ~ /\) = [0-9]/
    if (!ok) next
    # A new process or thread runs what its maker runs until it starts a program of its own.
    if (call ~ /^(clone|clone3|fork|vfork)$/) {
      child = line; sub(/.*\) = /, "", child)
      program[child] = program[id]
      next
    }
    if (call == "fsync" || call == "fdatasync" || call == "syncfs") {
      syncs[call]++
      waited[call] += took
      by_program[program[id] == "" ? "?" : program[id]]++
      next
    }
    if (call == "execve") {
      starts++
      p = quoted(line, 1); gsub(/\\x/, "", p)
      name = ""
      for (i = 1; i <= length(p); i += 2)
        name = name sprintf("%c", 16 * (index(hexd, substr(p, i, 1)) - 1) + index(hexd, substr(p, i + 1, 1)) - 1)
      sub(/.*\//, "", name)
      program[id] = name
      next
    }
    if (call == "open" || call == "openat" || call == "creat") {
      if (call != "creat" && line !~ /O_CREAT/) next
      r = line; sub(/.*\) = [0-9]+</, "", r); sub(/>$/, "", r)
      if (!(r in have)) { made++; have[r] = 1 }
      next
    }
    if (call == "link" || call == "linkat") { links++; next }
    if (call == "mkdir" || call == "mkdirat") { folders++; have[full(line, 1, call == "mkdirat")] = 1; next }
    if (call == "unlink" || call == "unlinkat" || call == "rmdir") {
      removed++; delete have[full(line, 1, call == "unlinkat")]; next
    }
    if (call ~ /^rename/) {
      renames++
      a = full(line, 1, call != "rename"); b = full(line, 2, call != "rename")
      delete have[a]; have[b] = 1
    }
  }
  END {
    printf "  files of one job: %d new files, %d folders made, %d hard links, %d removals, %d renames, " \
           "%d programs started; %d fsync, %d fdatasync and %d syncfs calls\n",
           made, folders, links, removed, renames, starts, syncs["fsync"], syncs["fdatasync"], syncs["syncfs"]
    printf "  time in those calls (under strace): fsync %.0f ms, syncfs %.0f ms\n", waited["fsync"] * 1000, waited["syncfs"] * 1000
    listed = ""
    for (p in by_program) listed = listed sprintf(" %s %d", p, by_program[p])
    printf "  syncs per program:%s\n", listed
    own = made - project_new - scratch_new
    printf "  of the new files, %d are the work files of the project the job makes from the master set " \
           "and %d those of the first scratch copy (one file per record type); %d are the job\047s own\n",
           project_new, scratch_new, own
    all = syncs["fsync"] + syncs["fdatasync"]
    printf "  targets: at most 300 new files of the job\047s own (%s), no hard link (%s), at most 30 fsync and " \
           "fdatasync calls and no syncfs (%s)\n",
           own <= 300 ? "met" : "NOT met", links == 0 ? "met" : "NOT met",
           all <= 30 && syncs["syncfs"] == 0 ? "met" : "NOT met"
    print starts > starts_file
  }' >"$work/counts"
# The programs the job starts, itself apart (strace started it): the baseline's starts.
starts=$(( $(cat "$work/starts") - 1 ))
[ "$starts" -ge 0 ] || fail "the job's program starts were not counted"

# The CPU of the job's programs: CPU_RUNS more jobs (5 by default) on copies of a root whose
# installed programs each run behind a wrapper. The wrapper waits for its program and notes its
# own id, its program's, its maker's, the program's name and the user and system seconds the
# program and the programs it waited for used (bash's times); a program's own CPU is that less
# what the programs it started used. The program takes the wrapper for the parent it watches.
# The medians over the runs are printed, each program's and the job's in all, with the range.
CPU_RUNS="${CPU_RUNS:-5}"
rm -rf "$work/wrapped"
cp -a "$work/clean" "$work/wrapped"
for prog in "$work/wrapped/c/KOBU"/*; do
  [ -f "$prog" ] && [ -x "$prog" ] && head -c4 "$prog" | grep -q 'ELF' || continue
  mv "$prog" "$prog.real"
  cat >"$prog" <<'WRAP'
#!/usr/bin/env bash
KOBU_PARENT=$$ "$0.real" "$@" <&0 &
pid=$!
wait "$pid"
rc=$?
# times, in this shell (a subshell has no children's times of its own).
times >"${0%/*}/KOBU_CPU.$$"
{ read -r _ _; read -r u s; } <"${0%/*}/KOBU_CPU.$$"
rm -f "${0%/*}/KOBU_CPU.$$"
echo "$$ $pid $PPID ${0##*/} $u $s" >>"${0%/*}/KOBU_CPU.LOG"
exit "$rc"
WRAP
  chmod +x "$prog"
done
: >"$work/cpu_runs"
for run in $(seq "$CPU_RUNS"); do
  rm -rf "$work/root"
  cp -a "$work/wrapped" "$work/root"
  cpu="$work/root/c/KOBU/KOBU_CPU.LOG"
  KOBU_ROOT="$work/root" "$work/root/c/KOBU/kobujob" \
    "$work/root/c/KOBU/samples/sample$sample.txt" >"$work/job.out" 2>&1 ||
    { tail -20 "$work/job.out" >&2; fail "the main job failed behind the wrappers"; }
  grep -q . "$cpu" 2>/dev/null || fail "the wrappers noted no CPU time"
  # One line per program of this run (its own CPU over its runs and how many) and one in all.
  awk -v run="$run" '
    function secs(t,    m) { m = t; sub(/m.*/, "", m); sub(/^[0-9]+m/, "", t); sub(/s$/, "", t); return m * 60 + t }
    { wrapper[NR] = $1; real[NR] = $2; maker[NR] = $3; name[NR] = $4; total[NR] = secs($5) + secs($6) }
    END {
      for (i = 1; i <= NR; i++) own[i] = total[i]
      # A wrapper made by a program is a program that program started (and waited for).
      for (i = 1; i <= NR; i++) for (j = 1; j <= NR; j++) if (maker[i] == real[j]) own[j] -= total[i]
      for (i = 1; i <= NR; i++) { by[name[i]] += own[i]; runs[name[i]]++; all += own[i] }
      for (p in by) printf "%s %s %.3f %d\n", run, p, by[p], runs[p]
      printf "%s (all) %.3f 0\n", run, all
    }' "$cpu" >>"$work/cpu_runs"
done
# The medians over the runs: the job's in all, and each program's, with their ranges.
awk -v n="$CPU_RUNS" '
  function med(p,    k, m, i, j, t, v) {
    m = cnt[p]; for (i = 1; i <= m; i++) v[i] = val[p, i]
    for (i = 2; i <= m; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    lo[p] = v[1]; hi[p] = v[m]
    return (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
  }
  { cnt[$2]++; val[$2, cnt[$2]] = $3; starts[$2] = $4 }
  END {
    all = med("(all)")
    printf "  CPU of the job\047s programs (user and system), median of %d wrapped jobs: %.2f s in all (%.2f-%.2f); target at most 0.8 s\n", n, all, lo["(all)"], hi["(all)"]
    listed = ""
    for (p in cnt) if (p != "(all)") {
      m = med(p)
      listed = listed sprintf(" %s %.2f s (%d run%s; %.2f-%.2f)", p, m, starts[p], starts[p] > 1 ? "s" : "", lo[p], hi[p])
    }
    printf "  per program:%s\n", listed
  }' "$work/cpu_runs" >>"$work/counts"

: >"$work/jobs"; : >"$work/job_cpus"; : >"$work/bases"; : >"$work/ratios"
for _ in $(seq "$RUNS"); do
  job
  baseline
  echo "$job_ms" >>"$work/jobs"
  echo "$job_cpu_ms" >>"$work/job_cpus"
  echo "$base_ms" >>"$work/bases"
  awk -v a="$job_ms" -v b="$base_ms" 'BEGIN { printf "%.3f\n", (b > 0) ? a / b : 0 }' >>"$work/ratios"
done
read -r _ files _ bytes _ _ _ _ <<<"$io"
echo "main job on sample $sample, $RUNS pairs of whole-process runs (load $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "  job median $(median <"$work/jobs") ms (runs: $(paste -sd' ' "$work/jobs"))"
echo "  CPU of those jobs' programs (user and system, no wrappers) median $(median <"$work/job_cpus") ms" \
     "(runs: $(paste -sd' ' "$work/job_cpus")); target at most 800 ms"
echo "  physical limit (a start, a plain write once of $files files of $bytes bytes, one sync, each read" \
     "back once, and the job's $starts program starts) median $(median <"$work/bases") ms" \
     "(runs: $(paste -sd' ' "$work/bases"))"
echo "  job / physical limit, median of the pairs = $(median <"$work/ratios" | awk '{ printf "%.1f", $1 }')" \
     "(pairs: $(paste -sd' ' "$work/ratios")); target at most 10 on a quiet machine"
cat "$work/counts"

#!/usr/bin/env bash
# Builds the release preset when needed, writes the benchmark corpus, runs the engine
# (with its copy baseline) and the python-docx comparator on it, and prints one table.
#
# Usage: bench/docengine/run.sh [CORPUS_FOLDER]
# Environment: FOLIOQUILL_BUILD_DIR (default build/release), FOLIOQUILL_BENCH_COUNT
# (documents, default 200), FOLIOQUILL_BENCH_ROUNDS (engine and copy rounds, default 5).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${FOLIOQUILL_BUILD_DIR:-$root/build/release}
corpus=${1:-$build/bench/corpus}
work=$build/bench/work
count=${FOLIOQUILL_BENCH_COUNT:-200}
rounds=${FOLIOQUILL_BENCH_ROUNDS:-5}
# Debian's python3-docx is installed for the system interpreter only.
python=/usr/bin/python3

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset release -S "$root" -B "$build" >/dev/null
fi
if ! cmake --build "$build" --target bench_docengine -j2 >"$build/bench_docengine.log" 2>&1; then
    cat "$build/bench_docengine.log" >&2
    echo "run.sh: building bench_docengine failed (is the engine target there?)" >&2
    exit 1
fi

rm -rf "$corpus"
corpus_line=$("$python" "$root/bench/docengine/gen_corpus.py" "$corpus" --count "$count")
# The corpus just written would otherwise be written back to disk during the timed rounds.
sync

engine_out=$("$build/bench/docengine/bench_docengine" "$corpus" --work "$work" --rounds "$rounds")
python_out=$("$python" "$root/bench/docengine/docx_append.py" "$corpus" --work "$work")

result() { # result OUTPUT KEY
    sed -n 's/^RESULT .*\b'"$2"'=\([0-9.]*\).*/\1/p' <<<"$1"
}
documents=$(result "$engine_out" documents)
copy_s=$(result "$engine_out" copy_seconds)
engine_s=$(result "$engine_out" engine_seconds)
python_s=$(result "$python_out" python_seconds)

awk -v n="$documents" -v c="$copy_s" -v e="$engine_s" -v p="$python_s" \
    -v corpus="$corpus_line" -v rounds="$rounds" -v cores="$(nproc)" 'BEGIN {
    printf "%s\n", corpus
    printf "machine: %d cores; engine and copy: the median round of %d, python-docx: 1 round\n\n",
        cores, rounds
    printf "%-40s %10s %10s\n", "", "seconds", "docs/s"
    printf "%-40s %10.3f %10.1f\n", "copy each file twice (fsync)", c, n / c
    printf "%-40s %10.3f %10.1f\n", "engine: header step + footer step", e, n / e
    printf "%-40s %10.3f %10.1f\n", "python-docx: one header append", p, n / p
    printf "\n%-40s %10.2f   target <= 1.6   %s\n", "engine time / copy time", e / c,
        (e / c <= 1.6 ? "met" : "MISSED")
    printf "%-40s %10.2f   target >= 20    %s\n", "engine docs/s / python-docx docs/s", p / e,
        (p / e >= 20 ? "met" : "MISSED")
}'
echo
echo "engine by document kind:"
grep '^  ' <<<"$engine_out"

#!/usr/bin/env bash
# Builds the release preset when needed, writes the corpus once, runs the benchmark.
#   bench/legacy/run.sh [CORPUS_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${FOLIOQUILL_BUILD_DIR:-build/release}
corpus=${1:-$build/bench/legacy-corpus}
count=${FOLIOQUILL_BENCH_COUNT:-100}
if [ ! -x "$build/bench/legacy/bench_legacy" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target bench_legacy
fi
if [ "$(ls "$corpus"/*.doc 2>/dev/null | wc -l)" -ne "$count" ]; then
    rm -rf "$corpus"
    bench/legacy/gen_corpus.sh "$corpus" "$count" >/dev/null
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/bench/legacy/bench_legacy" "$corpus" "$out"

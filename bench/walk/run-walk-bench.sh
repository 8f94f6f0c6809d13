#!/usr/bin/env bash
# Builds the release benchmark and times the folder walk against find(1) on a generated
# tree of 10,000 folders and 100,000 files, kept under build/release for later runs.
# Extra arguments go to bench_walk (for example --extension doc or --runs 9).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset release >/dev/null
cmake --build --preset release --target bench_walk
build/release/bench/walk/bench_walk --tree build/release/bench/walk/tree "$@"

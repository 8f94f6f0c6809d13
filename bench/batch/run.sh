#!/usr/bin/env bash
# Throughput of the batch run: the processing layer against the same calls made straight on
# the engine, then the folioquill-batch command on the same corpus, timed end to end.
#
#     bench/batch/run.sh [CORPUS_DIR]
#
# Without a corpus, the engine benchmark's generator writes one (bench/docengine).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${FOLIOQUILL_BUILD_DIR:-build/release}
corpus=${1:-$build/bench/corpus}
rounds=${FOLIOQUILL_BENCH_ROUNDS:-3}

if [ ! -x "$build/bench/batch/bench_batch" ] || [ ! -x "$build/src/batch/folioquill-batch" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target bench_batch folioquill-batch
fi
if [ ! -d "$corpus" ] || [ -z "$(ls "$corpus"/*.docx 2>/dev/null)" ]; then
    generator=bench/docengine/gen_corpus.py
    if [ ! -f "$generator" ]; then
        echo "no corpus in $corpus and no $generator to make one" >&2
        exit 2
    fi
    /usr/bin/python3 "$generator" "$corpus"
fi

# Its verdict (processing within 1.2 times the engine level) is the script's exit status,
# given once the command-line figures below are printed too.
status=0
"$build/bench/batch/bench_batch" "$corpus" "$rounds" || status=$?

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s.%N)
"$build/src/batch/folioquill-batch" --header-text Confidential --footer-text "Page footer" \
    --extension docx --output-folder "$out" "$corpus" 2>/dev/null
end=$(date +%s.%N)
count=$(ls "$out" | wc -l)
echo "folioquill-batch     $(echo "$end - $start" | bc) s for $count documents (process start included)"

# Documents at a time: the same command with one job and with two (one per core here), in
# pairs run alternately. Each run writes into a folder of its own and nothing is deleted
# until the end: on a file system that skips recently freed inodes when it creates a file
# (ext4 without a journal), deleting a run's output just before the next run would charge
# that run for it.
pairs=${FOLIOQUILL_BENCH_PAIRS:-3}
ratios=()
for pair in $(seq "$pairs"); do
    declare -A seconds=()
    for jobs in 1 2; do
        folder="$out/jobs-$pair-$jobs"
        mkdir "$folder"
        start=$(date +%s.%N)
        "$build/src/batch/folioquill-batch" --header-text Confidential \
            --footer-text "Page footer" --extension docx --output-folder "$folder" \
            --jobs "$jobs" "$corpus" 2>/dev/null
        end=$(date +%s.%N)
        seconds[$jobs]=$(echo "$end - $start" | bc)
    done
    ratio=$(echo "scale=2; ${seconds[1]} / ${seconds[2]}" | bc)
    ratios+=("$ratio")
    echo "folioquill-batch --jobs 1 ${seconds[1]} s, --jobs 2 ${seconds[2]} s: $ratio x the documents per second"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | sed -n "$(( (pairs + 1) / 2 ))p")
echo "--jobs 2 / --jobs 1 documents per second, median of $pairs pairs: $median x (target >= 1.6)"
exit "$status"

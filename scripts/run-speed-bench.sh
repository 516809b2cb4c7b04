#!/usr/bin/env bash
# Builds the plain (optimised) toolkit's speed comparison and runs it on its family of clips:
# decoding against giflib, the compressor program's encoding against gifsicle (when installed),
# the heap of a streamed video and the compressor's start-up with no arguments and no display.
# Arguments go to the benchmark program. Without any, every run is repeated three times, the
# repetitions interleaved so that a busy moment of the machine does not fall on one side only,
# and the medians are compared; then the whole comparison runs once more on family 1, pictures
# of the same kinds from other seeds, so that the figures are checked on content the code was not
# tuned to. It fails when either family misses a target. With only --family=N, that family alone
# runs with the repetitions. CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build's jobs.
# Usage: scripts/run-speed-bench.sh [--family=N] [benchmark flags]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/build
cmake -S "$root" -B "$dir" -G Ninja >/dev/null
cmake --build "$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target speed_bench >/dev/null
repeated=(--benchmark_repetitions=3 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)
if [ $# -eq 1 ] && [[ $1 == --family=* ]]; then
  exec "$dir/bin/speed_bench" "$1" "${repeated[@]}"
fi
if [ $# -gt 0 ]; then
  exec "$dir/bin/speed_bench" "$@"
fi
status=0
"$dir/bin/speed_bench" "${repeated[@]}" || status=1
echo
echo "Checking the figures once more on clip family 1: pictures of the same kinds from other seeds."
echo
"$dir/bin/speed_bench" --family=1 "${repeated[@]}" || status=1
exit $status

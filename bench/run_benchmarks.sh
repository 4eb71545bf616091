#!/usr/bin/env bash
# Builds the benchmarks (Release, into build/) and runs them in an X server of their own, so that
# the copy to a real window is measured too; the ratios follow the figures. Arguments go to
# Google Benchmark (for instance --benchmark_filter=load).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target facility_bench >/dev/null
exec bash scripts/with-own-x-server.sh build/bench/facility_bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@"

#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/, seeds them with the corpus generator's files
# and runs each for a bounded time (FUZZ_SECONDS, 60 by default), side by side. Any finding fails
# the run and leaves its input in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSEASIDE_FUZZ=ON -DBUILD_TESTING=OFF -DSEASIDE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
targets=(load_bitmap_fuzz draw_image_fuzz frame_sequence_fuzz)
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}" make_corpus

work=build-fuzz
rm -rf "$work/seeds"
"$work/fuzz/make_corpus" "$work/seeds"
mkdir -p "$work/findings"

# A load of any file into the scene's buffers, made before the first input, needs no allocation
# near a megabyte; the draw target makes sources up to 640 x 400 itself; the frame target's
# pictures are all smaller than 50 x 40.
declare -A malloc_limit_mb=([load_bitmap_fuzz]=1 [draw_image_fuzz]=4 [frame_sequence_fuzz]=1)
# Half a kilobyte plays a hundred and more operations; 0 leaves the length to libFuzzer.
declare -A max_len=([load_bitmap_fuzz]=0 [draw_image_fuzz]=0 [frame_sequence_fuzz]=512)

# All the targets at once, each for its whole time: with fewer processors than targets they share
# them, and the whole run lasts FUZZ_SECONDS.
fuzz_one() {
  local target=$1
  mkdir -p "$work/corpus/$target"
  if "$work/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb="${malloc_limit_mb[$target]}" \
    -max_len="${max_len[$target]}" -timeout=10 -print_final_stats=1 -artifact_prefix="$work/findings/$target-" \
    "$work/corpus/$target" "$work/seeds/$target" >"$work/$target.log" 2>&1; then
    echo passed >"$work/$target.verdict"
  else
    echo failed >"$work/$target.verdict"
  fi
}
echo "== ${targets[*]}, ${seconds} s each"
for target in "${targets[@]}"; do
  rm -f "$work/$target.verdict"
  fuzz_one "$target" &
done
wait

status=0
for target in "${targets[@]}"; do
  echo "== $target"
  if [ "$(cat "$work/$target.verdict" 2>/dev/null)" = passed ]; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)|DONE +cov:' "$work/$target.log" || true
  else
    status=1
    tail -n 60 "$work/$target.log"
  fi
done
[ "$status" = 0 ] || { echo "fuzzing found something: see $work/findings/" >&2; exit 1; }

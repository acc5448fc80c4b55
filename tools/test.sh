#!/usr/bin/env bash
# Installs what is missing, builds the game twice (normal, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds, then builds the sound tests with
# ThreadSanitizer and runs them there (the sound runtime's mixer, stream and output threads). Besides one
# process per test, ctest runs each test program once whole and once whole in a shuffled order, with a seed
# that changes from run to run and is printed here, so a test that passes only alone or only after another
# fails. Every benchmark then runs briefly, so one that crashes fails the command. GL tests and benchmarks
# need a display: without one they run under a virtual X server. Whatever the build folders hold (the play
# command builds only the game), the tests and the benchmarks are turned on, and a run in which no test ran
# fails. The sanitizer builds compile while the normal build's tests run, and their tests start as soon as
# they are built; each part's output is kept and printed in the order above, the normal build's last.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh > build-deps.log 2>&1 || { cat build-deps.log; exit 1; }
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=OFF -DQUORVANE_TESTS=ON \
  -DQUORVANE_BENCH=ON > /dev/null
cmake --build build -j "$jobs"
# The sanitizer builds' content is written by the normal build's builder, with its cache of rendered sound
# and encoded videos: the same bytes, minutes sooner than a sanitized builder draws and encodes them.
shared_content=(-DQUORVANE_CONTENT_BUILDER="$PWD/build/quorvane-content" -DQUORVANE_SOUND_CACHE_DIR="$PWD/build/sound-cache")
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_TESTS=ON \
  -DQUORVANE_BENCH=OFF "${shared_content[@]}" > /dev/null
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_TSAN=ON -DQUORVANE_TESTS=ON -DQUORVANE_BENCH=OFF \
  "${shared_content[@]}" > /dev/null

run() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
  else
    "$@"
  fi
}

# The shuffled runs' order: gtest reads the seed from the environment; the same seed repeats the order.
GTEST_RANDOM_SEED=$(( $(date +%s) % 99999 + 1 ))
export GTEST_RANDOM_SEED
echo "== the shuffled runs use GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED"

logs=$(mktemp -d /tmp/quorvane-test-XXXXXX)
trap 'rm -rf "$logs"' EXIT

# The sanitizer builds, then their tests: the sound tests under ThreadSanitizer beside the others. The compiler
# gives way to the tests running meanwhile.
sanitized() {
  local status=0
  nice cmake --build build-sanitize -j "$jobs" > "$logs/build-sanitize.txt" 2>&1 || { cat "$logs/build-sanitize.txt"; return 1; }
  nice cmake --build build-tsan -j "$jobs" --target test_audio > "$logs/build-tsan.txt" 2>&1 || { cat "$logs/build-tsan.txt"; return 1; }
  mkdir -p build-tsan/test-home
  env HOME="$PWD/build-tsan/test-home" XDG_DATA_HOME="$PWD/build-tsan/test-home/.local/share" \
    SDL_AUDIODRIVER=dummy QUORVANE_BUILD_DIR="$PWD/build-tsan" TSAN_OPTIONS="halt_on_error=1" \
    timeout 600 build-tsan/tests/test_audio --gtest_brief=1 > "$logs/tsan.txt" 2>&1 &
  local tsan=$!
  run ctest --test-dir build-sanitize -j "$jobs" --output-on-failure --timeout 300 --no-tests=error \
    > "$logs/sanitize.txt" 2>&1 || status=1
  wait "$tsan" || { echo "the sound tests failed under ThreadSanitizer" > "$logs/tsan-failed.txt"; status=1; }
  return $status
}
sanitized > "$logs/sanitized.txt" 2>&1 &
sanitized_job=$!

status=0
normal=0
run ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300 --no-tests=error > "$logs/normal.txt" 2>&1 || normal=1
shopt -s nullglob
benches=(build/bench/*_bench)
shopt -u nullglob
: > "$logs/bench.txt"
[ ${#benches[@]} -gt 0 ] || { echo "no benchmark was built" >> "$logs/bench.txt"; status=1; }
for bench in "${benches[@]}"; do
  log="build/bench/$(basename "$bench").log"
  if ! run timeout 300 "$bench" --benchmark_min_time=0.01 > "$log" 2>&1 || grep -q "ERROR OCCURRED" "$log"; then
    cat "$log" >> "$logs/bench.txt"
    echo "$bench failed" >> "$logs/bench.txt"
    status=1
  fi
done
wait "$sanitized_job" || status=1

echo "== tests, sanitizer build"
cat "$logs/sanitized.txt"
[ -f "$logs/sanitize.txt" ] && cat "$logs/sanitize.txt"
echo "== sound tests, ThreadSanitizer build"
[ -f "$logs/tsan.txt" ] && cat "$logs/tsan.txt"
[ -f "$logs/tsan-failed.txt" ] && cat "$logs/tsan-failed.txt"
echo "== benchmarks, a short run of each"
cat "$logs/bench.txt"
# CTest's summary of the normal build comes last.
echo "== tests, normal build"
cat "$logs/normal.txt"
[ $normal -eq 0 ] || status=1
exit $status

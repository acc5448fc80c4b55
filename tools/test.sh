#!/usr/bin/env bash
# Installs what is missing, builds the game twice (normal, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds, then builds the sound tests with
# ThreadSanitizer and runs them there (the sound runtime's mixer, stream and output threads). Besides one
# process per test, ctest runs each test program once whole and once whole in a shuffled order, with a seed
# that changes from run to run and is printed here, so a test that passes only alone or only after another
# fails. Every benchmark also runs briefly, so one that crashes fails the command. GL tests and benchmarks
# need a display: without one they run under a virtual X server. Whatever the build folders hold (the play
# command builds only the game), the tests and the benchmarks are turned on, and a run in which no test ran
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh > build-deps.log 2>&1 || { cat build-deps.log; exit 1; }
jobs=$(nproc)

# Each stage's time, in seconds from the start, so a slow run shows where it went.
stage() { echo "== $1 ($SECONDS s)"; }

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=OFF -DQUORVANE_TESTS=ON \
  -DQUORVANE_BENCH=ON > /dev/null
# The sanitizer builds' content is written by the normal build's builder, with its cache of rendered sound
# and encoded videos: the same bytes, minutes sooner than a sanitized builder draws and encodes them. So the
# builder and its content come first; then the three builds compile side by side, each taking the cores the
# others leave idle (their links, the last few files of a library that the next waits for).
cmake --build build -j "$jobs" --target content
shared_content=(-DQUORVANE_CONTENT_BUILDER="$PWD/build/quorvane-content" -DQUORVANE_SOUND_CACHE_DIR="$PWD/build/sound-cache")
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_TESTS=ON \
  -DQUORVANE_BENCH=OFF "${shared_content[@]}" > /dev/null
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_TSAN=ON -DQUORVANE_TESTS=ON -DQUORVANE_BENCH=OFF \
  "${shared_content[@]}" > /dev/null
stage "the builder and the content are current; building the three builds"
bash -c "cmake --build build-tsan -j $jobs --target test_audio & tsan=\$!
  cmake --build build-sanitize -j $jobs; built=\$?; wait \$tsan || built=1; exit \$built" > build-sanitizers.log 2>&1 &
sanitizers=$!
trap 'kill "$sanitizers" 2>/dev/null' EXIT
normal=0
cmake --build build -j "$jobs" || normal=1
stage "normal build done"
if ! wait "$sanitizers"; then
  cat build-sanitizers.log
  echo "the sanitizer builds failed (build-sanitizers.log)"
  exit 1
fi
trap - EXIT
[ "$normal" = 0 ] || exit 1
stage "sanitizer builds done"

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

status=0
stage "tests, sanitizer build"
run ctest --test-dir build-sanitize -j "$jobs" --output-on-failure --timeout 300 --no-tests=error || status=1
# The sound tests under ThreadSanitizer and the benchmarks' short runs go side by side: the one waits on its
# threads and on the sound clock more than it computes, and the others each run on a core or a few.
stage "sound tests, ThreadSanitizer build, beside a short run of each benchmark"
mkdir -p build-tsan/test-home
env HOME="$PWD/build-tsan/test-home" XDG_DATA_HOME="$PWD/build-tsan/test-home/.local/share" \
  SDL_AUDIODRIVER=dummy QUORVANE_BUILD_DIR="$PWD/build-tsan" TSAN_OPTIONS="halt_on_error=1" \
  timeout 600 build-tsan/tests/test_audio --gtest_brief=1 > build-tsan/test_audio.log 2>&1 &
tsan=$!
trap 'kill "$tsan" 2>/dev/null' EXIT
shopt -s nullglob
benches=(build/bench/*_bench)
shopt -u nullglob
if [ ${#benches[@]} -gt 0 ]; then
  run bash tools/benchbrief.sh $(( jobs > 1 ? jobs / 2 : 1 )) "${benches[@]}" || status=1
else
  echo "no benchmark was built"
  status=1
fi
tsan_status=0
wait "$tsan" || tsan_status=1
trap - EXIT
cat build-tsan/test_audio.log
[ "$tsan_status" = 0 ] || { echo "the sound tests failed under ThreadSanitizer (build-tsan/test_audio.log)"; status=1; }
# CTest's summary of the normal build comes last.
stage "tests, normal build"
run ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300 --no-tests=error || status=1
stage "done"
exit $status

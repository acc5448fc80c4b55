#!/usr/bin/env bash
# Installs what is missing, builds the game twice (normal, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and the sound tests a third time with ThreadSanitizer (the sound runtime's mixer,
# stream and output threads), then runs under one ctest every test of both builds, the sound tests under
# ThreadSanitizer and a short run of each benchmark, so one that crashes fails the command. Besides one process per
# test, ctest runs each test program of the normal build once whole and once whole in a shuffled order, with a seed
# that changes from run to run and is printed here, so a test that passes only alone or only after another
# fails. GL tests and benchmarks need a display: without one they run under a virtual X server. Whatever the
# build folders hold (the play command builds only the game), the tests and the benchmarks are turned on, and a
# run in which no test ran fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh > build-deps.log 2>&1 || { cat build-deps.log; exit 1; }
jobs=$(nproc)

# Each stage's time, in seconds from the start, and the CPU time that the command's finished processes have taken
# until then (the shell's children, user and system), so a slow run shows where it went.
stage() {
  times > build/stage-times.txt # the second line is the children's
  echo "== $1 ($SECONDS s, $(awk -F'[ms ]' 'NR == 2 { printf "%d", $1 * 60 + $2 + $4 * 60 + $5 }' build/stage-times.txt) s of CPU)"
}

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

# Every test of the command goes under one ctest, which keeps all the cores busy until the last test ends: the
# sanitizer build's tests, the normal build's, the sound tests under ThreadSanitizer (which wait on their threads
# and on the sound clock more than they compute) and a short run of each benchmark. The long tests of either build
# start first, and the short ones fill the cores they leave idle. The sanitizer builds' tests are named by their
# build ("sanitize/...", "tsan/..."), the benchmarks' runs "bench/..."; ctest's summary comes last.
status=0
mkdir -p build-tests build-tsan/test-home
{
  echo "# Written by tools/test.sh: the tests of the sanitizer and normal builds, the ThreadSanitizer sound tests and"
  echo "# a short run of each benchmark, for one ctest."
  echo "subdirs([==[$PWD/build-sanitize]==])"
  echo "subdirs([==[$PWD/build]==])"
  # Only a program that was built: a tree without tests shows as one where ctest found none.
  if [ -x build-tsan/tests/test_audio ]; then
    echo "add_test(tsan/test_audio /usr/bin/env [==[HOME=$PWD/build-tsan/test-home]==]" \
      "[==[XDG_DATA_HOME=$PWD/build-tsan/test-home/.local/share]==] SDL_AUDIODRIVER=dummy" \
      "[==[QUORVANE_BUILD_DIR=$PWD/build-tsan]==] TSAN_OPTIONS=halt_on_error=1" \
      "[==[$PWD/build-tsan/tests/test_audio]==] --gtest_brief=1)"
    echo "set_tests_properties(tsan/test_audio PROPERTIES TIMEOUT 600 COST 5000)"
  fi
  shopt -s nullglob
  benches=(build/bench/*_bench)
  shopt -u nullglob
  for bench in "${benches[@]}"; do
    echo "add_test(bench/$(basename "$bench") bash [==[$PWD/tools/benchbrief.sh]==] 1 [==[$PWD/$bench]==])"
    echo "set_tests_properties(bench/$(basename "$bench") PROPERTIES COST 1000)"
  done
} > build-tests/CTestTestfile.cmake
if [ ! -x build-tsan/tests/test_audio ]; then
  echo "the sound tests were not built under ThreadSanitizer"
  status=1
fi
if [ ${#benches[@]} -eq 0 ]; then
  echo "no benchmark was built"
  status=1
fi
stage "tests: the sanitizer build, the normal build, the ThreadSanitizer sound tests and the benchmarks"
run ctest --test-dir build-tests -j "$jobs" --output-on-failure --timeout 300 --no-tests=error || status=1
stage "done"
exit $status

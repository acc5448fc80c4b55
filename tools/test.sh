#!/usr/bin/env bash
# Installs what is missing, builds the game twice (normal, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and the sound tests a third time with ThreadSanitizer (the sound runtime's mixer,
# stream and output threads), then runs every test of both builds, the sound tests under ThreadSanitizer and a
# short run of each benchmark, so one that crashes fails the command; the normal build's tests, and each build's
# walk, start while the sanitizer builds still compile and link. Besides one process per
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
# The sanitizer builds' content is the normal build's builder's, with its cache of rendered sound and encoded
# videos: the same bytes, minutes sooner than a sanitized builder draws and encodes them. The sanitizer build's tree
# is a copy of the normal build's, which that builder then finds current (a minute of CPU time sooner again than its
# drawing every picture a second time).
shared_content=(-DQUORVANE_CONTENT_BUILDER="$PWD/build/quorvane-content" -DQUORVANE_SOUND_CACHE_DIR="$PWD/build/sound-cache")
# The sanitizer builds keep line tables only: their reports still name each frame's function, file and line, and
# they compile in about three quarters of the CPU time that the full debugging information takes.
line_tables=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_TESTS=ON \
  -DQUORVANE_BENCH=OFF "${shared_content[@]}" "${line_tables[@]}" > /dev/null
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_TSAN=ON -DQUORVANE_TESTS=ON -DQUORVANE_BENCH=OFF \
  "${shared_content[@]}" "${line_tables[@]}" > /dev/null
# The builds compile side by side from the start, each taking the cores the others leave idle (the builder's
# drawing and encoding, their links, the last few files of a library that the next waits for). Each makes its
# walk's program first (the game's code, the support library and the content builder are most of a build), so that
# the walk, the longest of its tests, starts while the rest compiles; the ThreadSanitizer build, whose sound tests
# run only once the sanitizer build is done, starts after the sanitizer build's walk program, and the sanitizer
# build has its content once the normal build's builder has written the normal build's (and filled the cache of
# sound and videos).
mkdir -p build-tests
rm -f build-tests/builder.ready build-tests/sanitize-walk.ready build-tests/*-walk.log # an earlier command's
bash -c "cmake --build build-sanitize -j $jobs --target test_walk; walk=\$?
  cmake --build build-tsan -j $jobs --target test_audio & tsan=\$!
  while [ ! -e build-tests/builder.ready ]; do kill -0 \$PPID 2> /dev/null || exit 1; sleep 1; done
  rm -rf build-sanitize/Content; cp -a build/Content build-sanitize/ 2> /dev/null
  [ \$walk = 0 ] && cmake --build build-sanitize -j $jobs --target content && touch build-tests/sanitize-walk.ready
  cmake --build build-sanitize -j $jobs; built=\$?; wait \$tsan || built=1; exit \$built" > build-sanitizers.log 2>&1 &
sanitizers=$!
# On an early exit, what the command's jobs still run is stopped: the builds and the ctests in the background, their
# tests and the virtual X servers, which would otherwise run on to their timeouts. Each process is held before its
# children are listed, so that none starts another unseen, and all are then ended together. pgrep is called bare,
# so that the subshell that reads its list is pgrep itself, which leaves itself out.
stop_started() {
  local pids=() queue=($(pgrep -P $$)) p
  while [ ${#queue[@]} -gt 0 ]; do
    p=${queue[0]}
    queue=("${queue[@]:1}")
    kill -STOP "$p" 2>/dev/null || continue
    pids+=("$p")
    queue+=($(pgrep -P "$p")) || true
  done
  [ ${#pids[@]} -gt 0 ] || return 0
  kill -TERM "${pids[@]}" 2>/dev/null || true
  kill -CONT "${pids[@]}" 2>/dev/null || true
}
trap stop_started EXIT

run() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
  else
    "$@"
  fi
}

# The new player's walk of a build, in a ctest of its own over that build's walk program alone (its tests as the
# build's own ctest lists them): the walks are the longest tests by far, and each starts as soon as its program is
# built, at the normal priority; the build's other ctest leaves it out.
walk_regex() { echo "^$1NewPlayer\\."; }
walk_tests() { # build folder, test name prefix, log
  mkdir -p "build-tests/$1-walk"
  {
    echo "# Written by tools/test.sh: the new player's walk of $1 alone, for a ctest of its own."
    for f in "$PWD/$1/tests"/test_walk\[*\]_include.cmake; do
      echo "include([==[$f]==])"
    done
  } > "build-tests/$1-walk/CTestTestfile.cmake"
  # An unbuilt walk program shows as the build's own ctest shows it: a test of its name that fails.
  ctest --test-dir "build-tests/$1-walk" -R "$(walk_regex "$2")|^test_walk_NOT_BUILT\$" --output-on-failure \
    --timeout 900 --no-tests=error > "$3" 2>&1
}
walks=()
( while [ ! -e build-tests/sanitize-walk.ready ] && kill -0 "$sanitizers" 2>/dev/null; do sleep 1; done
  [ -e build-tests/sanitize-walk.ready ] || { echo "the sanitizer build's walk was not built"; exit 1; }
  walk_tests build-sanitize sanitize/ build-tests/sanitize-walk.log ) &
walks+=($!)

# The normal build's builder and content first (the sanitizer build waits for them), then its walk's program.
cmake --build build -j "$jobs" --target content
touch build-tests/builder.ready
stage "the builder and the content are current"
normal=0
if cmake --build build -j "$jobs" --target test_walk; then
  stage "the normal build's walk program is built"
  # The lists of tests found in the programs linked so far are written once, here, before the walk's ctest and,
  # later, the build's own read them: two ctests writing one list at once could leave tests out of either (where
  # the rest of the build has nothing to do, the build's ctest starts seconds after the walk's).
  ctest --test-dir build -N > /dev/null
  walk_tests build "" build-tests/build-walk.log &
  walks+=($!)
  cmake --build build -j "$jobs" || normal=1
else
  normal=1
fi
stage "normal build done"

# The shuffled runs' order: gtest reads the seed from the environment; the same seed repeats the order.
GTEST_RANDOM_SEED=$(( $(date +%s) % 99999 + 1 ))
export GTEST_RANDOM_SEED
echo "== the shuffled runs use GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED"

# Two ctests run the command's tests besides the walks, the normal build's with a short run of each benchmark, and
# the sanitizer builds' with the sound tests under ThreadSanitizer (which wait on their threads and on the sound
# clock more than they compute). The normal build's start as soon as that build is done: the sanitizer builds end
# on a few long links, whose idle cores they fill. Each ctest starts its long tests first (the whole and shuffled
# runs, the content checks), and the short ones fill the cores they leave idle. The sanitizer builds' tests are
# named by their build ("sanitize/...", "tsan/..."), the benchmarks' runs "bench/..."; the normal build's run is
# shown whole once it ends, and the summaries come last.
status=0
mkdir -p build-tests/normal build-tests/sanitizers build-tsan/test-home
rm -f build-tests/CTestTestfile.cmake # an earlier command's single run
shopt -s nullglob
benches=(build/bench/*_bench)
shopt -u nullglob
{
  echo "# Written by tools/test.sh: the tests of the normal build and a short run of each benchmark, for one ctest."
  echo "subdirs([==[$PWD/build]==])"
  for bench in "${benches[@]}"; do
    echo "add_test(bench/$(basename "$bench") bash [==[$PWD/tools/benchbrief.sh]==] 1 [==[$PWD/$bench]==])"
    echo "set_tests_properties(bench/$(basename "$bench") PROPERTIES COST 1000)"
  done
} > build-tests/normal/CTestTestfile.cmake
if [ ${#benches[@]} -eq 0 ]; then
  echo "no benchmark was built"
  status=1
fi
normal_tests=0
if [ "$normal" = 0 ]; then
  # At a lower priority: the sanitizer builds, and then their tests, which start later and end with the sanitizer
  # walk, the longest of all, take the cores they need first, and these fill the rest.
  run nice -n 4 ctest --test-dir build-tests/normal -j "$jobs" -E "$(walk_regex "")" --output-on-failure --timeout 300 \
    --no-tests=error > build-tests/normal.log 2>&1 &
  normal_tests=$!
fi

if ! wait "$sanitizers"; then
  cat build-sanitizers.log
  echo "the sanitizer builds failed (build-sanitizers.log)"
  exit 1
fi
[ "$normal" = 0 ] || exit 1
stage "sanitizer builds done"

{
  echo "# Written by tools/test.sh: the tests of the sanitizer build and the ThreadSanitizer sound tests, for one"
  echo "# ctest."
  echo "subdirs([==[$PWD/build-sanitize]==])"
  # Only a program that was built: a tree without tests shows as one where ctest found none.
  if [ -x build-tsan/tests/test_audio ]; then
    echo "add_test(tsan/test_audio /usr/bin/env [==[HOME=$PWD/build-tsan/test-home]==]" \
      "[==[XDG_DATA_HOME=$PWD/build-tsan/test-home/.local/share]==] SDL_AUDIODRIVER=dummy" \
      "[==[QUORVANE_BUILD_DIR=$PWD/build-tsan]==] TSAN_OPTIONS=halt_on_error=1" \
      "[==[$PWD/build-tsan/tests/test_audio]==] --gtest_brief=1)"
    echo "set_tests_properties(tsan/test_audio PROPERTIES TIMEOUT 600 COST 5000)"
  fi
} > build-tests/sanitizers/CTestTestfile.cmake
if [ ! -x build-tsan/tests/test_audio ]; then
  echo "the sound tests were not built under ThreadSanitizer"
  status=1
fi
stage "tests: the sanitizer builds' and the ThreadSanitizer sound tests beside the normal build's and the benchmarks"
# A sanitized test takes up to about 2.5 GB (the sanitizers' shadow memory and quarantine), several times a normal
# one, so at most one runs for each 3 GB of the machine's memory: one a core beside the normal build's, on 15 cores
# and 24 GB, ran the machine out of memory and the kernel killed a test.
sanitizer_jobs=$(awk -v cores="$jobs" \
  '/^MemTotal:/ { n = int($2 * 1024 / 3e9); print (n < 1 ? 1 : (n > cores ? cores : n)) }' /proc/meminfo)
sanitizer_tests=0
run ctest --test-dir build-tests/sanitizers -j "$sanitizer_jobs" -E "$(walk_regex sanitize/)" --output-on-failure \
  --timeout 300 --no-tests=error 2>&1 | tee build-tests/sanitizers.log || sanitizer_tests=1
normal_status=0
if [ "$normal_tests" != 0 ]; then
  wait "$normal_tests" || normal_status=1
fi
walk_status=0
for w in "${walks[@]}"; do
  wait "$w" || walk_status=1
done
trap - EXIT
echo "== the normal build's tests and the benchmarks (build-tests/normal.log)"
cat build-tests/normal.log
for part in sanitize build; do
  if [ -e "build-tests/$part-walk.log" ]; then
    echo "== the walk of $part (build-tests/$part-walk.log)"
    cat "build-tests/$part-walk.log"
  fi
done
echo "== summaries"
for part in sanitizers normal sanitize-walk build-walk; do
  [ -e "build-tests/$part.log" ] || continue
  echo "$part: $(grep -E "tests passed|No tests were found" "build-tests/$part.log" | tail -1)"
done
[ "$normal_status" = 0 ] || { echo "the normal build's tests failed (build-tests/normal.log)"; status=1; }
[ "$walk_status" = 0 ] || { echo "a walk failed (build-tests/*-walk.log)"; status=1; }
[ "$sanitizer_tests" = 0 ] || { echo "the sanitizer builds' tests failed (build-tests/sanitizers.log)"; status=1; }
stage "done"
exit $status

#!/usr/bin/env bash
# The README's two commands, `bash tools/play.sh` and `bash tools/test.sh`, in either order on a fresh copy
# of the checkout, after a play command of old that turned the tests off, and on a tree without tests. CMake
# configures for real; the compiling is left out (a stand-in for `cmake --build` records what it was asked),
# so the test command's ctest finds every test program unbuilt and fails, which shows it found them.
set -euo pipefail
src=$1
# The copy's own test command does not run this test again.
if [ -n "${QUORVANE_SCRIPTS_TEST_INNER:-}" ]; then
  exit 77
fi

work=$(mktemp -d /tmp/quorvane-scripts-XXXXXX)
trap 'rm -rf "$work"' EXIT
tree=$work/tree

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The checkout's files as a fresh clone has them (tracked and new, not ignored): no build folders.
fresh_copy() {
  rm -rf "$tree"
  mkdir -p "$tree"
  (cd "$src" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) | tar -xf - -C "$tree"
  : > "$work/builds.txt"
}

mkdir -p "$work/bin"
real_cmake=$(command -v cmake)
cat > "$work/bin/cmake" <<STANDIN
#!/usr/bin/env bash
if [ "\${1:-}" = "--build" ]; then
  echo "cmake \$*" >> "$work/builds.txt"
  exit 0
fi
exec "$real_cmake" "\$@"
STANDIN
chmod +x "$work/bin/cmake"
export PATH="$work/bin:$PATH"
export QUORVANE_SCRIPTS_TEST_INNER=1

setting() { # folder key
  sed -n "s/^$2:BOOL=//p" "$tree/$1/CMakeCache.txt"
}

play_command() {
  (cd "$tree" && bash tools/play.sh --build-only) > "$work/play.txt" 2>&1 || { cat "$work/play.txt"; fail "$1: the play command failed"; }
  grep -q -- "--build build .*--target quorvane content" "$work/builds.txt" || fail "$1: the play command built $(cat "$work/builds.txt")"
}

# The test command must turn the tests and benchmarks on and find tests in both builds.
test_command() {
  if (cd "$tree" && bash tools/test.sh) > "$work/test.txt" 2>&1; then
    fail "$1: the test command passed with nothing built"
  fi
  if grep -q "No tests were found" "$work/test.txt"; then
    fail "$1: the test command found no tests"
  fi
  [ "$(grep -c "test_shell_NOT_BUILT" "$work/test.txt")" -ge 2 ] || { cat "$work/test.txt"; fail "$1: the tests of both builds did not run"; }
  # The sanitizer build runs its programs in shards: an unbuilt one fails as its shards.
  grep -qE "Test +#[0-9]+: sanitize/test_shell\.1of1 .*Failed" "$work/test.txt" ||
    { cat "$work/test.txt"; fail "$1: the sanitizer build's tests did not run"; }
  [ "$(setting build QUORVANE_TESTS)" = ON ] || fail "$1: build/ has QUORVANE_TESTS $(setting build QUORVANE_TESTS)"
  [ "$(setting build QUORVANE_BENCH)" = ON ] || fail "$1: build/ has QUORVANE_BENCH $(setting build QUORVANE_BENCH)"
  [ "$(setting build-sanitize QUORVANE_TESTS)" = ON ] || fail "$1: build-sanitize/ has no tests"
}

fresh_copy
play_command "play, then test"
test_command "play, then test"

fresh_copy
test_command "test, then play"
play_command "test, then play"
[ "$(setting build QUORVANE_TESTS)" = ON ] || fail "the play command turned the tests off"
test_command "test, play, then test"

fresh_copy
(cd "$tree" && cmake -S . -B build -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF > /dev/null)
test_command "after a play command that turned the tests off"

# A tree without a single test: the test command fails and says so.
fresh_copy
: > "$tree/tests/CMakeLists.txt"
if (cd "$tree" && bash tools/test.sh) > "$work/test.txt" 2>&1; then
  fail "the test command passed with no test at all"
fi
grep -q "No tests were found" "$work/test.txt" || fail "a run without tests did not say so"
echo "the two commands in either order: ok"

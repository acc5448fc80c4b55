#!/bin/sh
# Runs a shard of a test program: the program and its arguments. GoogleTest writes the file named by
# TEST_PREMATURE_EXIT_FILE as it starts and removes it as it ends its run, so a file left behind is a program that
# ended before its last test, without a failure of its own (a test that called exit), and the shard fails: the
# tests after it in the shard did not run.
dir=$(mktemp -d) || exit 1
marker="$dir/running"
TEST_PREMATURE_EXIT_FILE="$marker" "$@"
status=$?
if [ -e "$marker" ]; then
  echo "shardrun: the program ended before its last test ran (exit status $status)"
  rm -rf "$dir"
  [ "$status" -ne 0 ] && exit "$status"
  exit 1
fi
rm -rf "$dir"
exit "$status"

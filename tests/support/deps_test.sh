#!/usr/bin/env bash
# Runs scripts/deps against stand-ins of the package tools: it waits while another package manager holds the
# lock, gives up on any other failure, and says what to run when neither root nor sudo can install.
# Usage: deps_test.sh <path of scripts/deps>
set -uo pipefail
deps=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A folder of commands: the few real tools the script needs, and stand-ins driven by files in $work.
bin=$work/bin
mkdir -p "$bin"
for tool in bash cat grep mktemp rm sleep env; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
cat >"$bin/dpkg-query" <<'STUB'
#!/bin/bash
[ -e "$STUB_DIR/installed" ] && echo "install ok installed"
exit 0
STUB
cat >"$bin/id" <<'STUB'
#!/bin/bash
cat "$STUB_DIR/uid"
STUB
# apt-get answers with the next line of $STUB_DIR/answers: "ok", "lock" or "broken"
cat >"$bin/apt-get" <<'STUB'
#!/bin/bash
echo "$*" >>"$STUB_DIR/calls"
n=$(($(cat "$STUB_DIR/count" 2>/dev/null || echo 0) + 1))
echo "$n" >"$STUB_DIR/count"
case "$(sed -n "${n}p" "$STUB_DIR/answers" 2>/dev/null || true)" in
lock) echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2; exit 100 ;;
broken) echo "E: Unable to locate package qt6-base-dev" >&2; exit 100 ;;
*) exit 0 ;;
esac
STUB
ln -s "$(command -v sed)" "$bin/sed"
chmod +x "$bin"/*

# run <uid> <answers...>: runs the script; its exit status in $status, its error output in $err
run() {
  local case=$work/case
  rm -rf "$case"
  mkdir -p "$case"
  echo "$1" >"$case/uid"
  shift
  printf '%s\n' "$@" >"$case/answers"
  status=0
  err=$(STUB_DIR=$case PATH=$bin TESMAR_DEPS_RETRY_PAUSE=0 TESMAR_DEPS_LOCK_WAIT=${LOCK_WAIT:-600} \
    bash "$deps" 2>&1 >/dev/null </dev/null) || status=$?
  calls=$(cat "$case/calls" 2>/dev/null | wc -l)
}

# nothing missing: nothing runs
mkdir -p "$work/present"
touch "$work/present/installed"
status=0
STUB_DIR=$work/present PATH=$bin bash "$deps" </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -eq 0 ] && [ ! -e "$work/present/calls" ] || fail "with every package present the script must do nothing"

# the lists' lock is held twice, then free: the script waits and installs
run 0 lock lock ok ok
[ "$status" -eq 0 ] || fail "a held lock must be waited for (status $status): $err"
[ "$calls" -eq 4 ] || fail "expected 4 calls of apt-get (2 refused, update, install), got $calls"
grep -q "DPkg::Lock::Timeout=600" "$work/case/calls" || fail "apt-get must be told to wait for the dpkg lock"

# another failure ends the script at once
run 0 broken
[ "$status" -ne 0 ] && [ "$calls" -eq 1 ] || fail "a failure other than the lock must end the script at once"

# a lock held longer than the wait: the script gives up with apt's failure
LOCK_WAIT=0 run 0 lock lock lock
[ "$status" -ne 0 ] && [ "$calls" -eq 1 ] || fail "a lock held beyond the wait must end the script ($calls calls)"

# neither root nor sudo: the script says what to run, and runs nothing
run 1000 ok ok
[ "$status" -ne 0 ] || fail "without root or sudo the script must fail"
[ "$calls" -eq 0 ] || fail "without root or sudo apt-get must not run"
echo "$err" | grep -q "apt-get update && apt-get install -y --no-install-recommends cmake ninja-build" ||
  fail "the script must say what to run as root: $err"

[ "$failures" -eq 0 ] && echo "deps script: all cases passed"
exit $((failures > 0))

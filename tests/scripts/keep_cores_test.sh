#!/usr/bin/env bash
# keep-cores.sh, under which the optimised test run goes: the command's status comes back as it
# was, and a failed run names each core that a crash left meanwhile with the program that left it,
# neither an earlier core nor a file that is no core; a run that passes names none. Crashes are real
# where the machine's core pattern writes files; the patterns that hand cores to a program are read
# from a pattern file of the test's own, with a coredumpctl of its own. Core dumps start off, as they
# are on most machines, so the script must switch them on. The machine's setting is only read.
# Usage: keep_cores_test.sh <keep-cores.sh>
set -uo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  echo "  the script said: ${out:-(nothing)}"
  failures=$((failures + 1))
}

# Runs keep-cores.sh over $work from $work with core dumps off (a soft limit of 0); sets out and rc.
keep() {
  out=$(cd "$work" && ulimit -S -c 0 && "$script" "$work" "$@" 2>&1)
  rc=$?
}
# How many lines of the script's output hold the text.
said() { grep -cF -- "$1" <<<"$out"; }
named_cores() { grep -c '^A crash left' <<<"$out"; }

# A crash of the shell in the given folder; its core is the shell's.
cat >"$work/crash" <<'SH'
cd "$1" && exec sh -c 'kill -SEGV $$'
SH
crash="sh $work/crash"
shell=$(realpath "$(command -v sh)")

# The command's status, whatever it is; nothing named of a run that ends without a crash.
for code in 0 1 3 77; do
  keep sh -c "exit $code"
  [ "$rc" -eq "$code" ] || fail "the command ended with $code, the script with $rc"
  [ "$(named_cores)" -eq 0 ] || fail "a run without a crash named a core"
done

real_pattern=$(cat /proc/sys/kernel/core_pattern 2>/dev/null || echo core)
real_core=
if [ "${real_pattern:0:1}" = "|" ] || [ "$(ulimit -H -c)" = 0 ]; then
  echo "The machine keeps no core files here (core pattern \"$real_pattern\", hard limit $(ulimit -H -c)):" \
    "real crashes are not tried."
else
  mkdir "$work/first" "$work/passed" "$work/later"
  # A command that fails after a crash: the crash's core is named with the shell that left it.
  keep sh -c "$crash first; exit 3"
  [ "$rc" -eq 3 ] || fail "the command ended with 3 after a crash, the script with $rc"
  [ "$(said " of the program $shell")" -eq 1 ] || fail "the crash's core is not named once with $shell"
  if [ "${real_pattern:0:1}" != / ]; then
    [ "$(said "A crash left the core $work/first/core")" -eq 1 ] ||
      fail "the core is not named in the crashing program's working folder"
    real_core=$(find "$work/first" -type f -name 'core*' -print -quit)
  fi
  # A command that ends by the crash itself: the shell's own status, 128 + SIGSEGV.
  keep sh -c 'kill -SEGV $$'
  [ "$rc" -eq 139 ] || fail "a command ended by SIGSEGV gave $rc, not 139"
  [ "$(said " of the program $shell")" -eq 1 ] || fail "the core of a command ended by its crash is not named"
  # A command that passes though something under it crashed: nothing named.
  keep sh -c "$crash passed; exit 0"
  [ "$rc" -eq 0 ] || fail "a passing command gave $rc"
  [ "$(named_cores)" -eq 0 ] || fail "a passing run named a core"
  # Cores of earlier runs are not this run's, even where a core of this one lies beside them; one
  # that this run made over an earlier one is.
  find "$work" -name 'core*' -type f -exec touch -d '1 hour ago' {} +
  keep sh -c 'exit 1'
  [ "$(named_cores)" -eq 0 ] || fail "a failed run without a crash named an earlier run's core"
  keep sh -c "$crash later; exit 1"
  [ "$(named_cores)" -eq 1 ] || fail "a failed run named $(named_cores) cores, not only its own"
  if [ "${real_pattern:0:1}" != / ]; then
    keep sh -c "$crash first; exit 1"
    if [ "$(said "A crash left the core $work/first/core")" -ne 1 ] || [ "$(named_cores)" -ne 1 ]; then
      fail "a core made over an earlier one is not named alone"
    fi
  fi
fi

# The pattern files of the test's own: read, never written.
pattern_file=$work/core_pattern
with_pattern() {
  printf '%s\n' "$1" >"$pattern_file"
  shift
  CORE_PATTERN_FILE=$pattern_file keep "$@"
  [ "$(cat "$pattern_file")" = "$pattern" ] || fail "the script changed the core pattern"
}

# Cores handed to systemd-coredump are read with coredumpctl: those of this user since the run began.
mkdir "$work/bin"
cat >"$work/bin/coredumpctl" <<SH
#!/bin/sh
printf '%s\n' "\$@" >"$work/coredumpctl.args"
echo '[{"time":1,"pid":4242,"uid":$(id -u),"gid":0,"sig":11,"corefile":"present","exe":"/opt/game/KestaRunel","size":1}]'
SH
chmod +x "$work/bin/coredumpctl"
pattern='|/lib/systemd/systemd-coredump %P %u %g %s %t %c %h'
before=$(date +%s)
PATH=$work/bin:$PATH with_pattern "$pattern" sh -c 'exit 2'
after=$(date +%s)
[ "$rc" -eq 2 ] || fail "with systemd-coredump the command ended with 2, the script with $rc"
[ "$(said "A crash left a core of the program /opt/game/KestaRunel (pid 4242) with systemd-coredump")" -eq 1 ] ||
  fail "the core systemd-coredump lists is not named"
since=$(sed -n 's/^--since=@//p' "$work/coredumpctl.args" 2>/dev/null)
if ! { [ -n "$since" ] && [ "$since" -ge "$before" ] && [ "$since" -le "$after" ]; }; then
  fail "coredumpctl was not asked for the cores since the run began (it was given: $(cat "$work/coredumpctl.args" 2>/dev/null))"
fi
grep -qx "COREDUMP_UID=$(id -u)" "$work/coredumpctl.args" 2>/dev/null || fail "coredumpctl was not asked for this user's cores"
rm -f "$work/coredumpctl.args"
PATH=$work/bin:$PATH with_pattern "$pattern" true
if [ "$rc" -ne 0 ] || [ -n "$out" ]; then
  fail "a passing run with systemd-coredump said something or failed ($rc)"
fi
[ ! -e "$work/coredumpctl.args" ] || fail "a passing run asked coredumpctl"

# Any other program: the run says where the cores went.
pattern='|/usr/share/apport/apport -p%p -s%s -c%c'
with_pattern "$pattern" sh -c 'exit 1'
[ "$rc" -eq 1 ] || fail "with another handler the command ended with 1, the script with $rc"
[ "$(said "goes to the program the kernel names ($pattern)")" -eq 1 ] || fail "the run does not say where the cores went"

# A path: cores of this run in that folder, named as the pattern names them, with or without the
# ".<pid>" that the kernel may add.
if [ -n "$real_core" ]; then
  mkdir "$work/cores"
  cp "$real_core" "$work/cores/core-sh.dump.100"
  touch -d '1 hour ago' "$work/cores/core-sh.dump.100"
  pattern="$work/cores/core-%e.dump"
  with_pattern "$pattern" sh -c "cp '$real_core' '$work/cores/core-sh.dump' && cp '$real_core' '$work/cores/core-dash.dump.200' &&
    cp '$real_core' '$work/cores/other' && echo text >'$work/cores/core-txt.dump.300'; exit 1"
  for core in core-sh.dump core-dash.dump.200; do
    [ "$(said "A crash left the core $work/cores/$core of the program $shell")" -eq 1 ] ||
      fail "the core $core in the pattern's folder is not named"
  done
  [ "$(named_cores)" -eq 2 ] || fail "an earlier core, a file of another name or a file that is no core was named"
fi

# Core dumps that cannot be switched on: the run says so.
out=$(cd "$work" && ulimit -c 0 && "$script" "$work" sh -c 'exit 1' 2>&1)
[ "$(said "Core dumps are off here")" -eq 1 ] || fail "a run that cannot keep cores does not say so"

[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# keep-cores.sh <folder> <command...>
# Runs the command with core dumps on, so that a program that crashes under it leaves a core to
# read, and when the command fails names every core left meanwhile with the program that left it.
# Where a core goes is the machine's setting (/proc/sys/kernel/core_pattern), which this leaves as
# it is: a plain name puts it in the crashing program's working folder, which for the tests lies in
# <folder> (searched whole); a path puts it in that folder; a pattern that hands it to a program
# leaves it with that program: systemd-coredump's are read with coredumpctl, and of any other the
# run says where they went. CORE_PATTERN_FILE reads the setting from another file (the script's
# own tests do).
# Exits with the command's status.
set -uo pipefail
folder=$(realpath "$1")
shift

# As much as the hard limit allows.
ulimit -S -c "$(ulimit -H -c)"

pattern=$(cat "${CORE_PATTERN_FILE:-/proc/sys/kernel/core_pattern}" 2>/dev/null || echo core)
# Where the pattern puts a core, as a find pattern: each %-field a wildcard, and the kernel may add
# ".<pid>"; a relative name lies in the crashing program's working folder.
glob=${pattern//\%?/*}
if [ "${glob:0:1}" = / ]; then
  where=${glob%%\**}
  where=${where%/*}
  where=${where:-/}
else
  where=$folder
  glob="*/$glob"
fi
# Those files with their inode and time, so that a core the run made, over an earlier one or not, is
# told from those it found (the times alone are as coarse as the kernel's tick).
core_files() {
  if [ "${pattern:0:1}" != "|" ]; then
    find "$where" -xdev -type f \( -path "$glob" -o -path "$glob.*" \) -printf '%i %T@ %p\0' 2>/dev/null
  fi
}
declare -A found=()
while IFS= read -r -d '' entry; do
  found["$entry"]=1
done < <(core_files)
since_seconds=$(date +%s)
status=0
"$@" || status=$?

# The program of a core: the file mapped at the program's entry point (the auxiliary vector's
# AT_ENTRY, among the core's mapped files). Fails for a file that is no core.
core_program() {
  python3 - "$1" <<'PYTHON'
import mmap, struct, sys

with open(sys.argv[1], "rb") as f:
    data = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
if data[:4] != b"\x7fELF" or data[4] != 2 or struct.unpack_from("<H", data, 16)[0] != 4:  # ET_CORE
    sys.exit(1)
phoff, = struct.unpack_from("<Q", data, 32)
phentsize, phnum = struct.unpack_from("<HH", data, 54)
entry, files = None, []
for i in range(phnum):
    p_type, _, p_offset, _, _, p_filesz = struct.unpack_from("<IIQQQQ", data, phoff + i * phentsize)
    if p_type != 4:  # PT_NOTE
        continue
    at, end = p_offset, p_offset + p_filesz
    while at + 12 <= end:
        namesz, descsz, kind = struct.unpack_from("<III", data, at)
        desc = at + 12 + (namesz + 3) // 4 * 4
        if kind == 6:  # NT_AUXV
            for a in range(desc, desc + descsz - 15, 16):
                key, value = struct.unpack_from("<QQ", data, a)
                if key == 9:  # AT_ENTRY
                    entry = value
        elif kind == 0x46494C45:  # NT_FILE
            count, _ = struct.unpack_from("<QQ", data, desc)
            names = data[desc + 16 + count * 24:desc + descsz].split(b"\0")
            for j in range(count):
                start, stop, _ = struct.unpack_from("<QQQ", data, desc + 16 + j * 24)
                files.append((start, stop, names[j].decode(errors="replace")))
        at = desc + (descsz + 3) // 4 * 4
program = [name for start, stop, name in files if entry is not None and start <= entry < stop]
print(program[0] if program else "(not told by the core)")
PYTHON
}

# What systemd-coredump took from this user's programs since the run began.
coredumpctl_cores() {
  local listed
  listed=$(coredumpctl --no-pager --quiet --json=short --since="@$since_seconds" list "COREDUMP_UID=$(id -u)" \
    2>/dev/null) || return 0
  python3 -c '
import json, sys
for core in json.loads(sys.argv[1] or "[]"):
    print("A crash left a core of the program %s (pid %s) with systemd-coredump: coredumpctl debug %s"
          % (core.get("exe"), core.get("pid"), core.get("pid")))' "$listed" ||
    echo "systemd-coredump keeps the cores: coredumpctl list --since=@$since_seconds"
}

# The cores of this run in the files the pattern names.
file_cores() {
  local entry core program
  while IFS= read -r -d '' entry; do
    if [ -z "${found["$entry"]+set}" ]; then
      core=${entry#* * }
      if program=$(core_program "$core" 2>/dev/null); then
        echo "A crash left the core $core of the program $program"
      fi
    fi
  done < <(core_files)
}

if [ $status -ne 0 ]; then
  if [ "$(ulimit -c)" = 0 ]; then
    echo "Core dumps are off here (their hard limit is 0): a crash of this run left no core."
  elif [ "${pattern:0:1}" = "|" ]; then
    handler=${pattern#|}
    handler=${handler%% *}
    if [ "${handler##*/}" = systemd-coredump ] && command -v coredumpctl >/dev/null; then
      coredumpctl_cores
    else
      echo "A crash's core goes to the program the kernel names ($pattern): look there for one of this run."
    fi
  else
    file_cores
  fi
fi
exit $status

#!/usr/bin/env bash
# keep-cores.sh <folder> <command...>
# Runs the command with core dumps on, so that a program that crashes under it leaves a core to
# read, and when the command fails prints every core left meanwhile with the program that left it.
# Where a core lands is the kernel's choice (/proc/sys/kernel/core_pattern): a plain name puts it
# in the crashing program's working folder, which for the tests lies in <folder> (searched whole);
# a path puts it there. A pattern that hands cores to a program (systemd-coredump, apport) may name
# one that does not exist here, and the core is lost: then, only where the setting can be written,
# the run puts cores in <folder>/cores instead and sets the pattern back afterwards.
# Exits with the command's status.
set -uo pipefail
folder=$(realpath "$1")
shift

# As much as the hard limit allows.
ulimit -c unlimited 2>/dev/null || ulimit -c "$(ulimit -H -c)"

pattern_file=/proc/sys/kernel/core_pattern
pattern=$(cat "$pattern_file" 2>/dev/null || echo core)
restore=
if [ "${pattern:0:1}" = "|" ]; then
  if [ -w "$pattern_file" ] && mkdir -p "$folder/cores" &&
    echo "$folder/cores/core.%e.%p" 2>/dev/null >"$pattern_file"; then
    restore=$pattern
    pattern="$folder/cores/core.%e.%p"
  else
    echo "Core dumps go to the program the kernel names ($pattern), not to a file of this run."
  fi
fi
set_back() {
  if [ -n "$restore" ]; then
    echo "$restore" >"$pattern_file"
  fi
}
trap set_back EXIT

since=$(mktemp)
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

if [ $status -ne 0 ] && [ "${pattern:0:1}" != "|" ]; then
  where=$folder
  if [ "${pattern:0:1}" = / ]; then
    where=$(dirname "$pattern")
  fi
  # The pattern's name with each %-field a wildcard; the kernel may add ".<pid>".
  name=$(basename "$pattern" | sed 's/%./*/g')
  while IFS= read -r -d '' core; do
    if program=$(core_program "$core" 2>/dev/null); then
      echo "A crash left the core $core of the program $program"
    fi
  done < <(find "$where" -xdev -type f \( -name "$name" -o -name "$name.*" \) -newer "$since" -print0 2>/dev/null)
fi
rm -f "$since"
exit $status

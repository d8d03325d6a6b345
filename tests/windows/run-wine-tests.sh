#!/usr/bin/env bash
# Black-box tests of the Windows engines under wine, against the Linux build.
#
#   tests/windows/run-wine-tests.sh LINUX_ENGINE WINDOWS_BUILD_DIR...
#
# Each WINDOWS_BUILD_DIR holds quendle.exe and the test programs beside it
# (make windows): quendle-relay.exe, quendle-nowait-output.exe and
# quendle-memory-check.exe. Wine runs in a fresh prefix in a temporary folder, removed at the
# end. Wine hands a program started from this shell a Unix pipe on which
# PeekNamedPipe fails; the cases that need the engine to see input arriving
# during a search start it through the relay, which gives it a Windows pipe.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 LINUX_ENGINE WINDOWS_BUILD_DIR..." >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
linux=$(realpath "$1")
shift

work=$(mktemp -d "${TMPDIR:-/tmp}/quendle-wine.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# No Mono, no Gecko, no menu entries on the desktop: the engine needs none.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# Times and speeds differ from run to run and from build to build.
mask() { sed -E 's/(time:?) [0-9]+/\1 T/g; s/[0-9]+ nps/N nps/g; s/nps [0-9]+/nps N/g'; }

# The Windows form of an absolute path, as the relay hands it to CreateProcess.
windows_path() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }

same_bytes() {  # name expected actual
  if cmp -s "$2" "$3"; then
    pass "$1"
  else
    fail "$1"
    diff <(od -c "$2") <(od -c "$3") | head -20 || true
  fi
}

echo "wine prefix: $WINEPREFIX"
wineboot -i >/dev/null 2>&1

script="$here/developer-script.txt"
printf 'uci\nisready\n' >"$work/handshake.txt"
"$linux" <"$work/handshake.txt" >"$work/handshake.linux"
"$linux" <"$script" | mask >"$work/script.linux"
linux_nodes=$("$linux" bench | grep -Eo '^[0-9]+ nodes')
linux_strict_nodes=$("$linux" --strict bench | grep -Eo '^strict bench: [0-9]+ nodes')

# With --strict the table takes the sizes "Hash" gives it (in range for the
# 32-bit program too); each new table serves the searches after it. The
# currmove lines come after a second of search, so with the speed of the
# machine.
cat >"$work/hash.txt" <<'EOF'
setoption name Hash value 1
isready
position startpos
go depth 7
setoption name Hash value 64
isready
go depth 7
setoption name Hash value 1000
isready
position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1
go depth 6
EOF
"$linux" --strict <"$work/hash.txt" | grep -v ' currmove ' | mask >"$work/hash.linux"

# The Syzygy tables of the tests, mapped through each system's own calls:
# the same tables found and the same root move kept.
tables="$here/../data/syzygy"
syzygy_script() {  # directory
  printf 'setoption name SyzygyPath value %s\nposition fen 8/8/8/4p3/8/2k3P1/8/5K2 b - - 0 1\n' "$1"
  printf 'go depth 2\nisready\n'
}
syzygy_script "$(realpath "$tables")" | "$linux" --strict | grep -E '^(info string|bestmove)' \
  >"$work/syzygy.linux"
syzygy_script "$(windows_path "$tables")" >"$work/syzygy.txt"

# More output than a 4 KiB pipe holds: a refused move of 10,000 characters
# (one line longer than the pipe), readyok floods before, between and after
# two searches, and the help text.
{
  printf 'position startpos moves %s\n' "$(printf 'x%.0s' $(seq 10000))"
  printf 'isready\n%.0s' $(seq 20001)
  printf 'position startpos\ngo depth 4\n'
  printf 'isready\n%.0s' $(seq 11000)
  printf 'go depth 4\nhelp\n'
} >"$work/flood.txt"
"$linux" <"$work/flood.txt" | mask >"$work/flood.linux"

# Reads lines of the engine (coprocess ENGINE) until one matches the pattern,
# within the deadline in seconds. Every line read goes to $work/session.
wait_for() {  # pattern seconds
  local deadline=$((SECONDS + $2)) line
  while [ $SECONDS -lt $deadline ]; do
    IFS= read -r -t $((deadline - SECONDS)) -u "${ENGINE[0]}" line || return 1
    line=${line%$'\r'}
    echo "$line" >>"$work/session"
    [[ $line =~ $1 ]] && return 0
  done
  return 1
}

# "stop" during a long search ends it at once; a line sent during the search
# is answered after "bestmove"; the end of input ends the engine with code 0.
stop_during_search() {  # exe relay name
  : >"$work/session"
  coproc ENGINE { wine "$2" "$(windows_path "$1")" 2>&1; }
  local pid=$ENGINE_PID input=${ENGINE[1]}
  printf 'position startpos\ngo depth 12\n' >&"$input"
  if ! wait_for '^info depth 4 ' 60; then
    fail "$3: search started"
    kill "$pid" 2>/dev/null || true
    return
  fi
  printf 'isready\n' >&"$input"
  local sent
  sent=$(date +%s%N)
  printf 'stop\n' >&"$input"
  if wait_for '^bestmove ' 10; then
    pass "$3: stop answered after $((($(date +%s%N) - sent) / 1000000)) ms"
  else
    fail "$3: stop during a search"
  fi
  if grep -q '^readyok' "$work/session"; then
    fail "$3: isready answered during the search"
  elif wait_for '^readyok$' 10; then
    pass "$3: a line sent during the search is answered after bestmove"
  else
    fail "$3: isready sent during the search"
  fi
  exec {input}>&-
  local code=0
  wait "$pid" || code=$?
  if [ "$code" -eq 0 ]; then pass "$3: exit code 0 at end of input"; else fail "$3: exit code $code"; fi
}

# With --strict, "isready" is answered during a search and "go infinite"
# searches until "stop", on one thread or on several; the end of input
# then ends the engine, its helper threads joined, with code 0.
strict_go_infinite() {  # exe relay name threads
  : >"$work/session"
  coproc ENGINE { wine "$2" "$(windows_path "$1")" --strict 2>&1; }
  local pid=$ENGINE_PID input=${ENGINE[1]}
  set -- "$1" "$2" "$3 (Threads $4)" "$4"
  printf 'setoption name Threads value %s\nposition startpos\ngo infinite\n' "$4" >&"$input"
  if ! wait_for '^info depth 4 ' 60; then
    fail "$3: --strict: search started"
    kill "$pid" 2>/dev/null || true
    return
  fi
  printf 'isready\n' >&"$input"
  if wait_for '^(readyok|bestmove)' 10 && [[ $(tail -1 "$work/session") == readyok ]]; then
    pass "$3: --strict: isready answered during the search"
  else
    fail "$3: --strict: isready during the search"
  fi
  printf 'stop\n' >&"$input"
  if wait_for '^bestmove ' 10; then pass "$3: --strict: stop ends go infinite"; else fail "$3: --strict: stop"; fi
  exec {input}>&-
  local code=0
  wait "$pid" || code=$?
  if [ "$code" -eq 0 ]; then pass "$3: --strict: exit code 0"; else fail "$3: --strict: exit code $code"; fi
}

for build in "$@"; do
  exe="$build/quendle.exe"
  relay="$build/quendle-relay.exe"
  name=$(basename "$build")
  echo "== $name"

  wine "$exe" <"$work/handshake.txt" >"$work/handshake.out"
  same_bytes "$name: uci/isready handshake" "$work/handshake.linux" "$work/handshake.out"

  wine "$exe" <"$script" | mask >"$work/script.file"
  same_bytes "$name: developer script from a file" "$work/script.linux" "$work/script.file"

  code=0
  wine "$relay" "$(windows_path "$exe")" <"$script" >"$work/script.raw" || code=$?
  mask <"$work/script.raw" >"$work/script.pipe"
  same_bytes "$name: developer script from a pipe" "$work/script.linux" "$work/script.pipe"
  [ "$code" -eq 0 ] || fail "$name: developer script from a pipe: exit code $code"

  wine "$exe" --strict <"$work/syzygy.txt" | grep -E '^(info string|bestmove)' >"$work/syzygy.out"
  same_bytes "$name: --strict: Syzygy tables mapped and probed" "$work/syzygy.linux" \
    "$work/syzygy.out"

  stop_during_search "$exe" "$relay" "$name"

  # The engine's standard output on a PIPE_NOWAIT pipe that its reader
  # leaves full for a while: a write that finds it full takes nothing and
  # must be tried again. Every reply arrives, whole and in order.
  code=0
  wine "$build/quendle-nowait-output.exe" 4096 "$(windows_path "$exe")" \
    <"$work/flood.txt" >"$work/flood.raw" 2>"$work/flood.err" || code=$?
  mask <"$work/flood.raw" >"$work/flood.out"
  if [ "$code" -eq 3 ]; then
    fail "$name: wine's PIPE_NOWAIT pipe does not take 0 bytes when full"
  elif [ "$code" -eq 4 ]; then
    fail "$name: non-blocking output: the engine never filled the pipe ($(cat "$work/flood.err"))"
  else
    same_bytes "$name: every reply through a full non-blocking pipe" "$work/flood.linux" "$work/flood.out"
    [ "$code" -eq 0 ] || fail "$name: non-blocking output: exit code $code"
  fi

  wine "$exe" --strict <"$work/hash.txt" | { grep -v ' currmove ' || true; } | mask >"$work/hash.out"
  same_bytes "$name: --strict: searches after Hash resizes" "$work/hash.linux" "$work/hash.out"

  # The table's memory: zero-filled, writable, given back whole, and the
  # lock-memory privilege that large pages need left as it was.
  code=0
  wine "$build/quendle-memory-check.exe" >"$work/memory.out" || code=$?
  grep -v '^[0-9]* memory checks passed' "$work/memory.out" || true
  if [ "$code" -eq 0 ]; then pass "$name: $(tail -1 "$work/memory.out")"; else fail "$name: memory checks"; fi
  strict_go_infinite "$exe" "$relay" "$name" 1
  strict_go_infinite "$exe" "$relay" "$name" 4

  nodes=$(wine "$exe" bench | grep -Eo '^[0-9]+ nodes' || true)
  if [ "$nodes" = "$linux_nodes" ]; then
    pass "$name: bench $nodes"
  else
    fail "$name: bench gave '$nodes', the Linux build '$linux_nodes'"
  fi
  nodes=$(wine "$exe" --strict bench | grep -Eo '^strict bench: [0-9]+ nodes' || true)
  if [ "$nodes" = "$linux_strict_nodes" ]; then
    pass "$name: --strict: $nodes"
  else
    fail "$name: --strict bench gave '$nodes', the Linux build '$linux_strict_nodes'"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "$failures Windows test(s) failed"
  exit 1
fi
echo "all Windows tests passed"

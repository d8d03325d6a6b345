#!/usr/bin/env bash
# What watching a pipe costs a search of a Windows engine under wine: the
# same fixed-depth search read from a file (never polled) and from a Windows
# pipe that stays open (polled all through the search), alternating.
#
#   bench/windows-pipe-cost.sh WINDOWS_BUILD_DIR [ROUNDS] [CPU]
#
# Prints the search's own time ("elapsed time") and nodes per second of each
# run. The engine runs pinned to CPU (default 2), wine's server to CPU + 1.
set -euo pipefail

build=$(realpath "$1")
rounds=${2:-5}
cpu=${3:-2}
go=${QUENDLE_GO:-go depth 9}

work=$(mktemp -d "${TMPDIR:-/tmp}/quendle-pipe-cost.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
taskset -c $((cpu + 1)) wineboot -i >/dev/null 2>&1

exe="Z:${build//\//\\}\\quendle.exe"
printf 'position startpos\n%s\n' "$go" >"$work/search.txt"

# Prints "<ms> <nodes>" of the search's last iteration and its elapsed time.
summary() { awk '/^info depth/ {n = $7} /^elapsed time/ {print $3, n}'; }

from_file() { taskset -c "$cpu" wine "$build/quendle.exe" <"$work/search.txt" | summary; }

from_pipe() {
  coproc ENGINE { taskset -c "$cpu" wine "$build/quendle-relay.exe" "$exe"; }
  local pid=$ENGINE_PID input=${ENGINE[1]} line result=""
  cat "$work/search.txt" >&"$input"
  while IFS= read -r -u "${ENGINE[0]}" line; do
    result+="${line%$'\r'}"$'\n'
    [[ $line == "elapsed time"* ]] && break
  done
  exec {input}>&-
  wait "$pid" || true
  printf '%s' "$result" | summary
}

report() {  # kind ms nodes
  echo "$1 $2 ms $3 nodes $(($3 * 1000 / ($2 > 0 ? $2 : 1))) nps"
}

echo "$(basename "$build"): $go, $rounds rounds"
for ((i = 0; i < rounds; ++i)); do
  report file $(from_file)
  report pipe $(from_pipe)
done

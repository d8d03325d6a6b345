#!/usr/bin/env bash
# A sequential probability ratio test between two builds of the engine with
# --strict: tools/sprt.sh NEW OLD [gain|simplify] [fastchess options...]
# NEW and OLD are commits (or "work" for the working tree); each is built
# with make EXE=... in a directory of its own under ${SPRT_DIR:-/tmp/sprt}.
# "gain" (the default) tests elo0=0 elo1=5, "simplify" elo0=-5 elo1=0; both
# with alpha = beta = 0.05, at 8+0.08, Hash 16, one thread, openings drawn
# at random from docs/book400.epd and each played with both colours.
# CORES (default 0-3) pins the games; CONCURRENCY (default: the cores less
# one) plays that many at once; TC, FASTCHESS and ROUNDS override the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
new=${1:?usage: tools/sprt.sh NEW OLD [gain|simplify] [fastchess options...]}
old=${2:?usage: tools/sprt.sh NEW OLD [gain|simplify] [fastchess options...]}
kind=${3:-gain}
shift $(($# < 3 ? $# : 3))
dir=${SPRT_DIR:-/tmp/sprt}
cores=${CORES:-0-3}
tc=${TC:-8+0.08}
fastchess=${FASTCHESS:-fastchess}
rounds=${ROUNDS:-20000}
count=$(taskset -c "$cores" nproc)
concurrency=${CONCURRENCY:-$((count > 1 ? count - 1 : 1))}
case "$kind" in
  gain) bounds="elo0=0 elo1=5" ;;
  simplify) bounds="elo0=-5 elo1=0" ;;
  *) echo "kind must be gain or simplify" >&2; exit 2 ;;
esac

# Builds one side and prints the path of its engine.
build() {
  local rev=$1 out
  if [ "$rev" = work ]; then
    out="$dir/work"
    rm -rf "$out" && mkdir -p "$out/src"
    git ls-files -co --exclude-standard | tar -cf - -T - | tar -xf - -C "$out/src"
  else
    out="$dir/$(git rev-parse --short "$rev")"
    if [ ! -x "$out/quendle" ]; then
      rm -rf "$out" && mkdir -p "$out/src"
      git archive "$rev" | tar -xf - -C "$out/src"
    fi
  fi
  if [ ! -x "$out/quendle" ] || [ "$rev" = work ]; then
    make -C "$out/src" EXE="$out/quendle" BUILD="$out/build" JOBS="${JOBS:-4}" >"$out/build.log" 2>&1
  fi
  echo "$out/quendle"
}

book="$PWD/docs/book400.epd"
newEngine=$(build "$new")
oldEngine=$(build "$old")
echo "new: $new ($newEngine)  old: $old ($oldEngine)  $kind  tc $tc  concurrency $concurrency"
# fastchess writes its config.json where it runs: not in the source tree.
cd "$dir"
# shellcheck disable=SC2086
exec taskset -c "$cores" "$fastchess" \
  -engine cmd="$newEngine" args=--strict name=new option.Hash=16 \
  -engine cmd="$oldEngine" args=--strict name=old option.Hash=16 \
  -each tc="$tc" proto=uci \
  -openings file="$book" format=epd order=random \
  -rounds "$rounds" -games 2 -repeat -concurrency "$concurrency" \
  -sprt $bounds alpha=0.05 beta=0.05 -ratinginterval 20 "$@"

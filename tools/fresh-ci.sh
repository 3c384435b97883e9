#!/usr/bin/env bash
# Runs CI as it runs on a fresh machine, as far as a machine can be made
# fresh: a new clone of the committed main in a temporary folder and
# `bash .ci/run` there in a bare environment (only PATH, a new empty HOME,
# no XDG_RUNTIME_DIR, no DISPLAY, nothing else of the caller's shell).
# Each run's output goes to a log beside the clone; a summary line gives each
# run's result and time. Exits non-zero when any run failed.
#
#   tools/fresh-ci.sh [--runs N] [--keep] [--ref REF]
#
#   --runs N   run N times in a row (default 1), each in a clone of its own
#   --keep     keep the clones and logs (they are removed after a pass)
#   --ref REF  the commit to clone (default: main)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
runs=1
keep=0
ref=main
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    --keep) keep=1; shift ;;
    --ref) ref=${2:?--ref needs a commit}; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "fresh-ci.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d /tmp/tavro-fresh-ci.XXXXXX)
echo "fresh-ci: runs in $work"
failed=0
for ((run = 1; run <= runs; run++)); do
  clone=$work/run$run
  home=$work/home$run
  log=$work/run$run.log
  git clone -q --no-local --branch "$ref" "$repo" "$clone" 2>/dev/null ||
    { git clone -q --no-local "$repo" "$clone" && git -C "$clone" checkout -q "$ref"; }
  mkdir -p "$home"
  start=$(date +%s)
  if (cd "$clone" && env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME="$home" \
        bash .ci/run) >"$log" 2>&1; then
    result=passed
  else
    result="FAILED (see $log)"
    failed=1
    keep=1
  fi
  tests=$(grep -Eo '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1 || true)
  echo "fresh-ci: run $run of $runs $result in $(($(date +%s) - start)) s${tests:+ ($tests)}"
  [ "$keep" -eq 1 ] || rm -rf "$clone" "$home"
done
[ "$keep" -eq 1 ] || rm -rf "$work"
exit "$failed"

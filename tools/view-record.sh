#!/bin/bash
# Packs a small record, lets the stand-in database program hold it for a
# patient and start the viewer on it, and waits for the viewer's screenshot:
# the suite's daily work from the database program to a shown picture.
#   tools/view-record.sh KARTEX BIN_DIR WORK_DIR
# KARTEX is the stand-in's program, BIN_DIR holds imagora-pack and
# imagora_scan, WORK_DIR receives the record, the practice's database and
# viewer.png. The database user is $USER (or "doctor").
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: tools/view-record.sh KARTEX BIN_DIR WORK_DIR" >&2
  exit 2
fi
kartex=$1
bin=$2
view=$3
mkdir -p "$view"
"$bin/imagora-pack" --draw "$view/chest.jpg" 640 480 "Chest PA"
printf '%s' '{\rtf1\ansi Finding: lungs clear.\par}' > "$view/report.rtf"
"$bin/imagora-pack" "$view/record.dat" --exam "Chest" --report "$view/report.rtf" "$view/chest.jpg"
coproc KARTEX { QT_QPA_PLATFORM=offscreen "$kartex" --workplace Reception --user "${USER:-doctor}" \
  --database "$view/practice-db" 2>&1; }
expect() {
  while read -r -t 60 line <&"${KARTEX[0]}"; do
    [[ "$line" == "$1"* ]] && return 0
    echo "kartex: $line"
  done
  echo "the stand-in did not say \"$1\"" >&2
  return 1
}
expect "patient 1"
echo "record scan 20261213 101500 $view/record.dat" >&"${KARTEX[1]}"
expect "record scan"
echo "start $bin/imagora_scan --screenshot $view/viewer.png" >&"${KARTEX[1]}"
expect "started"
expect "satellite ready"
for _ in $(seq 600); do [ -s "$view/viewer.png" ] && break; sleep 0.1; done
echo quit >&"${KARTEX[1]}"
wait "$KARTEX_PID" || true
if ! [ -s "$view/viewer.png" ]; then
  echo "the viewer took no picture of the record" >&2
  exit 1
fi

#!/usr/bin/env bash
# Builds the Debian packages of a build tree and checks them without
# installing anything into the machine: lintian finds no errors, the packages
# unpack (dpkg-deb -x) into a scratch folder, every program there answers
# --help and --version, and the viewer runs from the unpacked tree on a demo
# record, so the installed layout finds its libraries.
#   tools/check-packages.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "== packages"
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/packages/*.deb)
for deb in "${debs[@]}"; do
  echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends | cut -c1-100)..."
  dpkg-deb -x "$deb" "$scratch/tree"
done

echo "== lintian"
lintian --fail-on error --suppress-tags initial-upload-closes-no-bugs "${debs[@]}"

echo "== every program's --help and --version"
export TAVRO_ROOT=$scratch/root XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$TAVRO_ROOT" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
failed=0
for program in "$scratch"/tree/usr/bin/*; do
  name=$(basename "$program")
  if ! "$program" --help >"$scratch/out" 2>&1 || ! [ -s "$scratch/out" ]; then
    echo "$name --help failed:" >&2; cat "$scratch/out" >&2; failed=1
  fi
  if ! version=$("$program" --version 2>&1); then
    echo "$name --version failed: $version" >&2; failed=1
  fi
  echo "$name: $version"
done
[ "$failed" = 0 ]

echo "== the viewer from the unpacked tree"
bin=$scratch/tree/usr/bin
view=$scratch/view
mkdir -p "$view"
"$bin/imagora-pack" --draw "$view/chest.jpg" 640 480 "Chest PA"
printf '%s' '{\rtf1\ansi Finding: lungs clear.\par}' > "$view/report.rtf"
"$bin/imagora-pack" "$view/record.dat" --exam "Chest" --report "$view/report.rtf" "$view/chest.jpg"
# The stand-in database program holds the patient and the record, and starts
# the viewer for it.
coproc KARTEX { QT_QPA_PLATFORM=offscreen "$build/tools/kartex/kartex" --workplace Reception --user doctor \
  --database "$TAVRO_ROOT/practice-db"; }
expect() {
  while read -r -t 60 line <&"${KARTEX[0]}"; do
    [[ "$line" == "$1"* ]] && return 0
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
[ -s "$view/viewer.png" ] || { echo "the viewer from the unpacked tree took no picture" >&2; exit 1; }
echo "the viewer ran from the unpacked tree and showed the record"

#!/usr/bin/env bash
# Sets the machine up, builds the suite and runs its main job in a demo root
# (./demo-root), so nothing outside the work tree is touched.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build -DTAVRO_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"

export TAVRO_ROOT="$PWD/demo-root"
mkdir -p "$TAVRO_ROOT"
build/tools/tavroinfo/tavroinfo /debug2 report.txt '/path:/opt/TAVRO/Program Files'

# grantor without a window: a demo folder with a file, read/write access for
# the user nobody, then the folder's access-control list.
mkdir -p "$TAVRO_ROOT/practice/records"
echo "demo record" > "$TAVRO_ROOT/practice/records/visit.txt"
build/grantor/grantor "/object:$TAVRO_ROOT/practice" /action:rw /user:nobody >/dev/null ||
  echo "grantor: the grant failed (exit code $?)"
build/grantor/grantor "/object:$TAVRO_ROOT/practice" /action:info

# The workplace: the stand-in database program holds the zone with the current
# patient; tavrozone shows what a satellite would see; then it chooses the
# second demo patient and ends.
mkdir -p "$TAVRO_ROOT/practice-db"
coproc KARTEX { build/tools/kartex/kartex --workplace Reception --database "$TAVRO_ROOT/practice-db"; }
read -r line <&"${KARTEX[0]}" && echo "kartex: $line"
read -r line <&"${KARTEX[0]}" && echo "kartex: $line"
build/tools/tavrozone/tavrozone
echo "patient 2" >&"${KARTEX[1]}"
read -r line <&"${KARTEX[0]}" && echo "kartex: $line"
echo quit >&"${KARTEX[1]}"
wait "$KARTEX_PID"

# The viewer: the stand-in database program stores a record of its demo
# patient (two pictures, a video, an X-ray device's DICOM file and a report,
# packed as the viewer stores them), makes it the current record and starts the viewer with "/dex" for
# it. Offscreen, the viewer shows the record, prints the first picture with
# its report to PDF, takes a picture of its window and closes; started
# again, it steps the video to a still and takes a picture of that, and once
# more it shows the DICOM picture.
view="$TAVRO_ROOT/imagora-demo"
# Reads the stand-in's lines up to the one that begins with $1 (kept in
# kartex_line).
expect_kartex() {
  while read -r -t 60 kartex_line <&"${KARTEX[0]}"; do
    echo "kartex: $kartex_line"
    [[ "$kartex_line" == "$1"* ]] && return 0
  done
  return 1
}
# Whether process $1 has ended (gone, or not yet reaped by its parent).
ended() {
  [ ! -e "/proc/$1/stat" ] || [ "$(sed 's/.*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null)" = Z ]
}
# Starts the viewer for the current record through the stand-in with the
# given options and waits until it has ended.
run_viewer() {
  echo "start $PWD/build/imagora/imagora_scan $*" >&"${KARTEX[1]}"
  expect_kartex "started" || return 1
  local viewer_pid="${kartex_line#started }"
  expect_kartex "satellite ready"
  for _ in $(seq 600); do ended "$viewer_pid" && break; sleep 0.1; done
}
show_viewer() {
  mkdir -p "$view"
  build/imagora/imagora-pack --draw "$view/chest.jpg" 1600 1200 "Chest PA" &&
    build/imagora/imagora-pack --draw "$view/hand.bmp" 800 600 "Left hand" || return 1
  ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=10 -frames:v 30 -c:v mjpeg -q:v 4 \
    "$view/endoscopy.avi" || return 1
  # The X-ray device's export of the chest picture: a DICOM file of the same patient.
  img2dcm -q "$view/chest.jpg" "$view/chest-xray" -k "PatientName=Novakova^Jana" -k "PatientID=855215/0002" \
    -k "Modality=DX" -k "StudyDescription=Chest PA" || return 1
  printf '%s' '{\rtf1\ansi Finding: lungs clear, no fracture of the hand.\par}' > "$view/report.rtf"
  # The doctor's viewer settings: pictures fitted to the window, a warm foil
  # at a quarter opacity over them, videos frame by frame.
  local settings="$TAVRO_ROOT/home/.config/TAVRO/imagora_scan"
  mkdir -p "$settings"
  printf '[PICTURE]\nTrueSize=false\nDokola=false\n[ALPHABLEND]\nTrans=64\nRed=255\nGreen=190\nBlue=110\nR+G+B=false\n' \
    > "$settings/imagora_scan@u.ini"
  build/imagora/imagora-pack "$view/record.dat" --exam "Chest and hand" --report "$view/report.rtf" --marks \
    "$view/chest.jpg" "$view/hand.bmp" "$view/endoscopy.avi" "$view/chest-xray" || return 1
  coproc KARTEX { QT_QPA_PLATFORM=offscreen build/tools/kartex/kartex --workplace Reception --user doctor \
    --database "$TAVRO_ROOT/practice-db"; }
  expect_kartex "patient 1" || return 1
  echo "record scan 20261213 101500 $view/record.dat" >&"${KARTEX[1]}"
  expect_kartex "record scan" || return 1
  run_viewer --print "$view/page.pdf" --screenshot "$view/viewer.png" &&
    run_viewer --item endoscopy.avi --frame 12 --screenshot "$view/video.png" &&
    run_viewer --item chest-xray --screenshot "$view/xray.png"
  echo quit >&"${KARTEX[1]}"
  wait "$KARTEX_PID"
  [ -s "$view/viewer.png" ] && echo "imagora: the patient's pictures, viewed: screenshot $view/viewer.png"
  [ -s "$view/video.png" ] && echo "imagora: the patient's video stepped to frame 12: screenshot $view/video.png"
  [ -s "$view/xray.png" ] && echo "imagora: the X-ray device's DICOM export of the chest: screenshot $view/xray.png"
  [ -s "$view/page.pdf" ] && pdftoppm -png -r 50 -singlefile "$view/page.pdf" "$view/page" &&
    echo "imagora: the first picture with its report, printed to $view/page.pdf (as a picture: $view/page.png)"
}
show_viewer || echo "imagora: the viewer step did not finish"

# The practice's PACS: an archive (Orthanc) of its own in the demo root on
# free local ports. The viewer's command line sends it the patient's chest
# picture (as Secondary Capture) and the X-ray device's file, finds the
# patient's studies there by the birth number and fetches the X-ray study
# back into a folder.
show_pacs() {
  [ -x /usr/sbin/Orthanc ] || return 1
  local pacs="$TAVRO_ROOT/pacs" tool=build/imagora/imagora-pacs node dicom http orthanc study
  rm -rf "$pacs" && mkdir -p "$pacs"
  read -r dicom http < <(python3 -c 'import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
  cat > "$pacs/orthanc.json" <<EOF
{ "Name": "Practice PACS", "DicomAet": "PACS", "DicomPort": $dicom, "HttpPort": $http,
  "StorageDirectory": "$pacs/storage", "IndexDirectory": "$pacs/index",
  "RemoteAccessAllowed": false, "AuthenticationEnabled": false, "DicomCheckCalledAet": false,
  "DicomAlwaysAllowEcho": true, "DicomAlwaysAllowFind": true, "DicomAlwaysAllowGet": true,
  "DicomAlwaysAllowStore": true, "Plugins": [] }
EOF
  /usr/sbin/Orthanc "$pacs/orthanc.json" >"$pacs/orthanc.log" 2>&1 &
  orthanc=$!
  node="PACS@127.0.0.1:$dicom"
  for _ in $(seq 100); do "$tool" echo "$node" >/dev/null 2>&1 && break; sleep 0.2; done
  local patient=(--surname Novakova --given Jana --patient-id 855215/0002)
  local done=0
  "$tool" echo "$node" &&
    "$tool" send "$node" "${patient[@]}" --uids "$pacs/record-uids.ini" "$view/chest.jpg" "$view/chest-xray" &&
    "$tool" find "$node" --id 855215/0002 | tee "$pacs/studies.txt" &&
    study=$(awk -F'\t' '$6 == "DX" { print $2; exit }' "$pacs/studies.txt") &&
    "$tool" get "$node" --study "$study" --into "$pacs/fetched" "${patient[@]}" &&
    echo "imagora-pacs: the X-ray study fetched back from the PACS into $pacs/fetched" || done=1
  kill "$orthanc" && wait "$orthanc" || true
  return $done
}
show_pacs || echo "imagora-pacs: the PACS step did not finish"

# harvo without a window: a service report of the demo root, then where it
# is and its first lines (the file is UTF-16).
report="$TAVRO_ROOT/service-report.log"
build/harvo/harvo "/out:$report" "/u:Demo practice" >/dev/null
echo "harvo: service report collected into $report"
iconv -f UTF-16 -t UTF-8 "$report" | head -n 12
# The editor library: the demo host, offscreen, loads both libraries, fills a
# floating and a docked editor with a report, and writes it as RTF and PDF with
# screenshots of both windows.
QT_QPA_PLATFORM=offscreen build/tools/scribo-demo/scribo-demo --out "$TAVRO_ROOT/scribo-demo" >/dev/null &&
  echo "scribo-demo: report.rtf, report.pdf, report.png, host.png in $TAVRO_ROOT/scribo-demo"

# setup, the installer at work: a picture of its window on the first step,
# then the demo product (grantor and tavroinfo with their language files,
# settings, a desktop shortcut and the registration) installed through the
# window from its installation source (offscreen and unattended: "/auto"
# confirms every page and answers the questions; "/lang:E" skips the
# language choice),
# what it installed, grantor on the installed folder, and the uninstallation
# by the uninstall entry's command, after which nothing of it is left.
build/tools/setupshot/setupshot build/setup/demo "$TAVRO_ROOT/setup-window.png" &&
  echo "setup: a picture of the window on its first step: $TAVRO_ROOT/setup-window.png"
QT_QPA_PLATFORM=offscreen build/setup/demo/setup /lang:E /auto && echo "setup: the demo product is installed through the window"
app="$TAVRO_ROOT/opt/TAVRO/demotools"
echo "setup: installed folders and files"
find "$TAVRO_ROOT/opt/TAVRO" "$TAVRO_ROOT/home/.config/TAVRO/demotools" "$TAVRO_ROOT/home/Desktop" \
  "$TAVRO_ROOT/home/.local/share/applications" -type f \
  ! -name '.*' | sort | sed "s|$TAVRO_ROOT|  demo-root|"
echo "setup: the uninstall entry in the registry store"
registry() { iconv -f UTF-16 -t UTF-8 "$TAVRO_ROOT/var/lib/tavro/registry/machine.reg" | tr -d '\r'; }
registry | sed -n '/Uninstall\\TAVRO demotools\]/,/^$/p' | sed 's/^/  /'
echo "setup: install log"
sed 's/^/  /' "$app/install.log"
build/grantor/grantor "/object:$app" /action:rw /user:nobody >/dev/null &&
  echo "setup: grantor gave the user nobody read/write access on the installed folder"
build/grantor/grantor "/object:$app" /action:info | sed -n '/^# file/,/^$/p' | sed 's/^/  /'
uninstall=$(registry | sed -n 's/^"UninstallString"="\(.*\)"$/\1/p' | head -n 1)
QT_QPA_PLATFORM=offscreen $uninstall /auto && echo "setup: uninstalled by the entry's command: $uninstall"
left=$(
  [ -e "$app" ] && echo "the program folder"
  [ -e "$TAVRO_ROOT/home/Desktop/TAVRO grantor.desktop" ] && echo "the desktop shortcut"
  [ -e "$TAVRO_ROOT/home/.local/share/applications/TAVRO grantor.desktop" ] && echo "the menu entry"
  [ -e "$TAVRO_ROOT/opt/TAVRO/_service/demotools" ] && echo "the uninstaller"
  [ -e "$TAVRO_ROOT/home/.local/share/applications/TAVRO Demo Tools uninstall.desktop" ] && echo "the uninstaller's menu entry"
  registry | grep -q '^\[.*\\Uninstall\\TAVRO demotools\]' && echo "the uninstall entry"
  registry | grep -q '^\[HKEY_LOCAL_MACHINE\\SOFTWARE\\TAVRO\\demotools\]' && echo "the registration"
  registry | grep -q '^\[.*\\App Paths\\grantor\]' && echo "the App Paths key"
  true)
if [ -n "$left" ]; then
  echo "setup: left of the demo product:" $left
else
  echo "setup: nothing of the demo product is left (program folder, shortcut, menu entries, uninstaller, registration, App Paths key, uninstall entry)"
fi

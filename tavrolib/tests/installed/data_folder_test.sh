#!/bin/sh
# An installed program finds its language and help files in
# prefix/share/tavro/<program>/: the probe is copied (not linked: the library
# reads the executable's real path) into a temporary prefix, and each case
# lays out files and checks what the probe read.
#
#   data_folder_test.sh PROBE
set -u

probe=$1
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failures=0

# A fresh prefix: bin/ with the probe and a kind link to it, an empty root
# (TAVRO_ROOT), no share/ folder.
fresh() {
  rm -rf "$tmp/prefix"
  mkdir -p "$tmp/prefix/bin" "$tmp/prefix/root"
  cp "$probe" "$tmp/prefix/bin/data_probe"
  ln -s data_probe "$tmp/prefix/bin/data_probe_scan"
}

# put FILE TEXT: FILE under the prefix, its folders made.
put() {
  mkdir -p "$(dirname "$tmp/prefix/$1")"
  printf '%s' "$2" > "$tmp/prefix/$1"
}

lng() {
  printf '[LngMenu]\r\nItemText=[E] English\r\n[LngDictionary]\r\nx00002=%s\r\n' "$1"
}

printf '00001EE[E] English\r\n00001CE[C] Czech\r\n00002EEtwo\r\n00002CEdva\r\n' > "$tmp/texts.mls"
share=share/tavro/data_probe

# check NAME PROGRAM LETTER TEXT HELP: PROGRAM (in bin/) prints TEXT as text 2
# and HELP (under the prefix) as its help file.
check() {
  output=$(cd / && TAVRO_ROOT="$tmp/prefix/root" "$tmp/prefix/bin/$2" "$tmp/texts.mls" "$3" 2>&1)
  expected=$(printf '%s\n%s' "$4" "$tmp/prefix/$5")
  if [ "$output" != "$expected" ]; then
    printf 'FAILED %s\n  expected: %s\n  got:      %s\n' "$1" "$expected" "$output"
    failures=$((failures + 1))
  else
    printf 'ok %s\n' "$1"
  fi
}

fresh
check "without share/ the application folder is used" data_probe E two bin/data_probe.html

fresh
put "$share/data_probe#E.lng" "$(lng installed)"
put "$share/data_probe_E.html" help
check "files in share/" data_probe E installed "$share/data_probe_E.html"
check "a kind link is the program it links to" data_probe_scan E installed "$share/data_probe_E.html"
check "help in the fallback language" data_probe C dva "$share/data_probe_E.html"

fresh
put "$share/data_probe#E.lng" "$(lng installed)"
put "$share/data_probe_E.html" help
put "bin/data_probe#E.lng" "$(lng beside)"
put bin/data_probe_E.html help
check "language files: share/ before bin/, help: bin/ before share/" data_probe E installed bin/data_probe_E.html

fresh
put "$share/data_probe#E.lng" "$(lng installed)"
put "root/var/lib/data_probe/data_probe#E.lng" "$(lng common)"
check "the common data folder before share/" data_probe E common bin/data_probe.html

fresh
put bin/data_probe.html help
put "$share/data_probe_C.html" help
check "help in the language before the program's own file" data_probe C dva "$share/data_probe_C.html"

[ "$failures" -eq 0 ]

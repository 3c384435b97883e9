#!/bin/sh
# Checks the desktop entries as they are installed: each passes
# desktop-file-validate without a word, its Icon= has the SVG and a PNG of
# every size (of that size), and its Exec= starts a program the build makes.
#
#   check_entries.sh ICON_FOLDER "SIZES" "PROGRAM_FILES" ENTRY...
# A program file installed under another name is given as NAME=FILE.
set -u

icons=$1 sizes=$2 programs=$3
shift 3
[ $# -gt 0 ] || { echo "no desktop entries"; exit 1; }
command -v desktop-file-validate > /dev/null || { echo "desktop-file-validate is missing (desktop-file-utils)"; exit 1; }
failures=0

fail() {
  printf '%s: %s\n' "$entry" "$1"
  failures=$((failures + 1))
}

# The width and height of a PNG file, from its header chunk.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}

for entry in "$@"; do
  report=$(desktop-file-validate "$entry" 2>&1)
  [ $? -eq 0 ] && [ -z "$report" ] || fail "desktop-file-validate: $report"

  icon=$(sed -n 's/^Icon=//p' "$entry")
  case $icon in
    "" | */*) fail "Icon= is no icon name: '$icon'" ;;
    *)
      [ -f "$icons/$icon.svg" ] || fail "no $icons/$icon.svg"
      for size in $sizes; do
        png=$icons/$icon-$size.png
        if [ ! -f "$png" ]; then
          fail "no $png"
        elif [ "$(png_size "$png")" != "${size}x$size" ]; then
          fail "$png is $(png_size "$png"), not ${size}x$size"
        fi
      done
      ;;
  esac

  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  program=${exec_line%% *}
  found=
  for file in $programs; do
    case $file in
      *=*) name=${file%%=*} file=${file#*=} ;;
      *) name=$(basename "$file") ;;
    esac
    [ "$name" = "$program" ] && [ -x "$file" ] && found=yes
  done
  [ -n "$found" ] || fail "Exec= starts '$program', which the build does not make"
done

[ "$failures" -eq 0 ] && echo "$# desktop entries checked"
[ "$failures" -eq 0 ]

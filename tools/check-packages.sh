#!/usr/bin/env bash
# Builds the Debian packages from a clean copy of the source tree (its files
# as git knows them, without build folders) with dpkg-buildpackage, and checks
# them without installing anything into the machine:
#   - lintian, pedantic tags included, finds nothing above the tags each
#     package overrides with its reason (debian/*.lintian-overrides);
#   - hardening-check passes on every ELF file of the packages;
#   - the packages unpack (dpkg-deb -x) into a scratch folder, every program
#     there answers --help and --version, and the viewer runs from the
#     unpacked tree on a demo record, so the installed layout finds its
#     libraries.
#   tools/check-packages.sh BUILD_DIR [PACKAGE_DIR]
# BUILD_DIR is a build of the tree with its tests: the stand-in database
# program (kartex) comes from there. The packages are left in PACKAGE_DIR
# when it is given (tools/check-install.sh installs them from there).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
keep=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "== packages (dpkg-buildpackage)"
mkdir "$scratch/src" "$scratch/src/tavro"
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  # The tracked and the new files of the working tree, not the ignored ones.
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
     tar --null -T - -cf -) | tar -xf - -C "$scratch/src/tavro"
else
  tar -C "$source_dir" --exclude='./build*' --exclude=./demo-root --exclude=./out -cf - . |
    tar -xf - -C "$scratch/src/tavro"
fi
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
if ! (cd "$scratch/src/tavro" && dpkg-buildpackage -us -uc -b) >"$scratch/build.log" 2>&1; then
  tail -n 60 "$scratch/build.log" >&2
  echo "dpkg-buildpackage failed" >&2
  exit 1
fi
grep -E "^dpkg-gensymbols: warning|^dpkg-shlibdeps: warning" "$scratch/build.log" >&2 || true
changes=("$scratch"/src/*.changes)
debs=("$scratch"/src/*.deb)
for deb in "${debs[@]}"; do
  echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends | cut -c1-120)"
done

echo "== lintian"
# Pedantic tags count as much as warnings: each one the packages keep is
# overridden with its reason in debian/PACKAGE.lintian-overrides.
lintian --pedantic --fail-on error,warning,pedantic --display-level '>=pedantic' "${changes[@]}"

echo "== hardening-check on every ELF file"
# Control-flow protection (CET) is marked in a program only when every
# object linked into it has the mark; where the system's C start files lack
# it (Debian 12), no program can have it, and only then is it not required.
cet=()
printf 'int main(void) { return 0; }\n' > "$scratch/probe.c"
if gcc -fcf-protection -o "$scratch/probe" "$scratch/probe.c" 2>/dev/null &&
   ! hardening-check "$scratch/probe" 2>&1 | grep -q "Control flow integrity: yes"; then
  cet=(--nocfprotection)
  echo "control-flow protection: the C start files of this system lack it; not required"
fi
mkdir "$scratch/tree"
failed=0
elves=0
for deb in "${debs[@]}"; do
  dpkg-deb -x "$deb" "$scratch/tree"
  # The detached debugging symbols are no programs.
  [[ $(dpkg-deb -f "$deb" Package) == *-dbgsym ]] && continue
  mkdir "$scratch/one"
  dpkg-deb -x "$deb" "$scratch/one"
  while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    elves=$((elves + 1))
    if ! report=$(hardening-check "${cet[@]}" "$file" 2>&1); then
      echo "$report" >&2
      failed=1
    fi
  done < <(find "$scratch/one" -type f -print0)
  rm -rf "$scratch/one"
done
[ "$failed" = 0 ]
echo "$elves ELF files hardened: stack protector, fortify, relro, bind now, PIE, stack clash${cet[*]:+ (control flow not required)}"

echo "== every program's --help and --version"
tree=$scratch/tree
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
export TAVRO_ROOT=$scratch/root XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$TAVRO_ROOT" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
failed=0
for program in "$tree"/usr/bin/*; do
  name=$(basename "$program")
  # Unpacked, not installed: the loader learns where the library is.
  run() { LD_LIBRARY_PATH=$tree/usr/lib/$multiarch "$program" "$@"; }
  if ! run --help >"$scratch/out" 2>&1 || ! [ -s "$scratch/out" ]; then
    echo "$name --help failed:" >&2; cat "$scratch/out" >&2; failed=1
  fi
  if ! version=$(run --version 2>&1); then
    echo "$name --version failed: $version" >&2; failed=1
  fi
  echo "$name: $version"
done
[ "$failed" = 0 ]

echo "== the viewer from the unpacked tree"
# The stand-in database program holds the patient and the record, and starts
# the viewer for it; the viewer finds its libraries from its own folder.
USER=doctor "$source_dir/tools/view-record.sh" "$build/tools/kartex/kartex" "$tree/usr/bin" "$scratch/view"
echo "the viewer ran from the unpacked tree and showed the record"

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "${debs[@]}" "$keep/"
  echo "packages in $keep"
fi

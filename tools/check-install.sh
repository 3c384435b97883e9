#!/usr/bin/env bash
# Installs the Debian packages into a scratch root and uses them as a
# practice's workstation does, never touching the machine itself: in a mount
# namespace of its own, an overlay over the machine's root (its changes kept
# in a temporary folder that goes with the namespace) becomes the root of a
# chroot. There the packages are installed with dpkg, two users (tech and
# nurse) each run the viewer on a record through the stand-in database
# program, grantor shares a folder and harvo collects a service report; then
# every package is purged and nothing of the suite may be left.
#   tools/check-install.sh BUILD_DIR PACKAGE_DIR
# Run as root. BUILD_DIR is a build of the tree with its tests (the stand-in
# kartex is copied from there); PACKAGE_DIR holds the packages
# (tools/check-packages.sh BUILD_DIR PACKAGE_DIR leaves them there). The
# machine has what the packages need at run time, since it built and
# tested them: dpkg installs them without a network.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "check-install.sh: run as root (it mounts an overlay)" >&2; exit 2; }
build=$(cd "$1" && pwd)
packages=$(cd "$2" && pwd)

if [ -z "${TAVRO_CHECK_INSTALL_NAMESPACE:-}" ]; then
  # Mounts made from here on vanish with the namespace, whatever happens.
  exec unshare --mount --propagation private env TAVRO_CHECK_INSTALL_NAMESPACE=1 "$0" "$@"
fi

scratch=$(mktemp -d)
trap 'umount -R "$scratch" 2>/dev/null || true; rm -rf "$scratch"' EXIT
# The overlay's writable layer must lie outside the layer below it: a tmpfs.
mount -t tmpfs -o mode=0700 tavro-install "$scratch"
mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$scratch/root"
root=$scratch/root
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmp "$root/tmp"
mount -t tmpfs -o mode=0755 run "$root/run"
mkdir -p "$root/tmp/packages"
cp "$packages"/*.deb "$root/tmp/packages/"
# The stand-in is copied in: the build tree may lie below /tmp, which the
# scratch root hides. In there it binds the installed library.
cp "$build/tools/kartex/kartex" "$root/tmp/kartex"
cp "$(dirname "$0")/view-record.sh" "$root/tmp/view-record.sh"
chmod 755 "$root/tmp/kartex" "$root/tmp/view-record.sh"
in_root() { chroot "$root" "$@"; }

echo "== install (dpkg -i)"
installable=()
names=()
for deb in "$root"/tmp/packages/*.deb; do
  name=$(dpkg-deb -f "$deb" Package)
  [[ $name == *-dbgsym ]] && continue
  installable+=("/tmp/packages/$(basename "$deb")")
  names+=("$name")
done
in_root env DEBIAN_FRONTEND=noninteractive dpkg -i "${installable[@]}" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log" >&2; echo "dpkg -i failed" >&2; exit 1; }
in_root dpkg-query -W -f='${Package} ${Version} ${Status}\n' "${names[@]}"

echo "== two users of the workstation"
for user in tech nurse; do
  in_root useradd --create-home --shell /bin/bash "$user"
  if in_root getent group tavro >/dev/null; then
    in_root usermod -a -G tavro "$user"
  fi
done

# What each user does, in a login environment of their own (no runtime
# folder: no session manager made one).
cat > "$root/tmp/workstation.sh" <<'EOF'
#!/bin/bash
set -euo pipefail
kartex=$1
for program in harvo grantor tavro-setup tavroinfo; do
  "$program" --help >/dev/null
  echo "$USER: $("$program" --version)"
done
# grantor shares a folder of this user's with the other user, and harvo
# collects a service report, as a technician has them do.
other=$([ "$USER" = tech ] && echo nurse || echo tech)
mkdir -p "$HOME/shared"
echo "visit" > "$HOME/shared/visit.txt"
grantor "/object:$HOME/shared" /action:rw "/user:$other" >/dev/null
acl=$(grantor "/object:$HOME/shared" /action:info)
grep -q "^user:$other:rw" <<<"$acl" ||
  { echo "$USER: grantor did not give $other access to $HOME/shared" >&2; exit 1; }
echo "$USER: grantor gave $other read/write access to a folder"
harvo "/out:$HOME/service-report.log" "/u:Install check" >/dev/null
report=$(iconv -f UTF-16 -t UTF-8 "$HOME/service-report.log")
grep -q "Install check" <<<"$report" ||
  { echo "$USER: harvo wrote no service report" >&2; exit 1; }
echo "$USER: harvo collected a service report"
/tmp/view-record.sh "$kartex" /usr/bin "$HOME/view"
echo "$USER: the installed viewer showed the record"
EOF
chmod 755 "$root/tmp/workstation.sh"
for user in tech nurse; do
  in_root runuser --login "$user" --whitelist-environment=ASAN_OPTIONS,UBSAN_OPTIONS \
    -c "/tmp/workstation.sh /tmp/kartex"
done

echo "== purge"
in_root env DEBIAN_FRONTEND=noninteractive dpkg --purge "${names[@]}" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log" >&2; echo "dpkg --purge failed" >&2; exit 1; }
left=()
for pattern in /usr/bin/tavro* /usr/bin/imagora* /usr/bin/harvo /usr/bin/grantor /usr/lib/*/lib_tavrolib* \
               /usr/lib/*/tavro /usr/share/tavro /usr/include/tavrolib /var/lib/tavro /var/lib/TAVRO \
               /etc/tavro /usr/share/doc/tavro* /usr/share/doc/lib-tavrolib*; do
  for path in "$root"$pattern; do
    [ -e "$path" ] || [ -L "$path" ] && left+=("${path#"$root"}")
  done
done
if [ ${#left[@]} -gt 0 ]; then
  echo "left after the purge: ${left[*]}" >&2
  exit 1
fi
echo "purged: nothing of the suite is left"

#!/bin/sh
# The tavro package's maintainer scripts on a scratch root: an overlay of
# this machine's root in a private mount namespace, so nothing they do
# reaches the machine itself.
#
# usage: maintainer_scripts_test.sh SOURCE_TREE SETTINGS_HELPER ERRORS_HELPER
#
# configure makes the group and the shared folders (root:tavro 2775) and
# writes the database folder the install question was given to the site
# settings; a hand edit of that file outlives the next configure; two
# members of the group both write the machine's registry store and a
# program's common log, each in a session of their own; purge
# leaves no folder, no group and no answer. Exit 77 (skipped) unless run as
# root where unshare, an overlay mount and debconf are at hand.
set -eu

if [ "${1:-}" = --inside ]; then
    shift
    inner=1
else
    inner=0
fi
[ "$#" -eq 3 ] || { echo "usage: $0 SOURCE_TREE SETTINGS_HELPER ERRORS_HELPER" >&2; exit 2; }
source_tree=$(cd "$1" && pwd)
helper=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
logger=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")

inside() {
    set -eu
    fail() { echo "FAILED: $*"; exit 1; }
    info=/var/lib/dpkg/info
    mkdir -p "$info" /etc/tavro
    cp "$source_tree/debian/tavro.config" "$source_tree/debian/tavro.postinst" "$source_tree/debian/tavro.postrm" "$info/"
    po2debconf "$source_tree/debian/tavro.templates" > "$info/tavro.templates"
    export DEBIAN_FRONTEND=noninteractive DPKG_MAINTSCRIPT_PACKAGE=tavro DPKG_MAINTSCRIPT_NAME=postinst
    getent group tavro >/dev/null && fail "the scratch root has a group tavro already"

    "$info/tavro.postinst" configure
    [ ! -e /etc/tavro/site.d/database.ini ] || fail "no answer, yet a database folder was written"
    echo "tavro tavro/database-folder string /srv/tavro/data/" | debconf-set-selections
    "$info/tavro.postinst" configure
    getent group tavro >/dev/null || fail "no group tavro"
    for folder in /var/lib/tavro /var/lib/tavro/registry /var/lib/TAVRO; do
        [ "$(stat -c '%a %U:%G' "$folder")" = "2775 root:tavro" ] || fail "$folder: $(stat -c '%a %U:%G' "$folder")"
    done
    grep -qx 'Db00Path=/srv/tavro/data/' /etc/tavro/site.d/database.ini || fail "database folder not written"

    sed -i 's|^Db00Path=.*|Db00Path=/mnt/server/data/|' /etc/tavro/site.d/database.ini
    "$info/tavro.postinst" configure
    grep -qx 'Db00Path=/mnt/server/data/' /etc/tavro/site.d/database.ini || fail "the hand edit was lost"

    cp "$helper" /tmp/settings_helper
    cp "$logger" /tmp/errors_helper
    chmod 755 /tmp/settings_helper /tmp/errors_helper
    for user in tavro-test-tech tavro-test-nurse; do
        useradd -M -N -g nogroup -G tavro "$user"
        mkdir -m 700 "/tmp/home-$user"
        chown "$user" "/tmp/home-$user"
        as_user() {
            echo | runuser -u "$user" -- sh -c "umask 022; exec env -i PATH=/usr/bin:/bin HOME=/tmp/home-$user \
                ASAN_OPTIONS=${ASAN_OPTIONS:-} UBSAN_OPTIONS=${UBSAN_OPTIONS:-} $*" | grep -qx 'done'
        }
        as_user /tmp/settings_helper reg 1 "$user" || fail "$user could not write the machine's registry"
        as_user /tmp/errors_helper run sharedlog 1 "$user" 100000 close || fail "$user could not log"
    done
    store=$(iconv -f UTF-16 -t UTF-8 /var/lib/tavro/registry/machine.reg)
    log=/var/lib/TAVRO/sharedlog/sharedlog@g.log
    for user in tavro-test-tech tavro-test-nurse; do
        echo "$store" | grep -q "\"${user}0\"" || fail "the registry lost the value of $user"
        grep -q "${user}0" "$log" || fail "the common log lacks the line of $user"
    done
    [ "$(stat -c '%a %G' /var/lib/TAVRO/sharedlog "$log")" = "2775 tavro
664 tavro" ] || fail "the common log is not the group's: $(stat -c '%a %G' /var/lib/TAVRO/sharedlog "$log")"

    DPKG_MAINTSCRIPT_NAME=postrm "$info/tavro.postrm" purge
    for left in /var/lib/tavro /var/lib/TAVRO /etc/tavro/site.d; do
        [ ! -e "$left" ] || fail "$left is left after purge"
    done
    ! getent group tavro >/dev/null || fail "the group is left after purge"
    [ -z "$(debconf-show tavro 2>/dev/null)" ] || fail "debconf answers are left after purge"
    echo "configure, two users and purge as expected"
}

if [ "$inner" = 1 ]; then
    inside
    exit 0
fi
if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null || ! command -v po2debconf >/dev/null \
    || ! command -v debconf-set-selections >/dev/null || ! command -v runuser >/dev/null; then
    echo "needs root, unshare, runuser and debconf (po-debconf)"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
overlay="mount -t overlay overlay -o lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work $scratch/root"
if ! unshare -m sh -c "$overlay" 2>/dev/null; then
    echo "no overlay mount here"
    exit 77
fi
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
unshare -m sh -c "set -e; $overlay; mount -t proc proc $scratch/root/proc; mount --bind /dev $scratch/root/dev;
    exec chroot $scratch/root env ASAN_OPTIONS=\"${ASAN_OPTIONS:-}\" UBSAN_OPTIONS=\"${UBSAN_OPTIONS:-}\" \
        sh \"$self\" --inside \"$source_tree\" \"$helper\" \"$logger\""

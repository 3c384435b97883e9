#!/bin/sh
# usage: check_metainfo.sh APPSTREAMCLI DESKTOP_FOLDER METAINFO...
# Every desktop entry of DESKTOP_FOLDER has one metainfo file whose launchable
# names it, and every metainfo file validates pedantically without the network.
set -u
cli=$1 desktop=$2
shift 2
status=0
for entry in "$desktop"/*.desktop "$desktop"/*.desktop.in; do
    [ -e "$entry" ] || continue
    id=$(basename "$entry" .in)
    if ! grep -l "<launchable type=\"desktop-id\">$id</launchable>" "$@" >/dev/null; then
        echo "no metainfo launches $id"
        status=1
    fi
done
for file in "$@"; do
    if ! out=$("$cli" validate --no-net --pedantic "$file" 2>&1); then
        echo "$file:"
        echo "$out"
        status=1
    fi
done
exit $status

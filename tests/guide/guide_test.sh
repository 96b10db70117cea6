#!/usr/bin/env bash
# The user guide holds together: every picture a page shows and every page it links to is
# there, and scripts/guide-pictures makes every picture from the build as it is.
# Usage: guide_test.sh BUILD_FOLDER
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$1
guide=$root/docs/guide
status=0
for page in "$guide"/*.md; do
    for picture in $(grep -o '](pictures/[^)]*)' "$page" | sed 's/^](//; s/)$//'); do
        [ -f "$guide/$picture" ] || { echo "$page shows $picture, which is missing"; status=1; }
    done
    for link in $(grep -o '](\([a-z-]*\)\.md[^)]*)' "$page" | sed 's/^](//; s/#.*//; s/)$//'); do
        [ -f "$guide/$link" ] || { echo "$page links to $link, which is missing"; status=1; }
    done
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
ZARBO_GUIDE_NO_BUILD=1 ZARBO_GUIDE_BUILD="$build" bash "$root/scripts/guide-pictures" "$out" ||
    { echo "scripts/guide-pictures failed"; exit 1; }
for picture in "$guide"/pictures/*.png; do
    [ -s "$out/$(basename "$picture")" ] ||
        { echo "scripts/guide-pictures did not make $(basename "$picture")"; status=1; }
done
cmp -s "$out/keys-and-mouse.md" "$guide/keys-and-mouse.md" ||
    { echo "the guide's key and mouse tables differ from the Help menu's"; status=1; }
exit $status

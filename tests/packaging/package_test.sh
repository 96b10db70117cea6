#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and runs the unpacked programs as
# an installed copy, with an empty home folder. Usage: package_test.sh BUILD_FOLDER [lintian]
# With "lintian", Debian's package checker judges the package too.
set -euo pipefail
build=$1
checks=${2:-}
if ! command -v dpkg-deb >/dev/null; then
    echo "SKIPPED: dpkg-deb is missing, so the Debian package cannot be unpacked here"
    exit 77
fi
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/zarbo-editor_*_amd64.deb)
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6
# Debian's own check of the package: no error and no warning. (Run as root it says so first.)
if [ "$checks" = lintian ] && command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
        { grep -v 'running with root privileges' "$work/lintian.log"; exit 1; }
fi
# An installed copy's folders are not the user's to write.
chmod -R a-w "$work/root/usr"
before=$(find "$work/root" -printf '%p %s %T@\n' | sort)

mkdir "$work/home"
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME
bin="$work/root/usr/bin"
"$bin/zarbo-cli" --version | grep -Eqx 'zarbo-cli [0-9]+\.[0-9]+\.[0-9]+'
"$bin/ZarboEditor" --version | grep -Eqx 'ZarboEditor [0-9]+\.[0-9]+\.[0-9]+'
"$bin/zarbo-cli" make-demo "$work/game" >/dev/null
test -f "$work/game/ZARBO.DAT"
test -f "$HOME/.local/share/zarbo-editor/config/versions.ini"
"$bin/zarbo-cli" --game-folder "$work/game" info | grep -q '^Version: Demo'
"$bin/zarbo-cli" --game-folder "$work/game" check all
# The Python module, where Debian's python3 finds a package's modules, reads the game with the
# installed copy's files.
# In the sanitizer build the module needs the sanitizers' runtime loaded into python3 first.
LD_PRELOAD=${ZARBO_PYTHON_PRELOAD:-} ASAN_OPTIONS=detect_leaks=0 \
    PYTHONPATH="$work/root/usr/lib/python3/dist-packages" python3 -c \
    "import sys, zarbo; print(zarbo.Game(sys.argv[1]).levels[1][1])" "$work/game" |
    grep -qx 'Great Hall'

# The user guide, where Help > User guide of the installed editor looks for it.
test -f "$bin/../share/doc/zarbo-editor/guide/index.html"
test -f "$bin/../share/doc/zarbo-editor/guide/pictures/guide-window.png"

# The thumbnailer's command line as a file manager runs it: a picture of the size asked for.
"$bin/zarbo-cli" --game-folder "$work/game" export 1 "$work/level.zmm"
exec_line=$(sed -n 's/^Exec=//p' "$work"/root/usr/share/thumbnailers/*.thumbnailer)
command=${exec_line/zarbo-cli/$bin/zarbo-cli}
command=${command/\%i/$work/level.zmm}
command=${command/\%o/$work/thumbnail.png}
command=${command/\%s/128}
$command
file "$work/thumbnail.png" | grep -q 'PNG image data, 128 x 32'

after=$(find "$work/root" -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || { echo "the installed tree was written to"; exit 1; }

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$work"/root/usr/share/applications/*.desktop
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml >/dev/null
fi
# Map files are known by their name, as the editor's import knows them, in a private MIME
# database: a map file under another name is not offered to the editor, which would refuse it.
if command -v update-mime-database >/dev/null; then
    mime="$work/mime"
    mkdir -p "$mime/packages"
    cp "$work"/root/usr/share/mime/packages/*.xml "$mime/packages/"
    update-mime-database "$mime"
    grep -q '^application/x-zarbo-mirel-map:\*\.zmm$' <(cut -d: -f2- "$mime/globs2")
    ! grep -aqs 'application/x-zarbo-mirel-map' "$mime/magic"
    grep -q '^MimeType=application/x-zarbo-mirel-map;$' "$work"/root/usr/share/applications/*.desktop
    # As the desktop asks: a map file by its name, the same bytes under another name not.
    if command -v xdg-mime >/dev/null; then
        cp "$work/level.zmm" "$work/level.bin"
        query() {
            env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION XDG_DATA_HOME="$work" \
                xdg-mime query filetype "$work/$1"
        }
        [ "$(query level.zmm)" = application/x-zarbo-mirel-map ] ||
            { echo "xdg-mime calls level.zmm $(query level.zmm)"; exit 1; }
        [ "$(query level.bin)" != application/x-zarbo-mirel-map ] ||
            { echo "xdg-mime offers the editor for level.bin"; exit 1; }
    fi
fi
echo "The package installs and its programs run from the unpacked tree."

#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root as a clean
# install would place it, and starts the installed program under a real X
# server: as a student it opens the load dialog, which must start in the
# sample library's folder, and loads the sample library by its bare name.
set -u
source "$(dirname "$0")/common.sh"

ensure_packages "${TEST_PACKAGES[@]}"
configure_and_build default sobery-molekulu
cd "$ROOT/build/default" || exit 1
rm -f sobery-molekulu_*.deb
cpack -G DEB >/dev/null || { echo "cpack failed" >&2; exit 1; }
deb="$(ls "$ROOT"/build/default/sobery-molekulu_*.deb | head -n 1)"
echo "Package: $(basename "$deb")"

fail() { echo "Package test: $*" >&2; exit 1; }

depends="$(dpkg-deb -f "$deb" Depends)"
for p in libqt6widgets6 qt6-translations-l10n librdkit1; do
    grep -q "$p" <<<"$depends" || fail "the package does not depend on $p"
done
# The pictures are PNG: nothing of Qt SVG is loaded.
grep -q "svg" <<<"$depends" && fail "the package depends on Qt SVG: $depends"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
for f in usr/bin/sobery-molekulu \
         usr/lib/sobery-molekulu/libsobery-molekulu-chemistry.so \
         usr/share/sobery-molekulu/examples/school.mol \
         usr/share/applications/sobery-molekulu.desktop \
         usr/share/metainfo/sobery-molekulu.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/sobery-molekulu.svg \
         usr/share/icons/hicolor/48x48/apps/sobery-molekulu.png; do
    [ -e "$root/$f" ] || fail "missing $f"
done

# The installed program finds its chemistry module where the package puts it.
module="$("$root/usr/bin/sobery-molekulu" --chemistry-check 2>&1)"
case "$module" in
    "$root"/usr/lib/sobery-molekulu/*) ;;
    *) fail "the installed program does not load its own chemistry module: $module" ;;
esac

export PROGRAM="$root/usr/bin/sobery-molekulu"
timeout 180 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    export QT_QPA_PLATFORM=xcb
    "$PROGRAM" & pid=$!
    xdotool search --sync --name "А вы кто" >/dev/null
    sleep 0.5
    # "Ученик", then "Принять" (the role window sits at a fixed place).
    xdotool mousemove 400 452 click 1; sleep 0.3
    xdotool mousemove 518 542 click 1
    # The pupil gives a name.
    xdotool search --sync --name "Как тебя зовут" >/dev/null; sleep 0.5
    xdotool key ctrl+a; xdotool type --delay 50 "Package Test"; xdotool key Return
    main=$(xdotool search --sync --name "^Собери молекулу$" | head -n 1)
    sleep 0.5
    # The load button of the toolbar.
    xdotool mousemove 397 157 click 1; sleep 1
    # The dialog starts in the sample library folder: the bare name opens it.
    xdotool type --delay 50 "school.mol"; sleep 0.3
    xdotool key Return
    found=0
    for i in $(seq 1 40); do
        if xdotool search --name "Выбирите молекулу" >/dev/null 2>&1; then found=1; break; fi
        sleep 0.25
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ $found -eq 1 ]
' || fail "the installed program did not open the sample library from its first open dialog"
echo "Package test passed: installed files in place; the installed program found the sample library."

#!/usr/bin/env bash
# Builds the Windows cross build and its package (scripts/windows-build.sh),
# runs every test suite under Wine on Qt's offscreen platform, the window
# geometry suite again on Qt's windows platform, and then starts the packed
# program from its unpacked zip under Wine on a real X server (Xvfb): the
# role window "А вы кто?" must appear, and closing it by its close box must
# end the program with status 0.
set -u
source "$(dirname "$0")/common.sh"
BUILD="$ROOT/build/windows"

if [ "${1:-}" != "--inside-x" ]; then
    ensure_packages "${WINDOWS_TEST_PACKAGES[@]}"
    "$ROOT/scripts/windows-build.sh" --all >/dev/null || exit 1
    # Everything under one X server, so that every Wine process of the run
    # has the same display; the offscreen suites draw nothing on it.
    timeout 1800 xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" --inside-x
    status=$?
    if [ $status -eq 0 ]; then
        echo "Windows tests passed."
    else
        echo "Windows tests failed." >&2
    fi
    exit $status
fi

cd "$ROOT" || exit 1
MINGW=x86_64-w64-mingw32
cache() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
WINE="$(cache MOL_WINE)"
WINESERVER="$(cache MOL_WINESERVER)"
if [ -z "$WINE" ] || [ ! -x "$BUILD/wine-run.sh" ]; then
    echo "Wine was not found when the Windows build was configured: remove build/windows/CMakeCache.txt and run again." >&2
    exit 1
fi
export WINEPREFIX="$BUILD/wine" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
status=0

# Wine turns the read-only attribute into Unix permissions, which do not keep
# the superuser out: as root, the suites with file-permission cases run as the
# unprivileged user nobody, in a Wine prefix of their own, as on Linux.
AS_USER_SUITES=(library-libraryfile pictures-picturecommands)
apart_regex="$(printf '^%s$|' "${AS_USER_SUITES[@]}")"
apart_regex="${apart_regex%|}"

[ -f "$WINEPREFIX/system.reg" ] || echo "== Wine: making its settings folder build/windows/wine"
# A server and its service processes started by a test would keep that
# test's output open, and ctest would count its time until they end: start
# them once for the whole run.
"$WINESERVER" -p >/dev/null 2>&1
warm_up=("$(find "$BUILD/tests" -name "test-workspace-palette.exe" | head -n 1)" -functions)
[ -n "${warm_up[0]}" ] || warm_up=(cmd /c exit 0)
WINEQT_QPA_PLATFORM=offscreen "$BUILD/wine-run.sh" "${warm_up[@]}" </dev/null >/dev/null 2>&1

echo "== Windows build: every test suite under Wine, on the offscreen platform"
WINEQT_QPA_PLATFORM=offscreen ctest --preset windows -j "$JOBS" -E "$apart_regex" || status=1

for suite in "${AS_USER_SUITES[@]}"; do
    exe="$(find "$BUILD/tests" -name "test-$suite.exe" | head -n 1)"
    run=(env QTEST_FUNCTION_TIMEOUT=240000 LC_ALL=C.UTF-8 WINEQT_QPA_PLATFORM=offscreen)
    where="$(mktemp -d)"
    as=""
    as_nobody=()
    if [ "$(id -u)" -eq 0 ]; then
        if ! id nobody >/dev/null 2>&1; then
            echo "No user 'nobody': $suite cannot run its file-permission cases." >&2
            status=1
            rm -rf "$where"
            continue
        fi
        if command -v setpriv >/dev/null 2>&1; then
            as_nobody=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
        else
            as_nobody=(runuser -u nobody --)
        fi
        chown nobody "$where"
        run=("${as_nobody[@]}" "${run[@]}" HOME="$where" TMPDIR="$where" XDG_RUNTIME_DIR="$where" WINEPREFIX="$where/wine")
        as=" as the user nobody"
    fi
    echo "== Windows build: $suite under Wine$as"
    if (cd "$where" && timeout 600 "${run[@]}" "$BUILD/wine-run.sh" "$exe") >"$where/log" 2>&1 &&
        grep -q "^Totals: .*, 0 failed," "$where/log"; then
        grep "^Totals:" "$where/log"
    else
        cat "$where/log" >&2
        status=1
    fi
    [ -n "$as" ] && "${as_nobody[@]}" env WINEPREFIX="$where/wine" "$WINESERVER" -k 2>/dev/null
    rm -rf "$where"
done

echo "== Windows build: window geometry and the role window's letters on the windows platform at 96 dpi"
env -u QT_QPA_PLATFORM WINEQT_QPA_PLATFORM=windows ctest --preset windows -R '^mainwindow-(geometry|startup)$' || status=1

echo "== Windows build: the about window's links go to the shell's ShellExecuteA"
if "$MINGW-objdump" -p "$BUILD/sobery-molekulu.exe" | grep -q '\bShellExecuteA$'; then
    echo "sobery-molekulu.exe imports ShellExecuteA."
else
    echo "sobery-molekulu.exe does not import ShellExecuteA." >&2
    status=1
fi

zip="$(ls "$BUILD"/sobery-molekulu-*-windows-x64.zip | head -n 1)"
echo "== Windows package: $(basename "$zip") unpacked and started under Wine"
unpacked="$(mktemp -d)"
(cd "$unpacked" && LC_ALL=C.UTF-8 cmake -E tar xf "$zip")
exe="$(ls "$unpacked"/*/sobery-molekulu.exe)"
# Only what the package holds: no folder of Qt or MinGW on the search path,
# and Qt's own choice of platform.
(cd "$(dirname "$exe")" && env -u QT_QPA_PLATFORM -u WINEQT_QPA_PLATFORM -u WINEPATH "$WINE" "$exe") &
pid=$!
role="$(timeout 90 xdotool search --sync --name "А вы кто" 2>/dev/null | head -n 1)"
if [ -z "$role" ]; then
    echo "The packed program showed no role window \"А вы кто?\" within 90 s." >&2
    kill "$pid" 2>/dev/null
    status=1
else
    sleep 1
    /usr/bin/python3 "$ROOT/scripts/x11/close-window.py" "$role"
    if timeout 60 bash -c "while kill -0 $pid 2>/dev/null; do sleep 0.2; done"; then
        wait "$pid"
        code=$?
        if [ $code -eq 0 ]; then
            echo "The role window appeared; closing it ended the program with status 0."
        else
            echo "Closing the role window ended the program with status $code." >&2
            status=1
        fi
    else
        echo "The program did not end within 60 s of its role window being closed." >&2
        kill "$pid" 2>/dev/null
        status=1
    fi
fi
rm -rf "$unpacked"
"$WINESERVER" -k 2>/dev/null
exit $status

#!/usr/bin/env bash
# Under a real X server: closing the role window by its close box ends the
# program with status 0 and no main window ever appears; closing the main
# window by its close box ends it with status 0 too.
set -u
source "$(dirname "$0")/common.sh"

ensure_packages "${TEST_PACKAGES[@]}"
configure_and_build default sobery-molekulu

export PROGRAM="$ROOT/build/default/sobery-molekulu"
export CLOSE="$ROOT/scripts/x11/close-window.py"
timeout 180 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -u
    export QT_QPA_PLATFORM=xcb
    fail() { echo "Close-box test: $*" >&2; exit 1; }

    "$PROGRAM" & pid=$!
    role=$(xdotool search --sync --name "А вы кто" | head -n 1); sleep 0.5
    /usr/bin/python3 "$CLOSE" "$role"
    wait "$pid"; status=$?
    [ $status -eq 0 ] || fail "closing the role window ended the program with status $status"
    xdotool search --name "^Собери молекулу$" >/dev/null 2>&1 && fail "a main window appeared"

    "$PROGRAM" & pid=$!
    xdotool search --sync --name "А вы кто" >/dev/null; sleep 0.5
    xdotool mousemove 400 482 click 1; sleep 0.3       # "Учитель"
    xdotool mousemove 518 542 click 1                  # "Принять"
    main=$(xdotool search --sync --name "^Собери молекулу$" | head -n 1); sleep 0.5
    /usr/bin/python3 "$CLOSE" "$main"
    wait "$pid"; status=$?
    [ $status -eq 0 ] || fail "closing the main window ended the program with status $status"
' || exit 1
echo "Close-box test passed: both close boxes end the program with status 0."

#!/usr/bin/env bash
# Runs a whole session of the sanitizer build of the program under a real X
# server with LeakSanitizer on: a student loads the sample library, takes a
# molecule, checks it, looks at the grade and leaves by the menu. Fails on any
# leak of the program's own (the system libraries' own caches are suppressed).
set -u
source "$(dirname "$0")/common.sh"

ensure_packages "${TEST_PACKAGES[@]}"
configure_and_build asan sobery-molekulu

export PROGRAM="$ROOT/build/asan/sobery-molekulu"
journal_was_there="$([ -e "$ROOT/examples/Результаты" ] && echo yes)"
export LOG="$(mktemp)"
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    export QT_QPA_PLATFORM=xcb
    "$PROGRAM" >"$LOG" 2>&1 & pid=$!
    xdotool search --sync --name "А вы кто" >/dev/null; sleep 1
    xdotool mousemove 400 452 click 1; sleep 0.5          # "Ученик"
    xdotool mousemove 518 542 click 1                     # "Принять"
    xdotool search --sync --name "Как тебя зовут" >/dev/null; sleep 0.5
    xdotool key ctrl+a; xdotool type --delay 50 "Leak Check"; xdotool key Return; sleep 2
    xdotool mousemove 397 157 click 1; sleep 2            # load
    xdotool type --delay 50 "school.mol"; xdotool key Return
    xdotool search --sync --name "Выбирите молекулу" >/dev/null; sleep 1
    xdotool mousemove 520 333 click 1; sleep 0.5          # the first molecule
    xdotool mousemove 540 485 click 1; sleep 1.5          # "Принять"
    xdotool mousemove 500 400; sleep 0.5
    xdotool mousemove 477 157 click 1; sleep 1.5          # check
    xdotool key Return; sleep 1                           # close the verdict
    xdotool mousemove 500 400; sleep 0.5
    xdotool mousemove 517 157 click 1; sleep 1.5          # grade
    xdotool mousemove 561 527 click 1; sleep 1            # "OK"
    xdotool mousemove 665 124 click 1                     # menu "Выход"
    wait "$pid"
'
status=$?
# The pupil's journal of this session, beside the sample library.
[ -n "$journal_was_there" ] || rm -rf "$ROOT/examples/Результаты"
if grep -q "LeakSanitizer" "$LOG" || grep -q "ERROR: AddressSanitizer" "$LOG" || [ $status -ne 0 ]; then
    cat "$LOG" >&2
    echo "Leak check failed (status $status)." >&2
    exit 1
fi
rm -f "$LOG"
echo "Leak check: a whole session ended with no leak and no sanitizer report."

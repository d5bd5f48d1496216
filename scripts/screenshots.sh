#!/usr/bin/env bash
# Makes the README's screenshots from the real program under a real X server:
# the main window as it opens, a teacher building methane, and a student's
# check with the grade picture, and that water in space with its angle.
# Writes docs/*.png.
set -u
source "$(dirname "$0")/common.sh"

ensure_packages "${TEST_PACKAGES[@]}" imagemagick
configure_and_build default sobery-molekulu

export PROGRAM="$ROOT/build/default/sobery-molekulu"
export OUT="$ROOT/docs"
mkdir -p "$OUT"

timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -u
    export QT_QPA_PLATFORM=xcb
    # The main window sits at (269, 114); its canvas starts 8 px right and
    # 64 px below the client area, under a menu bar of about 19 px.
    CX=277; CY=197
    shot() { sleep 0.7; import -window root -crop 610x575+265+110 +repage "$OUT/$1"; }
    click() { xdotool mousemove "$1" "$2" click "${3:-1}"; sleep 0.4; }
    canvas() { click $((CX + $1)) $((CY + $2)) "${3:-1}"; }
    # Right press on the canvas, then the n-th enabled item of the menu.
    menu() { canvas "$1" "$2" 3; for i in $(seq 1 "$3"); do xdotool key Down; done; xdotool key Return; sleep 0.4; }
    # The atom picker: element at grid column c, row r, then "Закрыть".
    pick() { click $((371 + 16 + 40 * ($1 - 1) + 12)) $((367 + 32 + 40 * ($2 - 1) + 12)); click 547 539; }
    role() {
        "$PROGRAM" & pid=$!
        xdotool search --sync --name "А вы кто" >/dev/null; sleep 0.7
        click 400 "$1"; click 518 542; sleep 0.7
    }

    # A teacher builds methane.
    role 482
    xdotool mousemove $((CX + 300)) $((CY + 200)); sleep 0.3
    shot main-window.png
    menu 290 200 1; pick 4 2                       # choose C
    menu 290 200 2                                 # add C in the middle
    menu 5 1 1; pick 1 1                           # choose H (near the corner: nothing near)
    for p in "290 125" "365 200" "290 275" "215 200"; do menu $p 2; done
    for p in "290 125" "365 200" "290 275" "215 200"; do
        menu 290 200 2                             # "добавить связь(1)" on C
        canvas $p                                  # complete on the H
    done
    xdotool mousemove $((CX + 420)) $((CY + 330)); sleep 0.3
    shot teacher.png
    kill $pid; wait $pid 2>/dev/null

    # A student loads water, joins it, checks and looks at the grade.
    role 452
    click 397 157; sleep 1
    xdotool type --delay 40 "school.mol"; xdotool key Return
    xdotool search --sync --name "Выбирите молекулу" >/dev/null; sleep 0.7
    click 520 333; xdotool key Down Down Down; sleep 0.3; click 540 485   # "Вода", the fourth
    # O first, then the two H along the bottom row, 2 radii above the edge.
    canvas 45 438; xdotool mousedown 1; xdotool mousemove $((CX + 120)) $((CY + 300)); sleep 0.2
    xdotool mousemove $((CX + 110)) $((CY + 330)); sleep 0.2; xdotool mouseup 1; sleep 0.3
    menu 110 330 1; canvas 90 438                  # "добавить связь(1)", then an H
    menu 110 330 1; canvas 135 438
    xdotool mousemove $((CX + 300)) $((CY + 300)); sleep 0.3
    click 477 157; xdotool key Return; sleep 0.5   # check: passed
    xdotool mousemove $((CX + 300)) $((CY + 300)); sleep 0.3
    click 517 157                                  # the grade
    shot student.png
    click 561 527
    # The same water in space: «Молекула» → its last item, «Объёмная
    # модель»; then its oxygen clicked, above the middle of the view.
    click 435 123; xdotool key Up Return
    wid=$(xdotool search --sync --name "Объёмная модель" | head -1); sleep 2
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    click $((X + WIDTH / 2 - 2)) $((Y + HEIGHT / 2 - 61)); sleep 0.5
    import -window "$wid" "$OUT/model3d-water.png"
    kill $pid; wait $pid 2>/dev/null
    true
' || { echo "Screenshots failed." >&2; exit 1; }
echo "Screenshots written to docs/."

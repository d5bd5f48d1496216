#!/usr/bin/env bash
# Renders the program's pictures from their SVG drawings in resources/ to the
# PNG files the program is built with, each at the size it is shown at (1×)
# and twice that (2×): resources/<folder>/png/<name>.png and <name>@2x.png.
# Icons also get the sizes a window icon is asked for (<name>-16.png and
# <name>-16@2x.png …), and the program's own icon the larger sizes of the
# desktop's icon theme and, for Windows, windows/sobery-molekulu.ico.
#
#   render-pictures.sh           writes the PNG files
#   render-pictures.sh --check   writes nothing; fails when a committed PNG is
#                                not what its drawing renders to, is missing,
#                                or has no drawing
set -u
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
RES="$ROOT/resources"

check=0
case "${1:-}" in
    --check) check=1 ;;
    "") ;;
    *) echo "Usage: $0 [--check]" >&2; exit 2 ;;
esac

if ! command -v rsvg-convert >/dev/null 2>&1; then
    if [ $check -eq 1 ]; then
        # The test runner reports this code as a skip, with this line as the reason.
        echo "rsvg-convert (Debian package librsvg2-bin) is not installed: the pictures are not checked."
        exit 77
    fi
    echo "rsvg-convert is missing: install the Debian package librsvg2-bin." >&2
    exit 1
fi

# Another version of librsvg may smooth edges a little differently: the
# pictures are compared byte for byte only with the version that made them.
STAMP="$RES/rendered-with.txt"
renderer="$(rsvg-convert --version | head -n 1)"

# Sizes in pixels of the 1× picture. Toolbar icons are shown at 25 × 25.
ICON_SIZE=25
WINDOW_ICON_SIZES="16 24 32 48 64"
PROGRAM_ICON=beaker
THEME_ONLY_SIZES="128 256"
# The portrait fills the inside of its one-pixel border; the grades are shown
# at their own size.
declare -A SIZE=([about/portrait]=103x143)

# Rendered apart first: only what changed is written, so that an unchanged
# picture does not make the build compile its resources again.
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

failed=0
# render SVG PNG WIDTH HEIGHT
render() {
    mkdir -p "$(dirname "$2")"
    rsvg-convert --width "$3" --height "$4" --output "$2" "$1" || { echo "Cannot render $1" >&2; failed=1; }
}

expected=()
for svg in "$RES"/icons/*.svg; do
    name="$(basename "$svg" .svg)"
    png="icons/png/$name"
    render "$svg" "$out/$png.png" $ICON_SIZE $ICON_SIZE
    render "$svg" "$out/$png@2x.png" $((2 * ICON_SIZE)) $((2 * ICON_SIZE))
    expected+=("$png.png" "$png@2x.png")
    for s in $WINDOW_ICON_SIZES; do
        render "$svg" "$out/$png-$s.png" "$s" "$s"
        render "$svg" "$out/$png-$s@2x.png" $((2 * s)) $((2 * s))
        expected+=("$png-$s.png" "$png-$s@2x.png")
    done
    if [ "$name" = "$PROGRAM_ICON" ]; then
        for s in $THEME_ONLY_SIZES; do
            render "$svg" "$out/$png-$s.png" "$s" "$s"
            expected+=("$png-$s.png")
        done
    fi
done
for svg in "$RES"/grades/*.svg "$RES"/about/*.svg; do
    folder="$(basename "$(dirname "$svg")")"
    name="$(basename "$svg" .svg)"
    size="${SIZE[$folder/$name]:-}"
    if [ -z "$size" ]; then
        # The drawing's own width and height.
        size="$(sed -n 's/.*<svg[^>]* width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' "$svg" | head -n 1)"
    fi
    w="${size%x*}"
    h="${size#*x}"
    if [ -z "$w" ] || [ -z "$h" ]; then
        echo "$svg: no width and height in pixels on its <svg> element" >&2
        failed=1
        continue
    fi
    png="$folder/png/$name"
    render "$svg" "$out/$png.png" "$w" "$h"
    render "$svg" "$out/$png@2x.png" $((2 * w)) $((2 * h))
    expected+=("$png.png" "$png@2x.png")
done

# The program file's icon on Windows: the program's icon at the sizes Explorer
# shows, as PNG images inside one .ico file (read by Windows Vista and later).
le() { # VALUE BYTES: the value as little-endian bytes
    local i
    for ((i = 0; i < $2; i++)); do printf "\\$(printf %03o $((($1 >> (8 * i)) & 255)))"; done
}
ico="windows/sobery-molekulu.ico"
ico_sizes=(16 24 32 48 64 256)
mkdir -p "$out/windows"
{
    le 0 2; le 1 2; le ${#ico_sizes[@]} 2
    offset=$((6 + 16 * ${#ico_sizes[@]}))
    for s in "${ico_sizes[@]}"; do
        bytes=$(stat -c %s "$out/icons/png/$PROGRAM_ICON-$s.png")
        # Width and height, 0 standing for 256; no palette; 1 plane, 32 bits.
        le $((s % 256)) 1; le $((s % 256)) 1; le 0 1; le 0 1; le 1 2; le 32 2
        le "$bytes" 4; le "$offset" 4
        offset=$((offset + bytes))
    done
    for s in "${ico_sizes[@]}"; do cat "$out/icons/png/$PROGRAM_ICON-$s.png"; done
} >"$out/$ico"
expected+=("$ico")

if [ $check -eq 1 ]; then
    made_with="$(cat "$STAMP" 2>/dev/null)"
    for f in "${expected[@]}"; do
        if [ ! -f "$RES/$f" ]; then
            echo "Missing: resources/$f (run scripts/render-pictures.sh)"
            failed=1
        elif [ "$renderer" = "$made_with" ] && ! cmp -s "$out/$f" "$RES/$f"; then
            echo "Not current: resources/$f differs from its drawing (run scripts/render-pictures.sh)"
            failed=1
        fi
    done
    while IFS= read -r f; do
        rel="${f#"$RES"/}"
        if [ ! -f "$out/$rel" ]; then
            echo "No drawing: resources/$rel"
            failed=1
        fi
    done < <(find "$RES" -path '*/png/*.png' -o -name '*.ico' | sort)
    if [ $failed -eq 0 ] && [ "$renderer" != "$made_with" ]; then
        # The test runner reports this code as a skip, with this line as the reason.
        echo "The pictures were made with ${made_with:-an unknown renderer}, this machine has $renderer: all ${#expected[@]} are there, their pixels are not compared."
        exit 77
    fi
    [ $failed -eq 0 ] && echo "All ${#expected[@]} pictures are current."
else
    written=0
    for f in "${expected[@]}"; do
        if ! cmp -s "$out/$f" "$RES/$f"; then
            mkdir -p "$(dirname "$RES/$f")"
            cp "$out/$f" "$RES/$f"
            written=$((written + 1))
        fi
    done
    [ "$(cat "$STAMP" 2>/dev/null)" = "$renderer" ] || echo "$renderer" >"$STAMP"
    echo "$written of ${#expected[@]} pictures written."
fi
exit $failed

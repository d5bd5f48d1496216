#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows with MinGW-w64, against the
# prepared Qt for Windows, and packs the portable zip:
#   build/windows/sobery-molekulu-<version>-windows-x64.zip
# The Qt archive is MOL_WINDOWS_QT (by default ../shared/windows-qt/qt6.4.2-mingw64.tar.xz
# from the repository's folder); everything else comes from Debian packages,
# and nothing is downloaded. With --all the test programs are built too.
set -u
source "$(dirname "$0")/common.sh"

targets=(sobery-molekulu)
[ "${1:-}" = "--all" ] && targets=()

ensure_packages "${WINDOWS_BUILD_PACKAGES[@]}"
MINGW=x86_64-w64-mingw32
BUILD="$ROOT/build/windows"
QT="$BUILD/qt6-mingw"

archive="$(windows_qt_archive)"
if [ ! -f "$archive" ]; then
    echo "No Qt for Windows at $archive." >&2
    echo "Set MOL_WINDOWS_QT to the prepared archive qt6.4.2-mingw64.tar.xz." >&2
    exit 1
fi

# Unpacked into the build folder, again only when the archive changes.
sum="$(sha256sum "$archive" | cut -d' ' -f1)"
if [ "$(cat "$QT/.archive-sha256" 2>/dev/null)" != "$sum" ]; then
    echo "Unpacking Qt for Windows from $archive"
    rm -rf "$QT"
    mkdir -p "$BUILD"
    tar -C "$BUILD" -xJf "$archive" || exit 1
    if [ ! -f "$QT/lib/cmake/Qt6/Qt6Config.cmake" ]; then
        echo "$archive does not hold qt6-mingw/ with Qt's CMake files." >&2
        exit 1
    fi
    echo "$sum" >"$QT/.archive-sha256"
fi

# RDKit for Windows, static, prepared likewise (its README says how).
rdkit_archive="$(windows_rdkit_archive)"
if [ ! -f "$rdkit_archive" ]; then
    echo "No RDKit for Windows at $rdkit_archive (set MOL_WINDOWS_RDKIT)." >&2
    exit 1
fi
sum="$(sha256sum "$rdkit_archive" | cut -d' ' -f1)"
if [ "$(cat "$BUILD/rdkit-mingw/.archive-sha256" 2>/dev/null)" != "$sum" ]; then
    echo "Unpacking RDKit for Windows from $rdkit_archive"
    rm -rf "$BUILD/rdkit-mingw"
    mkdir -p "$BUILD"
    tar -C "$BUILD" -xJf "$rdkit_archive" || exit 1
    [ -f "$BUILD/rdkit-mingw/include/rdkit/GraphMol/GraphMol.h" ] || { echo "$rdkit_archive does not hold rdkit-mingw/." >&2; exit 1; }
    echo "$sum" >"$BUILD/rdkit-mingw/.archive-sha256"
fi

# The host's moc, rcc and uic must be of that Qt's version or later, which
# Debian 12 and Ubuntu 24.04 have; an older release stops here, saying so.
qt_version="$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$QT/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake")"
host_version="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null | sed 's/[+~-].*//')"
if [ -n "$qt_version" ] && [ -n "$host_version" ] && dpkg --compare-versions "$host_version" lt "$qt_version"; then
    echo "The Qt for Windows is $qt_version; its cross build needs Qt's host tools (qt6-base-dev-tools) $qt_version or later, and this machine has $host_version." >&2
    exit 1
fi

configure_and_build windows "${targets[@]}"

# The package: one folder with the program, the DLLs it loads, Qt's plugins
# in their folders beside it, Qt's Russian translations, the sample library
# and a short note.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")"
folder="sobery-molekulu-$version-windows-x64"
zip="$BUILD/$folder.zip"
stage="$BUILD/package/$folder"
# Only this version's zip stays, so the Windows test starts what was just built.
rm -rf "$BUILD/package" "$BUILD"/sobery-molekulu-*-windows-x64.zip
mkdir -p "$stage"
failed=0

cp "$BUILD/sobery-molekulu.exe" "$stage/" || exit 1
# The platform's own plugin, and every style and image format this Qt has.
for plugin in platforms/qwindows.dll styles/*.dll imageformats/*.dll; do
    for f in "$QT"/plugins/$plugin; do
        [ -f "$f" ] || continue
        mkdir -p "$stage/$(dirname "$plugin")"
        cp "$f" "$stage/$(dirname "$plugin")/"
    done
done
[ -f "$stage/platforms/qwindows.dll" ] || { echo "Qt's windows platform plugin is missing from $QT." >&2; exit 1; }

# Where DLLs are found: Qt's, then MinGW's runtime.
dll_dirs=("$QT/bin")
for f in libstdc++-6.dll libwinpthread-1.dll; do
    dll_dirs+=("$(dirname "$(realpath "$("$MINGW-g++-posix" -print-file-name="$f")")")")
done
find_dll() {
    local d f
    for d in "${dll_dirs[@]}"; do
        f="$(find "$d" -maxdepth 1 -iname "$1" -print -quit)"
        [ -n "$f" ] && { echo "$f"; return 0; }
    done
    return 1
}
# Part of Windows: an API set, or a DLL MinGW links through an import library.
is_system_dll() {
    local n="${1,,}"
    case "$n" in api-ms-win-* | ext-ms-*) return 0 ;; esac
    [ -f "/usr/$MINGW/lib/lib${n%.*}.a" ]
}
# Copies the DLLs the given programs import, and those they import in turn,
# as their import tables name them.
declare -A seen=()
queue=("$stage/sobery-molekulu.exe")
while IFS= read -r f; do queue+=("$f"); done < <(find "$stage" -mindepth 2 -name '*.dll')
while [ ${#queue[@]} -gt 0 ]; do
    file="${queue[0]}"
    queue=("${queue[@]:1}")
    while IFS= read -r name; do
        key="${name,,}"
        [ -n "${seen[$key]:-}" ] && continue
        seen[$key]=1
        if path="$(find_dll "$name")"; then
            cp "$path" "$stage/"
            queue+=("$stage/$(basename "$path")")
        elif ! is_system_dll "$name"; then
            echo "$(basename "$file") needs $name, found neither in Qt's nor in MinGW's folders." >&2
            failed=1
        fi
    done < <("$MINGW-objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
find "$stage" -iname '*.exe' -o -iname '*.dll' | while IFS= read -r f; do "$MINGW-strip" --strip-unneeded "$f"; done

# The toolkit's catalogues the program loads (src/windowservices/translations.cpp),
# from Debian's qt6-translations-l10n, where the program looks first.
mkdir -p "$stage/translations"
for catalogue in qtbase; do
    cp "/usr/share/qt6/translations/${catalogue}_ru.qm" "$stage/translations/" || failed=1
done

# RDKit is linked in; its licence goes with it.
cp "$BUILD/rdkit-mingw/LICENSE.txt" "$stage/RDKit-LICENSE.txt" || failed=1

mkdir -p "$stage/examples"
cp "$ROOT/examples/school.mol" "$stage/examples/" || failed=1
# Notepad of every Windows reads UTF-8 with a byte-order mark and CR LF.
{
    printf '\xef\xbb\xbf'
    sed -e "s/@VERSION@/$version/g" -e "s/@FOLDER@/$folder/g" -e 's/$/\r/' "$ROOT/packaging/windows-readme.txt"
} >"$stage/ПРОЧТИ.txt"

[ $failed -eq 0 ] || { echo "The package is incomplete." >&2; exit 1; }
# Names in UTF-8 and marked so, which Windows' own unpacking reads.
(cd "$BUILD/package" && LC_ALL=C.UTF-8 cmake -E tar cf "$zip" --format=zip "$folder") || exit 1
echo "$zip"

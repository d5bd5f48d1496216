#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test: on the
# offscreen platform, on a real X server (Xvfb), in the sanitizer build
# with LeakSanitizer on, and, where the prepared Qt for Windows is present,
# in the Windows cross build under Wine.
set -u
source "$(dirname "$0")/common.sh"

ensure_packages "${TEST_PACKAGES[@]}"
export QTEST_FUNCTION_TIMEOUT=240000
status=0

configure_and_build default
echo "== Tests on the offscreen platform"
QT_QPA_PLATFORM=offscreen ctest --preset default -j "$JOBS" || status=1

echo "== Library tests with the program's own Windows-1251 table, as on a Qt without ICU"
table="$ROOT/build/cp1251-table"
{ [ -f "$table/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$table" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMOL_FORCE_CP1251_TABLE=ON -DMOL_BUILD_BENCH=OFF >/dev/null; } &&
    cmake --build "$table" -j "$JOBS" --target library-tests &&
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$table" -R '^library-' -j "$JOBS" --output-on-failure || status=1

# File permissions do not keep the superuser out, so the tests that make a
# save fail through them skip when run as root, as in CI. Run those test
# programs again as an unprivileged user, from a folder that user owns, and
# require that nothing skips.
if [ "$(id -u)" -eq 0 ]; then
    echo "== Permission tests as an unprivileged user"
    if id nobody >/dev/null 2>&1; then
        if command -v setpriv >/dev/null 2>&1; then
            as_nobody=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
        else
            as_nobody=(runuser -u nobody --)
        fi
        for program in library/test-library-libraryfile pictures/test-pictures-picturecommands \
            journal/test-journal-writer; do
            scratch="$(mktemp -d)"
            name="$(basename "$program")"
            cp "$ROOT/build/default/tests/$program" "$scratch/"
            chmod 0755 "$scratch/$name"
            chown -R nobody "$scratch"
            if (cd "$scratch" && timeout 300 "${as_nobody[@]}" env HOME="$scratch" TMPDIR="$scratch" \
                XDG_RUNTIME_DIR="$scratch" QT_QPA_PLATFORM=offscreen "./$name") >"$scratch/log" 2>&1 \
                && grep -q "^Totals: .*, 0 failed, 0 skipped," "$scratch/log"; then
                echo "$name: $(grep "^Totals:" "$scratch/log")"
            else
                cat "$scratch/log" >&2
                echo "$name: the permission tests did not all run and pass as an unprivileged user." >&2
                status=1
            fi
            rm -rf "$scratch"
        done
    else
        echo "No user 'nobody': the permission tests ran only as root, where they skip." >&2
        status=1
    fi
fi

echo "== Tests on a real X server (Xvfb, xcb)"
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb ctest --preset default || status=1

echo "== Tests in the AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_and_build asan
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen ctest --preset asan -j "$JOBS" || status=1

echo "== Close boxes of the role and main windows under a real X server"
"$ROOT/scripts/close-box-test.sh" || status=1

echo "== A whole session of the sanitizer build with LeakSanitizer"
"$ROOT/scripts/leak-check.sh" || status=1

echo "== The Debian package, installed into a temporary root"
"$ROOT/scripts/package-test.sh" || status=1

windows_qt="$(windows_qt_archive)"
if [ -f "$windows_qt" ]; then
    echo "== Windows: the cross build's tests under Wine, and the packed program started"
    "$ROOT/scripts/windows-test.sh" || status=1
else
    echo "== Windows: SKIPPED, no Qt for Windows at $windows_qt (set MOL_WINDOWS_QT to the prepared archive)"
fi

if [ -x "$ROOT/scripts/fuzz.sh" ]; then
    echo "== Fuzzing the library reader"
    "$ROOT/scripts/fuzz.sh" 60 || status=1
fi

if [ $status -eq 0 ]; then
    echo "All test runs passed."
else
    echo "Some test runs failed." >&2
fi
exit $status

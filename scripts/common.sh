# Shared by the run and test commands: installs missing Debian packages and
# configures and builds a preset. Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

# Installs the Debian packages that are missing: as root with apt-get,
# otherwise through sudo, otherwise stops naming them.
ensure_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "Не Debian/Ubuntu: пакеты не проверяются; нужны Qt 6 (Widgets), заголовки Boost.Graph, CMake и компилятор C++20." >&2
        return 0
    fi
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Устанавливаю недостающие пакеты: ${missing[*]}"
    local apt=(apt-get -y -q -o Dpkg::Use-Pty=0)
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get -q update >/dev/null
        DEBIAN_FRONTEND=noninteractive "${apt[@]}" install --no-install-recommends "${missing[@]}" >/dev/null
    elif command -v sudo >/dev/null 2>&1; then
        sudo DEBIAN_FRONTEND=noninteractive apt-get -q update >/dev/null
        sudo DEBIAN_FRONTEND=noninteractive "${apt[@]}" install --no-install-recommends "${missing[@]}" >/dev/null
    else
        echo "Нужны пакеты: ${missing[*]}" >&2
        echo "Установите их от имени администратора: apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

RUN_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-translations-l10n fonts-dejavu-core libboost-graph-dev
    librdkit-dev)
# librsvg2-bin: the check that the PNG pictures are what their SVG drawings render to.
TEST_PACKAGES=("${RUN_PACKAGES[@]}" xvfb xauth xdotool python3-xlib libbenchmark-dev clang-14 libclang-rt-14-dev dpkg-dev file
    librsvg2-bin)
# The Windows cross build: MinGW-w64, Qt's host tools and CMake files (moc, rcc,
# uic), Boost.Graph's headers, and Qt's Russian translations to ship.
WINDOWS_BUILD_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix qt6-base-dev libboost-graph-dev qt6-translations-l10n
    xz-utils)
# Its tests: Wine with the fonts a Windows PC has (Tahoma, MS Sans Serif, and
# Liberation Sans of Arial's measures), and a real X server for starting the
# packed program.
WINDOWS_TEST_PACKAGES=("${WINDOWS_BUILD_PACKAGES[@]}" wine64 fonts-wine fonts-liberation xvfb xauth xdotool python3-xlib)

# The prepared Qt for Windows; a relative path is taken from the repository's folder.
windows_qt_archive() {
    local archive="${MOL_WINDOWS_QT:-../shared/windows-qt/qt6.4.2-mingw64.tar.xz}"
    case "$archive" in
        /*) ;;
        *) archive="$ROOT/$archive" ;;
    esac
    echo "$archive"
}

# The prepared RDKit for Windows, found the same way.
windows_rdkit_archive() {
    local archive="${MOL_WINDOWS_RDKIT:-../shared/windows-rdkit/rdkit2022.09.3-mingw64.tar.xz}"
    case "$archive" in
        /*) ;;
        *) archive="$ROOT/$archive" ;;
    esac
    echo "$archive"
}

# configure_and_build PRESET [TARGET...]
configure_and_build() {
    local preset="$1"
    shift
    cd "$ROOT" || exit 1
    if [ ! -f "build/$preset/CMakeCache.txt" ]; then
        cmake --preset "$preset" >/dev/null || exit 1
    fi
    local targets=()
    local t
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build --preset "$preset" -j "$JOBS" "${targets[@]}" || exit 1
}

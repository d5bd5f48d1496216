#!/usr/bin/env bash
# Builds the program (installing what it needs) and starts it.
set -u
source "$(dirname "$0")/common.sh"

ensure_packages "${RUN_PACKAGES[@]}"
configure_and_build default sobery-molekulu

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Нет экрана: программа «Собери молекулу» открывает окна и запускается только в графическом сеансе." >&2
    echo "No display: start the program from a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
    exit 1
fi
exec "$ROOT/build/default/sobery-molekulu" "$@"

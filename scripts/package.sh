#!/usr/bin/env bash
# Builds the Debian package: build/default/sobery-molekulu_<version>_<arch>.deb
set -u
source "$(dirname "$0")/common.sh"

ensure_packages "${RUN_PACKAGES[@]}" dpkg-dev file
configure_and_build default sobery-molekulu
cd "$ROOT/build/default" && cpack -G DEB >/dev/null || exit 1
ls "$ROOT"/build/default/sobery-molekulu_*.deb

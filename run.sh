#!/usr/bin/env bash
# Installs what is missing, builds, installs into a staging prefix inside the
# build folder and starts the program on its shipped default database.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$PWD/build/stage" >/dev/null
cmake --build build --target velmora
cmake --install build >/dev/null
# Without a graphical session Qt would end with its platform plugin error.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Velmora needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  exit 1
fi
exec ./build/stage/bin/velmora "$@"

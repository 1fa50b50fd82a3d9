#!/usr/bin/env bash
# Installs what is missing, builds, installs into a staging prefix inside the
# build folder and starts the program on its shipped default database.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$PWD/build/stage" >/dev/null
cmake --build build --target velmora
cmake --install build >/dev/null
exec ./build/stage/bin/velmora "$@"

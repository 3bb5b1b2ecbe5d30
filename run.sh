#!/usr/bin/env bash
# Installs what the game needs (when missing), builds it in Release and starts it.
# Arguments are passed to the game, e.g. ./run.sh --headless --frames 100
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
ensure_packages "${GAME_PACKAGES[@]}"
optional_build_tools
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target ringside
exec ./build/release/ringside "$@"

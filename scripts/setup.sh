#!/usr/bin/env bash
# Installs the Debian packages of packages.txt that are missing, then configures and builds a preset.
# Sourced by ./run and ./test.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

install_missing_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' "$ROOT/packages.txt")
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}" >&2
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2
}

build_preset() {
    local preset="$1"
    shift
    if [[ ! -f "$ROOT/build/$preset/build.ninja" ]]; then
        cmake --preset "$preset" -S "$ROOT" >&2
    fi
    cmake --build --preset "$preset" "$@" >&2
}

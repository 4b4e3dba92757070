#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, when the game or its scenes
# include a header of SDL, SQLite, curl or libsodium, or when the game's util and core reach into a
# feature. Usage: layers_test.sh SOURCE_ROOT (the folder that holds src/).
set -u

# The layers each layer may include, its own first.
declare -A ALLOWED=(
    [engine]="engine"
    [story]="story engine"
    [services]="services engine"
    [game]="game story services engine"
    [scenes]="scenes game story services engine"
    [app]="app scenes game story services engine"
)
LAYERS="app|scenes|game|story|services|engine"
# The platform's headers that only the engine and the services wrap.
FORBIDDEN='^(SDL[^/]*\.h|SDL2/.*|sqlite3\.h|SQLiteCpp/.*|curl/.*|sodium\.h|sodium/.*)$'

# Prints one line a broken include under ROOT/src; returns 1 when there is any.
check() {
    local root="$1" found=0 file layer header target line
    while IFS= read -r line; do
        file="${line%%:*}"
        line="${line#*:}"
        line="${line#*:}"
        [[ "$line" =~ include[[:space:]]*[\<\"]([^\>\"]+) ]] || continue
        header="${BASH_REMATCH[1]}"
        layer="${file#src/}"
        layer="${layer%%/*}"
        target="${header%%/*}"
        if [[ "$header" == */* && "$target" =~ ^($LAYERS)$ && " ${ALLOWED[$layer]} " != *" $target "* ]]; then
            echo "$file: the $layer layer includes $header, of the $target layer above it"
            found=1
        fi
        if [[ ("$layer" == game || "$layer" == scenes) && "$header" =~ $FORBIDDEN ]]; then
            echo "$file: the $layer layer includes $header; only the engine and the services wrap it"
            found=1
        fi
        if [[ "$file" =~ ^src/game/(util|core)/ && "$header" =~ ^game/ && ! "$header" =~ ^game/(util|core)/ ]]; then
            echo "$file: util and core are under every feature, yet it includes $header"
            found=1
        fi
    done < <(cd "$root" && grep -rnE '^#[[:space:]]*include[[:space:]]*[<"]' --include='*.h' --include='*.cpp' src |
        grep -E "^src/($LAYERS)/")
    return $found
}

# The check must see each kind of fault, or a pass below would mean nothing.
self_test() {
    local fixture
    fixture="$(mktemp -d)"
    trap 'rm -rf "$fixture"' RETURN
    mkdir -p "$fixture"/src/{engine/base,story,game/core,game/lobby,scenes}
    printf '#include "story/Script.h"\n' >"$fixture/src/engine/base/Up.h"
    printf '#include <SDL.h>\n' >"$fixture/src/game/lobby/Sdl.cpp"
    printf '#include "game/lobby/LobbyUI.h"\n' >"$fixture/src/game/core/Reach.h"
    printf '#include "engine/base/Log.h"\n#include <vector>\n' >"$fixture/src/story/Fine.h"
    printf '#include "game/lobby/LobbyUI.h"\n#include <glm/vec2.hpp>\n' >"$fixture/src/scenes/Fine.cpp"
    local report
    report="$(check "$fixture")" && {
        echo "the check passed a tree with broken includes"
        return 1
    }
    local want
    for want in "src/engine/base/Up.h" "src/game/lobby/Sdl.cpp" "src/game/core/Reach.h"; do
        grep -q "^$want:" <<<"$report" || {
            echo "the check missed the broken include in $want"
            return 1
        }
    done
    if grep -qE '^src/(story|scenes)/Fine' <<<"$report"; then
        echo "the check flagged an include that follows the layers: $report"
        return 1
    fi
}

self_test || exit 1
check "${1:?usage: layers_test.sh SOURCE_ROOT}" || exit 1
echo "includes follow the layers"

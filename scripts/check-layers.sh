#!/usr/bin/env bash
# Dependencies point down only: each folder includes itself and the layers
# listed for it below, nothing above it. Tests of a layer may include what the
# layer may, the headless backend and tests/; bench/ and tests/support/ may
# include anything; tests/agreement/ plays the game scene beside the level
# tools' model of it and may include both. Of the game's own code only engine/sdl/ includes SDL
# (tests may, to read the pictures they check). Prints every include that breaks the rule and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

LAYERS='
engine
engine/headless  engine
engine/sdl       engine/headless engine
cloud
server           cloud
services         cloud engine
state            engine
platform         services state engine
features         platform services state engine
game/rules       engine
game             game/rules features platform services state engine
club             features platform services state engine cloud
main             club game game/rules features platform services state engine
app              main club game game/rules features platform services state engine engine/headless engine/sdl cloud
tools/levelgen   game/rules engine
agreement        tools/levelgen game game/rules features platform services state engine
tools/artgen
tools/soundgen
fuzz             game/rules state engine cloud
tools/cloudload  cloud
'

git ls-files -z '*.cpp' '*.h' | xargs -0 grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
  awk -v layers="$LAYERS" '
    BEGIN {
        n = split(layers, lines, "\n")
        for (i = 1; i <= n; i++) {
            k = split(lines[i], w, /[[:space:]]+/)
            if (w[1] == "") continue
            known[w[1]] = 1
            for (j = 2; j <= k; j++) if (w[j] != "") ok[w[1] SUBSEP w[j]] = 1
        }
        bad = 0
    }
    # The layer a path is in: its longest leading folders that name one.
    function layerOf(path,    parts, m, cand, best, j) {
        m = split(path, parts, "/")
        best = ""
        cand = ""
        for (j = 1; j < m; j++) {
            cand = (j == 1) ? parts[1] : cand "/" parts[j]
            if (cand in known) best = cand
        }
        return best
    }
    {
        file = $0; sub(/:.*/, "", file)
        line = substr($0, length(file) + 2)
        from = file
        test = 0
        if (from ~ /^bench\// || from ~ /^tests\/support\//) next
        if (from ~ /^tests\//) {
            test = 1
            from = substr(from, 7)
            # Test folders named by the last part of their layer.
            sub(/^sdl\//, "engine/sdl/", from)
            sub(/^tools\//, "tools/levelgen/", from)
        }
        src = layerOf(from)
        if (line ~ /<SDL/) {
            if (src != "engine/sdl" && !test) {
                print file ": includes SDL above engine/sdl: " line; bad = 1
            }
            next
        }
        if (line !~ /"/) next
        inc = line; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
        if (test && inc ~ /^tests\//) next
        dst = layerOf(inc)
        if (dst == "" || dst == src) next
        if (test && dst == "engine/headless") next
        if (src == "" || !((src SUBSEP dst) in ok)) {
            print file ": " (src == "" ? "(no layer)" : src) " includes " dst ": " inc; bad = 1
        }
    }
    END { exit bad }'

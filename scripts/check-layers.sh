#!/usr/bin/env bash
# Includes point down the list of layers, never up. The linker holds that for code; this holds it for headers.
set -euo pipefail
cd "$(dirname "$0")/../src"
status=0

# refuse FOLDER PATTERN: FOLDER includes nothing whose path starts with PATTERN.
refuse() {
    [[ -d $1 ]] || return 0
    if grep -rnE "^#include \"($2)/" "$1"; then
        echo "src/$1 includes a layer that it must not know." >&2
        status=1
    fi
}

above='app|kits|server'
for layer in game/{shell,base,tutorial,ui,battle,systems,units,world,common} toolbox zun; do
    [[ $layer == game/shell ]] || refuse "$layer" "$above"
    above+="|$layer"
done
refuse game/shell 'app|kits'
refuse kits 'app|game|server'
refuse server 'app|game|kits|toolbox|zun/(scene|animation|grid|input|render|audio|net|platform)'
exit $status

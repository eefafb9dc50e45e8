#!/usr/bin/env bash
# Installs whichever of packages.txt this machine lacks. Asks for root only then. "scripts/setup.sh fuzz" adds the
# packages of tools/fuzz/packages.txt, which only the fuzz targets need.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v dpkg-query >/dev/null; then
    echo "This is not a Debian system: install the counterparts of packages.txt by hand." >&2
    exit 0
fi

missing=()
while read -r package; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
done < <(grep -hvE '^(#|$)' packages.txt ${1:+tools/$1/packages.txt})
((${#missing[@]})) || exit 0

echo "Installing: ${missing[*]}"
as_root=()
((EUID == 0)) || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

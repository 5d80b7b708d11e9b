#!/bin/bash
# Rasterises the SVG drawings under assets/art/svg/ and packs them into the
# sprite sheets under assets/sprites/ (<collection>.png and .json).
# Developer tool, not part of the build. Needs the Debian packages listed in
# tools/art-packages.txt: librsvg2-bin (rsvg-convert) and python3-pil.
#
# Collections and their sources are listed in assets/art/collections.txt:
#   <collection> [transient] : <folder or file under svg/> ...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
art="$root/assets/art"
out="$root/assets/sprites"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

while IFS= read -r line; do
    line="${line%%#*}"
    [[ -z "${line// /}" ]] && continue
    head="${line%%:*}"
    sources="${line#*:}"
    read -r name flag <<<"$head"
    pairs=()
    for src in $sources; do
        if [[ -d "$art/svg/$src" ]]; then files=("$art/svg/$src"/*.svg); else files=("$art/svg/$src"); fi
        for svg in "${files[@]}"; do
            png="$tmp/$name-$(basename "${svg%.svg}").png"
            rsvg-convert --format=png -o "$png" "$svg"
            pairs+=("$png:$svg")
        done
    done
    args=("$name" "$out")
    [[ "${flag:-}" == "transient" ]] && args+=(--transient)
    /usr/bin/python3 "$root/tools/pack-sprites.py" "${args[@]}" "${pairs[@]}"
    echo "sprites/$name: ${#pairs[@]} pictures"
done <"$art/collections.txt"

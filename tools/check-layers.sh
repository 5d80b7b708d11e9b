#!/usr/bin/env bash
# The rooms of the game, lowest first. A folder may include headers of its own
# room and of the rooms below it, never of a room above. The four folders of
# the game core are one room: their managers call each other. The services
# stand in one order, so between two of them only one may use the other.
# tests/, bench/ and fuzz/ may use everything; nothing includes them.
ROOMS=(
  "platform"
  "host"
  "framework"
  "guikit"
  "publisher"
  "monetization"
  "online"
  "audio"
  "progression world flight screens"
  "app"
  "tests bench fuzz"
)
# Every top-level folder that holds C++ sources must stand in a room; these
# hold none that are built.
NOT_CODE=(assets cmake tools)

# Usage: check-layers.sh [ROOT]   checks the tree at ROOT (default: this checkout)
#        check-layers.sh --self-test   runs the check on small planted trees
set -uo pipefail

room_name() {
  case "$1" in
    "progression world flight screens") echo "the game core" ;;
    "tests bench fuzz") echo "tests, bench and fuzz" ;;
    *) echo "$1" ;;
  esac
}

# Prints each include that breaks the order as "layers: FILE:LINE: ..." and
# returns 1 when there is any.
check_tree() {
  local root="$1"
  local status=0
  declare -A room_of=()
  local i folder
  for i in "${!ROOMS[@]}"; do
    for folder in ${ROOMS[$i]}; do room_of[$folder]=$i; done
  done
  for folder in "${NOT_CODE[@]}"; do room_of[$folder]=skip; done

  # The top-level folders, less hidden ones and build trees.
  local folders=() dir
  for dir in "$root"/*/; do
    folder="$(basename "$dir")"
    [[ "$folder" == build* || -e "$dir/CMakeCache.txt" ]] && continue
    folders+=("$folder")
  done

  local checked=()
  for folder in "${folders[@]}"; do
    if [[ -z "${room_of[$folder]:-}" ]]; then
      if [[ -n "$(find "$root/$folder" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print -quit)" ]]; then
        echo "layers: $folder/ holds sources but stands in no room: add it to ROOMS in tools/check-layers.sh" >&2
        status=1
      fi
    elif [[ "${room_of[$folder]}" != skip ]]; then
      checked+=("$folder")
    fi
  done
  ((${#checked[@]})) || return $status

  # Project headers are included by their path from the repository root.
  local table=""
  for folder in "${!room_of[@]}"; do table+="$folder=${room_of[$folder]};"; done
  local names=""
  for i in "${!ROOMS[@]}"; do names+="$(room_name "${ROOMS[$i]}");"; done
  local report
  report="$(cd "$root" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "${checked[@]}" \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.inl' |
    awk -v table="$table" -v names="$names" '
      BEGIN {
        n = split(table, pairs, ";")
        for (k = 1; k <= n; k++) if (split(pairs[k], kv, "=") == 2) room[kv[1]] = kv[2]
        split(names, name, ";")
      }
      {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        text = substr(rest, length(line) + 2)
        target = text; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
        from = file; sub(/\/.*/, "", from)
        to = target; sub(/\/.*/, "", to)
        if (!(to in room) || room[to] == "skip" || room[from] == "skip") next
        if (room[to] + 0 > room[from] + 0)
          printf "layers: %s:%s: includes \"%s\", which is in a room above %s (%s)\n", file, line, target, name[room[from] + 1], name[room[to] + 1]
      }')"
  if [[ -n "$report" ]]; then
    echo "$report" >&2
    status=1
  fi

  # The engine's own folders form no loop: each stands on the ones below it.
  if [[ -d "$root/platform" ]]; then
    local pairs loop
    pairs="$(for dir in "$root"/platform/*/; do
      [[ -d "$dir" ]] || continue
      folder="$(basename "$dir")"
      grep -rhoE '#[[:space:]]*include[[:space:]]*"platform/[a-z_]+/' "$dir" | sed -E 's|.*"platform/||; s|/$||' | sort -u |
        while read -r used; do if [[ "$used" != "$folder" ]]; then echo "$used $folder"; fi; done
    done)"
    loop="$(tsort <<<"$pairs" 2>&1 >/dev/null || true)"
    if [[ -n "$loop" ]]; then
      echo "layers: the engine's folders include each other in a loop:" >&2
      echo "$loop" >&2
      status=1
    fi
  fi
  return $status
}

# Each case plants a few files (path|first lines, "\n" between lines) in an
# empty tree; "pass" or the text the failing check must print.
self_test() {
  local cases=(
    'pass|platform/core/A.h|#pragma once
pass|host/B.cpp|#include "platform/core/A.h"
pass|audio/C.cpp|#include "framework/D.h"\n#include "host/B.h"
pass|flight/E.cpp|#include "screens/F.h"\n#include "audio/C.h"
pass|screens/F.h|#include "flight/E.h"\n#include "progression/G.h"
pass|app/main.cpp|#include "flight/E.h"
pass|tests/flight/T.cpp|#include "app/S.h"\n#include "flight/E.h"
pass|fuzz/Fuzz.cpp|#include "tests/support/X.h"\n#include "app/S.h"
pass|assets/Note.h|#include "app/S.h"'
    'audio/AudioManager.cpp:2: includes "flight/GameManager.h", which is in a room above audio (the game core)|audio/AudioManager.cpp|#include "audio/SoundObject.h"\n#include "flight/GameManager.h"'
    'platform/core/A.cpp:1: includes "host/B.h", which is in a room above platform (host)|platform/core/A.cpp|  #  include "host/B.h"'
    'guikit/G.cpp:1: includes "online/O.h", which is in a room above guikit (online)|guikit/G.cpp|#include "online/O.h"'
    'publisher/P.cpp:1: includes "monetization/M.h", which is in a room above publisher (monetization)|publisher/P.cpp|#include "monetization/M.h"\n// #include "screens/S.h"'
    'world/W.cpp:1: includes "app/GameScene.h", which is in a room above the game core (app)|world/W.cpp|#include "app/GameScene.h"'
    'app/A.cpp:1: includes "tests/support/X.h", which is in a room above app (tests, bench and fuzz)|app/A.cpp|#include "tests/support/X.h"'
    'newroom/ holds sources but stands in no room|newroom/N.cpp|#include "platform/core/A.h"'
    "the engine's folders include each other in a loop|platform/a/A.h|#include \"platform/b/B.h\"
the engine's folders include each other in a loop|platform/b/B.h|#include \"platform/a/A.h\""
  )
  local failures=0 entry tree expect output status line path text
  for entry in "${cases[@]}"; do
    tree="$(mktemp -d)"
    expect=""
    while IFS= read -r line; do
      expect="${line%%|*}"
      path="${line#*|}"
      text="${path#*|}"
      path="${path%%|*}"
      mkdir -p "$tree/$(dirname "$path")"
      printf '%b\n' "$text" >"$tree/$path"
    done <<<"$entry"
    output="$(check_tree "$tree" 2>&1)"
    status=$?
    if [[ "$expect" == pass ]]; then
      if ((status != 0)); then
        echo "self-test: a clean tree failed:" >&2
        echo "$output" >&2
        failures=$((failures + 1))
      fi
    elif ((status == 0)) || [[ "$output" != *"$expect"* ]]; then
      echo "self-test: expected a failure saying: $expect" >&2
      echo "  got (status $status): $output" >&2
      failures=$((failures + 1))
    fi
    rm -rf "$tree"
  done
  if ((failures)); then
    echo "layers self-test: $failures of ${#cases[@]} cases wrong" >&2
    return 1
  fi
  echo "layers self-test: ${#cases[@]} cases right"
}

if [[ "${1:-}" == "--self-test" ]]; then
  self_test
  exit $?
fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
if check_tree "$root"; then
  echo "layers: every include points down or into its own room, and the engine's folders form no loop"
  exit 0
fi
exit 1

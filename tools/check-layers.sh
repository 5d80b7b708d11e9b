#!/usr/bin/env bash
# Fails when a layer includes a header of a layer above it. The foundation is
# strictly ordered (platform, host, framework); the game's own folders stand
# on all three and may call each other, as the game's core does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
foundation=(platform host framework)
game=(flight world progression guikit screens audio monetization online publisher)
status=0

check() {
  local layer="$1"; shift
  local allowed=("$@")
  [[ -d "$layer" ]] || return 0
  local pattern
  pattern="$(printf '%s|' "${allowed[@]}")"
  pattern="${pattern%|}"
  # Project headers are included by their path from the repository root.
  while IFS= read -r hit; do
    local target="${hit#*#include \"}"
    target="${target%%/*}"
    if [[ -d "$target" && ! "$target" =~ ^(${pattern})$ ]]; then
      echo "layers: $hit" >&2
      echo "layers:   $layer may include only: ${allowed[*]}" >&2
      status=1
    fi
  done < <(grep -rnE '^\s*#\s*include\s+"[^"/]+/' "$layer" --include='*.h' --include='*.cpp' | sed -E 's/#\s*include\s+"/#include "/')
}

check platform platform
check host platform host
check framework platform host framework
for layer in "${game[@]}"; do check "$layer" "${foundation[@]}" "${game[@]}"; done
check app "${foundation[@]}" "${game[@]}" app
# The engine's own folders form no loop: each stands on the ones below it.
pairs="$(for dir in platform/*/; do
  folder="$(basename "$dir")"
  grep -rhoE '#include "platform/[a-z_]+/' "$dir" | sed -E 's|#include "platform/||; s|/$||' | sort -u |
    while read -r used; do if [[ "$used" != "$folder" ]]; then echo "$used $folder"; fi; done
done)"
loop="$(tsort <<<"$pairs" 2>&1 >/dev/null || true)"
if [[ -n "$loop" ]]; then
  echo "layers: the engine's folders include each other in a loop:" >&2
  echo "$loop" >&2
  status=1
fi
if (( status == 0 )); then echo "layers: every include points down or sideways, and the engine's folders form no loop"; fi
exit $status

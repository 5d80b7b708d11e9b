#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the pinned clang-format
# (version 14, Debian's clang-format-14) makes of it. `--fix` formats them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tool="$(command -v clang-format-14 || true)"
if [[ -z "$tool" ]]; then
  echo "format: clang-format-14 is not installed (tools/setup.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.h' '*.cpp')
if [[ "${1:-}" == "--fix" ]]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
if ! "$tool" --dry-run -Werror "${files[@]}" 2>"$report"; then
  grep -E '^[^ ].*: error:' "$report" | cut -d: -f1 | sort -u | sed 's/^/format: not formatted: /' >&2
  echo "format: run 'bash tools/check-format.sh --fix'" >&2
  exit 1
fi
echo "format: every C++ file is formatted"

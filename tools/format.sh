#!/usr/bin/env bash
# Lays out every C++ source and header of the tree with clang-format and the
# style in .clang-format.
#   tools/format.sh           rewrites the files that differ
#   tools/format.sh --check   changes nothing; lists the files that differ
#                             and fails if there are any
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

format="${CLANG_FORMAT:-clang-format}"
command -v "$format" >/dev/null || { echo "$format not found" >&2; exit 2; }

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! $check; then
  "$format" -i --style=file "${files[@]}"
  exit 0
fi

differing=0
for file in "${files[@]}"; do
  if ! "$format" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not laid out: $file"
    differing=$((differing + 1))
  fi
done
if ((differing > 0)); then
  echo "$differing file(s) differ from .clang-format; tools/format.sh lays them out" >&2
  exit 1
fi

#!/usr/bin/env bash
# Checks that the C and C++ files changed since a base commit are formatted as
# .clang-format says (Debian's clang-format 14). The base is FORMAT_BASE when
# set; else, on a branch, where it left main; else the parent of HEAD (so CI's
# clean clone of main checks what the last commit brought); a clone without
# that parent checks every tracked file (all of them are kept formatted).
# Usage: scripts/check-format.sh [--fix]   (--fix formats the files instead)
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
[ "${1:-}" = "--fix" ] && fix=1
if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi

head=$(git rev-parse HEAD)
base=${FORMAT_BASE:-}
if [ -z "$base" ]; then
    if git rev-parse -q --verify main >/dev/null && mb=$(git merge-base HEAD main) &&
        [ "$mb" != "$head" ]; then
        base=$mb
    elif git rev-parse -q --verify HEAD~1 >/dev/null; then
        base=HEAD~1
    fi
fi

pattern='\.(c|cc|cpp|h|hpp)$'
if [ -n "$base" ]; then
    # Against the working tree: uncommitted changes are checked too.
    mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- | grep -E "$pattern" || true)
    what="changed since $(git rev-parse --short "$base")"
else
    mapfile -t files < <(git ls-files | grep -E "$pattern" || true)
    what="tracked"
fi

bad=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        bad+=("$f")
    fi
done

if ((${#bad[@]} == 0)); then
    echo "check-format: ${#files[@]} C++ files $what are formatted"
    exit 0
fi
if ((fix)); then
    clang-format -i "${bad[@]}"
    printf 'check-format: formatted %s\n' "${bad[@]}"
    exit 0
fi
echo "check-format: not formatted as .clang-format says (scripts/check-format.sh --fix):" >&2
printf '  %s\n' "${bad[@]}" >&2
exit 1

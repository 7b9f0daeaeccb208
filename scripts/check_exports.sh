#!/usr/bin/env bash
# Fails unless the library exports exactly the C functions that the headers declare, and the public C++ names.
# usage: check_exports.sh LIBRARY
set -euo pipefail
library=$(readlink -f "$1")
cd "$(dirname "$0")/../include"

# After preprocessing, a declared function is the first name before a parenthesis behind the visibility attribute.
declared=$(
  "${CC:-cc}" -I. -E -P hxapi/hxapi.h | tr '\n' ' ' |
    grep -oP 'visibility\("default"\)\)\)[^;(]*?\K\w+(?=\s*\()' | sort -u
)
exported=$(
  nm -D --defined-only --demangle "$library" | cut -d' ' -f3- |
    grep -vE '^([a-zA-Z -]+ (for|to) )?(hxapi|G711|IMA_ADPCM)(::|$)' | sort -u
)

[[ $declared != "$exported" ]] || exit 0
comm -23 <(echo "$declared") <(echo "$exported") | sed 's/^/declared but not exported: /'
comm -13 <(echo "$declared") <(echo "$exported") | sed 's/^/exported but not declared: /'
exit 1

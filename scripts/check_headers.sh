#!/usr/bin/env bash
# Compiles each public header alone. The C ones must be C99 and C++, need no system header beyond <stddef.h> and
# <stdint.h>, and be part of <hxapi/hxapi.h> unless they are for plug-ins.
set -euo pipefail
cd "$(dirname "$0")/../include"

flags=(-I. -fsyntax-only -Wall -Wextra -Wconversion -Wpedantic -Werror)
umbrella=$("${CC:-cc}" -I. -MM hxapi/hxapi.h)
status=0
fail() {
  echo "$header: $1" >&2
  status=1
}

for header in hxapi/*.h hxapi/plugins/*.h; do
  # Twice, to try the include guard. The typedef keeps a header of only macros from being an empty unit.
  unit=$(printf '#include <%s>\n#include <%s>\ntypedef int NotEmpty;' "$header" "$header")
  "${CXX:-c++}" -std=c++20 "${flags[@]}" -x c++ - <<<"$unit" || fail "does not compile as C++"
  [[ $header != hxapi/discovery.h && $header != hxapi/audio_codecs.h ]] || continue

  "${CC:-cc}" -std=c99 -Wstrict-prototypes "${flags[@]}" -x c - <<<"$unit" || fail "does not compile as C99"
  if grep -E '^\s*#\s*include' "$header" | grep -vE '<(stddef\.h|stdint\.h|hxapi/(plugins/)?\w+\.h)>'; then
    fail "includes more than a C header may"
  fi
  [[ $header == hxapi/plugins/* || $umbrella == *"$header"* ]] || fail "is missing from hxapi/hxapi.h"
done
exit "$status"

#!/usr/bin/env bash
# Compiles tests/abi/layout32.c for a 32-bit target, without a multilib, and fails when a structure of the public
# headers has no size asserted there.
set -euo pipefail
cd "$(dirname "$0")/.."

defined=$(grep -ohP 'typedef struct\s+\K\w+(?=\s*\{)' include/hxapi/*.h include/hxapi/plugins/*.h | sort -u)
sized=$(grep -oP '^SIZE\(\K\w+' tests/abi/layout32.c | sort -u)
unsized=$(comm -23 <(echo "$defined") <(echo "$sized"))
if [[ -n $unsized ]]; then
  echo "tests/abi/layout32.c asserts no size of: ${unsized//$'\n'/ }" >&2
  exit 1
fi
"${CC:-cc}" -m32 -malign-double -ffreestanding -fsyntax-only -Wall -Werror -Iinclude tests/abi/layout32.c

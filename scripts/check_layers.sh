#!/usr/bin/env bash
# Fails when a file of src/ includes from a higher layer or from a neighbour, or lies outside every layer.
# usage: check_layers.sh LAYER...   (lowest first; neighbours are joined by commas)
set -euo pipefail
cd "$(dirname "$0")/../src"

# shellcheck disable=SC2016  # The dollars are awk's.
find . \( -name '*.[ch]' -o -name '*.cpp' -o -name '*.inc' \) -printf '%P\0' | xargs -0 awk -v layers="$*" '
  function fail(why) { printf "src/%s:%d: %s\n", FILENAME, FNR, why; failed = 1 }
  function folderOf(path) { sub(/\/.*/, "", path); return path }

  BEGIN {
    for (i = split(layers, layer, " "); i > 0; --i)
      for (j = split(layer[i], folder, ","); j > 0; --j) rank[folder[j]] = i
  }
  FNR == 1 {
    own = folderOf(FILENAME)
    if (!(own in rank)) fail("not in a layer of src/CMakeLists.txt")
  }
  /^[ \t]*#[ \t]*include/ && (own in rank) {
    split($0, part, /["<>]/)
    used = folderOf(part[2])
    if (part[2] ~ /\.\.\// || (!(used in rank) && $0 ~ /include[ \t]*"/)) fail("name " part[2] " from src/")
    else if ((used in rank) && used != own && rank[used] >= rank[own]) fail(own " must not include " part[2])
  }
  END { exit failed }'

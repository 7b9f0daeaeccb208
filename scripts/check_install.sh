#!/usr/bin/env bash
# Installs into a temporary prefix, moves the installed tree elsewhere, and builds the examples against it there,
# through pkg-config and through find_package. Then runs three of them, built so, against the demo's server: cameras and
# pictures, a search exported to a movie and an AVI file, and a host's own poll() loop.
# usage: check_install.sh BUILD_FOLDER
set -euo pipefail
shopt -s nullglob
build=$(readlink -f "$1")
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/installed"
mv "$work/installed" "$work/prefix"

PKG_CONFIG_LIBDIR=$(dirname "$(find "$work/prefix" -name hxAPI.pc)")
export PKG_CONFIG_LIBDIR
flagText=$(pkg-config --cflags --libs hxAPI)
read -ra flags <<<"$flagText"
for source in examples/*.c; do
  "${CC:-cc}" -std=gnu99 "$source" "${flags[@]}" -lxcb -o "$work/example"
done
for source in examples/*.cpp; do
  "${CXX:-c++}" -std=c++20 "$source" "${flags[@]}" -o "$work/example"
done

# The installed library loads by its soname and agrees with the package about its version.
"${CC:-cc}" -x c - "${flags[@]}" -o "$work/version" <<'C'
#include <hxapi/hxapi.h>
#include <stdio.h>
int main(void) { return puts(HXAPI_GetVersion()) < 0; }
C
reported=$(LD_LIBRARY_PATH=$(pkg-config --variable=libdir hxAPI) "$work/version")
packaged=$(pkg-config --modversion hxAPI)
if [[ $reported != *"$packaged"* ]]; then
  echo "The library reports version '$reported', its package $packaged." >&2
  exit 1
fi

cmake -S examples -B "$work/examples" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix"
cmake --build "$work/examples"

# The library that the examples load is the installed one.
LD_LIBRARY_PATH=$(pkg-config --variable=libdir hxAPI)
export LD_LIBRARY_PATH
demo=$build/demo/hxapi_demo
run() {
  local name=$1 folder=$work/out/$1
  shift
  mkdir -p "$folder"
  if ! "$demo" "$work/examples/$name" "$folder" >"$work/$name.txt" 2>&1; then
    echo "examples/$name failed against the demo:" >&2
    cat "$work/$name.txt" >&2
    exit 1
  fi
  for file in "$@"; do
    if [[ ! -s $folder/$file ]]; then
      echo "examples/$name wrote no $file" >&2
      exit 1
    fi
  done
}
run live snapshot.jpg tiles.bmp clip.mov
run guide live.jpg recorded.jpg recorded.mov recorded.avi
# The own loop takes no folder.
if ! "$demo" "$work/examples/own_loop" >"$work/own_loop.txt" 2>&1 ||
  [[ $(grep -c ' frames$' "$work/own_loop.txt") != 2 ]]; then
  echo "examples/own_loop did not count two cameras' frames against the demo:" >&2
  cat "$work/own_loop.txt" >&2
  exit 1
fi

#!/usr/bin/env bash
# Makes docs/viewer.png: examples/viewer.c showing the demo's four synthetic cameras, the first one zoomed with the
# wheel, on a private X server.
# usage: viewer_screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
./dev build hxapi_demo >&2

work=$(mktemp -d)
pids=()
cleanup() {
  if ((${#pids[@]} > 0)); then kill "${pids[@]}" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The screen is the size of the viewer's window, which opens in its top left corner.
width=960
height=540
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in {1..100}; do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || { cat "$work/xvfb.log" >&2 && exit 1; }
DISPLAY=:$(<"$work/display")
export DISPLAY

build/release/demo/hxapi_demo build/release/examples/viewer >&2 &
demo=$!
pids+=("$demo")
# The title appears with the first paint. Then each camera sends a few frames.
timeout 120 xdotool search --sync --name '^hxAPI viewer' >/dev/null
sleep 2
xdotool mousemove 300 170 click --repeat 10 --delay 30 4
sleep 1
ffmpeg -loglevel error -f x11grab -draw_mouse 0 -video_size "${width}x${height}" -i "$DISPLAY" -frames:v 1 \
  "$work/screen.png"
# A palette keeps the file small. It needs the whole input, which a live grab never ends.
ffmpeg -loglevel error -y -i "$work/screen.png" \
  -vf 'scale=640:-1:flags=lanczos,split[a][b];[a]palettegen[p];[b][p]paletteuse' docs/viewer.png

# Escape ends the viewer, and with it the demo.
xdotool mousemove 700 400 key Escape
wait "$demo"

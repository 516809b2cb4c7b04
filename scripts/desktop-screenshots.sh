#!/usr/bin/env bash
# Starts the front end under Xvfb on a 1280x1024 and on a 1024x768 screen (this one also at 120
# and 144 dpi, as a desktop with a larger font has it) and saves screenshots of the whole screen:
# the eight pages, the compress page's and the Mixer's sub-pages, the executable builder, the
# analysis window, the list editor and the two "Save As" dialogs (Xvfb runs no window manager:
# the windows have no frames). Every caption shown less than whole and every window past the
# screen's available area is listed, and the script ends with exit code 1 when there was any.
# Run by hand (not in CI); look at the pictures too.
# Usage: scripts/desktop-screenshots.sh [OUTPUT_DIRECTORY]   (default: build/screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# An existing build keeps its configuration: only what the tour needs is brought up to date.
dir=$root/build
if [ -f "$dir/CMakeCache.txt" ]; then
  cmake --build "$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target vantrelw_tour vantcw vantcw_demo_clip >&2
else
  dir=$("$root/scripts/build.sh" | tail -n 1)
fi
out=${1:-$dir/screenshots}
work=$(mktemp -d "${TMPDIR:-/tmp}/vant-screenshots.XXXXXX")
trap 'rm -rf "$work"' EXIT

# What the pages list: the demo video with its tone, pictures, sounds, a list and a script.
media=$work/media
mkdir -p "$media"
"$dir/bin/vantcw_demo_clip" "$media/demo.avi"
"$dir/bin/vantcw" "$media/demo.avi" "$media/demo.vnt" /O "/#" >/dev/null 2>&1
for name in intro_sequence_001.bmp intro_sequence_002.bmp title_card.gif tone.wav voice_over.wav \
  welcome.ss; do
  : >"$media/$name"
done
printf 'intro_sequence_001.bmp /s1 /e20\ntitle_card.gif\n' >"$media/clips.lst"

status=0
# A desktop with a larger font says so by its dots per inch; Qt then scales every window, and a
# 1024x768 screen at 144 dpi leaves 683x512 to the windows.
for screen in 1280x1024@96 1024x768@96 1024x768@120 1024x768@144; do
  size=${screen%@*}
  dpi=${screen#*@}
  mkdir -p "$work/config-$screen" "$out/$screen"
  echo "== $size at $dpi dpi"
  XDG_CONFIG_HOME=$work/config-$screen QT_FONT_DPI=$dpi xvfb-run -a -s "-screen 0 ${size}x24 -dpi $dpi" \
    "$dir/bin/vantrelw_tour" "$media" "$out/$screen" || status=1
done
echo "Screenshots in $out"
exit $status

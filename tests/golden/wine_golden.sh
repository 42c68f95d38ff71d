#!/usr/bin/env bash
# The golden renders on each Windows build under Wine: that tree's
# golden_render.exe against its Brakmorph.dll, compared with the table's
# column for the build (win32 or win64, read from the DLL's file format).
#
#   wine_golden.sh --prefix DIR --windows-builds DIR1:DIR2
#
# Exit 77 (skipped) when the Windows builds or Wine are missing, unless
# BRAKMORPH_REQUIRE_WINDOWS=1, which turns that into a failure.
set -uo pipefail

prefix="" windows_builds=""
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix=$2; shift 2 ;;
    --windows-builds) windows_builds=$2; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$prefix" ] || { echo "usage: see the head of $0" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../integration/wine_prefix.sh"

IFS=':' read -r -a build_dirs <<< "$windows_builds"
[ ${#build_dirs[@]} -gt 0 ] || windows_unavailable "no Windows build folders configured"
for dir in "${build_dirs[@]}"; do
  [ -f "$dir/vst/Brakmorph.dll" ] || windows_unavailable "$dir/vst/Brakmorph.dll missing (make win32 win64)"
  [ -f "$dir/bin/golden_render.exe" ] || windows_unavailable "$dir/bin/golden_render.exe missing"
done
command -v wine > /dev/null || windows_unavailable "wine not installed"
command -v x86_64-w64-mingw32-objdump > /dev/null || windows_unavailable "mingw-w64 binutils not installed"

wine_prefix_ready "$prefix"

windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

failures=0
for dir in "${build_dirs[@]}"; do
  dir=$(cd "$dir" && pwd)
  dll="$dir/vst/Brakmorph.dll"
  case $(x86_64-w64-mingw32-objdump -f "$dll" | sed -n 's/.*file format \(.*\)$/\1/p' | head -1) in
    pei-i386) column=win32 ;;
    pei-x86-64) column=win64 ;;
    *) echo "FAIL: $dll is neither a 32- nor a 64-bit Windows DLL" >&2; failures=$((failures + 1)); continue ;;
  esac
  echo "== $column: $dll"
  output=$(timeout 600 wine "$dir/bin/golden_render.exe" "$(windows_path "$dll")" \
             "$(windows_path "$here/golden_renders.txt")" "$column" 2>&1)
  status=$?
  tr -d '\r' <<< "$output"
  if [ "$status" -ne 0 ]; then
    echo "FAIL: golden_render exited $status for $column" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))

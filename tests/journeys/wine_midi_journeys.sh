#!/usr/bin/env bash
# The MIDI and feedback-line journeys on each Windows build under Wine:
# midi_journey_host.exe drives the DLL through its ABI as the Linux tests
# drive the .so (controller sweep in both NRPN byte orders, switch-on
# transients). No display is needed.
#
#   wine_midi_journeys.sh --prefix DIR --windows-builds DIR1:DIR2
#
# Shares the Wine prefix of the other Windows tests. Exit 77 (skipped) when the
# Windows builds or Wine are missing, unless BRAKMORPH_REQUIRE_WINDOWS=1.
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
. "$(dirname "$0")/../integration/wine_prefix.sh"

IFS=':' read -r -a build_dirs <<< "$windows_builds"
[ ${#build_dirs[@]} -gt 0 ] || windows_unavailable "no Windows build folders configured"
for dir in "${build_dirs[@]}"; do
  [ -f "$dir/vst/Brakmorph.dll" ] || windows_unavailable "$dir/vst/Brakmorph.dll missing (make win32 win64)"
  [ -f "$dir/bin/midi_journey_host.exe" ] || windows_unavailable "$dir/bin/midi_journey_host.exe missing"
done
command -v wine > /dev/null || windows_unavailable "wine not installed"

wine_prefix_ready "$prefix"

# Wine maps the Unix root to drive Z:.
windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k > /dev/null 2>&1 || true' EXIT
failures=0
for dir in "${build_dirs[@]}"; do
  dir=$(cd "$dir" && pwd)
  echo "== $dir"
  timeout 600 wine "$dir/bin/midi_journey_host.exe" "$(windows_path "$dir/vst/Brakmorph.dll")" \
    "$(windows_path "$work")" 2>&1 | tr -d '\r'
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    echo "FAIL: the journeys exited $status for $dir" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))

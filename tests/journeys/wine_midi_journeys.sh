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
here=$(dirname "$0")
. "$here/../integration/script_args.sh"
. "$here/../integration/wine_prefix.sh"
prefix="" windows_builds=""
parse_args "$@"
require prefix
windows_builds "$windows_builds" vst/Brakmorph.dll bin/midi_journey_host.exe
wine_prefix_ready "$prefix"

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

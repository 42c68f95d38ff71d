#!/usr/bin/env bash
# The per-user values of each Windows build against the real registry under
# Wine: what the store writes, `reg query` must find below
# HKEY_CURRENT_USER\Software, and what `reg add` puts there the store must read.
# The editor's zoom: the stored "Zoom", or the one the screen's dots per inch
# propose while none is stored.
#
#   wine_registry.sh --prefix DIR --windows-builds DIR1:DIR2
#
# Exit 77 (skipped) when the Windows builds or Wine are missing, unless
# BRAKMORPH_REQUIRE_WINDOWS=1.
set -uo pipefail
. "$(dirname "$0")/script_args.sh"
. "$(dirname "$0")/wine_prefix.sh"
parse_args "$@"
require prefix
windows_builds "${windows_builds:-}" bin/registry_probe.exe
wine_prefix_ready "$prefix"

failures=0
check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "FAIL: $1: expected '$2', got '$3'" >&2
    failures=$((failures + 1))
  fi
}

# The value as `reg query` shows it: the last field of the line naming it.
reg_value() {
  timeout 120 wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" 'index($0, n) { print $NF }'
}

for dir in "${build_dirs[@]}"; do
  probe="$dir/bin/registry_probe.exe"
  build=$(basename "$dir")
  path="Velmora/Brakmorph Probe $build"
  key="HKCU\\Software\\Velmora\\Brakmorph Probe $build"
  timeout 120 wine reg delete "$key" /f > /dev/null 2>&1

  timeout 120 wine "$probe" set "$path" "NRPN Compatibility" 1
  check "$build: a stored value is in the registry" "1" "$(reg_value "$key" "NRPN Compatibility")"
  check "$build: and reads back" "1" "$(timeout 120 wine "$probe" get "$path" "NRPN Compatibility" | tr -d '\r')"

  timeout 120 wine reg add "$key" /v "Autobind Mode" /t REG_SZ /d "maybe" /f > /dev/null 2>&1
  check "$build: an unrecognised switch falls back" "0" \
    "$(timeout 120 wine "$probe" switch "$path" "Autobind Mode" 0 | tr -d '\r')"
  check "$build: and the fallback text replaces it in the registry" "0" "$(reg_value "$key" "Autobind Mode")"

  timeout 120 wine reg add "$key" /v "Autobind Mode" /t REG_SZ /d "1" /f > /dev/null 2>&1
  check "$build: a value written by another program is read" "1" \
    "$(timeout 120 wine "$probe" switch "$path" "Autobind Mode" 0 | tr -d '\r')"
  timeout 120 wine reg delete "$key" /f > /dev/null 2>&1

  zoom_key="HKCU\\Software\\Velmora"
  desktop="HKCU\\Control Panel\\Desktop"
  saved_zoom=$(reg_value "$zoom_key" "Zoom")
  timeout 120 wine reg delete "$zoom_key" /v Zoom /f > /dev/null 2>&1
  check "$build: nothing stored, 96 dpi proposes 100 %" "0 100" "$(timeout 120 wine "$probe" zoom | tr -d '\r')"
  timeout 120 wine reg add "$desktop" /v LogPixels /t REG_DWORD /d 144 /f > /dev/null 2>&1
  wineserver -k > /dev/null 2>&1
  check "$build: 144 dpi proposes 150 %" "0 150" "$(timeout 120 wine "$probe" zoom | tr -d '\r')"
  timeout 120 wine reg add "$zoom_key" /v Zoom /t REG_SZ /d 200 /f > /dev/null 2>&1
  check "$build: a stored zoom is read" "200 150" "$(timeout 120 wine "$probe" zoom | tr -d '\r')"
  timeout 120 wine reg add "$desktop" /v LogPixels /t REG_DWORD /d 96 /f > /dev/null 2>&1
  wineserver -k > /dev/null 2>&1
  timeout 120 wine reg delete "$zoom_key" /v Zoom /f > /dev/null 2>&1
  if [ -n "$saved_zoom" ]; then
    timeout 120 wine reg add "$zoom_key" /v Zoom /t REG_SZ /d "$saved_zoom" /f > /dev/null 2>&1
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "registry checks passed on ${#build_dirs[@]} Windows builds"

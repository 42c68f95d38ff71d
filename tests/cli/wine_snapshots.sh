#!/usr/bin/env bash
# The editor of each Windows build under Wine on a virtual X server: the
# Windows test host's snapshot mode grabs the default state and program 5,
# at 100 % and at 200 % (asked of the open editor), into BMPs under OUT (kept
# for people to look at) and the snapshot test of the test binary probes
# them; the Windows validator's editor checks must pass too. Each DLL stays
# under 12 MB with the skin of every zoom.
#
#   wine_snapshots.sh --prefix DIR --windows-builds DIR1:DIR2 --out OUT --tests brakmorph_tests
#
# Exit 77 (skipped) when the Windows builds, Wine or xvfb-run are missing
# (a failure under BRAKMORPH_REQUIRE_WINDOWS=1), or when the builds declare
# no editor.
set -uo pipefail
. "$(dirname "$0")/../integration/script_args.sh"
. "$(dirname "$0")/../integration/wine_prefix.sh"
parse_args "$@"
require prefix out tests
windows_builds "${windows_builds:-}" vst/Brakmorph.dll bin/win_render_host.exe bin/brakmorph_validate.exe
command -v xvfb-run > /dev/null || windows_unavailable "xvfb-run not installed"
wine_prefix_ready "$prefix"
mkdir -p "$out"
out=$(cd "$out" && pwd)

# One X server for every Wine call of a step; the prefix's wineserver goes
# with it, so no Wine process outlives its display.
on_display() {
  wineserver -k > /dev/null 2>&1 || true
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    bash -c '"$@"; status=$?; wineserver -k > /dev/null 2>&1; exit $status' on_display "$@"
}

names=()
failures=0
for dir in "${build_dirs[@]}"; do
  dir=$(cd "$dir" && pwd)
  name=$(basename "$dir")
  host="$dir/bin/win_render_host.exe"
  dll=$(windows_path "$dir/vst/Brakmorph.dll")
  flags=$(timeout 120 wine "$host" "$dll" --info 2>/dev/null | tr -d '\r' | sed -n 's/^flags //p')
  if [ -z "$flags" ]; then
    echo "FAIL: $name: the test host could not load the plug-in" >&2
    failures=$((failures + 1))
    continue
  fi
  if [ $((flags & 1)) -eq 0 ]; then
    echo "SKIP: $name: this build of the plug-in declares no editor"
    exit 77
  fi
  echo "== $name"
  size=$(stat -c %s "$dir/vst/Brakmorph.dll")
  echo "Brakmorph.dll: $size bytes"
  if [ "$size" -ge $((12 * 1024 * 1024)) ]; then
    echo "FAIL: $name: Brakmorph.dll is 12 MB or more" >&2
    failures=$((failures + 1))
  fi
  for zoom in 100 200; do
    suffix=""
    [ "$zoom" = 100 ] || suffix="-$zoom"
    for state in default program5; do
      settings=(--zoom "$zoom")
      [ "$state" = program5 ] && settings+=(--program 5)
      file="$out/$name-$state$suffix.bmp"
      rm -f "$file"
      echo "\$ wine win_render_host.exe Brakmorph.dll --snapshot $file ${settings[*]}"
      on_display timeout 120 wine "$host" "$dll" --snapshot "$(windows_path "$file")" \
        "${settings[@]}" 2>&1 | tr -d '\r' | grep -v '^ALSA lib'
      if [ ! -s "$file" ]; then
        echo "FAIL: $name: no $state snapshot at $zoom %" >&2
        failures=$((failures + 1))
      fi
    done
  done
  names+=("$name")
  echo "\$ wine brakmorph_validate.exe --plugin Brakmorph.dll --only editor"
  output=$(on_display timeout 300 wine "$dir/bin/brakmorph_validate.exe" --plugin "$dll" --only editor 2>&1 |
           tr -d '\r' | grep -v '^ALSA lib')
  echo "$output"
  if ! tail -1 <<< "$output" | grep -Eq '^2 passed, 0 failed$'; then
    echo "FAIL: $name: the editor checks did not pass" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1

echo "\$ brakmorph_tests --gtest_filter=EditorHostWineSnapshots.*"
BRAKMORPH_WINE_SNAPSHOTS="$out" BRAKMORPH_WINE_SNAPSHOT_NAMES="${names[*]}" \
  "$tests" --gtest_filter='EditorHostWineSnapshots.*' --gtest_brief=1

#!/usr/bin/env bash
# The validation battery on each Windows build under Wine: the Windows build
# of the validator (brakmorph_validate.exe, from the same Windows tree) runs
# at full strictness against that tree's Brakmorph.dll, and must pass.
#
#   wine_validate.sh --prefix DIR --windows-builds DIR1:DIR2 [--only GROUP,GROUP]
#
# Exit 77 (skipped) when the Windows builds or Wine are missing, unless
# BRAKMORPH_REQUIRE_WINDOWS=1, which turns that into a failure.
set -uo pipefail
. "$(dirname "$0")/../integration/script_args.sh"
. "$(dirname "$0")/../integration/wine_prefix.sh"
only=""
parse_args "$@"
require prefix
windows_builds "${windows_builds:-}" vst/Brakmorph.dll bin/brakmorph_validate.exe
wine_prefix_ready "$prefix"

failures=0
for dir in "${build_dirs[@]}"; do
  dir=$(cd "$dir" && pwd)
  echo "\$ wine $dir/bin/brakmorph_validate.exe --plugin $dir/vst/Brakmorph.dll --strictness 10 ${only:+--only $only}"
  output=$(timeout 600 wine "$dir/bin/brakmorph_validate.exe" --plugin "$(windows_path "$dir/vst/Brakmorph.dll")" \
             --strictness 10 ${only:+--only "$only"} 2>&1)
  status=$?
  output=$(tr -d '\r' <<< "$output")
  echo "$output"
  if [ "$status" -ne 0 ] || ! tail -1 <<< "$output" | grep -Eq '^[0-9]+ passed, 0 failed$'; then
    echo "FAIL: the battery exited $status for $dir, or gave no closing line" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))

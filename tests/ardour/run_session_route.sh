#!/usr/bin/env bash
# A real host end to end: the host's headless Lua session runner records a
# signal onto a stereo track through the plug-in (factory program and one
# parameter set), exports the master bus, saves the session, reloads it and
# exports again (session_route.lua). The two exports must be identical and
# match the command-line host's render of the recorded take with the same
# settings within 1e-4, after the best constant shift of at most 64 frames (0
# expected: the plug-in reports no latency). The take is the input because the
# runner's Lua bindings offer no file import. With --lv2 the host runs the LV2
# bundle, the program as its preset and the parameter through its control port
# in natural units; the reference is still the VST 2 plug-in's render.
#
#   run_session_route.sh --cli brakmorph --plugin Brakmorph.so --tool audio_tool --work DIR [--lv2 Brakmorph.lv2]
#
# Exit 77 (skipped) when the host is not installed.
set -euo pipefail
. "$(dirname "$0")/../integration/script_args.sh"
lv2="" runner=/usr/lib/ardour7/luasession scanner=/usr/lib/ardour7/ardour-vst-scanner host_data=/usr/share/ardour7
parse_args "$@"
require cli plugin tool work
if [ ! -x "$runner" ] || [ ! -x "$scanner" ] || [ ! -d "$host_data" ]; then
  echo "SKIP: the host's Lua session runner or VST scanner is not installed"
  exit 77
fi
[ -f "$plugin" ] || { echo "FAIL: $plugin not built" >&2; exit 1; }

here=$(cd "$(dirname "$0")" && pwd)
program=3
param=7          # Master Vol
value=0.3
plugin_id=$(( (0x56 << 24) | (0x62 << 16) | (0x6D << 8) | 0x78 ))   # 'Vbmx'
plugin_type=LXVST preset_uri=$(printf "VST:%s:%04d" $plugin_id $program) norm=$value
# How the saved session keeps the parameter.
saved_param="param-$param=\"0.30000001"
if [ -n "$lv2" ]; then
  plugin_id=https://www.velmora-audio.example/plugins/brakmorph
  plugin_type=LV2 preset_uri=$plugin_id/presets/$program
  value=0.5         # Master Vol's natural value, a gain; its control port is the eighth
  norm=$(awk -v v=$value 'BEGIN { printf "%.9g", log(1 + 31.5 * v) / log(64) }')
  saved_param='symbol="master_vol" value="0.5"'
fi
export_preset=9e0f6c1a-2b7d-4c55-8f3e-1d2a4b6c8e01

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
mkdir -p "$work/home" "$work/cache" "$work/config/ardour7/export" "$work/vst" "$work/export1" "$work/export2"
cp "$plugin" "$work/vst/Brakmorph.so"
if [ -n "$lv2" ]; then
  mkdir -p "$work/lv2"
  cp -r "$lv2" "$work/lv2/"
  export LV2_PATH="$work/lv2"
fi
# The host trusts a scan only when the cache is strictly newer (in whole
# seconds) than the module.
touch -d "-10 seconds" "$work/vst/Brakmorph.so"
# A private home, cache and configuration keep the host away from the user's
# own and from stale scan results.
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY
# The host searches its configured Linux VST path (not LXVST_PATH) and takes
# plug-ins from its scan cache only.
cat > "$work/config/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="plugin-path-lxvst" value="$work/vst"/>
  </Config>
</Ardour>
EOF
cp "$here/float_wav.format" "$here/float_wav.preset" "$work/config/ardour7/export/"
host_libs=$(dirname "$runner")
# The host (7.3) mixes, copies and scales buffers with AVX-512 routines that
# write up to 28 bytes past the destination when it and the source differ in
# alignment (318 of 2048 alignments in a probe of its library; none for its
# AVX, FMA or SSE routines). The export's heap blocks are overwritten and a run
# dies at random in free(), with the host's own plug-ins as with ours. Its
# override of the processor features (ARDOUR_FPU_FLAGS) leaves that set out.
host_fpu_flags() {
  [ "$(uname -m)" = x86_64 ] && grep -qw avx512f /proc/cpuinfo || return 0
  local flags=$(( 0x1 | 0x2 | 0x4 | 0x8 ))  # flush-to-zero, denormals-are-zero, SSE, SSE2
  if grep -qw avx /proc/cpuinfo; then flags=$(( flags | 0x10 )); fi
  if grep -qw fma /proc/cpuinfo; then flags=$(( flags | 0x40 )); fi
  echo $flags
}
fpu_flags=$(host_fpu_flags)
if [ -n "$fpu_flags" ]; then
  export ARDOUR_FPU_FLAGS=$fpu_flags
fi

echo "\$ ardour-vst-scanner -f $work/vst/Brakmorph.so"
LD_LIBRARY_PATH="$(dirname "$scanner")" timeout 120 "$scanner" -f "$work/vst/Brakmorph.so" \
  > "$work/scanner.log" 2>&1 || { cat "$work/scanner.log"; echo "FAIL: the scanner failed" >&2; exit 1; }
# What the scanner indexed: one plug-in, this binary, named, stereo, an effect
# with processReplacing, under 'Vbmx' read as a big-endian number.
cache=$(find "$work/cache" -name '*.v2i' | head -1)
[ -n "$cache" ] && [ "$(grep -c '<VST2Info ' "$cache")" -eq 1 ] || fail "the scanner indexed no plug-in, or several"
grep -q "binary=\"$work/vst/Brakmorph.so\"" "$cache" || fail "the scanner's cache names another binary"
for attribute in 'name="Brakmorph"' 'n_inputs="2"' 'n_outputs="2"' \
                 'can_process_replace="1"' 'is_instrument="0"' "id=\"$(( (0x56 << 24) | (0x62 << 16) | (0x6D << 8) | 0x78 ))\""; do
  grep -q "<VST2Info [^>]*\b$attribute" "$cache" || { cat "$cache"; fail "the scanner's entry lacks $attribute"; }
done

run_route() {
  local mode=$1 export_dir=$2
  echo "\$ ROUTE_MODE=$mode luasession session_route.lua"
  local status=0
  ROUTE_MODE=$mode ROUTE_SESSION_DIR="$work/session" ROUTE_SESSION_NAME=route \
  ROUTE_EXPORT_DIR="$export_dir" ROUTE_EXPORT_PRESET=$export_preset ROUTE_PLUGIN_ID=$plugin_id \
  ROUTE_PLUGIN_TYPE=$plugin_type ROUTE_PRESET_URI="$preset_uri" ROUTE_PROGRAM=$program ROUTE_PARAM_INDEX=$param ROUTE_PARAM_VALUE=$value ROUTE_RECORD_SECONDS=1.2 \
  LD_LIBRARY_PATH="$host_libs" ARDOUR_DATA_PATH="$host_data" ARDOUR_CONFIG_PATH=/etc/ardour7 \
  ARDOUR_DLL_PATH="$host_libs" VAMP_PATH="$host_libs/vamp" \
    timeout ${ROUTE_TIMEOUT:-120} "$runner" "$here/session_route.lua" > "$work/$mode.log" 2>&1 || status=$?
  grep -v "Ignored format" "$work/$mode.log" || true
  if [ "$status" -ne 0 ] || ! grep -q "^ROUTE done" "$work/$mode.log"; then
    echo "FAIL: the $mode run did not finish (status $status)" >&2
    exit 1
  fi
}
run_route create "$work/export1"
run_route reload "$work/export2"

# The saved session holds the plug-in's state with the parameter as set.
grep -q "$saved_param" "$work/session/route.ardour" || {
  echo "FAIL: the saved session does not hold param-$param=$value" >&2; exit 1; }
grep "^ROUTE param" "$work/reload.log" | grep -q " $(printf %.6f $value)$" || {
  echo "FAIL: the reloaded plug-in does not hold the parameter value" >&2; exit 1; }

single_wav() {
  local found
  found=$(find "$1" -name '*.wav')
  [ "$(echo "$found" | grep -c .)" -eq 1 ] || { echo "FAIL: expected one export in $1, found: $found" >&2; exit 1; }
  echo "$found"
}
first=$(single_wav "$work/export1")
second=$(single_wav "$work/export2")
mapfile -t takes < <(sed -n 's/^ROUTE take [01] //p' "$work/create.log")
[ "${#takes[@]}" -eq 2 ] || { echo "FAIL: expected a take of two channels" >&2; exit 1; }

echo "--- the two exports (before and after reload) are identical"
"$tool" compare "$first" "$second" 0
echo "--- the take joined into the stereo input"
"$tool" join "${takes[0]}" "${takes[1]}" "$work/input.wav"
# In the host the settings were made long before the export; the plug-in's
# first block after a change rounds differently from later ones, which some
# takes (about one in sixty) amplify past the tolerance. So the reference
# instance first plays a block of silence with its settings, as the host's
# did, and that block is cut from its render.
lead=1024
"$tool" join "${takes[0]}" "${takes[1]}" "$work/input_lead.wav" $lead
echo "--- brakmorph render of the take, program $program, parameter $param at $value"
"$cli" render --plugin "$work/vst/Brakmorph.so" --in "$work/input_lead.wav" --out "$work/reference_lead.wav" \
  --program $program --norm $param=$norm --block $lead
"$tool" trim "$work/reference_lead.wav" "$work/reference.wav" $lead
"$cli" render --plugin "$work/vst/Brakmorph.so" --in "$work/input.wav" --out "$work/default.wav"
echo "--- the export matches the render"
"$tool" compare "$work/reference.wav" "$first" 1e-4 64
echo "--- the plug-in changed the sound, and the program made a difference"
"$tool" differ "$work/input.wav" "$first" 1e-2
"$tool" differ "$work/default.wav" "$first" 1e-2
echo "the host recorded, exported, saved, reloaded and exported the plug-in's sound as rendered"

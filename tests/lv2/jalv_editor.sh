#!/usr/bin/env bash
# The editor UI in a host nobody here wrote: jalv (its GTK front end, on a
# private JACK server with the dummy driver) opens the bundle's X11 UI on the
# virtual X server this script runs on, with the Master Vol port set by jalv.
# The editor inside jalv's window must look as the VST 2 editor's snapshot
# with that value does (the editor follows the host); a drag on the knob
# must change the value jalv holds for that port, which jalv's own "Save
# State" writes out, and that value must be the plug-in's own (its saved
# bank shows it in dB). Run it under run_under_xvfb.sh.
#
#   jalv_editor.sh --cli brakmorph --bundle Brakmorph.lv2 --probe lv2_ui_probe --work DIR
#
# Exit 77 (skipped) when jalv.gtk3, jackd or a display is missing.
set -euo pipefail
. "$(dirname "$0")/../integration/script_args.sh"
parse_args "$@"
require cli bundle probe work
for tool in jalv.gtk3 jackd base64 xwininfo; do
  command -v $tool > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }

uri=https://www.velmora-audio.example/plugins/brakmorph
rm -rf "$work"
mkdir -p "$work/home" "$work/lv2"
work=$(cd "$work" && pwd)
cp -r "$bundle" "$work/lv2/"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export LV2_PATH="$work/lv2" JACK_DEFAULT_SERVER="brakmorph-lv2-$$" JACK_NO_START_SERVER=1

jack_pid="" jalv_pid=""
cleanup() {
  [ -n "$jalv_pid" ] && kill "$jalv_pid" 2> /dev/null || true
  [ -n "$jack_pid" ] && kill "$jack_pid" 2> /dev/null || true
  wait 2> /dev/null || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; echo "--- jalv's output"; cat "$work/jalv.log" >&2 || true; exit 1; }
# The id of a shown window of that name and size, waited for up to SECONDS.
find_window() {  # NAME WIDTH HEIGHT SECONDS
  local i id
  for ((i = 0; i < $4 * 10; i++)); do
    for id in $(xwininfo -root -tree | awk -v name="\"$1\":" -v size=" $2x$3+" '$2 == name && index($0, size) { print $1 }'); do
      xwininfo -id "$id" | grep -q "Map State: IsViewable" && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

jackd --no-realtime -d dummy -r 48000 -p 1024 > "$work/jackd.log" 2>&1 &
jack_pid=$!
sleep 1
before=0.25  # Master Vol, a gain, as jalv sets its port
stdbuf -oL jalv.gtk3 -c master_vol=$before "$uri" > "$work/jalv.log" 2>&1 &
jalv_pid=$!

echo "--- the editor opens inside jalv's window"
editor=$(find_window Brakmorph 609 282 20) || fail "no editor window"
sleep 1  # a few idle calls paint it
"$probe" grab "$editor" "$work/lv2-editor.png"
norm=$(awk -v v=$before 'BEGIN { printf "%.9g", log(1 + 31.5 * v) / log(64) }')
"$cli" snapshot --norm 7=$norm --out "$work/vst2-editor.png" > /dev/null
# Both files come from the same PNG writer: equal pixels make equal bytes.
cmp -s "$work/vst2-editor.png" "$work/lv2-editor.png" || fail "the editor differs from the VST 2 editor"

echo "--- a drag on the Master Vol knob (jalv holds $before)"
"$probe" drag "$editor" 94 22 0 -24
sleep 1  # jalv's idle hands the editor's change to its port

echo "--- jalv saves its state"
window=$(find_window Brakmorph 609 307 5) || fail "no jalv window"
"$probe" point "$window" 300 10  # the keys go to the window under the pointer
"$probe" keys ctrl+s
sleep 1
"$probe" keys "text:$work/saved"
for attempt in 1 2 3; do
  [ -f "$work/saved/state.ttl" ] && break
  "$probe" keys Return
  sleep 1
done
[ -f "$work/saved/state.ttl" ] || fail "jalv saved no state"

after=$(tr -d '\n\t' < "$work/saved/state.ttl" | sed -n 's/.*lv2:symbol "master_vol" *; *pset:value \([-0-9.e]*\).*/\1/p')
echo "jalv's master_vol: $before before the drag, $after after"
[ -n "$after" ] || fail "no master_vol in the saved state"
awk -v a="$before" -v b="$after" 'BEGIN { exit !(b > a + 0.01) }' || fail "the knob did not raise the host's value"

echo "--- the plug-in's own value, from the bank in the same state"
tr -d '\n\t ' < "$work/saved/state.ttl" | sed -n 's/.*state#bank>"""\([^"]*\)""".*/\1/p' | base64 -d > "$work/bank.block"
size=$(stat -c %s "$work/bank.block")
{ printf 'VLPB'
  printf "\\x$(printf %02x $((size >> 24 & 255)))\\x$(printf %02x $((size >> 16 & 255)))"
  printf "\\x$(printf %02x $((size >> 8 & 255)))\\x$(printf %02x $((size & 255)))"
  cat "$work/bank.block"; } > "$work/saved.pbk"
"$cli" bank show "$work/saved.pbk" > "$work/saved-bank.txt" || fail "the saved bank does not read back"
shown=$(awk '/^program 0:/ { p = 1 } p && /Master Vol =/ { print $5; exit }' "$work/saved-bank.txt")
expected=$(awk -v v="$after" 'BEGIN { printf "%.1f", 20 * log(v) / log(10) }')
echo "the plug-in shows $shown dB, the host's value is $expected dB"
[ "$shown" = "$expected" ] || fail "the host and the plug-in disagree"

echo "--- jalv closes the editor and the plug-in"
kill "$jalv_pid"
status=0
wait "$jalv_pid" || status=$?
jalv_pid=""
[ "$status" -eq 0 ] || fail "jalv ended with status $status"
echo "the editor showed in jalv as in VST 2 hosts, and a knob moved the host's value"

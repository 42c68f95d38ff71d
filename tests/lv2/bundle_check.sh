#!/usr/bin/env bash
# The LV2 bundle as hosts nobody here wrote see it: lilv's tools find it
# under our URI with every port, range, scale point and preset; its Turtle
# passes sord_validate against the schemas of lv2-dev; and lv2file renders
# exactly what `brakmorph render` renders through the VST 2 plug-in, for the
# default state, factory program 3, and program 3 with oversampling,
# feedback and tone shape.
#
#   bundle_check.sh --cli brakmorph --bundle Brakmorph.lv2 --tool audio_tool --work DIR
#
# Exit 77 (skipped) when lilv's tools, sord_validate, lv2file or lv2-dev are missing.
set -euo pipefail
. "$(dirname "$0")/../integration/script_args.sh"
parse_args "$@"
require cli bundle tool work
for program in lv2ls lv2info sord_validate lv2file dpkg; do
  command -v $program > /dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done
schemas=$(dpkg -L lv2-dev 2> /dev/null | grep '\.ttl$' || true)
[ -n "$schemas" ] || { echo "SKIP: lv2-dev is not installed"; exit 77; }

uri=https://www.velmora-audio.example/plugins/brakmorph
rm -rf "$work"
mkdir -p "$work/lv2"
cp -r "$bundle" "$work/lv2/"
export LV2_PATH="$work/lv2"

echo "--- lv2ls"
lv2ls | grep -qx "$uri" || fail "lv2ls does not list $uri"

echo "--- lv2info: every port with its range"
lv2info "$uri" > "$work/info.txt"
# One line per port: index|symbol|name|minimum|maximum|types and properties
awk '
  function flush() { if (index_ != "") print index_ "|" symbol "|" name "|" low "|" high "|" kinds; }
  /^\tPort [0-9]+:/ { flush(); index_ = $2; sub(":", "", index_); symbol = name = low = high = kinds = ""; next }
  index_ == "" { next }
  /Symbol:/ { symbol = $2 }
  /Name:/ { name = $0; sub(/.*Name: */, "", name) }
  /Minimum:/ { low = $2 }
  /Maximum:/ { high = $2 }
  /http:\/\// { n = split($NF, parts, /[#\/]/); kinds = kinds " " parts[n] }
  END { flush() }' "$work/info.txt" > "$work/ports.txt"

# The parameters a user sets, with their natural ranges; then the other ports.
{
  printf '%s\n' "stereo_boost|Stereo Boost|0|1|toggled" "oversampling|Oversampling|0|1|toggled" \
    "tone_freq|Tone Freq|2000|8000|" "tone_shape|Tone Shape|0|1|" "stereo_phase|Stereo Phase|0|0.01|" \
    "fdbk_amnt|Fdbk Amnt|0|1|" "fdbk_freq|Fdbk Freq|16|1024|" "master_vol|Master Vol|0|2|"
  for split in 1 2 3; do echo "b${split}_upper_freq|B$split Upper Freq|20|20480|"; done
  for band in 1 2 3 4; do
    printf '%s\n' "b${band}_character|B$band Character|0|1|" "b${band}_intensity|B$band Intensity|0|1|" \
      "b${band}_dist_amnt|B$band Dist Amnt|0.1|100|" "b${band}_dist_type|B$band Dist Type|0|12|enumeration" \
      "b${band}_volume|B$band Volume|0|10|" "b${band}_solo|B$band Solo|0|1|toggled"
  done
} > "$work/expected.txt"
[ "$(wc -l < "$work/expected.txt")" -eq 35 ] || fail "the expected table is not 35 parameters"
index=0
while IFS='|' read -r symbol name low high property; do
  line=$(awk -F'|' -v s="$symbol" '$2 == s' "$work/ports.txt")
  [ -n "$line" ] || fail "no port $symbol"
  echo "$line" | awk -F'|' -v i=$index -v n="$name" -v lo=$low -v hi=$high -v p="$property" '
    function near(a, b) { return a - b < 1e-6 * (1 + b) && b - a < 1e-6 * (1 + b) }
    { ok = $1 == i && $3 == n && near($4, lo) && near($5, hi) && index($6, "ControlPort") && index($6, "InputPort")
      if (p != "") ok = ok && index($6, p)
      if (!ok) { print "port " $0 " is not " i "|" n "|" lo "|" hi "|" p > "/dev/stderr"; exit 1 } }' ||
    fail "port $symbol"
  index=$((index + 1))
done < "$work/expected.txt"
for port in "35|left_input|InputPort AudioPort" "36|right_input|InputPort AudioPort connectionOptional" \
            "37|left_output|OutputPort AudioPort" "38|right_output|OutputPort AudioPort connectionOptional" \
            "39|midi_in|AtomPort InputPort" "40|midi_out|AtomPort OutputPort" "41|latency|OutputPort reportsLatency"; do
  IFS='|' read -r number symbol kinds <<< "$port"
  line=$(awk -F'|' -v i=$number '$1 == i' "$work/ports.txt")
  for kind in $kinds; do
    echo "$line" | grep -q "|$symbol|.*$kind" || fail "port $number is not $symbol ($kinds): $line"
  done
done
[ "$(wc -l < "$work/ports.txt")" -eq 42 ] || fail "$(wc -l < "$work/ports.txt") ports, expected 42"

# The 13 curve names, in value order, as the Dist Type scale points.
awk '/Symbol: *b1_dist_type/ { exit } /^\t\t\t[0-9]+ = / { print }' "$work/info.txt" | tail -13 |
  sed 's/^\t*\([0-9]*\) = "\(.*\)"$/\1 \2/' | sort -n > "$work/curves.txt"
printf '%s\n' "0 Tube Sym 1" "1 Tube Sym 2" "2 Tube Sym 3" "3 Tube Sym 4" "4 Tube Asym 1" "5 Tube Asym 2" \
  "6 Hardclip" "7 SmartE 1" "8 SmartE 2" "9 Puncher" "10 Raphosaure" "11 Slew Rate 1" "12 Slew Rate 2" |
  diff - "$work/curves.txt" || fail "the Dist Type scale points"
for preset in "Light distortion" "Distortion + Compression" "Distortion + Expansion" "Lipo-flatulence" \
              "Gravel Drive" "Mikey Duck" "Fuzzy Bass" "Blues Breaker"; do
  grep -q "^	 *$preset\$" "$work/info.txt" || fail "no preset \"$preset\""
done
echo "42 ports, 35 parameters with their ranges, 13 curve names, the factory presets"

echo "--- sord_validate against lv2-dev's schemas"
# shellcheck disable=SC2086
sord_validate $schemas "$work"/lv2/*/*.ttl 2>&1 | tee "$work/validate.txt" | tail -1
grep -q "^Found 0 errors" "$work/validate.txt" || fail "sord_validate found errors"

echo "--- lv2file renders what brakmorph render renders"
"$tool" generate "$work/in.raw" 48000 3
# Each case: its name, the preset lv2file loads, then the CLI's settings and
# lv2file's port values in the arrays cli_args and lv2_args.
render_case() {
  local name=$1 preset=$2
  "$cli" render --raw-in "$work/in.raw" --raw-out "$work/$name-cli.raw" "${cli_args[@]}" > /dev/null
  lv2file --ignore-clipping -r 48000 -n 2 ${preset:+-P "$preset"} "${lv2_args[@]}" -i "$work/in.raw" \
    -o "$work/$name-lv2.raw" "$uri" > "$work/$name-lv2file.log" 2>&1 || { cat "$work/$name-lv2file.log"; fail "lv2file"; }
  echo "$name:"
  "$tool" compare "$work/$name-cli.raw" "$work/$name-lv2.raw" 1e-6 || fail "$name differs"
}
cli_args=() lv2_args=()
render_case default ""
cli_args=(--program 3)
render_case program3 "Lipo-flatulence"
cli_args=(--program 3 --set Oversampling=On --set "Fdbk Amnt=50" --set "Tone Shape=80")
lv2_args=(-p oversampling:1 -p fdbk_amnt:0.5 -p tone_shape:0.8)
render_case program3-extras "Lipo-flatulence"
"$tool" differ "$work/default-cli.raw" "$work/program3-cli.raw" 1e-2 > /dev/null || fail "program 3 changed nothing"
"$tool" differ "$work/program3-cli.raw" "$work/program3-extras-cli.raw" 1e-2 > /dev/null || fail "the extras changed nothing"
echo "the bundle is found, described, valid, and sounds as the VST 2 plug-in does"

#!/usr/bin/env bash
# The command-line host must drive another maker's plug-in, not only ours:
# `brakmorph info` and `brakmorph bench` on the stereo multiband compressor of
# the LSP plug-in collection. No timing is asserted, only that each command
# completes and reports what the plug-in declares.
#
#   lsp_bench.sh --cli BRAKMORPH [--peer PATH]
#
# Exit 77 (skipped) when the peer plug-in is not installed.
set -euo pipefail
. "$(dirname "$0")/script_args.sh"
peer=""
parse_args "$@"
require cli
for candidate in "$peer" /usr/lib/vst/lsp-plugins/mb-compressor-stereo.so \
                 /usr/lib/lxvst/lsp-plugins/mb-compressor-stereo.so /usr/lib/vst/lsp-plugins-vst/mb-compressor-stereo.so; do
  [ -n "$candidate" ] && [ -f "$candidate" ] && { peer=$candidate; break; }
done
[ -f "$peer" ] || { echo "SKIP: the LSP multiband compressor (lsp-plugins-vst) is not installed"; exit 77; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
run() {
  echo "\$ $*" >&2
  timeout 120 "$@" || fail "$* failed"
}

# info, as text and as JSON; both must describe the same plug-in.
text=$(run "$cli" info --plugin "$peer")
echo "$text" | head -20
json=$(run "$cli" info --plugin "$peer" --json)
jq -e . > /dev/null <<< "$json" || { fail "brakmorph info --json printed invalid JSON"; json='{}'; }
read -r inputs outputs params named id < <(jq -r '"\(.num_inputs) \(.num_outputs) \(.parameters | length) \([.parameters[]? | select((.name // "") != "")] | length) \(.unique_id)"' <<< "$json")
name=$(jq -r '.name // empty' <<< "$json")
echo "json: name \"$name\", id '$id', $inputs in, $outputs out, $params parameters ($named named)"
[ -n "$name" ] || fail "no plug-in name"
[ "$inputs $outputs" = "2 2" ] || fail "expected 2 inputs and 2 outputs, got $inputs and $outputs"
[ "${#id}" -eq 4 ] || fail "unique id '$id' is not four characters"
[ "$params" -gt 0 ] && [ "$named" -eq "$params" ] || fail "$params parameters, $named of them named"
[ "$(sed -n 's/^Parameters:[[:space:]]*\([0-9]*\).*/\1/p' <<< "$text")" = "$params" ] || fail "text and JSON info differ"
grep -qF "$name" <<< "$text" || fail "text info does not name \"$name\""

# bench on the peer alone, then side by side with our plug-in (the standard
# set with the LSP plug-ins is the command-line host's own test). A row of
# the result table: a case name, a block size and three numbers.
for args in "--plugin $peer|1" "--compare $peer|2"; do
  output=$(run "$cli" bench ${args%|*} --seconds 0.25 --runs 3)
  echo "$output"
  rows=$(awk '$2 ~ /^[0-9]+$/ && $3 ~ /^[0-9.]+$/ && $4 ~ /^[0-9.]+$/' <<< "$output" | wc -l)
  [ "$rows" -eq "${args#*|}" ] || fail "bench ${args%|*} printed $rows result rows"
done
[ "$failures" -eq 0 ] || exit 1
echo "brakmorph drives $name"

#!/usr/bin/env bash
# The battery on a third-party plug-in: it must run to completion (a closing
# "N passed, N failed" line and exit status 0 or 1, never a crash); what the
# plug-in fails is printed, not judged.
#
#   lsp_validate.sh --cli BRAKMORPH [--plugin PATH]
set -uo pipefail
. "$(dirname "$0")/../integration/script_args.sh"
plugin=/usr/lib/vst/lsp-plugins/mb-compressor-stereo.so
parse_args "$@"
require cli
[ -f "$plugin" ] || { echo "SKIP: $plugin not installed"; exit 77; }

out=$(mktemp) log=$(mktemp)
trap 'rm -f "$out" "$log"' EXIT
echo "\$ $cli validate --plugin $plugin --strictness 10"
# The plug-in's own console chatter goes to a file; the battery's lines are shown.
timeout 500 "$cli" validate --plugin "$plugin" --strictness 10 > "$out" 2> "$log"
status=$?
cat "$out"
echo "(exit status $status; the plug-in wrote $(wc -l < "$log") lines to standard error)"
[ "$status" -le 1 ] || fail "the battery did not run to completion (status $status)"
tail -1 "$out" | grep -Eq '^[0-9]+ passed, [0-9]+ failed$' || fail "no closing line"

# Sourced by the test scripts: options given as --some-name VALUE set the
# variable some_name; require NAME... ends with the usage error (status 2)
# when one of them is empty; fail MESSAGE ends with status 1.
parse_args() {
  while [ $# -gt 0 ]; do
    case "$1" in
      --*) [ $# -ge 2 ] || { echo "$1 needs a value" >&2; exit 2; }
           local name=${1#--}; printf -v "${name//-/_}" '%s' "$2"; shift 2 ;;
      *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
  done
}
require() {
  for name in "$@"; do
    [ -n "${!name:-}" ] || { echo "--${name//_/-} is required; usage: see the head of $0" >&2; exit 2; }
  done
}
fail() { echo "FAIL: $*" >&2; exit 1; }

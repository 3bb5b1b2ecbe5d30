#!/bin/sh
# Runs a command on a virtual X server of its own, so drawing tests can run side by side.
# Xvfb picks a free display itself (-displayfd) and says which once it is ready: no two tests
# race for a display number. Without Xvfb the command runs as it is (drawing tests then skip).
set -eu
if ! command -v Xvfb >/dev/null 2>&1; then exec "$@"; fi
dir=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
    rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
display=
read -r display <"$dir/display" || true
if [ -z "$display" ]; then
    echo "with-display.sh: Xvfb did not start: $(cat "$dir/log")" >&2
    exit 1
fi
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"

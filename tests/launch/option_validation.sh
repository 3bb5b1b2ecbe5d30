#!/bin/sh
# Every option's value is checked the same way whatever the run: a bad one is refused with a
# message naming it and exit code 2, before anything starts. Windowed cases run without a
# display, so a window opened before the check would fail with 1 instead.
set -u
ringside="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  XDG_STATE_HOME="$work/state" SDL_VIDEODRIVER=x11
unset DISPLAY WAYLAND_DISPLAY
failures=0

# expected exit code | text the output must hold | arguments
while IFS='|' read -r code text args; do
  [ -z "$code" ] && continue
  # shellcheck disable=SC2086  # the arguments are split on purpose
  output=$("$ringside" $args 2>&1)
  rc=$?
  case "$output" in *"$text"*) found=yes ;; *) found=no ;; esac
  if [ "$rc" != "$code" ] || [ "$found" = no ]; then
    echo "FAIL: ringside $args -> exit $rc (want $code), output lacks '$text':"
    echo "$output" | head -n 5
    failures=$((failures + 1))
  fi
done <<'CASES'
2|option '--rounds' must be between 1 and 10000|--headless --bot-vs-bot --rounds -1
2|option '--rounds' must be between 1 and 10000|--rounds -1
2|option '--rounds' needs a whole number|--rounds abc
2|option '--dismember' must be between 500 and 10000|--dismember 5
2|option '--dismember' must be between 500 and 10000|--headless --walk --dismember 5
2|option '--samples' must be one of 0, 2, 4, 8|--samples 3
2|option '--samples' must be one of 0, 2, 4, 8|--headless --samples 3
2|option '--window' needs WIDTHxHEIGHT|--window 10x10
2|option '--window' needs WIDTHxHEIGHT|--headless --window 1280x
2|Start, GDPR, InitScene, Menu|--scene Nowhere
2|Start, GDPR, InitScene, Menu|--headless --scene Nowhere
2|option '--frames' must be between 1 and|--record clip.mp4 --frames 0
2|option '--dt' must be between|--screenshot shot.png --dt 0
2|option '--join' needs HOST:PORT|--headless --join nohost
2|option '--port' must be between 0 and 65535|--headless --host --port 70000
2|option '--log-level' must be one of trace, debug, info|--log-level loud
2|option '--seed' must be between 0 and|--headless --idle --seed -3
2|option '--menu-screen' must be between 0 and 6|--menu-screen 9
2|unknown option '-x'|-x
2|--record takes at most 100000 frames|--record clip.mp4 --frames 200000
0|"frames":3|--headless --frames 3 --log-level warn
0|usage: ringside|-h
0|ringside |-V
CASES

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"

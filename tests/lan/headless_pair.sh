#!/bin/sh
# Two real processes on 127.0.0.1: `ringside --headless --host --port 0` and a `--join` of the
# port it reports. Both must play the round, print their lines and agree on the result.
set -u
ringside="$1"
work=$(mktemp -d)
trap 'kill $host 2>/dev/null; rm -rf "$work"' EXIT
"$ringside" --headless --host --port 0 --rounds 1 --seconds 2 >"$work/host.out" 2>"$work/host.err" &
host=$!
port=""
for _ in $(seq 1 300); do
  port=$(sed -n 's/.*server listening on [0-9.]*:\([0-9]*\).*/\1/p' "$work/host.err" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the host never listened"; cat "$work/host.err"; exit 1; }
"$ringside" --headless --join "127.0.0.1:$port" --rounds 1 >"$work/client.out" 2>"$work/client.err"
client=$?
wait $host
hostrc=$?
cat "$work/host.out" "$work/client.out"
[ $hostrc -eq 0 ] && [ $client -eq 0 ] || { echo "exit codes: host $hostrc, client $client"; cat "$work/host.err" "$work/client.err"; exit 1; }
hostline=$(grep '"round":1' "$work/host.out")
clientline=$(grep '"round":1' "$work/client.out")
[ -n "$hostline" ] && [ -n "$clientline" ] || { echo "a side printed no round"; exit 1; }
result() { echo "$1" | sed -n 's/.*"result":\([^,}]*\).*/\1/p'; }
[ "$(result "$hostline")" = "$(result "$clientline")" ] || { echo "the sides disagree on the result"; exit 1; }
echo "$hostline" | grep -q '"role":"host"' && echo "$clientline" | grep -q '"role":"client"'

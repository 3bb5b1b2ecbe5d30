#!/bin/sh
# Two real processes on 127.0.0.1: `ringside --headless --host --port 0` and a `--join` of the
# port it reports, a bot driving each side's own fighter. Both must play three rounds, decide
# each, agree on every result, and the client must hear the host's punches. A third process that
# joins meanwhile is turned away: it says the match is full and exits 1.
set -u
ringside="$1"
rounds=3
work=$(mktemp -d)
trap 'kill $host 2>/dev/null; rm -rf "$work"' EXIT
"$ringside" --headless --host --port 0 --rounds $rounds --seconds 60 >"$work/host.out" 2>"$work/host.err" &
host=$!
port=""
for _ in $(seq 1 300); do
  port=$(sed -n 's/.*server listening on [0-9.]*:\([0-9]*\).*/\1/p' "$work/host.err" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the host never listened"; cat "$work/host.err"; exit 1; }
"$ringside" --headless --join "127.0.0.1:$port" --rounds $rounds >"$work/client.out" 2>"$work/client.err" &
joined=$!
for _ in $(seq 1 300); do
  grep -q "client [0-9]* connected" "$work/host.err" && break
  sleep 0.1
done
"$ringside" --headless --join "127.0.0.1:$port" --rounds 1 >/dev/null 2>"$work/third.err"
third=$?
wait $joined
client=$?
wait $host
hostrc=$?
cat "$work/host.out" "$work/client.out"
fail() { echo "$1"; cat "$work/host.err" "$work/client.err"; exit 1; }
[ $hostrc -eq 0 ] && [ $client -eq 0 ] || fail "exit codes: host $hostrc, client $client"
result() { sed -n "s/.*\"round\":$2,.*/&/p" "$1" | sed -n 's/.*"result":\([^,}]*\).*/\1/p'; }
for round in $(seq 1 $rounds); do
  hostresult=$(result "$work/host.out" $round)
  clientresult=$(result "$work/client.out" $round)
  [ -n "$hostresult" ] && [ "$hostresult" != null ] || fail "round $round: the host decided nothing ($hostresult)"
  [ "$hostresult" = "$clientresult" ] || fail "round $round: the host saw $hostresult, the client $clientresult"
done
grep '"round":' "$work/client.out" | grep -q '"Punch":[1-9]' || fail "the client heard no punch"
[ $third -eq 1 ] && grep -q "the match is full" "$work/third.err" || { cat "$work/third.err"; fail "a third player was not turned away (exit $third)"; }
grep '"round":' "$work/host.out" | grep -q '"role":"host"' && grep '"round":' "$work/client.out" | grep -q '"role":"client"'

#!/bin/sh
# The game as a user gets it: installed into an empty prefix, run from elsewhere with the source
# and build trees out of sight, a fresh home and no other data folders. It plays; without its
# installed assets it stops with exit code 1 and says where it looked. The installed desktop
# entry and AppStream metainfo pass their validators when those are present.
set -u
cmake="$1" build="$2" source="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
mkdir -p "$work/home" "$work/no-data" "$work/run"
cd "$work/run" || exit 1

# Runs the installed game in a fresh environment; in a mount namespace of its own, where the
# user may make one, the source and build trees are covered by empty folders.
installed() {
  set -- env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_DIRS="$work/no-data" ALSOFT_DRIVERS=null \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$prefix/bin/ringside" "$@"
  if unshare -rm true 2>/dev/null; then
    unshare -rm sh -c 'mount -t tmpfs none "$0" && mount -t tmpfs none "$1" && shift && exec "$@"' "$build" "$source" "$@"
  else
    "$@"
  fi
}

unshare -rm true 2>/dev/null || echo "note: no mount namespace here; the source tree stays visible"
installed --headless --frames 5 >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 0 ] && grep -q '"frames":5' "$work/out" || { echo "the installed game did not run (exit $rc)"; cat "$work/out" "$work/err"; exit 1; }

rm -rf "$prefix/share/ringside"
installed --headless --frames 5 >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 1 ] || { echo "without its assets the game exited with $rc, not 1"; cat "$work/err"; exit 1; }
grep -q "cannot find the game's assets" "$work/err" && grep -q "$prefix/share/ringside" "$work/err" ||
  { echo "the message does not say what was looked for and where:"; cat "$work/err"; exit 1; }

status=0
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix"/share/applications/*.desktop || status=1
else
  echo "note: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml || status=1
else
  echo "note: appstreamcli is not installed"
fi
exit $status

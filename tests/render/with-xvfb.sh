#!/bin/sh
# Runs a program on a private Xvfb display (a free display number chosen by Xvfb itself)
# with SDL on X11 and a silent audio driver. Without Xvfb the program runs with
# WR_NO_XVFB=1 and its display tests skip.
set -u
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="${LSAN_OPTIONS:-}${LSAN_OPTIONS:+:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-xvfb: Xvfb is not installed; display tests skip" >&2
  WR_NO_XVFB=1 exec "$@"
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/wr-xvfb.XXXXXX")
Xvfb -displayfd 3 -screen 0 1280x1400x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
xpid=$!
tries=0
while [ ! -s "$dir/display" ]; do
  if ! kill -0 "$xpid" 2>/dev/null || [ "$tries" -ge 200 ]; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    kill "$xpid" 2>/dev/null
    rm -rf "$dir"
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY
"$@"
rc=$?
kill "$xpid" 2>/dev/null
wait "$xpid" 2>/dev/null
rm -rf "$dir"
exit "$rc"

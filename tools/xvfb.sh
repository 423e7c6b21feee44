# Sourced: start_xvfb starts a private Xvfb display and exports DISPLAY;
# stop_xvfb ends it after Wine's helpers. The display number is the first
# free one from 90 on.
start_xvfb() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -ac >/dev/null 2>&1 &
  TABULO_XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    kill -0 "$TABULO_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "Xvfb did not start on :$n" >&2
  return 1
}

# Wine's session helpers (the desktop, the services) hold the display until
# their wineserver ends, a moment after the last program; a display that
# goes first makes each of them print "X connection to :N broken". Waits for
# the wineserver of $WINEPREFIX to end, at most 10 s: a persistent server
# (a test run in the same prefix) does not end on its own.
wait_for_wine_helpers() {
  if [ -n "${WINEPREFIX:-}" ] && command -v wineserver >/dev/null; then
    timeout 10 wineserver -w >/dev/null 2>&1 || true
  fi
}

stop_xvfb() {
  if [ -n "${TABULO_XVFB_PID:-}" ]; then
    wait_for_wine_helpers
    kill "$TABULO_XVFB_PID" 2>/dev/null || true
    wait "$TABULO_XVFB_PID" 2>/dev/null || true
    TABULO_XVFB_PID=
  fi
}

#!/usr/bin/env bash
# Runs a command on a private X server with a window manager: Xvfb on a free display, openbox on it,
# or the program QUORB_XVFB_WM names, started with the file to create once it manages windows.
set -euo pipefail

if [[ $# -eq 0 ]]; then
  echo "usage: $0 command [args...]" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorb-xvfb.XXXXXX")
xvfb_pid=""
wm_pid=""
# A window manager ended by the signal reports it in its status; the server is ended all the same.
cleanup() {
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && { wait "$wm_pid" 2>/dev/null || true; }
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && { wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

# A display number away from the low ones that desktops and other tools take; Xvfb writes it to the
# descriptor once it accepts clients, or exits at once when the number is taken. -noreset saves a
# server reset each time the last client leaves.
number=$((100 + $$ % 800))
for _ in $(seq 20); do
  : >"$work/display"
  Xvfb ":$number" -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [[ -s $work/display ]] && break
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  number=$((number + 1))
done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

if [[ -n ${QUORB_XVFB_WM:-} ]]; then
  "$QUORB_XVFB_WM" carry "$work/wm-ready" >"$work/wm.log" 2>&1 &
  wm_pid=$!
else
  # openbox says it is running before it manages windows; its startup command runs once it does.
  openbox --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 &
  wm_pid=$!
fi
for _ in $(seq 200); do
  [[ -e $work/wm-ready ]] && break
  kill -0 "$wm_pid" 2>/dev/null || { cat "$work/wm.log" >&2; exit 1; }
  sleep 0.05
done
[[ -e $work/wm-ready ]] || { echo "the window manager did not start" >&2; exit 1; }
[[ -n ${QUORB_XVFB_WM:-} ]] || sleep 1

status=0
"$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# The one launcher of virtual X servers: runs a command on a private Xvfb on a free display, with a
# window manager (openbox, or the program QUORB_XVFB_WM names, started with the file to create once it
# manages windows) unless told otherwise; all end when the command does.
#   with_xvfb.sh [--no-wm] [--size WxH] [--display-file FILE] command [args...]
# --display-file writes the display's name to FILE once it is ready, for callers that keep the server
# for later programs (run `sleep infinity` and end the launcher with SIGTERM when done). The command
# finds the server's process id in QUORB_XVFB_PID, for tests of a server that goes away.
set -euo pipefail

wm=1 size=1280x1024 display_file=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --no-wm) wm=0; shift ;;
    --size) size=$2; shift 2 ;;
    --display-file) display_file=$2; shift 2 ;;
    *) break ;;
  esac
done
if [[ $# -eq 0 ]]; then
  echo "usage: $0 [--no-wm] [--size WxH] [--display-file FILE] command [args...]" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorb-xvfb.XXXXXX")
xvfb_pid="" wm_pid="" child=""
# A window manager ended by the signal reports it in its status; the server is ended all the same.
cleanup() {
  [[ -n $child ]] && kill "$child" 2>/dev/null && { wait "$child" 2>/dev/null || true; }
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && { wait "$wm_pid" 2>/dev/null || true; }
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && { wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# A display number away from the low ones that desktops and other tools take; Xvfb writes it to the
# descriptor once it accepts clients, or exits at once when the number is taken. -noreset saves a
# server reset each time the last client leaves.
number=$((100 + $$ % 800))
for _ in $(seq 20); do
  : >"$work/display"
  Xvfb ":$number" -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$work/display" 2>"$work/xvfb.log" </dev/null &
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
export QUORB_XVFB_PID=$xvfb_pid
unset WAYLAND_DISPLAY

if [[ $wm = 1 ]]; then
  if [[ -n ${QUORB_XVFB_WM:-} ]]; then
    "$QUORB_XVFB_WM" carry "$work/wm-ready" >"$work/wm.log" 2>&1 </dev/null &
    wm_pid=$!
  else
    # openbox says it is running before it manages windows; its startup command runs once it does.
    openbox --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 </dev/null &
    wm_pid=$!
  fi
  for _ in $(seq 200); do
    [[ -e $work/wm-ready ]] && break
    kill -0 "$wm_pid" 2>/dev/null || { cat "$work/wm.log" >&2; exit 1; }
    sleep 0.05
  done
  [[ -e $work/wm-ready ]] || { echo "the window manager did not start" >&2; exit 1; }
  [[ -n ${QUORB_XVFB_WM:-} ]] || sleep 1
fi

if [[ -n $display_file ]]; then
  echo "$DISPLAY" >"$display_file.tmp"
  mv "$display_file.tmp" "$display_file"
fi

# In the background, so that a SIGTERM to the launcher ends the command and the servers at once.
"$@" <&0 &
child=$!
status=0
wait "$child" || status=$?
child=""
exit "$status"

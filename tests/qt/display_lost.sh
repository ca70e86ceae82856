#!/usr/bin/env bash
# The program loses its X server at one moment of a run and ends soundly: status 1, one "Quorb:" line
# that names the display lost, and no assertion, sanitizer or leak report. Run inside with_xvfb.sh:
#   display_lost.sh shake|help|farewell PROGRAM
set -euo pipefail

moment=$1 program=$2
[[ -n ${QUORB_XVFB_PID:-} ]] || { echo "needs the server's process id from with_xvfb.sh" >&2; exit 2; }
log=$(mktemp "${TMPDIR:-/tmp}/quorb-display-lost.XXXXXX")
trap 'rm -f "$log"' EXIT

"$program" 2>"$log" &
pid=$!

# The id of the window with this title, once it is mapped.
window() {
  local id=""
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [[ -n $id ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  [[ -n $id ]] || { echo "no window \"$1\"" >&2; cat "$log" >&2; exit 1; }
  echo "$id"
}
position() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Position: \([0-9]*,[0-9]*\).*/\1/p'; }

main=$(window "The Quorb by ZORVIX!")
case $moment in
  shake)
    # The shake ends where it began: a position seen away from the start is one in the middle of it.
    start=$(position "$main")
    xdotool mousemove --window "$main" 224 320 click 1
    moved=""
    for _ in $(seq 400); do
      [[ $(position "$main") != "$start" ]] && { moved=1; break; }
      sleep 0.005
    done
    [[ -n $moved ]] || { echo "the window did not shake" >&2; exit 1; }
    ;;
  help | farewell)
    # The pop-up menu, the program's one window beside Main, holds Help, then Exit.
    xdotool mousemove --window "$main" 224 320 click 3
    shown=""
    for _ in $(seq 600); do
      xdotool search --onlyvisible --classname '^quorb$' | grep -qvx "$main" && { shown=1; break; }
      sleep 0.05
    done
    [[ -n $shown ]] || { echo "no pop-up menu" >&2; exit 1; }
    if [[ $moment = help ]]; then
      xdotool key Down Return
      window "Help on the Quorb" >/dev/null
    else
      xdotool key Down Down Return
      window "ZORVIX Quorb" >/dev/null
    fi
    ;;
  *)
    echo "unknown moment: $moment" >&2
    exit 2
    ;;
esac
kill -KILL "$QUORB_XVFB_PID"

status=0
wait "$pid" || status=$?
cat "$log"
failed=0
[[ $status = 1 ]] || { echo "status $status, not 1" >&2; failed=1; }
[[ $(grep -c '^Quorb:' "$log") = 1 ]] || { echo "not one Quorb: line" >&2; failed=1; }
grep -q "^Quorb: Run-time error: lost the connection to the X display \"$DISPLAY\"\$" "$log" ||
  { echo "the Quorb: line does not name the display lost" >&2; failed=1; }
if grep -E 'Sanitizer|runtime error:|Assertion|X11 connection broke' "$log" >/dev/null; then
  echo "a report beside the program's own" >&2
  failed=1
fi
exit "$failed"

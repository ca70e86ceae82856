#!/usr/bin/env bash
# The program, a native Wayland window, loses its compositor while idle or mid-shake and ends soundly:
# status 1, one "Quorb:" line that names the compositor lost, and nothing else. Run inside
# with_compositor.sh sway, which gives the compositor's process id:
#   compositor_lost.sh idle|shake PROGRAM
set -euo pipefail

moment=$1 program=$2
[[ -n ${QUORB_COMPOSITOR_PID:-} ]] || { echo "needs the compositor's process id from with_compositor.sh" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quorb-compositor-lost.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$program" 2>"$work/stderr" &
pid=$!

# The main window as sway lists it, with the keyboard's focus: a native window has an app_id, an X one none.
for _ in $(seq 200); do
  swaymsg -t get_tree 2>/dev/null | /usr/bin/python3 -c '
import json, sys
def windows(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)
sys.exit(0 if any(w.get("name") == "The Quorb by ZORVIX!" and w.get("app_id") and w.get("focused") for w in windows(json.load(sys.stdin)))
         else 1)' && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed" >&2; cat "$work/stderr" >&2; exit 1; }
sleep 0.3  # its first frame shown

case $moment in
  idle) ;;
  shake)
    # Return on the focus sink consults the ball. The ball shakes inside the window before the answer
    # shows: the first picture of it unlike the still one is one from the middle of the shake.
    ball() { grim -g "0,0 450x400" "$1"; }
    # wtype's keyboard is a new one each time: the key comes 0.3 s after it, once the window has its
    # keymap, and again should nothing move.
    ball "$work/still.png"
    moving=""
    for _ in $(seq 5); do
      wtype -s 300 -k Return
      for _ in $(seq 20); do
        ball "$work/now.png"
        cmp -s "$work/still.png" "$work/now.png" || { moving=1; break 2; }
      done
    done
    [[ -n $moving ]] || { echo "the ball did not shake" >&2; exit 1; }
    ;;
  *)
    echo "unknown moment: $moment" >&2
    exit 2
    ;;
esac
kill -KILL "$QUORB_COMPOSITOR_PID"

status=0
wait "$pid" || status=$?
expected="Quorb: Run-time error: lost the connection to the Wayland compositor at \"$WAYLAND_DISPLAY\""
if [[ $status != 1 || $(cat "$work/stderr") != "$expected" ]]; then
  echo "status $status, and not only the line: $expected" >&2
  cat "$work/stderr" >&2
  exit 1
fi

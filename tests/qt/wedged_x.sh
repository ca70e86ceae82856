#!/usr/bin/env bash
# On a Wayland session whose X server accepts connections and never answers, the program gives up on
# X, says so in one "Quorb:" line and comes up as a native Wayland window. Run inside
# `with_compositor.sh sway`, whose tree shows the window:   wedged_x.sh PROGRAM
set -euo pipefail

program=$1
[[ -n ${WAYLAND_DISPLAY:-} ]] || { echo "needs a Wayland session" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quorb-wedged-x.XXXXXX")
server="" pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && { wait "$pid" 2>/dev/null || true; }
  [[ -n $server ]] && kill "$server" 2>/dev/null && { wait "$server" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

# The wedged server: an abstract socket where X clients look first, which takes every connection into
# its backlog and never reads from it. It writes its display number once it listens.
/usr/bin/python3 -c '
import socket, sys, time
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
for number in range(600, 700):
    try:
        listener.bind("\0/tmp/.X11-unix/X%d" % number)
        break
    except OSError:
        continue
listener.listen(16)
print(number, flush=True)
time.sleep(3600)
' >"$work/display" &
server=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.05
done
[[ -s $work/display ]] || { echo "the wedged server did not start" >&2; exit 1; }
display=":$(cat "$work/display")"

# sway's control socket lies beside its Wayland socket.
sock=$(ls "$(dirname "$WAYLAND_DISPLAY")"/sway-ipc.*.sock)
native_window() {
  SWAYSOCK=$sock swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
sys.exit(0 if any(n.get("app_id") == "com.example.Quorb" and n.get("shell") == "xdg_shell"
                  for n in nodes(json.load(sys.stdin))) else 1)'
}

started=$(date +%s%N)
# Without sway's socket in its environment, the program asks X as it does under GNOME or KDE, where X
# is its first choice; sway only hosts the native window here and lets the test see it.
env -u SWAYSOCK DISPLAY=$display "$program" 2>"$work/stderr" &
pid=$!
shown=""
for _ in $(seq 600); do
  native_window && { shown=1; break; }
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
echo "the window came up after $(( ($(date +%s%N) - started) / 1000000 )) ms"
cat "$work/stderr"
failed=0
[[ -n $shown ]] || { echo "no native Wayland window" >&2; failed=1; }
[[ $(grep -c '^Quorb:' "$work/stderr") = 1 ]] || { echo "not one Quorb: line" >&2; failed=1; }
grep -q "^Quorb: the X display \"$display\" did not answer within [0-9]* ms; the window opens on Wayland\$" \
  "$work/stderr" || { echo "the Quorb: line does not say why" >&2; failed=1; }
exit "$failed"

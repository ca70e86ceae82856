#!/usr/bin/env bash
# On a Wayland session whose X server accepts connections and never answers, the program gives up on
# X, says so in one "Quorb:" line and comes up as a native Wayland window; one that answers late, well
# after the rest of the start is done but within the deadline, still gets the X window, without a
# word. Either way the check's child is gone once the window is up. Run inside
# `with_compositor.sh sway`, whose tree shows the window:   wedged_x.sh PROGRAM
set -euo pipefail

program=$1
[[ -n ${WAYLAND_DISPLAY:-} ]] || { echo "needs a Wayland session" >&2; exit 2; }
[[ -n ${DISPLAY:-} ]] || { echo "needs the session's X server" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quorb-wedged-x.XXXXXX")
servers=() pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && { wait "$pid" 2>/dev/null || true; }
  for server in "${servers[@]}"; do kill "$server" 2>/dev/null && { wait "$server" 2>/dev/null || true; }; done
  rm -rf "$work"
}
trap cleanup EXIT

# server NAME DELAY: an abstract socket where X clients look first, which takes every connection into
# its backlog and, DELAY seconds later, passes it on to the session's X server; "never" never does.
# It writes its display number once it listens.
server() {
  /usr/bin/python3 -c '
import socket, sys, threading, time
delay, real = sys.argv[1], sys.argv[2]
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
for number in range(600, 700):
    try:
        listener.bind("\0/tmp/.X11-unix/X%d" % number)
        break
    except OSError:
        continue
listener.listen(16)
print(number, flush=True)
if delay == "never":
    time.sleep(3600)
def pump(source, sink):
    try:
        while data := source.recv(65536):
            sink.sendall(data)
    except OSError:
        pass
    for end in (source, sink):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
def serve(client):
    time.sleep(float(delay))
    upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    upstream.connect("\0/tmp/.X11-unix/X" + real.lstrip(":").split(".")[0])
    threading.Thread(target=pump, args=(client, upstream), daemon=True).start()
    pump(upstream, client)
while True:
    client, _ = listener.accept()
    threading.Thread(target=serve, args=(client,), daemon=True).start()
' "$2" "$DISPLAY" >"$work/$1" &
  servers+=($!)
  for _ in $(seq 100); do
    [[ -s $work/$1 ]] && break
    sleep 0.05
  done
  [[ -s $work/$1 ]] || { echo "the $1 server did not start" >&2; exit 1; }
}
server wedged never
server slow 0.4

# sway's control socket lies beside its Wayland socket.
sock=$(ls "$(dirname "$WAYLAND_DISPLAY")"/sway-ipc.*.sock)
# window SHELL: whether sway shows the program's window through that shell, xdg_shell or xwayland.
window() {
  SWAYSOCK=$sock swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
shell = sys.argv[1]
# A native window goes by its desktop file name, an X window by its class, the application name.
def ours(node):
    return node.get("app_id") == "com.example.Quorb" or (node.get("window_properties") or {}).get("class") == "Quorb"
sys.exit(0 if any(n.get("shell") == shell and ours(n) for n in nodes(json.load(sys.stdin))) else 1)' "$1"
}

failed=0
# case SERVER SHELL EXPECTED-LINE: the program on that server's display comes up through SHELL, with
# EXPECTED-LINE (a pattern) as all it says, and with no child left.
case_() {
  local display=":$(cat "$work/$1")"
  local started
  started=$(date +%s%N)
  # Without sway's socket in its environment, the program asks X as it does under GNOME or KDE, where
  # X is its first choice; sway only hosts the window here and lets the test see it.
  env -u SWAYSOCK DISPLAY=$display "$program" 2>"$work/stderr" &
  pid=$!
  local shown=""
  for _ in $(seq 600); do
    window "$2" && { shown=1; break; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "$1: the window came up after $(( ($(date +%s%N) - started) / 1000000 )) ms"
  cat "$work/stderr"
  [[ -n $shown ]] || { echo "$1: no $2 window" >&2; failed=1; }
  # shellcheck disable=SC2053
  [[ $(sed "s/\"$display\"/DISPLAY/" "$work/stderr") = $3 ]] || { echo "$1: not only the line: $3" >&2; failed=1; }
  local children
  children=$(ps -o pid=,args= --ppid "$pid" || true)
  [[ -z $children ]] || { echo "$1: the program's children outlive its start: $children" >&2; failed=1; }
  kill "$pid" 2>/dev/null && { wait "$pid" 2>/dev/null || true; }
  pid=""
}
case_ wedged xdg_shell 'Quorb: the X display DISPLAY did not answer within [0-9]* ms; the window opens on Wayland'
case_ slow xwayland ''
exit "$failed"

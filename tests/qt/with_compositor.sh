#!/usr/bin/env bash
# Runs a command inside a headless Wayland session with XWayland: mutter, kwin or sway, started here
# without a GPU. The command finds DISPLAY and WAYLAND_DISPLAY set, and QT_QPA_PLATFORM as the caller
# left it (unset: the program chooses).
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 mutter|kwin|sway command [args...]" >&2
  exit 2
fi
compositor=$1
shift

work=$(mktemp -d "${TMPDIR:-/tmp}/quorb-wayland.XXXXXX")
chmod 755 "$work"
session_pid=""
cleanup() {
  if [[ -n $session_pid ]]; then
    kill "$session_pid" 2>/dev/null || true
    wait "$session_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The session's own runtime directory, and the command's: sway runs as another user when we are root.
mkdir -m 700 "$work/session" "$work/runtime"
printf '%q ' "$@" >"$work/command"

# mutter and kwin run the command themselves, with the session's variables set.
inside_session() {
  cat >"$work/inside.sh" <<EOF
#!/usr/bin/env bash
export XDG_RUNTIME_DIR=$work/runtime
$(cat "$work/command") >"$work/stdout" 2>"$work/stderr"
echo \$? >"$work/status"
EOF
  chmod +x "$work/inside.sh"
}

# A fresh session each time, as on a new machine: no settings left from an earlier run.
session_env() {
  env HOME="$work/session" XDG_RUNTIME_DIR="$work/session" XDG_CONFIG_HOME="$work/session/config" \
    XDG_DATA_HOME="$work/session/data" XDG_CACHE_HOME="$work/session/cache" "$@"
}

case $compositor in
  mutter)
    inside_session
    session_env dbus-run-session -- \
      mutter --wayland --headless --virtual-monitor 1280x800 -- "$work/inside.sh" >"$work/session.log" 2>&1 &
    session_pid=$!
    ;;
  kwin)
    inside_session
    # The installed binary carries file capabilities, which a sandbox may refuse to exec; its Qt
    # platform plugin only starts in a binary of that name.
    mkdir "$work/kwin"
    cp "$(command -v kwin_wayland)" "$work/kwin/kwin_wayland"
    session_env dbus-run-session -- "$work/kwin/kwin_wayland" --virtual --xwayland \
      --width 1280 --height 800 --exit-with-session "$work/inside.sh" >"$work/session.log" 2>&1 &
    session_pid=$!
    ;;
  sway)
    # sway refuses to run as root: there it runs as nobody, and the command as the caller, whom its
    # X server is told to let in.
    run_as=()
    if [[ $(id -u) = 0 ]]; then
      chown nobody "$work/session"
      run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    cat >"$work/sway.conf" <<EOF
xwayland enable
output HEADLESS-1 resolution 1280x800
exec sh -c 'xhost +si:localuser:$(id -un) >/dev/null && echo "\$DISPLAY \$WAYLAND_DISPLAY" >$work/session/ready'
EOF
    "${run_as[@]}" env -i HOME="$work/session" XDG_RUNTIME_DIR="$work/session" PATH=/usr/bin:/bin \
      WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
      sway -c "$work/sway.conf" >"$work/session.log" 2>&1 &
    session_pid=$!
    for _ in $(seq 200); do
      [[ -s $work/session/ready ]] && break
      kill -0 "$session_pid" 2>/dev/null || break
      sleep 0.05
    done
    [[ -s $work/session/ready ]] || { echo "sway did not start" >&2; cat "$work/session.log" >&2; exit 1; }
    read -r display wayland <"$work/session/ready"
    status=0
    DISPLAY=$display WAYLAND_DISPLAY=$work/session/$wayland XDG_RUNTIME_DIR=$work/runtime "$@" || status=$?
    exit "$status"
    ;;
  *)
    echo "unknown compositor: $compositor" >&2
    exit 2
    ;;
esac

# The session ends when the command does.
status=""
for _ in $(seq 1200); do
  [[ -s $work/status ]] && break
  kill -0 "$session_pid" 2>/dev/null || break
  sleep 0.1
done
cat "$work/stdout" 2>/dev/null || true
cat "$work/stderr" >&2 2>/dev/null || true
[[ -s $work/status ]] && status=$(cat "$work/status")
if [[ -z $status ]]; then
  echo "$compositor ended before the command did" >&2
  cat "$work/session.log" >&2
  exit 1
fi
exit "$status"

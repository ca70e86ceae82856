#!/usr/bin/env bash
# Runs a command inside a headless Wayland session with XWayland: mutter, kwin or sway, started here
# without a GPU, on one output of 1280 x 800 device pixels (--output WxH: of W x H), or with --scale N
# of N times as many at scale N. The command finds DISPLAY and WAYLAND_DISPLAY set, and QT_QPA_PLATFORM
# as the caller left it (unset: the program chooses). Under sway, which runs beside the command rather than
# starting it, the command finds sway's process id in QUORB_COMPOSITOR_PID, for tests of a compositor that goes away.
set -euo pipefail

usage() {
  echo "usage: $0 mutter|kwin|sway [--output WxH] [--scale N] command [args...]" >&2
  exit 2
}
[[ $# -ge 2 ]] || usage
compositor=$1
shift
scale=1 output=1280x800
while [[ $1 = --scale || $1 = --output ]]; do
  [[ $# -ge 3 ]] || usage
  if [[ $1 = --scale ]]; then scale=$2; else output=$2; fi
  shift 2
done
[[ $output =~ ^([0-9]+)x([0-9]+)$ ]] || usage
logical_width=${BASH_REMATCH[1]} logical_height=${BASH_REMATCH[2]}
# The output's size in device pixels.
width=$(awk -v s="$scale" -v w="$logical_width" 'BEGIN { printf "%d", w * s }')
height=$(awk -v s="$scale" -v h="$logical_height" 'BEGIN { printf "%d", h * s }')

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quorb-wayland.XXXXXX")
chmod 755 "$work"
session_pid=""
cleanup() {
  if [[ -n $session_pid ]]; then
    kill "$session_pid" 2>/dev/null || true
    wait "$session_pid" 2>/dev/null || true
  fi
  "$here/remove_session_dir.sh" "$work"
}
trap cleanup EXIT

# The session's own runtime directory, and the command's: sway runs as another user when we are root.
mkdir -m 700 "$work/session" "$work/runtime"
printf '%q ' "$@" >"$work/command"

# mutter and kwin run the command themselves, with the session's variables set; the compositor's
# socket is named by its whole path, since the command's runtime directory is another one. Steps to
# take in the session first come as arguments.
inside_session() {
  {
    echo '#!/usr/bin/env bash'
    echo "export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=$work/session/\$WAYLAND_DISPLAY"
    printf '%s\n' "$@"
    echo "$(cat "$work/command") >$work/stdout 2>$work/stderr"
    echo "echo \$? >$work/status"
  } >"$work/inside.sh"
  chmod +x "$work/inside.sh"
}

# mutter starts its virtual monitor at scale 1; a user's setting of the scale reaches it over D-Bus,
# as the desktop's display settings send it. GNOME's settings daemon then tells X programs the
# scale's resolution: it is not part of this session, so that is done here as it would do it.
mutter_scale() {
  cat <<EOF
config() { gdbus call --session --dest org.gnome.Mutter.DisplayConfig --object-path /org/gnome/Mutter/DisplayConfig --method org.gnome.Mutter.DisplayConfig.\$1 "\${@:2}"; }
state=\$(config GetCurrentState)
serial=\$(sed -E 's/^\(uint32 ([0-9]+),.*/\1/' <<<"\$state")
mode=\$(grep -oE "\('[^']+', [0-9]+, [0-9]+, [0-9.]+, [0-9.]+, \[[^]]*\], \{'is-current': <true>" <<<"\$state" | cut -d"'" -f2)
config ApplyMonitorsConfig "\$serial" 1 "[(0, 0, $scale, 0, true, [('Meta-0', '\$mode', @a{sv} {})])]" "@a{sv} {}" >/dev/null
echo "Xft.dpi: $(awk -v s="$scale" 'BEGIN { printf "%d", 96 * s }')" | xrdb -merge
EOF
}

# A fresh session each time, as on a new machine: no settings left from an earlier run.
session_env() {
  env HOME="$work/session" XDG_RUNTIME_DIR="$work/session" XDG_CONFIG_HOME="$work/session/config" \
    XDG_DATA_HOME="$work/session/data" XDG_CACHE_HOME="$work/session/cache" "$@"
}

case $compositor in
  mutter)
    if [[ $scale = 1 ]]; then inside_session; else inside_session "$(mutter_scale)"; fi
    session_env dbus-run-session -- \
      mutter --wayland --headless --virtual-monitor "${width}x${height}" -- "$work/inside.sh" >"$work/session.log" 2>&1 &
    session_pid=$!
    ;;
  kwin)
    inside_session
    # The installed binary carries file capabilities, which a sandbox may refuse to exec; its Qt
    # platform plugin only starts in a binary of that name.
    mkdir "$work/kwin"
    cp "$(command -v kwin_wayland)" "$work/kwin/kwin_wayland"
    # Its virtual output's size is given in logical pixels.
    session_env dbus-run-session -- "$work/kwin/kwin_wayland" --virtual --xwayland \
      --width "$logical_width" --height "$logical_height" --scale "$scale" --exit-with-session "$work/inside.sh" >"$work/session.log" 2>&1 &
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
output HEADLESS-1 resolution ${width}x${height} scale $scale
exec sh -c 'xhost +si:localuser:$(id -un) >/dev/null && echo "\$DISPLAY \$WAYLAND_DISPLAY \$SWAYSOCK" >$work/session/ready'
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
    # The command gets what sway gives the programs it starts.
    read -r display wayland swaysock <"$work/session/ready"
    status=0
    DISPLAY=$display WAYLAND_DISPLAY=$work/session/$wayland SWAYSOCK=$swaysock XDG_RUNTIME_DIR=$work/runtime \
      QUORB_COMPOSITOR_PID=$session_pid "$@" ||
      status=$?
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

#!/bin/sh
# Runs Windows programs under Wine in a prefix and an Xvfb server kept in one state folder.
#   wine_session.sh start STATE         make the prefix if needed, start Xvfb and a persistent wineserver
#   wine_session.sh stop STATE          stop them again
#   wine_session.sh run STATE PROG ARGS run one program, on the session's X server if one was started
#   wine_session.sh exec STATE PROG ARGS the same, with the caller's output (a file, not a pipe: Wine's helper
#                                       processes keep it open) and no shell left waiting, for timing it
# QUORB_WINE_DPI (default 96) is the screen's dots per inch in a prefix made afresh; at start, the X server's
# screen is as many pixels larger, as a screen of the same size at that density is.
set -eu

command=$1
state=$(realpath -m "$2")
shift 2

export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX="$state/prefix"
unset WAYLAND_DISPLAY
mkdir -p "$state"

# The prefix is made once per state folder; concurrent callers wait for the first. A prefix made by an
# older version of this set-up is made anew.
prefix_version=3
wine_fonts=/usr/share/wine/fonts
ensure_prefix() {
  exec 8>"$state/prefix.lock"
  flock 8
  if [ "$(cat "$WINEPREFIX/.quorb-ready" 2>/dev/null)" != "$prefix_version" ]; then
    rm -rf "$WINEPREFIX"
    DISPLAY= wineboot -i </dev/null >"$state/wineboot.log" 2>&1
    # Wine's own fonts, the ones a Windows user has (MS Sans Serif, Tahoma, ...), where Debian's Wine finds
    # them: its own font folder is never searched, and without them GDI falls back to whatever Linux font
    # fontconfig offers.
    if [ ! -f "$wine_fonts/sserife.fon" ]; then
      echo "Wine's fonts are missing from $wine_fonts: install the package fonts-wine" >&2
      exit 1
    fi
    cp "$wine_fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
    # Wine-drawn frames and keyboard input without a window manager, no crash dialog, no desktop
    # menu entries. The colours stay Wine's own scheme, as a user's prefix has them: a test that needs
    # another scheme sets it for itself.
    cat >"$state/settings.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"winemenubuilder.exe"=""

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:$(printf %08x "${QUORB_WINE_DPI:-96}")

REG
    DISPLAY= wine regedit /S "$state/settings.reg" </dev/null >>"$state/wineboot.log" 2>&1
    wineserver -w
    echo "$prefix_version" >"$WINEPREFIX/.quorb-ready"
  fi
  flock -u 8
  exec 8>&-
}

# The session's X server comes from the one launcher, kept running with no window manager until stop.
start_xvfb() {
  rm -f "$state/display"
  dpi=${QUORB_WINE_DPI:-96}
  size="$((1024 * dpi / 96))x$((768 * dpi / 96))"
  setsid "$(dirname "$0")/../qt/with_xvfb.sh" --no-wm --size "$size" --display-file "$state/display" \
    sleep infinity </dev/null >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  tries=0
  while [ ! -s "$state/display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; then
      echo "Xvfb did not start" >&2
      cat "$state/xvfb.log" >&2
      exit 1
    fi
    sleep 0.05
  done
}

session_alive() {
  [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null
}

# Without a session there is no display: enough for programs that open no window.
use_session_display() {
  if session_alive; then
    export DISPLAY="$(cat "$state/display")"
  else
    unset DISPLAY
  fi
}

case "$command" in
  start)
    ensure_prefix
    if ! session_alive; then start_xvfb; fi
    # One wineserver for the whole run, detached from the caller's output so nobody waits on it. A server
    # that an earlier program started ends a few seconds after that program; one still there after ten
    # seconds is a persistent one, which serves as well.
    if ! setsid wineserver -p </dev/null >/dev/null 2>&1; then
      timeout 10 wineserver -w || true
      setsid wineserver -p </dev/null >/dev/null 2>&1 || true
    fi
    echo "Wine session on $(cat "$state/display"), prefix $WINEPREFIX"
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    if session_alive; then
      kill "$(cat "$state/xvfb.pid")"
      while session_alive; do sleep 0.05; done
    fi
    rm -f "$state/xvfb.pid" "$state/display"
    echo "Wine session stopped"
    ;;
  run)
    ensure_prefix
    use_session_display
    # Wine's helper processes inherit the program's output: give them a file, not the caller's pipe.
    out=$(mktemp "$state/run-output.XXXXXX")
    status=0
    wine "$@" </dev/null >"$out" 2>&1 || status=$?
    cat "$out"
    rm -f "$out"
    exit $status
    ;;
  exec)
    ensure_prefix
    use_session_display
    exec wine "$@"
    ;;
  *)
    echo "usage: $0 start|stop|run|exec STATE [PROGRAM ARGS...]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# A start without a window system to open ends with status 1 and one "Quorb:" line that names what
# was tried and found missing, and nothing else:   start_failure.sh PROGRAM
set -uo pipefail

program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quorb-start-failure.XXXXXX")
trap 'rm -rf "$work"' EXIT

failed=0
# case EXPECTED-LINE ENV-ARGS...: the program started with the environment changed by env's arguments;
# EXPECTED-LINE is a pattern of the shell's, as the list of Qt's plugins is the machine's own.
case_() {
  local expected=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" 2>"$work/stderr"
  local status=$?
  # shellcheck disable=SC2053
  if [[ $status != 1 || $(cat "$work/stderr") != $expected ]]; then
    echo "with $*: status $status, and not only the line: $expected" >&2
    cat "$work/stderr" >&2
    failed=1
  fi
}

case_ 'Quorb: Run-time error: no display to open (neither DISPLAY nor WAYLAND_DISPLAY is set)'
# A display number no server listens on, far above those of the tests' own servers.
case_ 'Quorb: Run-time error: could not connect to the X display ":5999"' DISPLAY=:5999
case_ 'Quorb: Run-time error: no Wayland compositor at "wayland-quorb"' \
  XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-quorb QT_QPA_PLATFORM=wayland
# Each of Qt's Wayland platforms needs the compositor, whichever it is named by.
case_ 'Quorb: Run-time error: no Wayland compositor at "wayland-quorb"' \
  XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-quorb QT_QPA_PLATFORM=wayland-egl
# Both named, neither there: the one tried, and why X was passed over.
case_ 'Quorb: Run-time error: no Wayland compositor at "wayland-quorb"; could not connect to the X display ":5999"' \
  XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-quorb DISPLAY=:5999
# The Wayland client library finds no runtime directory: its own line is not printed beside the program's.
case_ 'Quorb: Run-time error: no Wayland compositor at "wayland-0" (XDG_RUNTIME_DIR is not set)' \
  -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0
# A platform Qt has no plugin for, alone and before one whose display is missing: named, with those Qt has.
case_ 'Quorb: Run-time error: no Qt platform plugin named "bogus" (Qt has *xcb*)' QT_QPA_PLATFORM=bogus
case_ 'Quorb: Run-time error: no Qt platform plugin named "bogus" (Qt has *); could not connect to the X display ":5999"' \
  QT_QPA_PLATFORM='bogus;xcb' DISPLAY=:5999
exit "$failed"

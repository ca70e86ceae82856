#!/usr/bin/env bash
# A desktop's settings of the test's own: a private D-Bus session whose services keep their settings in
# a scratch folder, named to the test by QUORB_DESKTOP_CONFIG, so that a test turning a setting on
# changes nothing of the user's.
#   with_desktop_settings.sh gnome-portal|kde-portal|no-portal command [args...]
# gnome-portal: the desktop's settings portal (xdg-desktop-portal with its GTK backend, reading GSettings)
#   runs before the program starts, as a desktop session has it; the program's own settings folder is
#   another one, as in a sandbox, so that only the portal can tell it the desktop's.
# kde-portal: likewise, with a portal of the tests' own that answers from kdeglobals as KDE's portal does
#   (kde_settings_portal.py; KDE's own pulls in much of KDE's desktop).
# no-portal: no portal can start on the bus (dconf's service can); the program reads the desktop's
#   settings folder itself.
set -euo pipefail

mode=${1:?usage: $0 gnome-portal|kde-portal|no-portal command [args...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quorb-desktop.XXXXXX")
trap '"$here/remove_session_dir.sh" "$work"' EXIT
trap 'exit 143' TERM INT

mkdir -p "$work/desktop" "$work/program" "$work/runtime" "$work/services"
chmod 700 "$work/runtime"
export QUORB_DESKTOP_CONFIG=$work/desktop XDG_CONFIG_HOME=$work/desktop XDG_RUNTIME_DIR=$work/runtime

# A session bus that starts only the services in one folder.
bus_config() {
  cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$work</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  echo "--config-file=$work/bus.conf"
}

case $mode in
  gnome-portal)
    export XDG_CURRENT_DESKTOP=GNOME
    bus=(--)
    ;;
  kde-portal)
    export XDG_CURRENT_DESKTOP=KDE
    bus=("$(bus_config)" --)
    ;;
  no-portal)
    cp /usr/share/dbus-1/services/ca.desrt.dconf.service "$work/services/"
    bus=("$(bus_config)" --)
    ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

# The portal of the tests' own ends with the bus.
dbus-run-session "${bus[@]}" bash -c '
  set -euo pipefail
  mode=$1 here=$2 work=$3
  shift 3
  portal() {
    gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
      --method org.freedesktop.portal.Settings.ReadAll "[]" >/dev/null 2>&1
  }
  case $mode in
    gnome-portal) portal ;;
    kde-portal)
      /usr/bin/python3 "$here/kde_settings_portal.py" &
      for _ in $(seq 200); do portal && break; sleep 0.05; done
      portal ;;
  esac
  [[ $mode == no-portal ]] || export XDG_CONFIG_HOME=$work/program
  exec "$@"' _ "$mode" "$here" "$work" "$@"

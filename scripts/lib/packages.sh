# Installing Debian packages for the build: only what is missing, with sudo only when not root.
# Source it, then: ensure_packages NAME...   (names may carry an architecture, e.g. wine32:i386)

_quorb_apt_updated=0

_quorb_as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

_quorb_installed() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}

ensure_i386() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    _quorb_as_root dpkg --add-architecture i386
    _quorb_apt_updated=0
  fi
}

ensure_packages() {
  local missing=() name
  for name in "$@"; do
    _quorb_installed "$name" || missing+=("$name")
  done
  [ ${#missing[@]} = 0 ] && return 0
  echo "installing: ${missing[*]}"
  if [ "$_quorb_apt_updated" = 0 ]; then
    _quorb_as_root apt-get -o DPkg::Lock::Timeout=900 update -q
    _quorb_apt_updated=1
  fi
  _quorb_as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
}

# What building and starting the Linux program needs, on a virtual display too (scripts/run).
QUORB_RUN_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev qt6-base-dev qt6-base-private-dev qt6-wayland
  libxcb1-dev libfontconfig-dev fonts-dejavu-core xvfb xauth openbox x11-utils imagemagick)
# What building and testing it needs besides. The settings portal, GSettings with dconf and
# python3-dbus: the desktop's setting for less motion in a session of the tests' own.
QUORB_LINUX_PACKAGES=("${QUORB_RUN_PACKAGES[@]}" libbenchmark-dev libx11-dev xdotool python3 python3-pil
  fonts-urw-base35 desktop-file-utils appstream clang-tidy cppcheck valgrind dpkg-dev file lintian man-db
  mutter kwin-wayland sway xwayland grim wtype dbus-daemon x11-xserver-utils dbus at-spi2-core python3-pyatspi
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libglib2.0-bin
  xdg-desktop-portal xdg-desktop-portal-gtk gsettings-desktop-schemas dconf-service dconf-gsettings-backend
  python3-dbus python3-gi)
# What the Windows program and its tests under Wine need.
# fonts-wine: the fonts of a Windows system, which the tests put into Wine's prefix and measure the layout in.
# python3: the build run-length encodes the pictures; python3-pil: the tests compare screenshots with them.
# wixl builds the installer, msitools' msiinfo reads its tables back.
QUORB_WINDOWS_PACKAGES=(g++-mingw-w64-i686-posix googletest wine wine32:i386 fonts-wine python3 python3-pil python3-pefile
  icoutils zip wixl msitools)
# What building and serving the page needs: emscripten (with Debian's node modules), PIL for the pictures.
QUORB_WEB_BUILD_PACKAGES=(cmake ninja-build emscripten python3 python3-pil)
# What the page's tests in real browsers need (tests/web): Chromium with its WebDriver and selenium,
# Firefox ESR (driven over its own remote protocol), WebKitGTK's WebDriver with its small browser (in a
# window under Xvfb, from QUORB_LINUX_PACKAGES, as Orca on the page is), PIL for the screenshots, and
# the metric twin of the font the page asks for, which its labels are measured in; nginx, which the page
# tests run through once with the configuration a host is given (packaging/web/quorb.nginx.conf).
QUORB_WEB_PACKAGES=(python3 python3-selenium chromium chromium-driver firefox-esr webkit2gtk-driver python3-pil
  fonts-liberation nginx)

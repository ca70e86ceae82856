#!/usr/bin/env bash
# Installs the program into a scratch root, either with cmake --install or from the .deb that cpack
# builds (--package), and checks that the program, its desktop entry, icons, metainfo, manual page and
# documents land where desktops and distributions look, and that the desktop files validate.
set -euo pipefail
build_dir=$1
mode=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root

if [ "$mode" = --package ]; then
  (cd "$build_dir" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
  deb=$(echo "$scratch"/package/*.deb)
  dpkg -x "$deb" "$root"
  prefix=/usr
else
  cmake --install "$build_dir" --prefix "$root/usr" >/dev/null
  prefix=$root/usr
fi

app=com.example.Quorb
failed=0
for file in usr/games/quorb \
            usr/share/applications/$app.desktop \
            usr/share/metainfo/$app.metainfo.xml \
            usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/$app.png \
            usr/share/man/man6/quorb.6.gz \
            usr/share/doc/quorb/copyright usr/share/doc/quorb/changelog.gz; do
  if [ ! -f "$root/$file" ]; then echo "missing: $file"; failed=1; fi
done
[ -x "$root/usr/games/quorb" ] || { echo "not executable: usr/games/quorb"; failed=1; }

entry=$root/usr/share/applications/$app.desktop
exec_line=$(grep '^Exec=' "$entry" || true)
[ "$exec_line" = "Exec=$prefix/games/quorb" ] || { echo "desktop entry starts '$exec_line', not $prefix/games/quorb"; failed=1; }
desktop-file-validate "$entry" || failed=1
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" || failed=1

# The manual page reads as one; man -l on a compressed page warns about what groff finds wrong in it.
page=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/quorb.6.gz" 2>"$scratch/man.log") || failed=1
if [ -s "$scratch/man.log" ]; then echo "the manual page has faults:"; cat "$scratch/man.log"; failed=1; fi
for words in "MOUSE COMMANDS" "KEYBOARD COMMANDS" Shift+F10 QT_QPA_PLATFORM "reads and writes no files"; do
  grep -q "$words" <<<"$page" || { echo "the manual page does not say: $words"; failed=1; }
done
exit $failed

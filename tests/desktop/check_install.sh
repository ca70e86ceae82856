#!/usr/bin/env bash
# Installs the program into a scratch prefix and checks that the desktop files land where desktops look,
# and that they validate.
set -euo pipefail
build_dir=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

cmake --install "$build_dir" --prefix "$root/usr" >/dev/null
app=com.example.Quorb
failed=0
for file in usr/bin/quorb \
            usr/share/applications/$app.desktop \
            usr/share/metainfo/$app.metainfo.xml \
            usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/$app.png; do
  if [ ! -f "$root/$file" ]; then echo "missing: $file"; failed=1; fi
done
[ -x "$root/usr/bin/quorb" ] || { echo "not executable: usr/bin/quorb"; failed=1; }
desktop-file-validate "$root/usr/share/applications/$app.desktop" || failed=1
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" || failed=1
exit $failed

#!/usr/bin/env bash
# Builds the .deb with cpack in a scratch folder and runs lintian on it with the Debian profile: any
# error or warning fails. Exits 77 (skipped) where lintian is not installed.
set -euo pipefail
build_dir=$1
if ! command -v lintian >/dev/null; then
  echo "lintian is not installed: the package is not checked (scripts/test installs it)"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build_dir" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
deb=$(echo "$scratch"/*.deb)
dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Section|Maintainer|Installed-Size|Recommends):'
# Root is warned that lintian should not run as root; nothing else goes to standard error.
lintian --profile debian --fail-on error,warning --display-level '>=warning' "$deb" 2> >(grep -v 'running with root privileges' >&2)
echo "lintian --profile debian: no errors, no warnings"

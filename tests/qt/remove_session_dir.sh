#!/usr/bin/env bash
# Removes a test session's folder. A session's bus may have started the desktop's document portal, which
# mounts a file system at doc/ of the session's runtime folder and takes it down only once it has seen
# its bus go: wait for that a moment, then detach what is still mounted, so that nothing stays behind.
dir=$1
[[ -d $dir ]] || exit 0
mounted() { findmnt -rn -o TARGET | grep -F "$dir/" || true; }
for _ in $(seq 20); do
  [[ -z $(mounted) ]] && break
  sleep 0.1
done
while read -r target; do
  [[ -n $target ]] || continue
  fusermount3 -u -z "$target" 2>/dev/null || umount -l "$target" 2>/dev/null || true
done <<<"$(mounted)"
rm -rf "$dir"

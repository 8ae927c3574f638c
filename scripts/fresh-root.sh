#!/usr/bin/env bash
# Runs COMMAND (default ./test.sh) in a fresh clone of this repository's committed state,
# inside a fresh minimal Debian 12 root, as on a new machine: only what the project's own
# scripts install is there, so a missing install step fails here even where this machine
# already has the package. The root is unpacked afresh from a tar in /var/tmp (made once
# with debootstrap, with git, which cloned the project) and removed afterwards; the packages
# fetched are kept in this machine's apt cache for the next run.
# Usage: scripts/fresh-root.sh [COMMAND...]   (as root, with the network to the Debian mirror)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- ./test.sh
[ "$(id -u)" -eq 0 ] || { echo "fresh-root: needs root" >&2; exit 2; }
source scripts/lib/freshroot.sh

base=$(freshroot_base git)
root=$(freshroot_unpack "$base")
trap 'freshroot_remove "$root"' EXIT
mkdir -p "$root/srv"
git clone -q "$PWD" "$root/srv/plectora"

echo "== $* in a fresh Debian 12 root, $(nproc) cores, on $(git rev-parse --short HEAD)"
start=$(date +%s)
status=0
freshroot_run "$root" /srv/plectora "$@" || status=$?
echo "fresh root: '$*' exited $status after $(($(date +%s) - start)) s"
exit "$status"

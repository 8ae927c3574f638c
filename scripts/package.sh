#!/usr/bin/env bash
# Builds the Debian package with CPack in build-package/ (a release build of everything that
# is installed, whichever folder declares it, and the tests beside it), shows its control
# data and contents, checks it with lintian, and installs it with dpkg into a scratch root to
# run the installed commands there. With --clean-root it is also installed with apt into a
# fresh minimal Debian 12 made by debootstrap (as root, with the network), which shows that
# its dependencies alone make the commands work.
# Usage: scripts/package.sh [--clean-root]   (the package is left in build-package/)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/mimecheck.sh
scripts/install-deps.sh

build="build-package"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLECTORA_BENCH=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-6}"
rm -f "$build"/plectora_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/plectora_*.deb)

echo "== dpkg -I $deb"
dpkg -I "$deb"
echo "== dpkg -c $deb"
dpkg -c "$deb"
echo "== lintian"
lintian --fail-on error "$deb"

# A scratch root with an empty dpkg database: the package's own files go there; its
# dependencies are the host's (checked against the host's database below).
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
echo "== dpkg --root SCRATCH -i"
dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -i "$deb"
dpkg --root="$root" -l plectora | tail -n1
echo "== the dependencies on this machine"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
missing=0
for package in $(echo "$depends" | tr ',' '\n' | sed 's/[(|].*//; s/ //g'); do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        { echo "not installed here: $package"; missing=1; }
done
[ "$missing" -eq 0 ]
echo "== the installed menu entry and AppStream data"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
echo "== the pattern type"
mkdir "$root/mimecheck"
mime_check "$root/usr/share" "$root/mimecheck"
echo "== the installed commands"
"$root/usr/bin/plectora-render" --version
env -u DISPLAY "$root/usr/bin/plectora" --version
"$root/usr/bin/plectora-render" --seed 1 "$root/usr/share/doc/plectora/demo.pat" - | wc -c
[ "${1:-}" = --clean-root ] && scripts/lib/cleanroot.sh "$deb"
echo "package: $deb"

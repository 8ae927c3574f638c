# shellcheck shell=bash
# Fresh minimal Debian 12 roots, as on a new machine: made once with debootstrap and kept as
# a tar in /var/tmp, unpacked afresh for each run and entered with pivot_root.
# Sourced by scripts/fresh-root.sh and scripts/lib/cleanroot.sh; needs root.

# The Debian mirror this machine's apt already uses: the project names no package host.
freshroot_mirror() {
    local mirror
    mirror=$(awk '$1 == "URIs:" { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    [ -n "$mirror" ] ||
        mirror=$(awk '$1 == "deb" && $3 ~ /^bookworm/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
    [ -n "$mirror" ] || { echo "freshroot: no Debian mirror in this machine's apt sources" >&2; return 1; }
    echo "$mirror"
}

# freshroot_base [PACKAGE...]: prints the tar of a minimal Debian 12 root holding PACKAGE...
# besides, making it the first time.
freshroot_base() {
    local name="" tar tmp mirror
    [ $# -eq 0 ] || name=$(printf -- '-%s' "$@")
    tar=/var/tmp/plectora-root-bookworm$name.tar
    if [ ! -f "$tar" ]; then
        command -v debootstrap >/dev/null ||
            apt-get -o DPkg::Lock::Timeout=600 install -y -qq debootstrap >/dev/null
        mirror=$(freshroot_mirror)
        echo "== making a minimal Debian 12 root (once): $tar" >&2
        tmp=$(mktemp -d /var/tmp/plectora-root-base.XXXXXX)
        local include=()
        [ $# -eq 0 ] || include=("--include=$(IFS=,; echo "$*")")
        if ! debootstrap --variant=minbase "${include[@]}" bookworm "$tmp/root" "$mirror" \
            >"$tmp/debootstrap.log" 2>&1; then
            tail -20 "$tmp/debootstrap.log" >&2
            rm -rf "$tmp"
            return 1
        fi
        tar -C "$tmp/root" -cf "$tmp/root.tar" . && mv "$tmp/root.tar" "$tar"
        rm -rf "$tmp"
    fi
    echo "$tar"
}

# freshroot_unpack TAR: prints a new root folder unpacked from TAR, with this machine's apt
# sources (so that its packages are the versions in this machine's cache) and name service.
# The caller removes it with freshroot_remove.
freshroot_unpack() {
    local root
    root=$(mktemp -d /var/tmp/plectora-root.XXXXXX)
    tar -C "$root" -xf "$1"
    chmod 755 "$root" # as / of any machine: every user may enter it (mktemp made it 0700)
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    rm -f "$root/etc/apt/sources.list"
    cp -a /etc/apt/sources.list.d/. "$root/etc/apt/sources.list.d/"
    [ ! -f /etc/apt/sources.list ] || cp /etc/apt/sources.list "$root/etc/apt/sources.list"
    # The packages this machine has fetched, linked in, so that a run downloads only new ones;
    # linked rather than bound so that apt in the root takes no lock of this machine's apt.
    cp -l /var/cache/apt/archives/*.deb "$root/var/cache/apt/archives/" 2>/dev/null ||
        cp /var/cache/apt/archives/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
    echo "$root"
}

# freshroot_remove ROOT: keeps the packages fetched in ROOT for the next run, removes ROOT.
freshroot_remove() {
    local deb
    for deb in "$1"/var/cache/apt/archives/*.deb; do
        [ -e "$deb" ] || continue
        [ -e "/var/cache/apt/archives/${deb##*/}" ] || cp -l "$deb" /var/cache/apt/archives/ 2>/dev/null ||
            cp "$deb" /var/cache/apt/archives/ || true
    done
    rm -rf "$1"
}

# freshroot_run ROOT DIR COMMAND...: runs COMMAND in DIR of ROOT, with a clean environment
# and standard input, output and error passed through. In a mount namespace of its own, so
# that the mounts go when it ends; pivot_root rather than chroot, so that tests that make
# mount namespaces of their own run as on a machine, where a chrooted process is refused them.
freshroot_run() {
    local root=$1 dir=$2
    shift 2
    # shellcheck disable=SC2016 # expanded by the inner shell
    unshare --mount --propagation private bash -c '
        set -e
        root=$1 dir=$2
        shift 2
        mount --bind "$root" "$root"
        mount -t proc proc "$root/proc"
        mount -t sysfs sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
        mount -t tmpfs tmpfs "$root/run"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        cd "$root"
        mkdir -p .oldroot
        pivot_root . .oldroot
        cd /
        umount -l /.oldroot
        rmdir /.oldroot
        cd "$dir"
        exec env -i PATH=/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
            ${CI:+CI=$CI} "$@"' freshroot "$root" "$dir" "$@"
}

# shellcheck shell=bash
# Sourced: the pattern type as a desktop finds it in an installed share folder.
# mime_check SHARE WORK: builds, in WORK/share, the MIME database that installing SHARE's types
# into this machine's gives (one database, as update-mime-database makes it in /usr/share),
# then checks with xdg-mime (on its GNOME route, which reads that database through gio; its
# generic route asks file(1), which does not) that a pattern file is
# application/x-plectora-pattern while a GIMP pattern, with the same extension, stays
# image/x-gimp-pat. WORK is a scratch folder. Returns 1, saying why, on a failure.
mime_check() {
    local share=$1 work=$2 got
    [ -f "$share/mime/packages/org.example.plectora.xml" ] ||
        { echo "mime_check: no pattern type installed in $share" >&2; return 1; }
    mkdir -p "$work/share/mime/packages"
    cp /usr/share/mime/packages/*.xml "$share"/mime/packages/*.xml "$work/share/mime/packages/"
    update-mime-database "$work/share/mime" 2>/dev/null ||
        { echo "mime_check: update-mime-database failed" >&2; return 1; }
    mkdir -p "$work/nohome"
    PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")" python3 - "$work" <<'PY'
import os, struct, sys
import patternfile
work = sys.argv[1]
patternfile.write(os.path.join(work, "riff.pat"), [patternfile.Step(40 + k) for k in range(16)])
patternfile.write(os.path.join(work, "old.pat"), [patternfile.Step(40)] * 16, version=0)
# A GIMP pattern: header size, version, width, height, bytes per pixel, "GPAT", name, pixels.
name = b"rock\0"
with open(os.path.join(work, "gimp.pat"), "wb") as f:
    f.write(struct.pack(">IIIII", 24 + len(name), 1, 4, 4, 3) + b"GPAT" + name + bytes(48))
PY
    for file in riff.pat:application/x-plectora-pattern old.pat:application/x-plectora-pattern \
        gimp.pat:image/x-gimp-pat; do
        got=$(XDG_DATA_HOME="$work/nohome" XDG_DATA_DIRS="$work/share" \
            XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$work/${file%%:*}")
        [ "$got" = "${file#*:}" ] ||
            { echo "mime_check: xdg-mime takes ${file%%:*} for $got, not ${file#*:}" >&2; return 1; }
    done
}

# shellcheck shell=bash
# Sourced by the plugin's scripts: what a host searches holds the build's bundle and no other
# Plectora, so that a copy installed in /usr/lib/lv2 or ~/.lv2, or named on the caller's
# LV2_PATH, is never what is loaded.
#
#   lv2_private_path BUNDLE FOLDER [BUNDLE...]   # makes FOLDER, for LV2_PATH: links to the
#                                                # bundles and to the LV2 vocabularies
#   lv2_check_loaded PID BUNDLE                  # fails, saying so, unless process PID has
#                                                # BUNDLE's plectora.so mapped and no other

# The system's bundles that hold no binary (lv2core, atom, ui and the other vocabularies, for
# the classes a host shows) and say nothing of Plectora.
lv2_vocabularies() {
    local vocabulary
    for vocabulary in /usr/lib/lv2/*.lv2; do
        grep -q -s "binary" "$vocabulary"/manifest.ttl && continue
        grep -q -s "urn:plectora" "$vocabulary"/*.ttl && continue
        echo "$vocabulary"
    done
}

lv2_private_path() {
    local folder=$2 bundle vocabulary
    mkdir -p "$folder"
    ln -s "$(realpath "$1")" "$folder/plectora.lv2"
    shift 2
    for bundle in "$@"; do ln -s "$bundle" "$folder/$(basename "$bundle")"; done
    while read -r vocabulary; do ln -s "$vocabulary" "$folder/$(basename "$vocabulary")"; done < <(lv2_vocabularies)
    echo "$folder"
}

lv2_check_loaded() {
    local pid=$1 bundle libraries
    bundle=$(realpath "$2")
    libraries=$(grep -o -E "/[^ ]*/plectora(_ui)?\.so( \(deleted\))?$" "/proc/$pid/maps" | sort -u) || true
    if ! grep -q -x "$bundle/plectora.so" <<<"$libraries"; then
        echo "lv2path: process $pid has not loaded $bundle/plectora.so: ${libraries:-no Plectora}" >&2
        return 1
    fi
    if grep -v -q -E "^$bundle/plectora(_ui)?\.so$" <<<"$libraries"; then
        echo "lv2path: process $pid has loaded another Plectora: $libraries" >&2
        return 1
    fi
}

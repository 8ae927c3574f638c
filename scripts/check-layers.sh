#!/usr/bin/env bash
# Fails on an #include in src/ that points up the layers: a file of src/NAME may include only
# its own folder and the folders whose libraries plectora_NAME links, directly or through
# them (the link lines in src/NAME/CMakeLists.txt). The core layers and the renderer include
# no Qt header and link no Qt.
set -euo pipefail
cd "$(dirname "$0")/.."

core=(fileio pattern synth encoding view editor manipulate commands app tools lv2protocol lv2 lv2ui)
declare -A direct reach
for dir in src/*/; do
  layer=$(basename "$dir")
  # Every plectora_X named on a link line of the folder, itself left out.
  direct[$layer]=$(sed -n '/LINKS\|target_link_libraries/,/)/p' "$dir/CMakeLists.txt" |
    grep -o 'plectora_[a-z0-9]*' | sed 's/^plectora_//' | grep -vx "$layer" | sort -u | tr '\n' ' ' || true)
done

# The layers below layer: what it links, and what those link.
below() {
  local layer=$1 seen=" " queue next more
  read -r -a queue <<<"${direct[$1]:-}"
  while ((${#queue[@]})); do
    next=${queue[0]}
    queue=("${queue[@]:1}")
    [[ $seen == *" $next "* ]] && continue
    seen+="$next "
    read -r -a more <<<"${direct[$next]:-}"
    queue+=("${more[@]}")
  done
  echo "$seen"
}
for layer in "${!direct[@]}"; do reach[$layer]=$(below "$layer"); done

failures=0
fail() {
  echo "check-layers: $*" >&2
  failures=$((failures + 1))
}

while IFS= read -r line; do
  file=${line%%:*}
  layer=$(cut -d/ -f2 <<<"$file")
  target=$(sed -n 's/.*#include *"\([a-z0-9]*\)\/.*/\1/p' <<<"$line")
  [[ -z $target || $target == "$layer" ]] && continue
  [[ -d src/$target ]] || continue
  [[ ${reach[$layer]} == *" $target "* ]] ||
    fail "$file includes $target/, which is not below $layer: ${line#*:}"
done < <(grep -rn --include='*.h' --include='*.cpp' '#include *"' src)

for layer in "${core[@]}"; do
  [[ -d src/$layer ]] || continue
  while IFS= read -r line; do
    fail "$line: a Qt header below src/qt"
  done < <(grep -rnE --include='*.h' --include='*.cpp' '#include *<Q[A-Za-z]*(/|>)' "src/$layer" || true)
  if grep -q 'Qt6::' "src/$layer/CMakeLists.txt"; then fail "src/$layer/CMakeLists.txt links Qt"; fi
  for lower in ${reach[$layer]}; do
    [[ " ${core[*]} " == *" $lower "* ]] || fail "plectora_$layer links $lower, which is not a core layer"
  done
done

if ((failures)); then
  echo "check-layers: $failures include(s) or link(s) against the layers" >&2
  exit 1
fi
echo "check-layers: every include points down the layers"

#!/usr/bin/env bash
# Checks every shell script of the repository with shellcheck, following what each sources.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t scripts < <(git ls-files | while read -r f; do
    case "$f" in
    *.sh | .ci/run) echo "$f" ;;
    esac
done)
shellcheck --external-sources --source-path=SCRIPTDIR "${scripts[@]}"
echo "check-shell: ${#scripts[@]} scripts pass shellcheck"

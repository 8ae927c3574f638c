# shellcheck shell=bash
# Sourced first by the scripts that run the real program under a private X server: works from
# the repository's top folder, takes the program under test from the script's first argument
# (build/plectora by default) and brings in scripts/lib/xvfb.sh.
#
#   set -euo pipefail
#   source "$(dirname "$0")/lib/e2e.sh"   # sets program

cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1
# shellcheck disable=SC2034 # for the script that sources this
program=$(realpath "${1:-build/plectora}")
# shellcheck source=scripts/lib/xvfb.sh
source scripts/lib/xvfb.sh

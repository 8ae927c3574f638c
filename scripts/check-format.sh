#!/usr/bin/env bash
# Fails when a C++ file under src, tests, bench or fuzz does not match .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z --cached --others --exclude-standard -- \
  'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' |
  xargs -0 clang-format-14 --dry-run -Werror
echo "check-format: every C++ file matches .clang-format"

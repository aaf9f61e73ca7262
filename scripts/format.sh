#!/usr/bin/env bash
# Formats every C++ file of the tree with the house style (.clang-format).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
git ls-files -z -- '*.h' '*.cc' | xargs -0 -r clang-format -i

#!/usr/bin/env bash
# Fails (exit 1, one "file: include" line each) when an include or a module dependency reaches
# up a floor of src/. Usage: scripts/check_floors.sh [repository root]
set -euo pipefail
exec python3 "$(dirname "$0")/check_floors.py" "${1:-$(cd "$(dirname "$0")/.." && pwd)}"

#!/usr/bin/env bash
# Sets everything up and starts Tamberlune.
set -euo pipefail
# The program and the starter word list beside it, and what they need:
# none of the tests, benchmarks and tools.
BUILD_TARGETS="tamberlune starter_database"
source "$(dirname "${BASH_SOURCE[0]}")/tools/prepare.sh"
exec "$BUILD/tamberlune"

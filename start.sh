#!/usr/bin/env bash
# Sets everything up and starts Tamberlune.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/prepare.sh"
exec "$BUILD/tamberlune"

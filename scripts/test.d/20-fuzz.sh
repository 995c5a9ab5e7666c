#!/usr/bin/env bash
# A short, fixed fuzzing run of both targets.
set -euo pipefail
exec bash "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/fuzz.sh" 60

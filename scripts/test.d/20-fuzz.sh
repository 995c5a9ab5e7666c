#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A short, fixed fuzzing run of every target.
set -euo pipefail
exec bash "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/fuzz.sh" 60

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer's building, one build cell a pass.
#include "app/main_form.h"
#include "board/map_rows.h"

namespace kv::opponent {

// Places a cannon block or a single piece on build cell n, if the rules allow.
void Build(TMainForm &form, MapRows &rows, int n);

} // namespace kv::opponent

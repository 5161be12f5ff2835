// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text/number_format.h"

namespace torvane::testing {

// The separators of French and of English regional settings: the two the readouts' texts are
// checked under, so that every test gives them the same.
inline const NumberFormat kFrench{",", "\u00A0"};
inline const NumberFormat kEnglish{".", ","};

} // namespace torvane::testing

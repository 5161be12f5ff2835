// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/bevel_panel.h"

namespace torvane {

// A green panel with lime digits that shows a value and takes no input: a lowered bevel of two
// pixels, then a border of green as wide as given.
class ReadoutPanel final : public BevelPanel {
    Q_OBJECT

public:
    ReadoutPanel(const QString& caption, int borderWidth, QWidget* parent);
};

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/bevel_panel.h"

#include <string>

namespace torvane {

// A green panel with lime digits that shows a value and takes no input: a lowered bevel of two
// pixels, then a border of green as wide as given.
class ReadoutPanel final : public BevelPanel {
    Q_OBJECT

public:
    ReadoutPanel(const QString& caption, int borderWidth, QWidget* parent);

    // Shows the value, UTF-8 text as the core writes it; a value already shown is left as it is,
    // so that a side window that refreshes its readouts at every frame repaints only what changed.
    void setTextIfChanged(const QString& value);
    void setTextIfChanged(const std::string& utf8);
};

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace torvane {

// A green panel with lime digits that shows a value and takes no input.
class ReadoutPanel final : public QLabel {
    Q_OBJECT

public:
    ReadoutPanel(const QString& caption, int bevelWidth, QWidget* parent);
};

} // namespace torvane

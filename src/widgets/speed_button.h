// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QToolButton>

namespace torvane {

// A flat-sided button that never takes the keyboard focus. Its picture holds two images side by
// side: the normal one and the greyed one shown while the button is disabled.
class SpeedButton final : public QToolButton {
    Q_OBJECT

public:
    SpeedButton(const QString& caption, QWidget* parent);

    void setGlyph(const QPixmap& twoImages);
};

} // namespace torvane

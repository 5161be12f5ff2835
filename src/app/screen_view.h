// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/canvas.h"

#include <QWidget>

namespace torvane {

// The screen: shows the canvas that every screen drawing goes into, pixel for pixel. On a HiDPI
// screen each canvas pixel becomes a block of whole device pixels, never smoothed.
class ScreenView final : public QWidget {
    Q_OBJECT

public:
    explicit ScreenView(QWidget* parent);

    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }

signals:
    void mousePressed(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Canvas canvas_;
};

} // namespace torvane

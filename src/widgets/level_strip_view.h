// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"
#include "core/display/strip_mouse_capture.h"

#include <QWidget>

namespace torvane {

// The level strip. What is drawn on it is kept in a picture of its own, so that a repaint never
// loses the marker. Its mouse events follow the classic capture rules (StripMouseCapture); with
// tracking on, moves over the strip arrive with no button held too.
class LevelStripView final : public QWidget {
    Q_OBJECT

public:
    explicit LevelStripView(QWidget* parent);

    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }

signals:
    void mouseDown(Qt::MouseButton button, int x, int y);
    void mouseMove(int x, int y);
    void mouseUp(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Canvas canvas_;
    StripMouseCapture capture_;
};

} // namespace torvane

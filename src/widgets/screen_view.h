// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"

#include <vector>

#include <QWidget>

namespace torvane {

// The screen, sizePx × sizePx pixels: shows the canvas that every screen drawing goes into, pixel
// for pixel. On a HiDPI screen each canvas pixel becomes a block of whole device pixels, never
// smoothed. A press gives the pixel under the pointer, within the screen, with the keyboard's
// modifiers of that moment.
class ScreenView final : public QWidget {
    Q_OBJECT

public:
    ScreenView(int sizePx, QWidget* parent);

    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }

    // Repaints the screen unless it already shows the canvas as it is: a frozen display sweeps
    // the same picture again at every refresh, and painting that again would show nothing new.
    void updateIfChanged();

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(const QMouseEvent& event, QPoint pixel);

    Canvas canvas_;
    std::vector<Rgb> painted_; // the canvas at the last paint of the whole screen; empty if none
    bool rightPressTaken_ = false; // the panel's last press was a right one, taken back from it
};

} // namespace torvane

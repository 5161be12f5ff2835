// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window as the window system sees it: input delivered through its entry points, subject to
// what stands in front of the widget (a modal box, another widget), and the pixels it shows.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

namespace torvane::testing {

// A click as the window system delivers it, at `at` in the widget (its centre when not given).
inline void clickThroughTheWindow(QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
                                  QPoint at = QPoint(-1, -1))
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    QWindow* window = widget->window()->windowHandle();
    const QPointF inWindow = widget->mapTo(widget->window(), QPointF(at));
    const QPointF global = window->mapToGlobal(inWindow);
    static int timestamp = 0;
    qt_handleMouseEvent(window, inWindow, global, button, button, QEvent::MouseButtonPress,
                        Qt::NoModifier, timestamp += 1000);
    qt_handleMouseEvent(window, inWindow, global, Qt::NoButton, button, QEvent::MouseButtonRelease,
                        Qt::NoModifier, timestamp += 1000);
}

// What the window shows on the screen, read back from the window system as a screenshot is: the
// widgets' last repaints, not the pictures they would paint now.
inline QImage shownWindow(const QWidget* widget)
{
    const QWidget* window = widget->window();
    return window->screen()->grabWindow(window->winId()).toImage();
}

// The colour shown at `at` in the widget, from a picture of shownWindow.
inline QRgb shownPixel(const QImage& shown, const QWidget* widget, QPoint at)
{
    return shown.pixel(widget->mapTo(widget->window(), at));
}

} // namespace torvane::testing

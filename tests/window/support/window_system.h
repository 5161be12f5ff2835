// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window as the window system sees it: input delivered through its entry points, subject to
// what stands in front of the widget (a modal box, another widget), and the pixels it shows.
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

namespace torvane::testing {

// One mouse event as the window system delivers it, at `at` in the widget, in its own (logical)
// pixels: a fraction stays, as it comes from a scaled desktop.
inline void mouseThroughTheWindow(QWidget* widget, QEvent::Type type, Qt::MouseButton button,
                                  Qt::MouseButtons held, QPointF at,
                                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow* window = widget->window()->windowHandle();
    const QPointF inWindow = widget->mapTo(widget->window(), at);
    static ulong timestamp = 0;
    qt_handleMouseEvent(window, inWindow, window->mapToGlobal(inWindow), held, button, type,
                        modifiers, static_cast<int>(timestamp += 1000));
}

// A click as the window system delivers it, at `at` in the widget in its own (logical) pixels,
// where a fraction stays, as it comes from a scaled desktop, with the keyboard's modifiers held.
inline void clickThroughTheWindowAt(QWidget* widget, Qt::MouseButton button, QPointF at,
                                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouseThroughTheWindow(widget, QEvent::MouseButtonPress, button, button, at, modifiers);
    mouseThroughTheWindow(widget, QEvent::MouseButtonRelease, button, Qt::NoButton, at, modifiers);
}

// The same at a whole pixel of the widget, its centre when not given.
inline void clickThroughTheWindow(QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
                                  QPoint at = QPoint(-1, -1),
                                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (at == QPoint(-1, -1)) {
        at = widget->rect().center();
    }
    clickThroughTheWindowAt(widget, button, at, modifiers);
}

// A key pressed and released as the window system delivers it to the widget's window.
inline void keyThroughTheWindow(QWidget* widget, Qt::Key key,
                                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow* window = widget->window()->windowHandle();
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers);
}

// A drag with the left button from `from` to `to` in the widget, in a few moves.
inline void dragThroughTheWindow(QWidget* widget, QPoint from, QPoint to)
{
    mouseThroughTheWindow(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    for (int step = 1; step <= 4; ++step) {
        mouseThroughTheWindow(widget, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
                              from + (to - from) * step / 4);
    }
    mouseThroughTheWindow(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

// Where the slider's style draws its thumb.
inline QRect sliderThumb(const QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.upsideDown =
        slider->orientation() == Qt::Horizontal
            ? slider->invertedAppearance() != (slider->layoutDirection() == Qt::RightToLeft)
            : !slider->invertedAppearance();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                           slider);
}

// What the window shows on the screen, read back from the window system as a screenshot is: the
// widgets' last repaints, not the pictures they would paint now.
inline QImage shownWindow(const QWidget* widget)
{
    const QWidget* window = widget->window();
    return window->screen()->grabWindow(window->winId()).toImage();
}

// The part of the window that the widget covers, as the window shows it (see shownWindow), at a
// scale factor of 1.
inline QImage shownPicture(const QWidget* widget)
{
    const QRect area(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return shownWindow(widget).copy(area).convertToFormat(QImage::Format_RGB32);
}

// The same part of the window as it would paint it now: what shownPicture gives once the window
// has repainted the widget.
inline QImage paintedPicture(const QWidget* widget)
{
    QWidget* window = widget->window();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->grab().toImage().copy(area).convertToFormat(QImage::Format_RGB32);
}

// The colour shown at `at` in the widget, from a picture of shownWindow.
inline QRgb shownPixel(const QImage& shown, const QWidget* widget, QPoint at)
{
    return shown.pixel(widget->mapTo(widget->window(), at));
}

} // namespace torvane::testing

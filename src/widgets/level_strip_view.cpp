// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/level_strip_view.h"

#include "core/display/level_strip.h"
#include "widgets/canvas_image.h"
#include "widgets/pointer_pixel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace torvane {
namespace {

MouseButton captureButton(const QMouseEvent* event)
{
    return event->button() == Qt::LeftButton ? MouseButton::Left : MouseButton::Other;
}

} // namespace

LevelStripView::LevelStripView(QWidget* parent)
    : QWidget(parent)
    , canvas_(kStripWidth, kStripHeight, QApplication::palette().window().color().rgb())
{
    setFixedSize(kStripWidth, kStripHeight);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LevelStripView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), canvasImage(canvas_));
}

// Qt grabs the mouse for the widget under any pressed button; the capture rules decide which of
// the events that arrive the strip would have been given.
void LevelStripView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = pixelUnderPointer(*this, *event);
    if (capture_.press(captureButton(event), rect().contains(at))) {
        emit mouseDown(event->button(), at.x(), at.y());
    }
}

void LevelStripView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = pixelUnderPointer(*this, *event);
    if (capture_.move(rect().contains(at))) {
        emit mouseMove(at.x(), at.y());
    }
}

void LevelStripView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = pixelUnderPointer(*this, *event);
    if (capture_.release(captureButton(event), rect().contains(at))) {
        emit mouseUp(event->button(), at.x(), at.y());
    }
}

} // namespace torvane

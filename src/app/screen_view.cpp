// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen_view.h"

#include "app/canvas_image.h"
#include "core/scope_state.h"

#include <QMouseEvent>
#include <QPainter>

namespace torvane {

ScreenView::ScreenView(QWidget* parent)
    : QWidget(parent)
    , canvas_(kScreenPx, kScreenPx)
{
    setFixedSize(kScreenPx, kScreenPx);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), canvasImage(canvas_));
}

void ScreenView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mousePressed(event->button(), at.x(), at.y());
}

} // namespace torvane

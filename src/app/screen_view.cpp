// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen_view.h"

#include "app/canvas_image.h"
#include "core/scope_state.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace torvane {

ScreenView::ScreenView(QWidget* parent)
    : QWidget(parent)
    , canvas_(kScreenPx, kScreenPx)
{
    setFixedSize(kScreenPx, kScreenPx);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScreenView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), canvasImage(canvas_));
    const Rgb* pixels = canvas_.bits();
    if (event->region() == QRegion(rect()))
        painted_.assign(pixels, pixels + canvas_.width() * canvas_.height());
    else
        painted_.clear();
}

void ScreenView::updateIfChanged()
{
    const Rgb* pixels = canvas_.bits();
    if (!painted_.empty() && std::equal(painted_.begin(), painted_.end(), pixels))
        return;
    update();
}

void ScreenView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mousePressed(event->button(), at.x(), at.y());
}

} // namespace torvane

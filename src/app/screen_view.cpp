#include "app/screen_view.h"

#include "core/scope_state.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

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
    const QImage picture(reinterpret_cast<const uchar*>(canvas_.bits()), canvas_.width(),
                         canvas_.height(), canvas_.width() * static_cast<int>(sizeof(Rgb)),
                         QImage::Format_RGB32);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), picture);
}

void ScreenView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mousePressed(event->button(), at.x(), at.y());
}

} // namespace torvane

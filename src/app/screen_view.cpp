// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen_view.h"

#include "app/canvas_image.h"
#include "app/pointer_pixel.h"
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
    if (parent != nullptr)
        parent->installEventFilter(this);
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
    press(*event, pixelUnderPointer(*this, *event));
}

// Qt picks the widget under a press by the position rounded to whole pixels: a press on the
// right or bottom half of the screen's last pixel goes to the panel round it, and one on the
// outer half of the pixel just left of or above the screen comes here. The first is taken back
// from the panel; the second counts in the screen's first column or row.
bool ScreenView::eventFilter(QObject* watched, QEvent* event)
{
    const bool isPress =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (isPress && watched == parentWidget()) {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        const QPoint pixel = pixelUnderPointer(*parentWidget(), mouse) - pos();
        if (rect().contains(pixel)) {
            press(mouse, pixel);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ScreenView::press(const QMouseEvent& event, QPoint pixel)
{
    emit mousePressed(event.button(), std::clamp(pixel.x(), 0, kScreenPx - 1),
                      std::clamp(pixel.y(), 0, kScreenPx - 1));
}

} // namespace torvane

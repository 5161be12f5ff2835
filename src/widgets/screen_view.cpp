// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/screen_view.h"

#include "widgets/canvas_image.h"
#include "widgets/pointer_pixel.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace torvane {

ScreenView::ScreenView(int sizePx, QWidget* parent)
    : QWidget(parent)
    , canvas_(sizePx, sizePx)
{
    setFixedSize(sizePx, sizePx);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

void ScreenView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), canvasImage(canvas_));
    const Rgb* pixels = canvas_.bits();
    if (event->region() == QRegion(rect())) {
        painted_.assign(pixels, pixels + canvas_.width() * canvas_.height());
    } else {
        painted_.clear();
    }
}

void ScreenView::updateIfChanged()
{
    const Rgb* pixels = canvas_.bits();
    if (!painted_.empty() && std::equal(painted_.begin(), painted_.end(), pixels)) {
        return;
    }
    update();
}

void ScreenView::mousePressEvent(QMouseEvent* event)
{
    press(*event, pixelUnderPointer(*this, *event));
}

// Qt picks the widget under a press by the position rounded to whole pixels. At a scale factor
// of 2 a press on the right half of the screen's last column, or the bottom half of its last row,
// goes to the panel round it: it is taken back from the panel here. One on the right half of the
// panel's pixel left of the screen, or the bottom half of the one above it, comes to the screen
// and counts in its first column or row.
// The toolkit follows a right-button press with a menu request to the widget it gave the press:
// after a press taken back from the panel, that request is the screen's too, and opens no menu.
bool ScreenView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parentWidget()) {
        return QWidget::eventFilter(watched, event);
    }
    const bool isPress =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (isPress) {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        const QPoint pixel = pixelUnderPointer(*parentWidget(), mouse) - pos();
        const bool taken = rect().contains(pixel);
        rightPressTaken_ = taken && mouse.button() == Qt::RightButton;
        if (taken) {
            press(mouse, pixel);
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu && rightPressTaken_ &&
        static_cast<const QContextMenuEvent&>(*event).reason() == QContextMenuEvent::Mouse) {
        rightPressTaken_ = false;
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ScreenView::press(const QMouseEvent& event, QPoint pixel)
{
    emit mousePressed(event.button(), event.modifiers(),
                      std::clamp(pixel.x(), 0, canvas_.width() - 1),
                      std::clamp(pixel.y(), 0, canvas_.height() - 1));
}

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/clickable_panel.h"

#include <QMouseEvent>

namespace torvane {

ClickablePanel::ClickablePanel(const PanelFrame& frame, QWidget* parent)
    : BevelPanel(frame, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ClickablePanel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void ClickablePanel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}

} // namespace torvane

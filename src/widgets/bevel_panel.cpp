// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/bevel_panel.h"

#include <QPainter>

namespace torvane {

BevelPanel::BevelPanel(const PanelFrame& frame, QWidget* parent)
    : QLabel(parent)
    , frame_(frame)
{
    const int margin = torvane::frameWidth(frame_);
    setContentsMargins(margin, margin, margin, margin);
}

void BevelPanel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    drawPanelFrame(painter, rect(), frame_, palette());
}

} // namespace torvane

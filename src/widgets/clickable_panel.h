// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/bevel_panel.h"

namespace torvane {

// A panel that reports a click: a left-button press and release over it.
class ClickablePanel final : public BevelPanel {
    Q_OBJECT

public:
    ClickablePanel(const PanelFrame& frame, QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace torvane

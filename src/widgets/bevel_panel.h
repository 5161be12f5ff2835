// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/panel_frame.h"

#include <QLabel>

namespace torvane {

// A panel with the classic frame of bevels round it. Its caption, if any, is laid out in the
// client area inside the frame.
class BevelPanel : public QLabel {
    Q_OBJECT

public:
    BevelPanel(const PanelFrame& frame, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelFrame frame_;
};

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/readout_panel.h"

#include "app/vcl_style.h"

namespace torvane {

namespace {
constexpr int kReadoutFontPx = 21;
}

ReadoutPanel::ReadoutPanel(const QString& caption, int bevelWidth, QWidget* parent)
    : QLabel(caption, parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(bevelWidth);
    setAlignment(Qt::AlignCenter);
    setFont(arialFont(kReadoutFontPx));
    setLimeOnGreen(*this);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/readout_panel.h"

#include "widgets/front_panel_colours.h"
#include "widgets/front_panel_fonts.h"

namespace torvane {

namespace {
constexpr int kReadoutFontPx = 21;
constexpr int kReadoutBevelPx = 2;
} // namespace

ReadoutPanel::ReadoutPanel(const QString& caption, int borderWidth, QWidget* parent)
    : BevelPanel(
          {.outer = Bevel::Lowered, .bevelWidth = kReadoutBevelPx, .borderWidth = borderWidth},
          parent)
{
    setText(caption);
    setAlignment(Qt::AlignCenter);
    setFont(arialFont(kReadoutFontPx));
    setLimeOnGreen(*this);
    setFocusPolicy(Qt::NoFocus);
}

void ReadoutPanel::setTextIfChanged(const QString& value)
{
    if (text() != value) {
        setText(value);
    }
}

void ReadoutPanel::setTextIfChanged(const std::string& utf8)
{
    setTextIfChanged(QString::fromStdString(utf8));
}

} // namespace torvane

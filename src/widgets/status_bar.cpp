// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/status_bar.h"

#include "widgets/front_panel_colours.h"
#include "widgets/front_panel_fonts.h"

namespace torvane {
namespace {

constexpr std::array<int, StatusBar::kPanelCount> kPanelWidthsPx{70, 70, 130, 100, 80};
constexpr int kFontPx = 12;

} // namespace

StatusBar::StatusBar(QWidget* parent)
    : QFrame(parent)
{
    setFont(arialFont(kFontPx));
    for (int i = 0; i < kPanelCount; ++i) {
        auto* panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(1);
        panel->setAlignment(i < kPanelCount - 1 ? Qt::AlignCenter
                                                : Qt::AlignLeft | Qt::AlignVCenter);
        panels_[static_cast<std::size_t>(i)] = panel;
    }
    setTextColour(qtColour(kBlack));
}

void StatusBar::setTextColour(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}

void StatusBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    int left = 0;
    for (int i = 0; i < kPanelCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const int panelWidth = i < kPanelCount - 1
                                   ? kPanelWidthsPx[index]
                                   : std::max(kPanelWidthsPx[index], width() - left);
        panels_[index]->setGeometry(left, 0, panelWidth, height());
        left += panelWidth;
    }
}

} // namespace torvane

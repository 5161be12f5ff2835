// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/front_panel_colours.h"

#include <QPalette>

namespace torvane {

// Changes a copy of the widget's palette and sets it back; without auto-fill the green window
// colour might not be painted.
void setLimeOnGreen(QWidget& widget)
{
    widget.setAutoFillBackground(true);
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, qtColour(kGreen));
    colours.setColor(QPalette::WindowText, qtColour(kLime));
    widget.setPalette(colours);
}

} // namespace torvane

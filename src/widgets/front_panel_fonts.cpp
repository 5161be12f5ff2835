// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/front_panel_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace torvane {

QFont pixelFont(const QString& family, int heightPx)
{
    QFont font(family);
    font.setPixelSize(heightPx);
    return font;
}

bool hasWingdings3()
{
    // Asked at every edge toggle; the fonts do not change while the program runs.
    static const bool installed = QFontDatabase::families().contains(QStringLiteral("Wingdings 3"));
    return installed;
}

QFont symbolFont(int heightPx)
{
    return pixelFont(
        hasWingdings3() ? QStringLiteral("Wingdings 3") : QStringLiteral("DejaVu Sans"), heightPx);
}

} // namespace torvane

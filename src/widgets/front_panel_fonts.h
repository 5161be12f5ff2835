// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace torvane {

// The character height of the window's own font, which its captions and the measurement window
// take.
inline constexpr int kFormFontPx = 13;

// A font given by its character height in pixels, as the front panel's fonts are.
QFont pixelFont(const QString& family, int heightPx);

// The front panel's text font; fontconfig maps Arial to a metric-compatible face.
inline QFont arialFont(int heightPx)
{
    return pixelFont(QStringLiteral("Arial"), heightPx);
}

// The symbol font of the edge and centring captions, when it is installed.
bool hasWingdings3();
// That font where it is installed, else one that has the arrows and symbols shown instead.
QFont symbolFont(int heightPx);

} // namespace torvane

#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace torvane {

// The named colours and fonts of the front panel.
inline const QColor kClGreen{0, 128, 0};
inline const QColor kClLime{0, 255, 0};
inline const QColor kClBlack{0, 0, 0};
inline const QColor kClRed{255, 0, 0};

// A font given by its character height in pixels, as the front panel's fonts are.
QFont pixelFont(const QString& family, int heightPx);

// The front panel's text font; fontconfig maps Arial to a metric-compatible face.
inline QFont arialFont(int heightPx)
{
    return pixelFont(QStringLiteral("Arial"), heightPx);
}

// The symbol font of the edge and centring captions, when it is installed.
bool hasWingdings3();
QFont wingdings3Font(int heightPx);

} // namespace torvane

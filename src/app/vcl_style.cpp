#include "app/vcl_style.h"

#include <QFontDatabase>

namespace torvane {

QFont pixelFont(const QString& family, int heightPx)
{
    QFont font(family);
    font.setPixelSize(heightPx);
    return font;
}

bool hasWingdings3()
{
    return QFontDatabase::families().contains(QStringLiteral("Wingdings 3"));
}

QFont wingdings3Font(int heightPx)
{
    return pixelFont(QStringLiteral("Wingdings 3"), heightPx);
}

} // namespace torvane

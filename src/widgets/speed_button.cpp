// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/speed_button.h"

#include <QIcon>

namespace torvane {

SpeedButton::SpeedButton(const QString& caption, QWidget* parent)
    : QToolButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void SpeedButton::setGlyph(const QPixmap& twoImages)
{
    const int width = twoImages.width() / 2;
    const int height = twoImages.height();
    QIcon icon;
    icon.addPixmap(twoImages.copy(0, 0, width, height), QIcon::Normal);
    icon.addPixmap(twoImages.copy(width, 0, width, height), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(width, height));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

} // namespace torvane

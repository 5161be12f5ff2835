// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/torvane_application.h"

#include "window/error_box.h"
#include "window/toolkit_translations.h"

#include <exception>

#include <QIcon>

namespace torvane {

TorvaneApplication::TorvaneApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(kApplicationTitle));
    setApplicationVersion(QStringLiteral(TORVANE_VERSION));
    // The installed desktop entry and icon, when the icon theme has them.
    setDesktopFileName(QStringLiteral("torvane"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("torvane")));
    installToolkitTranslations(*this, QLocale::system());
}

bool TorvaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportError(error);
        return false;
    }
}

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/toolkit_translations.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QString>

namespace torvane {

QTranslator* installToolkitTranslations(QCoreApplication& application, const QLocale& locale)
{
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    QCoreApplication::installTranslator(translator);
    QGuiApplication::setLayoutDirection(direction);
    return translator;
}

} // namespace torvane

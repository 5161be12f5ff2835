// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace torvane {

// Installs the toolkit's own translations for the locale (qtbase_LANGUAGE.qm from Qt's
// translations folder, Debian's qt6-translations-l10n), so that the dialogs the toolkit draws, the
// save dialog's buttons, labels and file sizes first, speak the desktop's language. The program's
// own texts are French and fixed: they are no translation's. The application's layout direction
// stays as it was: a right-to-left language would otherwise mirror the main window. Gives the
// translator installed, owned by the application, or null when the locale has none.
QTranslator* installToolkitTranslations(QCoreApplication& application, const QLocale& locale);

} // namespace torvane

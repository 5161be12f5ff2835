// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace torvane {

// The options every Qt program takes (-platform, -display, -style, ...), which the application
// object removes from the command line when it is built. The program reads its own options before
// that, while it still holds the privileges of the port and before any display connection, so its
// parser must know these too: it accepts them, hidden from the help, and leaves them to the
// application object.
void addToolkitOptions(QCommandLineParser& parser);

// The parser takes "-name=value" for every option, the toolkit only for -style, -stylesheet and
// -qmljsdebugger: any other toolkit option written so would be left unread by the application
// object. Gives the refusal for the first such argument before "--", if any.
std::optional<QString> toolkitOptionWithEquals(const QStringList& arguments);

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/toolkit_options.h"

#include <QCommandLineOption>

namespace torvane {

namespace {

struct ToolkitOption {
    const char* name;
    const char* valueName; // nullptr for a flag
    bool takesEquals;      // the toolkit also reads "-name=value"
};

// The options of QCoreApplication, QGuiApplication (and its X11 platform) and QApplication, as
// the toolkit documents them for every program.
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", "NAME", false},
    {"platformpluginpath", "PATH", false},
    {"platformtheme", "NAME", false},
    {"plugin", "NAME", false},
    {"qwindowgeometry", "GEOMETRY", false},
    {"qwindowicon", "ICON", false},
    {"qwindowtitle", "TITLE", false},
    {"reverse", nullptr, false},
    {"session", "SESSION", false},
    {"display", "DISPLAY", false},
    {"geometry", "GEOMETRY", false},
    {"style", "STYLE", true},
    {"stylesheet", "FILE", true},
    {"widgetcount", nullptr, false},
    {"qmljsdebugger", "SETTINGS", true},
};

} // namespace

void addToolkitOptions(QCommandLineParser& parser)
{
    for (const ToolkitOption& toolkit : kToolkitOptions) {
        QCommandLineOption option(QString::fromLatin1(toolkit.name));
        if (toolkit.valueName != nullptr) {
            option.setValueName(QString::fromLatin1(toolkit.valueName));
        }
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

std::optional<QString> toolkitOptionWithEquals(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--")) {
            break;
        }
        if (!argument.startsWith('-')) {
            continue;
        }
        const qsizetype equals = argument.indexOf('=');
        if (equals < 0) {
            continue;
        }
        const QString name = argument.left(equals).remove(0, argument.startsWith("--") ? 2 : 1);
        for (const ToolkitOption& toolkit : kToolkitOptions) {
            if (toolkit.valueName != nullptr && !toolkit.takesEquals &&
                name == QLatin1String(toolkit.name)) {
                return QStringLiteral("-%1 takes its value as the next argument, as in '-%1 %2'")
                    .arg(name, argument.mid(equals + 1));
            }
        }
    }
    return std::nullopt;
}

} // namespace torvane

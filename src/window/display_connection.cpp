// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/display_connection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace torvane {

namespace {

// A message of the toolkit, kept with its own copies of the context's texts.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;
bool platformNamed = false;

bool unset(const char* variable)
{
    const char* value = std::getenv(variable);
    return value == nullptr || *value == '\0';
}

// What went wrong, in the toolkit's own words when it said any: the warnings it gave while it
// tried each plugin, as "could not connect to display :1".
std::string reason()
{
    if (!platformNamed && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    QStringList said;
    for (const HeldMessage& message : held) {
        if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
            said << message.text.simplified();
        }
    }
    said.removeAll(QString());
    if (said.isEmpty()) {
        return "the toolkit could start none of its platform plugins";
    }
    return said.join(QStringLiteral("; ")).toStdString();
}

void holdWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(heldMutex);
    if (type == QtFatalMsg) {
        std::string line = "torvane: cannot reach a display: " + reason();
        for (char& character : line) {
            if (static_cast<unsigned char>(character) < ' ') {
                character = '?';
            }
        }
        line += "; --capture works without one\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.data(), line.size());
        // The half-built toolkit must not be torn down: nothing of it was of use yet.
        ::_exit(1);
    }
    held.push_back({type, context.category, context.file, context.function, context.line, text});
}

bool platformNamedOn(int argc, char** argv)
{
    if (!unset("QT_QPA_PLATFORM")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<TorvaneApplication> reachDisplay(int& argc, char** argv)
{
    platformNamed = platformNamedOn(argc, argv);
    previousHandler = qInstallMessageHandler(holdWhileConnecting);
    auto application = std::make_unique<TorvaneApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    const std::lock_guard lock(heldMutex);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        previousHandler(message.type, context, message.text);
    }
    held.clear();
    return application;
}

} // namespace torvane

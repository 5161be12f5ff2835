#include "app/torvane_application.h"

#include "app/error_box.h"

#include <exception>

namespace torvane {

TorvaneApplication::TorvaneApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(kApplicationTitle));
    setApplicationVersion(QStringLiteral(TORVANE_VERSION));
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/error_box.h"

#include "core/port.h"

#include <QApplication>
#include <QMessageBox>

namespace torvane {
namespace {

void showModalBox(const QString& caption, const QString& text, const QString& reason)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setInformativeText(reason);
    box.exec();
}

ErrorReporter& currentReporter()
{
    static ErrorReporter reporter = showModalBox;
    return reporter;
}

} // namespace

void setErrorReporter(ErrorReporter reporter)
{
    currentReporter() = reporter ? std::move(reporter) : ErrorReporter(showModalBox);
}

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

void reportError(const std::exception& error)
{
    const auto* refusal = dynamic_cast<const EPrivilege*>(&error);
    currentReporter()(QString::fromLatin1(kApplicationTitle),
                      errorBoxText(QString::fromUtf8(error.what())),
                      refusal != nullptr ? QString::fromStdString(refusal->reason()) : QString());
}

} // namespace torvane

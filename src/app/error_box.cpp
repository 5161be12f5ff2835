// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace torvane {
namespace {

void showModalBox(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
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
    currentReporter()(QString::fromLatin1(kApplicationTitle),
                      errorBoxText(QString::fromUtf8(error.what())));
}

} // namespace torvane

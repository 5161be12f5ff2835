// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/help_box.h"

#include "window/error_box.h"
#include "window/window_texts.h"

#include <QApplication>
#include <QMessageBox>

namespace torvane {

void showHelp()
{
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(kApplicationTitle),
                    text(texts::kTexteAide), QMessageBox::Ok, QApplication::activeWindow());
    // Its lines stand as written, whatever characters they hold.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace torvane

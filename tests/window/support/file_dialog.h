// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QApplication>
#include <QFileDialog>
#include <QShortcut>
#include <QTimer>

namespace torvane::testing {

// Activates `shortcut` and lets `answer` deal with the file dialog it opens: every 10 ms each shown
// file dialog is handed to it, until it accepts or rejects one. A dialog still open after 10 s is
// rejected. True when the dialog was answered in time.
inline bool answerFileDialog(QShortcut& shortcut, const std::function<void(QFileDialog&)>& answer)
{
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog != nullptr && dialog->isVisible())
                answer(*dialog);
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(window))
                dialog->reject();
        }
    });
    poller.start(10);
    deadline.start(10'000);
    emit shortcut.activated();
    return deadline.isActive();
}

} // namespace torvane::testing

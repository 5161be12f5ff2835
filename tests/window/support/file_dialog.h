// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace torvane::testing {

// The shortcut of `owner` or of one of its children that answers `key`, nullptr where none does:
// the tests reach the file dialogs through the keys the user presses, not through the code
// behind them. Should two answer it, the last found, the one Qt made last.
inline QShortcut* shortcutOf(const QObject& owner, const QKeySequence& key)
{
    QShortcut* found = nullptr;
    for (QShortcut* shortcut : owner.findChildren<QShortcut*>()) {
        if (shortcut->key() == key) {
            found = shortcut;
        }
    }
    return found;
}

// Activates `shortcut` and lets `answer` deal with the file dialog it opens: every 10 ms each shown
// file dialog is handed to it, until it accepts or rejects one. A dialog still open after 10 s is
// rejected. Fails saying whether no dialog showed or the one shown was not answered.
inline ::testing::AssertionResult answerFileDialog(QShortcut& shortcut,
                                                   const std::function<void(QFileDialog&)>& answer)
{
    bool shown = false;
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog != nullptr && dialog->isVisible()) {
                shown = true;
                answer(*dialog);
            }
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
                dialog->reject();
            }
        }
    });
    poller.start(10);
    deadline.start(10'000);
    emit shortcut.activated();
    if (deadline.isActive()) {
        return ::testing::AssertionSuccess();
    }
    if (!shown) {
        return ::testing::AssertionFailure() << "waited 10 s for a file dialog to show";
    }
    return ::testing::AssertionFailure() << "the file dialog shown stood open 10 s: not answered";
}

// Types `name` into the dialog's file name field, as a user does. selectFile() cannot stand for
// it: once the dialog is active its name field has the focus, and selectFile() leaves a focused
// field as it is. False where the dialog has no such field (a native dialog).
inline bool typeFileName(QFileDialog& dialog, const QString& name)
{
    auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (field == nullptr) {
        return false;
    }
    field->setText(name);
    return true;
}

// Chooses the format at `index` in the dialog's list of formats with the arrow keys, as a user
// does: the dialog then gives the name the format's extension and says filterSelected. False
// where the dialog has no such list or did not come to that format.
inline bool chooseFormat(QFileDialog& dialog, int index)
{
    auto* formats = dialog.findChild<QComboBox*>("fileTypeCombo");
    if (formats == nullptr || index < 0 || index >= formats->count()) {
        return false;
    }
    const Qt::Key key = formats->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up;
    for (int presses = formats->count(); presses > 0 && formats->currentIndex() != index;
         --presses) {
        QTest::keyClick(formats, key);
    }
    return formats->currentIndex() == index;
}

} // namespace torvane::testing

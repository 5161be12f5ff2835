// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QKeySequence>
#include <QObject>
#include <QShortcut>
#include <QWidget>

namespace torvane {

// The main window's shortcuts, which work from each window of the program, whichever has the
// focus: the toolkit's application shortcuts, owned by the main window. A window keeps a key for
// a meaning of its own in two ways, and a window made later needs nothing more than these:
// - a text field with the focus takes the keys it edits with, Ctrl+C among them: the toolkit lets
//   it claim them before any shortcut;
// - a window that holds an enabled shortcut of its own with the same key: while it is the active
//   window, the program's shortcut gives way to it. Its shortcuts are looked at each time it
//   becomes active.
class ProgramShortcuts final : public QObject {
    Q_OBJECT

public:
    explicit ProgramShortcuts(QWidget* mainWindow);

    // A shortcut of the program for the key, or for every key the desktop binds to a standard
    // action, to connect to what it does.
    QShortcut* add(const QKeySequence& key);
    QShortcut* add(QKeySequence::StandardKey action);

private:
    QShortcut* addKeys(const QList<QKeySequence>& keys);
    void giveWayTo(const QWidget* activeWindow);

    QWidget* mainWindow_;
    std::vector<QShortcut*> shortcuts_;
};

} // namespace torvane

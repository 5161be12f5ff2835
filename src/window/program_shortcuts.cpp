// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/program_shortcuts.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

namespace torvane {

namespace {

// Whether the window holds an enabled shortcut of its own, on itself or on one of its widgets,
// with one of those keys.
bool hasOwnShortcut(const QWidget& window, const QList<QKeySequence>& keys)
{
    const QList<QShortcut*> held = window.findChildren<QShortcut*>();
    return std::any_of(held.begin(), held.end(), [&](const QShortcut* shortcut) {
        const QList<QKeySequence> own = shortcut->keys();
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        return shortcut->isEnabled() && owner != nullptr && owner->window() == &window &&
               std::any_of(own.begin(), own.end(),
                           [&](const QKeySequence& key) { return keys.contains(key); });
    });
}

} // namespace

ProgramShortcuts::ProgramShortcuts(QWidget* mainWindow)
    : QObject(mainWindow)
    , mainWindow_(mainWindow)
{
    // The active window is set by the time the focus has moved to it.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this] { giveWayTo(QApplication::activeWindow()); });
}

QShortcut* ProgramShortcuts::add(const QKeySequence& key)
{
    return addKeys(QList<QKeySequence>{key});
}

QShortcut* ProgramShortcuts::add(QKeySequence::StandardKey action)
{
    return addKeys(QKeySequence::keyBindings(action));
}

QShortcut* ProgramShortcuts::addKeys(const QList<QKeySequence>& keys)
{
    auto* shortcut = new QShortcut(mainWindow_);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::ApplicationShortcut);
    shortcuts_.push_back(shortcut);
    giveWayTo(QApplication::activeWindow());
    return shortcut;
}

void ProgramShortcuts::giveWayTo(const QWidget* activeWindow)
{
    const bool sideWindow = activeWindow != nullptr && activeWindow != mainWindow_;
    for (QShortcut* shortcut : shortcuts_) {
        shortcut->setEnabled(!sideWindow || !hasOwnShortcut(*activeWindow, shortcut->keys()));
    }
}

} // namespace torvane

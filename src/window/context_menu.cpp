// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/context_menu.h"

#include <algorithm>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeySequence>

namespace torvane {

ContextMenu::ContextMenu(QWidget& window)
    : QMenu(&window)
    , window_(window)
{
    // Where the platform makes a menu request of the Menu key itself (X11), the request comes
    // before the key, and the menu it opens stands in front of the window by the time the key
    // arrives: a shortcut of the window behind an open menu does not fire, and the menu opens
    // once.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        connect(new QShortcut(key, &window), &QShortcut::activated, this,
                &ContextMenu::fromKeyboard);
    }
    window.installEventFilter(this);
}

QAction* ContextMenu::add(const QString& text, QShortcut& shortcut)
{
    // A menu shows what follows a tab as the entry's key. Given to the entry as a shortcut of its
    // own, the key would have two shortcuts, and the toolkit would fire neither.
    QAction* entry = addAction(text + u'\t' + shortcut.key().toString(QKeySequence::NativeText));
    connect(entry, &QAction::triggered, &shortcut, &QShortcut::activated);
    return entry;
}

void ContextMenu::opensOver(std::initializer_list<const QWidget*> places)
{
    places_.insert(places_.end(), places);
}

// The toolkit sends a menu request to the widget under a right click, or to the focused one for
// the keyboard, and on to its parents until one takes it: the requests that reach the window are
// those no widget on the way had a menu for.
bool ContextMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_ || event->type() != QEvent::ContextMenu) {
        return QMenu::eventFilter(watched, event);
    }
    const auto& request = static_cast<const QContextMenuEvent&>(*event);
    const QWidget* under = window_.childAt(request.pos());
    const bool onAPlace = std::find(places_.begin(), places_.end(),
                                    under != nullptr ? under : &window_) != places_.end();
    if (request.reason() == QContextMenuEvent::Keyboard || onAPlace) {
        popup(request.globalPos());
    }
    return true;
}

void ContextMenu::fromKeyboard()
{
    QWidget* focused = window_.focusWidget();
    QWidget* receiver = focused != nullptr ? focused : &window_;
    const QPoint centre = receiver->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, receiver->mapToGlobal(centre));
    QCoreApplication::sendEvent(receiver, &request);
}

} // namespace torvane

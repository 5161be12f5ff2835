// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <vector>

#include <QMenu>
#include <QShortcut>
#include <QString>
#include <QWidget>

namespace torvane {

// The main window's context menu: what the program does beyond the front panel. Each entry does
// what a shortcut of the program does and shows that shortcut's own key, so that the key read in
// the menu is the one that works.
// It opens on a right click on one of the places it is given, and on the Menu key or Shift+F10
// in its window. The keys first give the focused widget the keyboard's menu request, as the
// toolkit gives it: a text field opens its own menu of editing commands instead, any other
// widget passes it on to the window.
class ContextMenu final : public QMenu {
    Q_OBJECT

public:
    explicit ContextMenu(QWidget& window);

    // An entry that does what the shortcut does, with the shortcut's key beside its text.
    QAction* add(const QString& text, QShortcut& shortcut);
    // Where a right click opens the menu: the window itself or widgets of it. A click on a widget
    // that stands on one of them and is no place itself (a button on a group box) opens nothing.
    void opensOver(std::initializer_list<const QWidget*> places);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fromKeyboard();

    QWidget& window_;
    std::vector<const QWidget*> places_;
};

} // namespace torvane

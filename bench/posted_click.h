// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>

namespace torvane {

// A press and a release at the centre of a button, made on the GUI thread, to be posted from
// another one.
struct Click {
    explicit Click(QPushButton* target)
        : button(target)
    {
        const QPointF centre = QRectF(target->rect()).center();
        const QPointF global = target->mapToGlobal(centre);
        press = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, centre, global,
                                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        release = std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, centre, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    }

    // The queue takes the events over.
    void post()
    {
        QCoreApplication::postEvent(button, press.release());
        QCoreApplication::postEvent(button, release.release());
    }

    QPushButton* button;
    std::unique_ptr<QMouseEvent> press;
    std::unique_ptr<QMouseEvent> release;
};

} // namespace torvane

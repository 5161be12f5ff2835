// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_placement.h"

#include "core/display/side_window_placement.h"

#include <utility>
#include <vector>

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace torvane {

namespace {

DesktopRect desktopRect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Moves the two windows where placeSideWindow puts a side window whose frame is `frame` big.
void place(QWidget& main, QWidget& side, QSize frame, const std::vector<DesktopRect>& open)
{
    const SidePlacement placed =
        placeSideWindow(desktopRect(main.frameGeometry()), {frame.width(), frame.height()},
                        desktopRect(main.screen()->availableGeometry()), open);
    if (placed.main != desktopRect(main.frameGeometry())) {
        main.move(placed.main.x, placed.main.y);
    }
    side.move(placed.side.x, placed.side.y);
}

// Places the side window again once the window manager has framed it, when its frame turns out
// another size than the one it was placed with, and leaves it alone after that.
class FramedPlacement final : public QObject {
public:
    FramedPlacement(QWidget& main, QWidget& side, QSize frame, std::vector<DesktopRect> open)
        : QObject(&side)
        , main_(&main)
        , side_(side)
        , frame_(frame)
        , open_(std::move(open))
    {
        side.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && side_.windowHandle()->isExposed()) {
            const QSize framed = side_.frameGeometry().size();
            if (main_ && framed != frame_) {
                place(*main_, side_, framed, open_);
            }
            watched->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> main_;
    QWidget& side_;
    QSize frame_;
    std::vector<DesktopRect> open_;
};

} // namespace

void showBeside(QWidget& main, QWidget& side, const QList<const QWidget*>& open)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        side.show();
        return;
    }
    std::vector<DesktopRect> frames;
    for (const QWidget* window : open) {
        frames.push_back(desktopRect(window->frameGeometry()));
    }
    const QSize frame = side.size() + (main.frameGeometry().size() - main.geometry().size());
    place(main, side, frame, frames);
    side.show();
    new FramedPlacement(main, side, frame, std::move(frames));
}

} // namespace torvane

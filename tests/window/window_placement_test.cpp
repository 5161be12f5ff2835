// SPDX-License-Identifier: GPL-3.0-or-later
// The side windows shown beside a real main window on the offscreen screen: where the placement
// routine puts them, frames included, the main window moved where it must be, and the side
// windows already open kept clear of.
#include "core/display/side_window_placement.h"
#include "support/bounded_run.h"
#include "window/window_placement.h"

#include <chrono>
#include <memory>
#include <vector>

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace torvane {

void PrintTo(const DesktopRect& rect, std::ostream* out)
{
    *out << "(" << rect.x << ", " << rect.y << ") " << rect.width << " x " << rect.height;
}

namespace {

DesktopRect desktopRect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

std::unique_ptr<QWidget> shownWindow(QRect geometry)
{
    auto window = std::make_unique<QWidget>();
    window->setGeometry(geometry);
    window->show();
    EXPECT_TRUE(testing::waitUntil([&] { return window->windowHandle()->isExposed(); },
                                   std::chrono::seconds(5), "the window to be exposed"));
    return window;
}

TEST(ShowBeside, PutsTheSideWindowWhereTheRoutineSaysFramesIncluded)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect main;              // its client area, where it is shown
        std::vector<QRect> open; // the client areas of the side windows already shown
        QSize side;              // the side window's client area
        bool mainMoves;
    };
    const Case cases[] = {
        {"room on the right", {40, 40, 300, 200}, {}, {200, 150}, false},
        {"no room beside it: the main window moves", {250, 40, 300, 700}, {}, {260, 150}, true},
        {"clear of the side window already open",
         {40, 40, 300, 200},
         {{350, 40, 200, 150}},
         {200, 150},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QWidget> main = shownWindow(c.main);
        std::vector<std::unique_ptr<QWidget>> open;
        QList<const QWidget*> openWindows;
        std::vector<DesktopRect> openFrames;
        for (const QRect& geometry : c.open) {
            open.push_back(shownWindow(geometry));
            openWindows.push_back(open.back().get());
            openFrames.push_back(desktopRect(open.back()->frameGeometry()));
        }
        const QRect mainFrame = main->frameGeometry();
        const QSize margins = mainFrame.size() - main->geometry().size();
        const SidePlacement wanted =
            placeSideWindow(desktopRect(mainFrame),
                            {c.side.width() + margins.width(), c.side.height() + margins.height()},
                            desktopRect(available), openFrames);

        QWidget side(main.get(), Qt::Window);
        side.resize(c.side);
        showBeside(*main, side, openWindows);
        ASSERT_TRUE(testing::waitUntil([&] { return side.windowHandle()->isExposed(); },
                                       std::chrono::seconds(5), "the side window to be exposed"));
        EXPECT_EQ(desktopRect(side.frameGeometry()), wanted.side);
        EXPECT_EQ(desktopRect(main->frameGeometry()), wanted.main);
        EXPECT_EQ(main->frameGeometry() != mainFrame, c.mainMoves);
        EXPECT_FALSE(side.frameGeometry().intersects(main->frameGeometry()));
        for (const auto& other : open) {
            EXPECT_FALSE(side.frameGeometry().intersects(other->frameGeometry()));
        }
    }
}

} // namespace
} // namespace torvane

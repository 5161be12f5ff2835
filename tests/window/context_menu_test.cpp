// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's context menu and the help, driven through the window as the window system
// delivers clicks and keys: where a right click opens the menu and where it does not, the menu's
// entries with their keys, the Menu key and Shift+F10, what choosing an entry does, and the help
// box that F1 shows from each window.
#include "support/bounded_run.h"
#include "support/french_settings.h"
#include "support/steady_port.h"
#include "support/window_system.h"
#include "widgets/clickable_panel.h"
#include "widgets/level_strip_view.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "widgets/status_bar.h"
#include "window/context_menu.h"
#include "window/measures_window.h"
#include "window/tform1.h"

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using namespace std::chrono_literals;

// An entry of a menu as it reads: its text, and the key shown beside it.
struct Entry {
    QString text;
    QString key;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& entry, std::ostream* os)
{
    *os << '"' << entry.text.toStdString() << "\" " << entry.key.toStdString();
}

// The program's menu, in its order, each entry with the key that does the same from every window.
const std::vector<Entry> kEntries = {
    {"Enregistrer l'écran…", "Ctrl+S"},
    {"Copier l'écran", "Ctrl+C"},
    {"Ouvrir une trace de référence…", "Ctrl+O"},
    {"Mesures", "Ctrl+M"},
    {"Déclenchement", "Ctrl+D"},
    {"Spectre", "Ctrl+F"},
    {"Aide", "F1"},
};

// A menu as it showed: none, the program's with its entries, or another (a text field's own).
enum class Opens { Nothing, Program, Own };

struct ShownMenu {
    Opens opens = Opens::Nothing;
    std::vector<Entry> entries;
};

ShownMenu read(const QMenu& menu)
{
    ShownMenu shown;
    shown.opens = menu.objectName() == "PopupMenu1" ? Opens::Program : Opens::Own;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            shown.entries.push_back(
                {action->text().section('\t', 0, 0), action->text().section('\t', 1)});
        }
    }
    return shown;
}

// The menu that `act` opens, read and then closed; Opens::Nothing when none opens. A text field's
// menu runs a message loop of its own within `act`, the program's stays open after it: either is
// closed by the poller at the tick after the one that first sees it. The window system activates
// a menu as it shows it, and a menu closed at once would take that activation after it has gone,
// leaving no window active.
ShownMenu menuOpenedBy(const std::function<void()>& act)
{
    ShownMenu shown;
    QPointer<QMenu> seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != nullptr && menu == seen) {
            menu->close();
        } else if (menu != nullptr) {
            shown = read(*menu);
            seen = menu;
        }
    });
    closer.start(10);
    act();
    EXPECT_TRUE(testing::waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5s,
                                   "the menu to be read and closed"));
    return shown;
}

// The box or dialog that `act` opens in front of the windows, which is closed once seen.
struct ShownBox {
    QString title;
    QString text;            // a message box's
    QWidget* over = nullptr; // the window it stands over
};

ShownBox boxOpenedBy(const std::function<void()>& act)
{
    ShownBox shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        shown.title = box->windowTitle();
        if (const auto* message = qobject_cast<QMessageBox*>(box)) {
            shown.text = message->text();
        }
        shown.over = box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr;
        box->reject();
    });
    closer.start(10);
    const testing::Watchdog watchdog(20s, "the box or dialog to show and close");
    act();
    QCoreApplication::processEvents();
    return shown;
}

// The window on the steady converter, its display loop ended: what the menu and the keys do is
// then all that changes it.
class ShownWindow {
protected:
    ::testing::AssertionResult show()
    {
        ::testing::AssertionResult shown = testing::showWithTheLoopEnded(form);
        if (shown && !QTest::qWaitForWindowActive(&form)) {
            shown = ::testing::AssertionFailure() << "waited for the window to become active";
        }
        return shown;
    }

    testing::FrenchSettings settings;
    testing::SteadyPort port;
    TForm1 form{port, {}};
};

// ---- Where a right click opens the menu -------------------------------------------------------

struct RightClick {
    const char* name;
    std::function<QWidget*(TForm1&)> place;
    std::function<QPoint(const QWidget&)> at; // where on it: its centre when empty
    Opens opens;
};

void PrintTo(const RightClick& click, std::ostream* os)
{
    *os << click.name;
}

const RightClick kRightClicks[] = {
    // Between the screen's panel and the front panel.
    {"WindowBackground", [](TForm1& f) { return static_cast<QWidget*>(&f); },
     [](const QWidget&) { return QPoint(409, 200); }, Opens::Program},
    {"ScreensFrame", [](TForm1& f) { return f.Panel1; },
     [](const QWidget& w) { return QPoint(1, w.height() / 2); }, Opens::Program},
    // Right of the group boxes, below the spin edit.
    {"FrontPanel", [](TForm1& f) { return f.Panel5; },
     [](const QWidget&) { return QPoint(227, 200); }, Opens::Program},
    // Below its slider and its readout.
    {"GroupBox", [](TForm1& f) { return f.GroupBox4; },
     [](const QWidget& w) { return QPoint(w.width() - 8, w.height() - 6); }, Opens::Program},
    {"Readout", [](TForm1& f) { return f.Panel4; }, {}, Opens::Program},
    {"LevelReadout", [](TForm1& f) { return f.Panel8; }, {}, Opens::Program},
    {"PushButton", [](TForm1& f) { return f.Button3; }, {}, Opens::Nothing},
    {"SpeedButton", [](TForm1& f) { return f.Capture; }, {}, Opens::Nothing},
    {"DisabledSpeedButton", [](TForm1& f) { return f.Memorise; }, {}, Opens::Nothing},
    {"Slider", [](TForm1& f) { return f.TrackBar4; }, {}, Opens::Nothing},
    {"EdgePanel", [](TForm1& f) { return f.Panel9; }, {}, Opens::Nothing},
    {"SpinEdit", [](TForm1& f) { return f.SpinEdit1; }, {}, Opens::Own},
    {"Screen", [](TForm1& f) { return f.Image1; }, {}, Opens::Nothing},
    {"LevelStrip", [](TForm1& f) { return f.PaintBox1; }, {}, Opens::Nothing},
    {"StatusBar", [](TForm1& f) { return f.StatusBar1; }, {}, Opens::Nothing},
};

class RightClickOn : public ShownWindow, public ::testing::TestWithParam<RightClick> {};

TEST_P(RightClickOn, OpensTheMenuOffTheControlsAndViewsOnly)
{
    const RightClick& click = GetParam();
    ASSERT_TRUE(show());
    QWidget* place = click.place(form);
    if (place == form.Memorise) {
        // A pause and its end leave Mém disabled.
        testing::clickThroughTheWindow(form.Capture);
        testing::clickThroughTheWindow(form.Capture);
        ASSERT_FALSE(place->isEnabled());
    }
    const QPoint at = click.at ? click.at(*place) : place->rect().center();
    const std::int32_t t2Before = form.etat.curseurT2;

    const ShownMenu shown =
        menuOpenedBy([&] { testing::clickThroughTheWindow(place, Qt::RightButton, at); });

    EXPECT_EQ(shown.opens, click.opens)
        << "at " << at.x() << ", " << at.y() << " of " << place->objectName().toStdString();
    // The screen's right click goes on placing T2.
    EXPECT_EQ(form.etat.curseurT2, place == form.Image1 ? at.x() : t2Before);
}

INSTANTIATE_TEST_SUITE_P(Places, RightClickOn, ::testing::ValuesIn(kRightClicks),
                         [](const ::testing::TestParamInfo<RightClick>& click) {
                             return std::string(click.param.name);
                         });

// ---- Its entries --------------------------------------------------------------------------------

class TheMenu : public ShownWindow, public ::testing::Test {};

TEST_F(TheMenu, ListsTheActionsBeyondTheFrontPanelWithTheirKeys)
{
    ASSERT_TRUE(show());
    const ShownMenu shown = menuOpenedBy([&] {
        testing::clickThroughTheWindow(form.Panel5, Qt::RightButton, {227, 200});
    });
    ASSERT_EQ(shown.opens, Opens::Program);
    EXPECT_EQ(shown.entries, kEntries);
}

// ---- The Menu key and Shift+F10 ---------------------------------------------------------------

struct MenuKey {
    const char* name;
    std::function<QWidget*(TForm1&)> focus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Opens opens;
};

void PrintTo(const MenuKey& press, std::ostream* os)
{
    *os << press.name;
}

const MenuKey kMenuKeys[] = {
    {"MenuKeyOnAButton", [](TForm1& f) { return f.Button3; }, Qt::Key_Menu, Qt::NoModifier,
     Opens::Program},
    {"ShiftF10OnAButton", [](TForm1& f) { return f.Button3; }, Qt::Key_F10, Qt::ShiftModifier,
     Opens::Program},
    {"MenuKeyOnASlider", [](TForm1& f) { return f.TrackBar5; }, Qt::Key_Menu, Qt::NoModifier,
     Opens::Program},
    {"ShiftF10OnASlider", [](TForm1& f) { return f.TrackBar5; }, Qt::Key_F10, Qt::ShiftModifier,
     Opens::Program},
    {"MenuKeyInTheSpinEdit", [](TForm1& f) { return f.SpinEdit1; }, Qt::Key_Menu, Qt::NoModifier,
     Opens::Own},
    {"ShiftF10InTheSpinEdit", [](TForm1& f) { return f.SpinEdit1; }, Qt::Key_F10, Qt::ShiftModifier,
     Opens::Own},
    {"F10AloneOnAButton", [](TForm1& f) { return f.Button3; }, Qt::Key_F10, Qt::NoModifier,
     Opens::Nothing},
};

class MenuKeyOn : public ShownWindow, public ::testing::TestWithParam<MenuKey> {};

TEST_P(MenuKeyOn, OpensTheMenuUnlessTheFocusedFieldHasItsOwn)
{
    const MenuKey& press = GetParam();
    ASSERT_TRUE(show());
    QWidget* focus = press.focus(form);
    focus->setFocus();
    ASSERT_TRUE(testing::waitUntil([&] { return focus->hasFocus(); }, 5s, "the focus to move"));

    const ShownMenu shown =
        menuOpenedBy([&] { testing::keyThroughTheWindow(&form, press.key, press.modifiers); });

    EXPECT_EQ(shown.opens, press.opens);
    if (press.opens == Opens::Program) {
        EXPECT_EQ(shown.entries, kEntries);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeyOn, ::testing::ValuesIn(kMenuKeys),
                         [](const ::testing::TestParamInfo<MenuKey>& press) {
                             return std::string(press.param.name);
                         });

// ---- Choosing an entry --------------------------------------------------------------------------

// What an entry does, as its key does it.
enum class Effect { SaveDialog, OpenDialog, PictureCopied, MeasuresOpen, HelpBox };

struct Choice {
    const char* name;
    const char* entry;
    Effect effect;
};

void PrintTo(const Choice& choice, std::ostream* os)
{
    *os << choice.name;
}

const Choice kChoices[] = {
    {"Save", "Enregistrer l'écran…", Effect::SaveDialog},
    {"Copy", "Copier l'écran", Effect::PictureCopied},
    {"Open", "Ouvrir une trace de référence…", Effect::OpenDialog},
    {"Measures", "Mesures", Effect::MeasuresOpen},
    {"Help", "Aide", Effect::HelpBox},
};

class Choosing : public ShownWindow, public ::testing::TestWithParam<Choice> {};

TEST_P(Choosing, AnEntryDoesWhatItsKeyDoes)
{
    const Choice& choice = GetParam();
    ASSERT_TRUE(show());
    const testing::EndTheRunOnFailure guard(form);
    QApplication::clipboard()->clear();
    testing::clickThroughTheWindow(&form, Qt::RightButton, {409, 200});
    QMenu* menu = form.PopupMenu1;
    ASSERT_TRUE(testing::waitUntil([&] { return QApplication::activePopupWidget() == menu; }, 5s,
                                   "the menu to open"));
    QAction* entry = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().section('\t', 0, 0) == choice.entry) {
            entry = action;
        }
    }
    ASSERT_NE(entry, nullptr) << "no entry " << choice.entry;

    const ShownBox box = boxOpenedBy([&] {
        testing::clickThroughTheWindow(menu, Qt::LeftButton, menu->actionGeometry(entry).center());
    });

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open";
    EXPECT_EQ(box.title, choice.effect == Effect::SaveDialog ? QString("Enregistrer l'écran")
                         : choice.effect == Effect::OpenDialog
                             ? QString("Ouvrir une trace de référence")
                         : choice.effect == Effect::HelpBox ? QString("TORVANE")
                                                            : QString());
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    EXPECT_EQ(clipboard != nullptr && clipboard->hasImage(),
              choice.effect == Effect::PictureCopied);
    EXPECT_EQ(form.fenetreMesures() != nullptr && form.fenetreMesures()->isVisible(),
              choice.effect == Effect::MeasuresOpen);
}

INSTANTIATE_TEST_SUITE_P(Entries, Choosing, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<Choice>& choice) {
                             return std::string(choice.param.name);
                         });

// ---- F1 -----------------------------------------------------------------------------------------

struct HelpFrom {
    const char* name;
    std::function<QWidget*(TForm1&)> window;
};

void PrintTo(const HelpFrom& from, std::ostream* os)
{
    *os << from.name;
}

const HelpFrom kHelpFrom[] = {
    {"TheMainWindow", [](TForm1& f) { return static_cast<QWidget*>(&f); }},
    {"Mesures",
     [](TForm1& f) {
         f.ouvreFenetreMesures();
         return static_cast<QWidget*>(f.fenetreMesures());
     }},
};

class HelpKey : public ShownWindow, public ::testing::TestWithParam<HelpFrom> {};

TEST_P(HelpKey, ShowsTheHelpOverTheWindowItIsPressedIn)
{
    ASSERT_TRUE(show());
    const testing::EndTheRunOnFailure guard(form);
    QWidget* window = GetParam().window(form);
    // As a click on it would make it the active window.
    window->activateWindow();
    ASSERT_TRUE(testing::waitUntil([&] { return QApplication::activeWindow() == window; }, 5s,
                                   "the window to become the active one"));

    const ShownBox box = boxOpenedBy([&] { testing::keyThroughTheWindow(window, Qt::Key_F1); });

    EXPECT_EQ(box.title, "TORVANE");
    EXPECT_EQ(box.over, window);
    // Each key of the menu, the keys that open it, and the one that closes a side window.
    std::vector<QString> keys{"Maj+F10", "Menu", "Échap"};
    for (const Entry& entry : kEntries) {
        keys.push_back(entry.key);
    }
    for (const QString& key : keys) {
        EXPECT_TRUE(box.text.contains(key)) << "the help does not name " << key.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HelpKey, ::testing::ValuesIn(kHelpFrom),
                         [](const ::testing::TestParamInfo<HelpFrom>& from) {
                             return std::string(from.param.name);
                         });

} // namespace
} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
// The captions of the front panel, the readouts and the status bar, read from the pixels of the
// rendered window: each where its alignment puts it, in its font and its colours.
#include "core/display/canvas.h"
#include "support/french_settings.h"
#include "support/steady_port.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "widgets/status_bar.h"
#include "window/tform1.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// Where a colour lies on the line from `paper` to `ink`: 0 at the paper, 1 at the ink, with its
// distance from that line. Antialiased text over one plain colour gives only colours on it.
struct Blend {
    double along;
    double off;
};

Blend blendOf(QColor colour, QColor paper, QColor ink)
{
    const double line[3] = {double(ink.red() - paper.red()), double(ink.green() - paper.green()),
                            double(ink.blue() - paper.blue())};
    const double from[3] = {double(colour.red() - paper.red()),
                            double(colour.green() - paper.green()),
                            double(colour.blue() - paper.blue())};
    const double length2 = line[0] * line[0] + line[1] * line[1] + line[2] * line[2];
    const double along = (from[0] * line[0] + from[1] * line[1] + from[2] * line[2]) / length2;
    double off2 = 0.0;
    for (int c = 0; c < 3; ++c) {
        off2 += (from[c] - along * line[c]) * (from[c] - along * line[c]);
    }
    return {along, std::sqrt(off2)};
}

// What a caption's pixels in `area` of `picture` show: the box round those nearer the ink than
// the paper, how near the ink the inkiest comes, and how many are neither paper, ink nor a blend.
struct Ink {
    QRect box;
    double inkiest = 0.0;
    int stray = 0;
};

Ink inkIn(const QImage& picture, QRect area, QColor ink, QColor paper)
{
    constexpr double kBlendSlack = 3.0; // rounding of the blend in each channel
    Ink found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            const Blend blend = blendOf(colour, paper, ink);
            if (blend.off > kBlendSlack || blend.along < -0.02 || blend.along > 1.02) {
                ++found.stray;
            }
            if (blend.along > 0.5) {
                found.box |= QRect(x, y, 1, 1);
            }
            found.inkiest = std::max(found.inkiest, blend.along);
        }
    }
    return found;
}

// Where the caption's ink would stand, drawn in `font` with `alignment` within `area`.
QRect expectedInk(QSize size, QRect area, const QString& text, const QFont& font,
                  Qt::Alignment alignment)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(area, static_cast<int>(alignment), text);
    }
    return inkIn(picture, area, Qt::black, Qt::white).box;
}

std::string describe(QRect box)
{
    return QStringLiteral("(%1, %2) %3 x %4")
        .arg(box.left())
        .arg(box.top())
        .arg(box.width())
        .arg(box.height())
        .toStdString();
}

QFont arial(int heightPx)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(heightPx);
    return font;
}

// The symbol font where it is installed, the one with the arrows and symbols shown instead
// elsewhere.
QFont symbols(int heightPx)
{
    const bool wingdings = QFontDatabase::families().contains(QStringLiteral("Wingdings 3"));
    QFont font(wingdings ? QStringLiteral("Wingdings 3") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(heightPx);
    return font;
}

struct Caption {
    std::string what;
    QRect area; // in the window: where the component lays its caption out
    QString text;
    QFont font;
    Qt::Alignment alignment;
    QColor ink;
    QColor paper;
    bool plainPaper; // the caption stands on one colour, not a shaded button face
    int leftSlack; // how far right of the area's edge the toolkit may indent a caption on the left
};

class Captions : public ::testing::Test {
protected:
    Captions()
        : form(port, {})
        , window(form.grab().toImage().convertToFormat(QImage::Format_RGB32))
    {}

    QWidget* named(const char* name)
    {
        auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << "no component named " << name;
        return widget;
    }
    QRect inWindow(const QWidget* widget, QRect rect) const
    {
        return rect.translated(widget->mapTo(&form, QPoint(0, 0)));
    }

    void check(const Caption& caption) const
    {
        SCOPED_TRACE(caption.what + " \"" + caption.text.toStdString() + "\"");
        const Ink shown = inkIn(window, caption.area, caption.ink, caption.paper);
        const QRect wanted =
            expectedInk(window.size(), caption.area, caption.text, caption.font, caption.alignment);
        ASSERT_FALSE(wanted.isEmpty()) << "the caption draws nothing";
        ASSERT_FALSE(shown.box.isEmpty()) << "no caption in " << describe(caption.area);
        // Thin strokes that fall between pixels show no pixel of the ink alone, and the shading of
        // a button face lightens the paper under them.
        EXPECT_GT(shown.inkiest, 0.75)
            << "no pixel near the caption's own colour " << caption.ink.name().toStdString();
        if (caption.plainPaper) {
            EXPECT_EQ(shown.stray, 0)
                << "pixels of other colours than " << caption.paper.name().toStdString() << " and "
                << caption.ink.name().toStdString();
        }
        const std::string boxes = "shown at " + describe(shown.box) + ", wanted at " +
                                  describe(wanted) + " in " + describe(caption.area);
        EXPECT_LE(std::abs(shown.box.width() - wanted.width()), 1) << boxes;
        EXPECT_LE(std::abs(shown.box.height() - wanted.height()), 1) << boxes;
        EXPECT_LE(std::abs(shown.box.top() - wanted.top()), 1) << boxes;
        EXPECT_GE(shown.box.left() - wanted.left(), -1) << boxes;
        EXPECT_LE(shown.box.left() - wanted.left(), 1 + caption.leftSlack) << boxes;
    }

    testing::FrenchSettings settings;
    testing::SteadyPort port;
    TForm1 form;
    QImage window;
};

// The window and Panel5 are the button face where nothing stands on them. (The toolkit's group
// boxes shade their inside a little darker.)
TEST_F(Captions, TheWindowAndThePanelsShowTheButtonFaceAroundTheirComponents)
{
    struct Empty {
        const char* name; // nullptr: the window itself
        QPoint at;        // in its own pixels, where no component and no frame stands
    };
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (const Empty& empty : {Empty{nullptr, {409, 200}}, Empty{nullptr, {650, 4}},
                               Empty{"Panel5", {232, 150}}, Empty{"Panel5", {40, 335}}}) {
        const QWidget* widget = empty.name == nullptr ? &form : named(empty.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(window.pixelColor(widget->mapTo(&form, empty.at)).name(), face.name())
            << (empty.name == nullptr ? "the window" : empty.name) << " at (" << empty.at.x()
            << ", " << empty.at.y() << ")";
    }
}

constexpr auto kCentred = Qt::AlignCenter;
constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// Lime on green in Arial of 21 pixels, centred inside the lowered bevel of 2 and the border.
TEST_F(Captions, TheReadoutsShowTheirValuesLimeOnGreenCentred)
{
    struct Readout {
        const char* name;
        int frame; // bevel and border
    };
    for (const Readout& readout : {Readout{"Panel4", 2}, Readout{"Panel3", 4}, Readout{"Panel6", 2},
                                   Readout{"Panel7", 3}, Readout{"Panel8", 2}}) {
        const QWidget* panel = named(readout.name);
        ASSERT_NE(panel, nullptr);
        const QRect area = inWindow(panel, panel->rect().adjusted(readout.frame, readout.frame,
                                                                  -readout.frame, -readout.frame));
        check({readout.name, area, panel->property("text").toString(), arial(21), kCentred,
               QColor::fromRgb(kLime), QColor::fromRgb(kGreen), true, 0});
    }
}

TEST_F(Captions, TheEdgePanelShowsItsArrowLimeOnGreenCentred)
{
    const QWidget* panel = named("Panel9");
    ASSERT_NE(panel, nullptr);
    check({"Panel9", inWindow(panel, panel->rect().adjusted(2, 2, -2, -2)),
           panel->property("text").toString(), symbols(16), kCentred, QColor::fromRgb(kLime),
           QColor::fromRgb(kGreen), true, 0});
}

// Red in Arial of 12 pixels from the first readout on, inside each panel's sunken edge: the four
// readouts centred, the state on the left.
TEST_F(Captions, TheStatusBarPanelsShowTheirTextsRedInPlace)
{
    const StatusBar* bar = form.StatusBar1;
    ASSERT_EQ(form.findChild<QWidget*>(QStringLiteral("StatusBar1")), bar);
    const QColor face = QApplication::palette().color(QPalette::Window);
    // A label with a frame indents a caption on the left by half the width of an "x".
    const int indent = QFontMetrics(arial(12)).horizontalAdvance(QLatin1Char('x')) / 2;
    // Widths 70, 70, 130, 100, and the state's panel to the bar's right end.
    const int lefts[] = {0, 70, 140, 270, 370, 654};
    for (int index = 0; index < StatusBar::kPanelCount; ++index) {
        const bool state = index == StatusBar::kPanelCount - 1;
        EXPECT_EQ(bar->panelGeometry(index),
                  QRect(lefts[index], 0, lefts[index + 1] - lefts[index], bar->height()))
            << "panel " << index;
        check({"StatusBar1 panel " + std::to_string(index),
               inWindow(bar, bar->panelGeometry(index).adjusted(1, 1, -1, -1)),
               bar->panelText(index), arial(12), state ? kLeft : kCentred, QColor(255, 0, 0), face,
               true, state ? indent : 0});
    }
}

// Black in the window's Arial of 13 pixels, on the left of the title band above the frame.
TEST_F(Captions, TheGroupBoxesShowTheirCaptionsInTheTitleBand)
{
    const QFont font = arial(13);
    const int band = QFontMetrics(font).height() + 2;
    const QColor face = QApplication::palette().color(QPalette::Window);
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    for (const char* name : {"GroupBox2", "GroupBox1", "GroupBox3", "GroupBox4", "GroupBox5"}) {
        const auto* box = qobject_cast<const QGroupBox*>(named(name));
        ASSERT_NE(box, nullptr) << name;
        check({name, inWindow(box, QRect(0, 0, box->width(), band)), box->title(), font,
               Qt::AlignLeft | Qt::AlignTop, text, face, true, 8});
    }
}

// Black in Arial of 19 pixels, centred on the shaded face of the small buttons.
TEST_F(Captions, TheSmallButtonsShowPlusAndMinusCentred)
{
    for (const char* name : {"Button3", "Button4", "Button1", "Button2"}) {
        const auto* button = qobject_cast<const QPushButton*>(named(name));
        ASSERT_NE(button, nullptr) << name;
        check({name, inWindow(button, button->rect().adjusted(2, 2, -2, -2)), button->text(),
               arial(19), kCentred, button->palette().color(QPalette::ButtonText),
               button->palette().color(QPalette::Button), false, 0});
    }
}

// Its symbol of 13 pixels, centred on its face.
TEST_F(Captions, TheCentringButtonShowsItsSymbolCentred)
{
    const auto* button = qobject_cast<const SpeedButton*>(named("SpeedButton4"));
    ASSERT_NE(button, nullptr);
    check({"SpeedButton4", inWindow(button, button->rect().adjusted(2, 2, -2, -2)), button->text(),
           symbols(13), kCentred, button->palette().color(QPalette::ButtonText),
           button->palette().color(QPalette::Button), false, 0});
}

// Its value in the window's Arial of 13 pixels, on the left of its text field.
TEST_F(Captions, TheSpinEditShowsItsValueOnTheLeft)
{
    const QWidget* spin = named("SpinEdit1");
    ASSERT_NE(spin, nullptr);
    const auto* field = spin->findChild<const QLineEdit*>();
    ASSERT_NE(field, nullptr);
    check({"SpinEdit1", inWindow(field, field->rect()), field->text(), arial(13), kLeft,
           field->palette().color(QPalette::Text), field->palette().color(QPalette::Base), true,
           4});
}

// A sign and six digits show whole in the field, clear of its right edge, in the window's font.
TEST_F(Captions, TheSpinEditShowsASignAndSixDigitsWhole)
{
    const auto* field = form.SpinEdit1->findChild<const QLineEdit*>();
    ASSERT_NE(field, nullptr);
    form.SpinEdit1->setValue(-123456);
    ASSERT_EQ(field->text(), "-123456");
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = inWindow(field, field->rect());
    const Ink ink = inkIn(shown, area, field->palette().color(QPalette::Text),
                          field->palette().color(QPalette::Base));
    // The same text drawn in a field as wide as it needs.
    constexpr int kRoomPx = 200;
    const QRect whole =
        expectedInk(shown.size() + QSize(kRoomPx, 0), area.adjusted(0, 0, kRoomPx, 0),
                    field->text(), arial(13), kLeft);
    const std::string boxes =
        "shown at " + describe(ink.box) + ", whole at " + describe(whole) + " in " + describe(area);
    EXPECT_LE(std::abs(ink.box.width() - whole.width()), 1) << boxes;
    EXPECT_LT(ink.box.right(), area.right() - 1) << boxes;
}

// In the window's Arial of 13 pixels, right of the button's picture.
TEST_F(Captions, TheBigButtonsShowTheirCaptionsBesideTheirPictures)
{
    for (const char* name : {"Capture", "Memorise", "Quitter"}) {
        const auto* button = qobject_cast<const SpeedButton*>(named(name));
        ASSERT_NE(button, nullptr) << name;
        const int picture = button->iconSize().width();
        check({name, inWindow(button, button->rect().adjusted(picture + 4, 2, -2, -2)),
               button->text(), arial(13), kLeft, button->palette().color(QPalette::ButtonText),
               button->palette().color(QPalette::Button), false, 8});
    }
}

} // namespace
} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's components, laid out by hand where the classic form placed them: each one's
// place, size, caption, hint, font and range.
#include "widgets/bevel_panel.h"
#include "widgets/button_pictures.h"
#include "widgets/clickable_panel.h"
#include "widgets/front_panel_colours.h"
#include "widgets/front_panel_fonts.h"
#include "widgets/level_strip_view.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "widgets/status_bar.h"
#include "window/context_menu.h"
#include "window/tform1.h"
#include "window/window_texts.h"

#include <utility>

namespace torvane {

namespace {

constexpr QSize kClientSize{654, 433};
constexpr int kStatusBarHeightPx = 25;
constexpr int kSmallButtonFontPx = 19;

QPushButton* smallButton(const QString& caption, const QString& hint, QWidget* parent,
                         QRect geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    button->setFont(arialFont(kSmallButtonFontPx));
    button->setGeometry(geometry);
    return button;
}

QGroupBox* groupBox(const QString& caption, QWidget* parent, QRect geometry)
{
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(geometry);
    return box;
}

QSlider* trackBar(Qt::Orientation orientation, int minimum, int maximum, int position, int pageStep,
                  int lineStep, int tickEvery, QWidget* parent, QRect geometry)
{
    auto* slider = new QSlider(orientation, parent);
    // The range comes before the value: a new slider runs from 0 to 99 and setValue clamps to the
    // range in force, so a start value of 200 would be cut to 99.
    slider->setRange(minimum, maximum);
    slider->setValue(position);
    slider->setPageStep(pageStep);
    slider->setSingleStep(lineStep);
    slider->setTickInterval(tickEvery);
    slider->setGeometry(geometry);
    return slider;
}

// Each component carries its member's name, as the classic form's components did, so that a test
// finds it by name.
void nameComponents(TForm1& form)
{
    const std::pair<QWidget*, const char*> components[] = {
        {form.Panel1, "Panel1"},
        {form.StatusBar1, "StatusBar1"},
        {form.Image1, "Image1"},
        {form.Panel5, "Panel5"},
        {form.GroupBox2, "GroupBox2"},
        {form.Panel4, "Panel4"},
        {form.Button3, "Button3"},
        {form.Button4, "Button4"},
        {form.GroupBox1, "GroupBox1"},
        {form.Panel3, "Panel3"},
        {form.Button1, "Button1"},
        {form.Button2, "Button2"},
        {form.GroupBox3, "GroupBox3"},
        {form.TrackBar4, "TrackBar4"},
        {form.GroupBox4, "GroupBox4"},
        {form.TrackBar1, "TrackBar1"},
        {form.Panel6, "Panel6"},
        {form.GroupBox5, "GroupBox5"},
        {form.TrackBar5, "TrackBar5"},
        {form.Panel7, "Panel7"},
        {form.Panel8, "Panel8"},
        {form.Panel9, "Panel9"},
        {form.Capture, "Capture"},
        {form.Quitter, "Quitter"},
        {form.PaintBox1, "PaintBox1"},
        {form.Memorise, "Memorise"},
        {form.SpeedButton4, "SpeedButton4"},
        {form.SpinEdit1, "SpinEdit1"},
        {form.PopupMenu1, "PopupMenu1"},
    };
    for (const auto& [component, name] : components) {
        component->setObjectName(QLatin1StringView(name));
    }
}

} // namespace

void TForm1::createComponents()
{
    setWindowTitle(text(texts::kCaption));
    setFont(arialFont(kFormFontPx));
    resize(kClientSize);

    PaintBox1 = new LevelStripView(this);
    PaintBox1->move(8, 8);
    PaintBox1->setToolTip(text(texts::kHintLevelStrip));

    Panel1 = new BevelPanel(
        {.outer = Bevel::Raised, .inner = Bevel::Lowered, .bevelWidth = 2, .singleBorder = true},
        this);
    Panel1->setGeometry(16, 8, 390, 390);
    // The screen fills the panel's client area, inside its frame.
    Image1 = new ScreenView(kScreenPx, Panel1);
    Image1->move(Panel1->contentsRect().topLeft());

    StatusBar1 = new StatusBar(this);

    Panel5 = new QFrame(this);
    Panel5->setGeometry(412, 8, 237, 389);
    Panel5->setFrameStyle(QFrame::Panel | QFrame::Raised);

    GroupBox2 = groupBox(text(texts::kVoltsParDivision), Panel5, {88, 8, 113, 65});
    Button4 =
        smallButton(QStringLiteral("-"), text(texts::kHintDiminuer), GroupBox2, {8, 24, 25, 25});
    Panel4 = new ReadoutPanel(QStringLiteral("1"), 0, GroupBox2);
    Panel4->setGeometry(32, 24, 49, 25);
    Button3 =
        smallButton(QStringLiteral("+"), text(texts::kHintAugmenter), GroupBox2, {80, 24, 25, 25});

    GroupBox1 = groupBox(text(texts::kMsParDivision), Panel5, {88, 112, 113, 65});
    Button2 =
        smallButton(QStringLiteral("-"), text(texts::kHintDiminuer), GroupBox1, {8, 24, 25, 25});
    Panel3 = new ReadoutPanel(QStringLiteral("2"), 2, GroupBox1);
    Panel3->setGeometry(32, 24, 49, 25);
    Button1 =
        smallButton(QStringLiteral("+"), text(texts::kHintAugmenter), GroupBox1, {80, 24, 25, 25});

    GroupBox3 = groupBox(text(texts::kPosition), Panel5, {8, 8, 73, 169});
    TrackBar4 = trackBar(Qt::Vertical, 1, kScreenPx, kPositionCentre, 5, 1, 37, GroupBox3,
                         {16, 16, 33, 121});
    // Its minimum is at the top, and the arrow keys move the thumb the way they point.
    TrackBar4->setInvertedAppearance(true);
    TrackBar4->setInvertedControls(true);
    TrackBar4->setTickPosition(QSlider::TicksLeft);
    SpeedButton4 = new SpeedButton(QString(), GroupBox3);
    SpeedButton4->setGeometry(52, 68, 17, 17);
    SpeedButton4->setToolTip(text(texts::kHintPositionZero));
    SpeedButton4->setText(hasWingdings3() ? QStringLiteral("v") : QStringLiteral("\u25CE"));
    SpeedButton4->setFont(symbolFont(13));
    Panel6 = new ReadoutPanel(QStringLiteral("0"), 0, GroupBox3);
    Panel6->setGeometry(16, 136, 49, 25);

    GroupBox4 = groupBox(text(texts::kEchantillonnage), Panel5, {8, 188, 209, 65});
    TrackBar1 = trackBar(Qt::Horizontal, 0, 100, 0, 10, 10, 10, GroupBox4, {3, 24, 118, 25});
    TrackBar1->setTickPosition(QSlider::TicksAbove);
    TrackBar1->setToolTip(text(texts::kHintEchantillonnage));
    Panel7 = new ReadoutPanel(QStringLiteral("0,1"), 1, GroupBox4);
    Panel7->setGeometry(128, 24, 65, 25);

    GroupBox5 = groupBox(text(texts::kSynchro), Panel5, {8, 264, 209, 65});
    Panel9 = new ClickablePanel({.outer = Bevel::Raised, .inner = Bevel::Lowered, .bevelWidth = 1},
                                GroupBox5);
    Panel9->setGeometry(8, 24, 17, 25);
    Panel9->setToolTip(text(texts::kHintFront));
    Panel9->setAlignment(Qt::AlignCenter);
    setLimeOnGreen(*Panel9);
    Panel9->setFont(symbolFont(16));
    TrackBar5 =
        trackBar(Qt::Horizontal, 0, kHighestValue, 0, 10, 1, 10, GroupBox5, {19, 24, 126, 25});
    TrackBar5->setTickPosition(QSlider::TicksAbove);
    TrackBar5->setToolTip(text(texts::kHintSynchro));
    Panel8 = new ReadoutPanel(QStringLiteral("0"), 0, GroupBox5);
    Panel8->setGeometry(144, 24, 57, 25);
    // The edge panel overlaps the slider's left end and stands in front of it.
    Panel9->raise();

    // Wider than the front panel's other fields, into the free band between the two group boxes
    // above and below it, its right edge where it was: a sign and six digits show whole.
    SpinEdit1 = new SpinEdit(Panel5);
    SpinEdit1->setGeometry(153, 80, 72, 26);

    Capture = new SpeedButton(text(texts::kCapture), Panel5);
    Capture->setGeometry(8, 344, 73, 33);
    Capture->setToolTip(text(texts::kHintCapture));
    Capture->setGlyph(capturePicture());
    Memorise = new SpeedButton(text(texts::kMemorise), Panel5);
    Memorise->setGeometry(88, 344, 69, 33);
    Memorise->setGlyph(memorisePicture());
    Quitter = new SpeedButton(text(texts::kQuitter), Panel5);
    Quitter->setGeometry(164, 344, 65, 33);
    Quitter->setToolTip(text(texts::kHintQuitter));
    Quitter->setGlyph(quitterPicture());

    // The program's other actions, on a right click over the front panel's background, its
    // group boxes and its readouts. Never over a control, the screen, the level strip or the
    // status bar: a right click there is theirs, or nothing.
    PopupMenu1 = new ContextMenu(*this);
    PopupMenu1->opensOver({this, Panel1, Panel5, GroupBox1, GroupBox2, GroupBox3, GroupBox4,
                           GroupBox5, Panel3, Panel4, Panel6, Panel7, Panel8});

    afficheFront();

    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, TrackBar4);
    setTabOrder(TrackBar4, TrackBar1);
    setTabOrder(TrackBar1, TrackBar5);
    setTabOrder(TrackBar5, SpinEdit1);
    Button3->setFocus();

    nameComponents(*this);
    placeStatusBar();
}

// Needs StatusBar1 to exist. At the initial client height the bar's top is at 433 - 25 = 408,
// below Panel1, which ends at 398.
void TForm1::placeStatusBar()
{
    StatusBar1->setGeometry(0, height() - kStatusBarHeightPx, width(), kStatusBarHeightPx);
}

} // namespace torvane

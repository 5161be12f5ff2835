// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tform1.h"

#include "app/bevel_panel.h"
#include "app/button_pictures.h"
#include "app/clickable_panel.h"
#include "app/error_box.h"
#include "app/level_strip_view.h"
#include "app/message_wait.h"
#include "app/readout_panel.h"
#include "app/screen_saving.h"
#include "app/screen_view.h"
#include "app/speed_button.h"
#include "app/spin_edit.h"
#include "app/status_bar.h"
#include "app/vcl_style.h"
#include "core/acquisition.h"
#include "core/frame_timing.h"
#include "core/level_strip.h"
#include "core/readout.h"
#include "core/screen.h"
#include "core/sweep.h"
#include "core/tick_counter.h"
#include "core/time_base.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

namespace torvane {

TForm1* Form1 = nullptr;

namespace {

constexpr char kCaption[] = "Oscilloscope sur port parallèle - J.Varmonde / 05 / 2001";
constexpr QSize kClientSize{654, 433};
constexpr QSize kOuterSize{662, 460};
constexpr int kStatusBarHeightPx = 25;
constexpr int kFormFontPx = 13;
constexpr int kSmallButtonFontPx = 19;
constexpr auto kCloseWait = std::chrono::milliseconds(40);
constexpr std::int32_t kPositionCentre = 189;

NumberFormat numberFormatOf(const QLocale& locale)
{
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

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
    slider->setRange(minimum, maximum);
    slider->setValue(position);
    slider->setPageStep(pageStep);
    slider->setSingleStep(lineStep);
    slider->setTickInterval(tickEvery);
    slider->setGeometry(geometry);
    return slider;
}

} // namespace

TForm1::TForm1(Port& port, Options options, QWidget* parent)
    : QWidget(parent)
    , port_(port)
    , options_(options)
    , numberFormat_(numberFormatOf(QLocale()))
{
    if (options_.calibrate)
        calibration_.emplace(0);
    Form1 = this;
    createComponents();
    connectHandlers();
    FormCreate();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createComponents()
{
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(arialFont(kFormFontPx));
    resize(kClientSize);

    PaintBox1 = new LevelStripView(this);
    PaintBox1->move(8, 8);
    PaintBox1->setToolTip(QStringLiteral("Caler la trace et mesurer le niveau de crête"));

    Panel1 = new BevelPanel(
        {.outer = Bevel::Raised, .inner = Bevel::Lowered, .bevelWidth = 2, .singleBorder = true},
        this);
    Panel1->setGeometry(16, 8, 390, 390);
    // The screen fills the panel's client area, inside its frame.
    Image1 = new ScreenView(Panel1);
    Image1->move(Panel1->contentsRect().topLeft());

    StatusBar1 = new StatusBar(this);

    Panel5 = new QFrame(this);
    Panel5->setGeometry(412, 8, 237, 389);
    Panel5->setFrameStyle(QFrame::Panel | QFrame::Raised);

    GroupBox2 = groupBox(QStringLiteral("Volts / Div"), Panel5, {88, 8, 113, 65});
    Button4 = smallButton(QStringLiteral("-"), QStringLiteral("Diminuer le niveau"), GroupBox2,
                          {8, 24, 25, 25});
    Panel4 = new ReadoutPanel(QStringLiteral("1"), 0, GroupBox2);
    Panel4->setGeometry(32, 24, 49, 25);
    Button3 = smallButton(QStringLiteral("+"), QStringLiteral("Augmenter le niveau"), GroupBox2,
                          {80, 24, 25, 25});

    GroupBox1 = groupBox(QStringLiteral("mS / Div"), Panel5, {88, 112, 113, 65});
    Button2 = smallButton(QStringLiteral("-"), QStringLiteral("Diminuer le niveau"), GroupBox1,
                          {8, 24, 25, 25});
    Panel3 = new ReadoutPanel(QStringLiteral("2"), 2, GroupBox1);
    Panel3->setGeometry(32, 24, 49, 25);
    Button1 = smallButton(QStringLiteral("+"), QStringLiteral("Augmenter le niveau"), GroupBox1,
                          {80, 24, 25, 25});

    GroupBox3 = groupBox(QStringLiteral("Position"), Panel5, {8, 8, 73, 169});
    TrackBar4 =
        trackBar(Qt::Vertical, 1, 378, kPositionCentre, 5, 1, 37, GroupBox3, {16, 16, 33, 121});
    // Its minimum is at the top, and the arrow keys move the thumb the way they point.
    TrackBar4->setInvertedAppearance(true);
    TrackBar4->setInvertedControls(true);
    TrackBar4->setTickPosition(QSlider::TicksLeft);
    SpeedButton4 = new SpeedButton(QString(), GroupBox3);
    SpeedButton4->setGeometry(52, 68, 17, 17);
    SpeedButton4->setToolTip(QStringLiteral("Position 0"));
    SpeedButton4->setText(hasWingdings3() ? QStringLiteral("v") : QStringLiteral("\u25CE"));
    SpeedButton4->setFont(symbolFont(13));
    Panel6 = new ReadoutPanel(QStringLiteral("0"), 0, GroupBox3);
    Panel6->setGeometry(16, 136, 49, 25);

    GroupBox4 = groupBox(QStringLiteral("Echantillonnage en Secondes"), Panel5, {8, 188, 209, 65});
    TrackBar1 = trackBar(Qt::Horizontal, 0, 100, 0, 10, 10, 10, GroupBox4, {3, 24, 118, 25});
    TrackBar1->setTickPosition(QSlider::TicksAbove);
    TrackBar1->setToolTip(QStringLiteral("Augmenter ou diminuer le temps de mesure"));
    Panel7 = new ReadoutPanel(QStringLiteral("0,1"), 1, GroupBox4);
    Panel7->setGeometry(128, 24, 65, 25);

    GroupBox5 = groupBox(QStringLiteral("Synchro trace en Volts"), Panel5, {8, 264, 209, 65});
    Panel9 = new ClickablePanel({.outer = Bevel::Raised, .inner = Bevel::Lowered, .bevelWidth = 1},
                                GroupBox5);
    Panel9->setGeometry(8, 24, 17, 25);
    Panel9->setToolTip(QStringLiteral("Front montanf ou descendant"));
    Panel9->setAlignment(Qt::AlignCenter);
    setLimeOnGreen(*Panel9);
    Panel9->setFont(symbolFont(16));
    TrackBar5 = trackBar(Qt::Horizontal, 0, 128, 0, 10, 1, 10, GroupBox5, {19, 24, 126, 25});
    TrackBar5->setTickPosition(QSlider::TicksAbove);
    TrackBar5->setToolTip(QStringLiteral("Caler la trace"));
    Panel8 = new ReadoutPanel(QStringLiteral("0"), 0, GroupBox5);
    Panel8->setGeometry(144, 24, 57, 25);
    // The edge panel overlaps the slider's left end and stands in front of it.
    Panel9->raise();

    SpinEdit1 = new SpinEdit(Panel5);
    SpinEdit1->setGeometry(184, 80, 41, 26);

    Capture = new SpeedButton(QStringLiteral("Capture"), Panel5);
    Capture->setGeometry(8, 344, 73, 33);
    Capture->setToolTip(QStringLiteral("Pause"));
    Capture->setGlyph(capturePicture());
    Memorise = new SpeedButton(QStringLiteral("Mém"), Panel5);
    Memorise->setGeometry(88, 344, 69, 33);
    Memorise->setGlyph(memorisePicture());
    Quitter = new SpeedButton(QStringLiteral("Quitter"), Panel5);
    Quitter->setGeometry(164, 344, 65, 33);
    Quitter->setToolTip(QStringLiteral("Quitter"));
    Quitter->setGlyph(quitterPicture());

    afficheFront();

    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, TrackBar4);
    setTabOrder(TrackBar4, TrackBar1);
    setTabOrder(TrackBar1, TrackBar5);
    setTabOrder(TrackBar5, SpinEdit1);
    Button3->setFocus();

    StatusBar1->setGeometry(0, height() - kStatusBarHeightPx, width(), kStatusBarHeightPx);
}

void TForm1::connectHandlers()
{
    connect(Quitter, &QToolButton::clicked, this, &TForm1::quitterClick);
    connect(Capture, &QToolButton::clicked, this, &TForm1::CaptureClick);
    connect(Memorise, &QToolButton::clicked, this, &TForm1::MemoriseClick);
    connect(Image1, &ScreenView::mousePressed, this, &TForm1::image1MouseDown);
    connect(PaintBox1, &LevelStripView::mouseDown, this, &TForm1::PaintBox1MouseDown);
    connect(PaintBox1, &LevelStripView::mouseMove, this, &TForm1::PaintBox1MouseMove);
    connect(PaintBox1, &LevelStripView::mouseUp, this, &TForm1::PaintBox1MouseUp);
    connect(TrackBar5, &QSlider::valueChanged, this, &TForm1::TrackBar5Change);
    connect(Panel9, &ClickablePanel::clicked, this, &TForm1::Panel9Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(TrackBar4, &QSlider::valueChanged, this, &TForm1::TrackBar4Change);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &TForm1::enregistreEcran);
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            &TForm1::copieEcran);
}

// ---- Start-up and shutdown -------------------------------------------------------------------

void TForm1::FormCreate()
{
    etat.resetToDefaults();
    mesures(etat.curseurT1, etat.curseurT2);
    StatusBar1->setPanelText(4, QStringLiteral(" Lecture"));
    redessineEcran();
}

void TForm1::showCentred()
{
    QRect frame(QPoint(), kOuterSize);
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
    show();
    // Without a window manager nothing else would activate the window.
    activateWindow();
}

void TForm1::FormActivate()
{
    PaintBox1->repaint();
    dessineMarqueurActivation(PaintBox1->canvas());
    PaintBox1->update();
    balayage();
}

// The display loop starts when the window is first activated or, where the desktop does not
// activate it (a Wayland compositor, focus-stealing prevention), as soon as it is shown on the
// screen: whichever comes first, once per run.
bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::Show && windowHandle() != nullptr)
        windowHandle()->installEventFilter(this);
    if (event->type() == QEvent::WindowActivate)
        startDisplayLoop();
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        startDisplayLoop();
    return QWidget::eventFilter(watched, event);
}

// The loop runs from the event queue rather than inside the event that starts it, and an error
// that ends it (a refused port access) is reported like any other; the window then stays usable.
void TForm1::startDisplayLoop()
{
    if (displayLoopStarted_)
        return;
    displayLoopStarted_ = true;
    QTimer::singleShot(0, this, &TForm1::runDisplayLoop);
}

void TForm1::runDisplayLoop()
{
    try {
        FormActivate();
    } catch (const std::exception& error) {
        reportError(error);
    }
}

void TForm1::quitterClick()
{
    etat.arret = true;
    close();
}

void TForm1::FormCloseQuery(bool& canClose)
{
    etat.arret = true;
    std::this_thread::sleep_for(kCloseWait);
    canClose = true;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A dialog of the desktop's own is no window of the program's: closing the program's windows
    // leaves it standing unless it is told.
    if (saveDialog_)
        saveDialog_->reject();
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    StatusBar1->setGeometry(0, height() - kStatusBarHeightPx, width(), kStatusBarHeightPx);
}

// ---- Display loop ----------------------------------------------------------------------------

void TForm1::balayage()
{
    do {
        const auto debut = std::chrono::steady_clock::now();
        sweep();
        // Frozen, the picture changes only by what a handler does: one sweep per refresh of the
        // screen shows it all, and a message that arrives is handled at once and swept after.
        if (etat.pause && !etat.arret)
            waitForMessages(debut + refreshPeriod(screen()));
    } while (!etat.arret);
}

void TForm1::sweep()
{
    if (!etat.pause)
        acquisition();
    synchronisation();
    traceBalayage(Image1->canvas(), etat);
    if (etat.pause)
        Image1->updateIfChanged();
    else
        Image1->update();
    QCoreApplication::processEvents();
}

// ---- Acquisition -----------------------------------------------------------------------------

void TForm1::attendre(std::int32_t ms)
{
    const std::uint32_t debut = tickCount();
    // The tick count ends the wait, as it always has. It counts whole milliseconds and so may end
    // it up to one early; the exact end on the steady clock keeps the wait as long as asked. The
    // message queue is waited on until a millisecond before the end, which a timer may overrun
    // by as much, and polled from then on.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds{ms};
    QCoreApplication::processEvents();
    while (!tickWaitOver(debut, tickCount(), ms) || std::chrono::steady_clock::now() < fin)
        waitForMessages(fin - kTimerResolution);
}

void TForm1::acquisition()
{
    const std::int32_t valeur = SpinEdit1->value();
    attendre(etat.periodeEch * kMsPerPauseStep);
    if (!options_.timing && !calibration_) {
        acquireFrame(port_, valeur, etat.echantillons);
        return;
    }
    const auto took = acquireTimedFrame(port_, valeur, etat.echantillons);
    if (options_.timing)
        std::fputs(frameTimingLine(took).c_str(), stderr);
    if (calibration_)
        etalonne(valeur, took.count() / kSamplesPerFrame);
}

// The calibration sets the value of the next frame while it measures, and the value found once it
// ends; from then on the spin edit is the user's alone.
void TForm1::etalonne(std::int32_t valeur, double usPerSample)
{
    calibration_->addFrame({valeur, usPerSample});
    SpinEdit1->setValue(calibration_->nextValue());
    if (calibration_->state() == SampleIntervalCalibration::State::Measuring)
        return;
    std::fprintf(stderr, "torvane: %s\n", calibration_->report().c_str());
    calibration_.reset();
}

void TForm1::TrackBar1Change()
{
    etat.periodeEch = TrackBar1->value();
    Panel7->setText(text(FormatFloat("#,#0.00", etat.periodeEch * 0.01L, numberFormat_)));
}

// ---- Trigger ---------------------------------------------------------------------------------

void TForm1::synchronisation()
{
    etat.debutTrace = chercheDebutTrace(etat.echantillons, etat.niveauSynchro, front);
    Panel8->setText(text(niveauEnVolts(etat.niveauSynchro, numberFormat_)));
}

void TForm1::TrackBar5Change()
{
    etat.niveauSynchro = TrackBar5->value();
    const std::int32_t y = ligneDuNiveau(etat.niveauSynchro);
    synchronisation();
    dessineMarqueur(PaintBox1->canvas(), y);
    PaintBox1->update();
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton, int, int)
{
    TrackBar5->setFocus();
    etat.glisseNiveau = true;
}

void TForm1::PaintBox1MouseMove(int, int y)
{
    if (!etat.glisseNiveau)
        return;
    const std::int32_t niveau = niveauDuGlissement(y);
    etat.niveauSynchro = niveau;
    {
        // A position set by the program is not a change by the user: no search, no marker.
        const QSignalBlocker quiet(TrackBar5);
        TrackBar5->setValue(niveau);
    }
    dessineMarqueur(PaintBox1->canvas(), y);
    PaintBox1->update();
}

void TForm1::PaintBox1MouseUp(Qt::MouseButton, int, int)
{
    etat.glisseNiveau = false;
}

void TForm1::Panel9Click()
{
    front = basculeFront(front);
    afficheFront();
}

void TForm1::afficheFront()
{
    if (hasWingdings3())
        Panel9->setText(QString::fromUtf8(legendeFront(front)));
    else
        Panel9->setText(front == Front::Montant ? QStringLiteral("\u2191")
                                                : QStringLiteral("\u2193"));
}

// ---- Saving and copying the screen -----------------------------------------------------------

void TForm1::enregistreEcran()
{
    if (dernierDossier_.isEmpty())
        dernierDossier_ = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QFileDialog dialog(this, QString::fromUtf8(kSaveDialogTitle), dernierDossier_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(saveFormatFilters());
    // The dialog gives a bare name the chosen format's extension before it asks about replacing.
    const auto extensionOf = [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(extensionFor(filter));
    };
    extensionOf(dialog.selectedNameFilter());
    connect(&dialog, &QFileDialog::filterSelected, &dialog, extensionOf);
    saveDialog_ = &dialog;
    // Its own message loop runs the program's messages meanwhile; the display loop waits for it.
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    saveDialog_ = nullptr;
    if (!chosen || etat.arret)
        return;
    const QString path = withExtension(dialog.selectedFiles().first(), dialog.selectedNameFilter());
    dernierDossier_ = QFileInfo(path).absolutePath();
    if (const auto failure =
            enregistre(path, Image1->canvas(), Frame(etat.echantillons.data(), kSamplesPerFrame)))
        throw std::runtime_error(failure->toStdString());
}

void TForm1::copieEcran()
{
    QGuiApplication::clipboard()->setImage(screenPicture(Image1->canvas()));
}

// ---- Pause and memorised trace ---------------------------------------------------------------

void TForm1::CaptureClick()
{
    if (!etat.pause) {
        etat.pause = true;
        Memorise->setEnabled(true);
        StatusBar1->setPanelText(4, QStringLiteral(" Pause "));
    } else {
        etat.pause = false;
        Memorise->setEnabled(false);
        StatusBar1->setPanelText(4, QStringLiteral(" Mesure "));
    }
}

void TForm1::MemoriseClick()
{
    memoire();
    Memorise->setEnabled(false);
}

void TForm1::memoire()
{
    torvane::memoire(Image1->canvas(), etat);
    Image1->update();
}

void TForm1::redessineEcran()
{
    dessineFond(Image1->canvas(), etat);
    Image1->update();
}

// ---- Vertical scale and position -------------------------------------------------------------

void TForm1::choixCalibre(std::int32_t n)
{
    if (n >= 1 && n <= 10)
        etat.calibre = n;
    Panel4->setText(text(IntToStr(etat.calibre)));
}

void TForm1::Button3Click()
{
    choixCalibre(etat.calibre + 1);
}

void TForm1::Button4Click()
{
    choixCalibre(etat.calibre - 1);
}

void TForm1::TrackBar4Change()
{
    etat.positionZero = (TrackBar4->value() + kPositionCentre) / 2;
    Panel6->setText(text(IntToStr(kPositionCentre - etat.positionZero)));
}

void TForm1::SpeedButton4Click()
{
    {
        const QSignalBlocker quiet(TrackBar4);
        TrackBar4->setValue(kPositionCentre);
    }
    TrackBar4Change();
}

// ---- Time base -------------------------------------------------------------------------------

void TForm1::choixBaseTemps(std::int32_t index)
{
    const TimeBase& row = timeBase(index);
    etat.zoom = row.zoom;
    etat.msDiv = row.msDiv;
    Panel3->setText(text(FloatToStr(etat.msDiv, numberFormat_)));
}

void TForm1::Button1Click()
{
    if (etat.baseTemps < kFastestTimeBase)
        ++etat.baseTemps;
    choixBaseTemps(etat.baseTemps);
    mesures(etat.curseurT1, etat.curseurT2);
    redessineEcran();
}

void TForm1::Button2Click()
{
    if (etat.baseTemps > kSlowestTimeBase)
        --etat.baseTemps;
    choixBaseTemps(etat.baseTemps);
    mesures(etat.curseurT1, etat.curseurT2);
    redessineEcran();
}

// ---- Time cursors and readout ----------------------------------------------------------------

void TForm1::image1MouseDown(Qt::MouseButton button, int x, int)
{
    if (button == Qt::LeftButton)
        etat.curseurT1 = x;
    else if (button == Qt::RightButton)
        etat.curseurT2 = x;
    mesures(etat.curseurT1, etat.curseurT2);
    redessineEcran();
}

void TForm1::mesures(std::int32_t x1, std::int32_t x2)
{
    const Readout readout = torvane::mesures(x1, x2, etat.msDiv, numberFormat_);
    StatusBar1->setTextColour(kClRed);
    for (int panel = 0; panel < 4; ++panel)
        StatusBar1->setPanelText(panel, text(readout.panels[static_cast<std::size_t>(panel)]));
}

} // namespace torvane

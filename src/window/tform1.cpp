// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/tform1.h"

#include "core/acquisition/acquisition.h"
#include "core/acquisition/tick_counter.h"
#include "core/acquisition/time_base.h"
#include "core/display/level_strip.h"
#include "core/display/screen.h"
#include "core/display/sweep.h"
#include "core/files/reference_trace.h"
#include "core/measure/cursor_time_readout.h"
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
#include "window/error_box.h"
#include "window/fourier_window.h"
#include "window/help_box.h"
#include "window/measures_window.h"
#include "window/message_wait.h"
#include "window/program_shortcuts.h"
#include "window/screen_saving.h"
#include "window/trigger_window.h"
#include "window/window_texts.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

namespace torvane {

TForm1* Form1 = nullptr;

namespace {

constexpr QSize kOuterSize{662, 460};
constexpr auto kCloseWait = std::chrono::milliseconds(40);

NumberFormat numberFormatOf(const QLocale& locale)
{
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

} // namespace

TForm1::TForm1(Port& port, const WindowOptions& options, QWidget* parent)
    : QWidget(parent)
    , numberFormat_(numberFormatOf(QLocale()))
    , frames_(port, clock_, options.frames)
    , dialoguesFichiers_(*this)
    , mesuresAuDemarrage_(options.measurements)
    , declenchementAuDemarrage_(options.fenetreDeclenchement)
    , spectreAuDemarrage_(options.fenetreSpectre)
    , niveauAuDemarrage_(options.niveau)
    , cadence_(options.frames.pacing)
    , echantillonneur_(port, clock_, options.frames.pacing)
{
    Form1 = this;
    createComponents();
    connectHandlers();
    FormCreate();
    // The trigger asked for at start, as if its controls had been used at once.
    mode_ = options.mode;
    trameAffichee_ = mode_ == ModeSynchro::Auto;
    synchro.regle = options.synchro.regle;
    synchro.hysteresis = options.synchro.hysteresis;
    synchro.position = options.synchro.position;
    if (synchro.position > 0) {
        redessineEcran();
    }
    if (options.synchro.front != synchro.front) {
        Panel9Click();
    }
    if (niveauAuDemarrage_) {
        TrackBar5->setValue(*niveauAuDemarrage_);
    }
    if (enDefilement()) {
        entreDefilement();
    }
}

TForm1::~TForm1()
{
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

namespace {

// What the program does beyond the front panel, in the order of the context menu: each from its
// key in every window of the program, and from the main window's context menu, which shows that
// key. A key is a standard action's, which takes every key the desktop binds to it, or one key.
struct ProgramAction {
    const char* menuText;
    std::variant<QKeySequence::StandardKey, QKeyCombination> key;
    void (TForm1::*run)();
};

constexpr ProgramAction kProgramActions[] = {
    {texts::kMenuEnregistrer, QKeySequence::Save, &TForm1::enregistreEcran},
    {texts::kMenuCopier, QKeySequence::Copy, &TForm1::copieEcran},
    {texts::kMenuOuvrir, QKeySequence::Open, &TForm1::ouvreReference},
    {texts::kMesures, Qt::CTRL | Qt::Key_M, &TForm1::basculeFenetreMesures},
    {texts::kDeclenchement, Qt::CTRL | Qt::Key_D, &TForm1::basculeFenetreDeclenchement},
    {texts::kSpectre, Qt::CTRL | Qt::Key_F, &TForm1::basculeFenetreSpectre},
    {texts::kAide, QKeySequence::HelpContents, &TForm1::afficheAide},
};

} // namespace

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
    // From every window of the program, not only this one, and from this one's context menu.
    auto* shortcuts = new ProgramShortcuts(this);
    for (const ProgramAction& action : kProgramActions) {
        QShortcut* shortcut =
            std::visit([shortcuts](auto key) { return shortcuts->add(key); }, action.key);
        connect(shortcut, &QShortcut::activated, this, action.run);
        QAction* entry = PopupMenu1->add(text(action.menuText), *shortcut);
        if (action.run == &TForm1::ouvreReference) {
            entreeOuvrir_ = entry;
        }
    }
}

// ---- Start-up and shutdown -------------------------------------------------------------------

void TForm1::FormCreate()
{
    etat.resetToDefaults();
    mesures(etat.curseurT1, etat.curseurT2);
    afficheEtatAcquisition(texts::kLecture);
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
    // A level given at start shows where it is from the first drawing on.
    if (niveauAuDemarrage_) {
        dessineMarqueur(PaintBox1->canvas(), ligneDuNiveau(*niveauAuDemarrage_));
    } else {
        dessineMarqueurActivation(PaintBox1->canvas());
    }
    PaintBox1->update();
    balayage();
}

// The display loop starts when the window is first activated or, where the desktop does not
// activate it (a Wayland compositor, focus-stealing prevention), as soon as it is shown on the
// screen: whichever comes first, once per run.
bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::Show && windowHandle() != nullptr) {
        windowHandle()->installEventFilter(this);
    }
    if (event->type() == QEvent::WindowActivate) {
        startDisplayLoop();
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        startDisplayLoop();
    }
    return QWidget::eventFilter(watched, event);
}

// The loop runs from the event queue rather than inside the event that starts it, and an error
// that ends it (a refused port access) is reported like any other; the window then stays usable.
void TForm1::startDisplayLoop()
{
    if (displayLoopStarted_) {
        return;
    }
    displayLoopStarted_ = true;
    // Opened only now, when a window manager has framed this window, so that it can stand
    // beside the frame rather than over its border.
    if (mesuresAuDemarrage_) {
        ouvreFenetreMesures();
    }
    if (declenchementAuDemarrage_) {
        ouvreFenetreDeclenchement();
    }
    if (spectreAuDemarrage_) {
        ouvreFenetreSpectre();
    }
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
    dialoguesFichiers_.fermeDialogue();
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
    if (canClose && fenetreMesures_) {
        fenetreMesures_->close();
    }
    if (canClose && fenetreDeclenchement_) {
        fenetreDeclenchement_->close();
    }
    if (canClose && fenetreSpectre_) {
        fenetreSpectre_->close();
    }
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeStatusBar();
}

// ---- Display loop ----------------------------------------------------------------------------

void TForm1::balayage()
{
    do {
        const auto debut = std::chrono::steady_clock::now();
        tourDeBalayage();
        // Frozen, the picture changes only by what a handler does: one sweep per refresh of the
        // screen shows it all, and a message that arrives is handled at once and swept after.
        if (etat.pause && !etat.arret) {
            waitForMessages(debut + refreshPeriod(screen()));
        }
    } while (!etat.arret);
}

void TForm1::tourDeBalayage()
{
    if (enDefilement()) {
        tourDeDefilement();
        return;
    }
    const bool acquiert = !etat.pause;
    const std::int32_t debutAvant = etat.debutTrace;
    if (acquiert) {
        acquisition();
    }
    synchronisation();
    dessineTraceDuTour();
    if (std::exchange(trameNouvelle_, false)) {
        afficheTrameSpectre();
    }
    if (etat.pause) {
        Image1->updateIfChanged();
    } else {
        Image1->update();
    }
    // The single shot freezes on its frame as a click on Capture freezes the display.
    if (figeApresTour_) {
        figeApresTour_ = false;
        CaptureClick();
    }
    afficheEtatSynchro();
    // Frozen, the measurements change only with the trace's start, which a new level or edge
    // moves here; every other change is shown by the handler that makes it.
    if (acquiert || etat.debutTrace != debutAvant) {
        afficheMesures();
    }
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
    while (!tickWaitOver(debut, tickCount(), ms) || std::chrono::steady_clock::now() < fin) {
        waitForMessages(fin - kTimerResolution);
    }
}

void TForm1::acquisition()
{
    const std::int32_t valeur = SpinEdit1->value();
    attendre(etat.periodeEch * kMsPerPauseStep);
    // The mode and the trigger as the wait's handlers left them.
    const bool force = std::exchange(forcee_, false);
    if (mode_ == ModeSynchro::Auto) {
        derniereTrame_ = frames_.acquire(valeur, etat.echantillons);
        mesuresTrame_.reset();
        trameNouvelle_ = true;
        attente_ = false;
        return;
    }
    const FrameTiming timing = frames_.acquire(valeur, trameAcquise_);
    trameAcquiseLue_ = true;
    const DebutTrace debut =
        chercheDebutTrace(trameAcquise_, etat.niveauSynchro, synchro, etat.baseTemps);
    const SuiteDeTrame suite = suiteDeTrame(mode_, debut.declenche, force);
    attente_ = suite.attente;
    figeApresTour_ = suite.fige;
    if (suite.affiche) {
        etat.echantillons = trameAcquise_;
        // A forced frame starts where an untriggered one does.
        etat.debutTrace = debut.debutTrace;
        derniereTrame_ = timing;
        mesuresTrame_.reset();
        trameNouvelle_ = true;
        trameAffichee_ = true;
    }
}

void TForm1::TrackBar1Change()
{
    etat.periodeEch = TrackBar1->value();
    Panel7->setText(text(FormatFloat("#,#0.00", etat.periodeEch * 0.01L, numberFormat_)));
    reglageScopeChange();
}

// ---- Trigger ---------------------------------------------------------------------------------

void TForm1::synchronisation()
{
    const DebutTrace debut =
        chercheDebutTrace(etat.echantillons, etat.niveauSynchro, synchro, etat.baseTemps);
    // The frame Normal and Monocoup keep triggered once: searched again at a level it does not
    // reach, it stays where it triggered rather than jump to the end of the window.
    const bool garde = mode_ == ModeSynchro::Normal || mode_ == ModeSynchro::Monocoup;
    if (debut.declenche || !garde) {
        etat.debutTrace = debut.debutTrace;
    }
    declencheAffiche_ = debut.declenche;
    Panel8->setText(text(niveauEnVolts(etat.niveauSynchro, numberFormat_)));
}

void TForm1::TrackBar5Change()
{
    etat.niveauSynchro = TrackBar5->value();
    const std::int32_t y = ligneDuNiveau(etat.niveauSynchro);
    synchronisation();
    dessineMarqueur(PaintBox1->canvas(), y);
    PaintBox1->update();
    afficheMesures();
    reglageScopeChange();
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton, int, int)
{
    TrackBar5->setFocus();
    etat.glisseNiveau = true;
}

void TForm1::PaintBox1MouseMove(int, int y)
{
    if (!etat.glisseNiveau) {
        return;
    }
    const std::int32_t niveau = niveauDuGlissement(y);
    etat.niveauSynchro = niveau;
    {
        // A position set by the program is not a change by the user: no search, no marker.
        const QSignalBlocker quiet(TrackBar5);
        TrackBar5->setValue(niveau);
    }
    dessineMarqueur(PaintBox1->canvas(), y);
    PaintBox1->update();
    reglageScopeChange();
}

void TForm1::PaintBox1MouseUp(Qt::MouseButton, int, int)
{
    etat.glisseNiveau = false;
}

void TForm1::Panel9Click()
{
    synchro.front = basculeFront(synchro.front);
    afficheFront();
    reglageScopeChange();
}

void TForm1::afficheFront()
{
    if (hasWingdings3()) {
        Panel9->setText(QString::fromUtf8(legendeFront(synchro.front)));
    } else {
        Panel9->setText(synchro.front == Front::Montant ? QStringLiteral("\u2191")
                                                        : QStringLiteral("\u2193"));
    }
}

// ---- Saving and copying the screen -----------------------------------------------------------

void TForm1::enregistreEcran()
{
    const std::optional<QString> path = dialoguesFichiers_.choisitEnregistrement();
    if (!path || etat.arret) {
        return;
    }
    const std::optional<QString> failure =
        enDefilement() ? enregistre(*path, Image1->canvas(), defilement_.echantillonsAffiches())
                       : enregistre(*path, Image1->canvas(),
                                    Frame(etat.echantillons.data(), kSamplesPerFrame));
    if (failure) {
        throw std::runtime_error(failure->toStdString());
    }
}

void TForm1::copieEcran()
{
    QGuiApplication::clipboard()->setImage(screenPicture(Image1->canvas()));
}

QList<const QWidget*> TForm1::fenetresOuvertes() const
{
    QList<const QWidget*> open;
    for (const QWidget* side : {static_cast<const QWidget*>(fenetreMesures_),
                                static_cast<const QWidget*>(fenetreDeclenchement_),
                                static_cast<const QWidget*>(fenetreSpectre_)}) {
        if (side != nullptr && side->isVisible()) {
            open.append(side);
        }
    }
    return open;
}

void TForm1::afficheAide()
{
    showHelp();
}

// ---- Reference traces ------------------------------------------------------------------------

void TForm1::ouvreReference()
{
    // A roll is no frame: it takes no reference trace.
    if (enDefilement()) {
        return;
    }
    const std::optional<QString> path = dialoguesFichiers_.choisitReference();
    if (!path || etat.arret) {
        return;
    }
    chargeFichierReference(*path);
}

void TForm1::chargeFichierReference(const QString& path)
{
    const std::string nameBytes = QFile::encodeName(path).toStdString();
    const FrameReading lue = readReferenceFile(nameBytes);
    if (!lue.samples) {
        throw std::runtime_error(texts::impossibleDOuvrir(nameBytes, lue.refusal).toStdString());
    }
    chargeReference(*lue.samples);
}

void TForm1::chargeReference(const FrameSamples& trame)
{
    memoriseTrame(etat, synchro, trame);
    memoriseReferenceSpectre(trame);
    MemoriseClick();
}

// ---- Pause and memorised trace ---------------------------------------------------------------

void TForm1::CaptureClick()
{
    // Frozen or sampling again, the scope waits for no trigger until its next frame.
    attente_ = false;
    if (!etat.pause) {
        etat.pause = true;
        // This pause's frozen trace replaces a reference loaded before it.
        etat.referenceChargee = false;
        // A roll is no frame to memorise.
        Memorise->setEnabled(!enDefilement());
        // The pause's sweeps memorise the trace of the frame they show, where they show one.
        if (!enDefilement() && trameAffichee_) {
            memoriseSpectre(Frame(etat.echantillons.data(), kSamplesPerFrame), usParEchantillon());
        }
        afficheEtatAcquisition(texts::kPause);
    } else {
        etat.pause = false;
        Memorise->setEnabled(false);
        afficheEtatAcquisition(texts::kMesure);
        // Sampling again, the roll starts afresh: the screen empties and fills again.
        if (enDefilement()) {
            demarreDefilement();
        }
    }
    afficheEtatSynchro();
}

void TForm1::MemoriseClick()
{
    memoire();
    Memorise->setEnabled(false);
}

void TForm1::memoire()
{
    dessineMemoire(Image1->canvas(), etat);
    Image1->update();
}

void TForm1::redessineEcran()
{
    if (enDefilement()) {
        redessineDefilement();
        return;
    }
    dessineFond(Image1->canvas(), etat, curseursTension);
    if (synchro.position > 0) {
        dessineRepereDeclenchement(Image1->canvas(),
                                   colonneDeclenchement(synchro.position, etat.baseTemps));
    }
    lignesTension_ = lignesDesCurseurs(curseursTension, etat);
    // Where no frame is to be shown, the redraw has left the screen without a trace.
    ecranSansTrace_ = ecranSansTrace_ || !trameAffichee_;
    Image1->update();
}

// ---- Vertical scale and position -------------------------------------------------------------

void TForm1::choixCalibre(std::int32_t n)
{
    if (n >= 1 && n <= 10) {
        etat.calibre = n;
    }
    Panel4->setText(text(IntToStr(etat.calibre)));
    suitCurseursTension();
    reglageScopeChange();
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
    suitCurseursTension();
    reglageScopeChange();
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
    pasBaseTemps(+1);
}

void TForm1::Button2Click()
{
    pasBaseTemps(-1);
}

void TForm1::pasBaseTemps(std::int32_t sens)
{
    reglageScopeChange();
    if (enDefilement()) {
        pasBaseTempsDefilement(sens);
        return;
    }
    etat.baseTemps = std::clamp(etat.baseTemps + sens, kSlowestTimeBase, kFastestTimeBase);
    choixBaseTemps(etat.baseTemps);
    afficheCurseursTemps();
}

// ---- Time cursors and readout ----------------------------------------------------------------

void TForm1::image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // While the voltage cursors are shown, Shift with the left or right button sets V1 or V2 to
    // the clicked row's level instead.
    const bool cursor = button == Qt::LeftButton || button == Qt::RightButton;
    if (curseursTension.shown && shift.testFlag(Qt::ShiftModifier) && cursor) {
        (button == Qt::LeftButton ? curseursTension.niveauV1 : curseursTension.niveauV2) =
            niveauDeLaLigne(y, etat);
        curseursTensionChanges(curseursTension);
        return;
    }
    if (button == Qt::LeftButton) {
        etat.curseurT1 = x;
    } else if (button == Qt::RightButton) {
        etat.curseurT2 = x;
    }
    afficheCurseursTemps();
}

void TForm1::afficheCurseursTemps()
{
    mesures(etat.curseurT1, etat.curseurT2);
    redessineEcran();
    afficheMesures();
}

void TForm1::mesures(std::int32_t x1, std::int32_t x2)
{
    const CursorTimeReadout readout =
        enDefilement() ? textesTempsCurseursDefilement(x1, x2, msDivDefilement(), numberFormat_)
                       : textesTempsCurseurs(x1, x2, etat.msDiv, numberFormat_);
    StatusBar1->setTextColour(qtColour(kRed));
    for (std::size_t panel = 0; panel < readout.panels.size(); ++panel) {
        StatusBar1->setPanelText(static_cast<int>(panel), text(readout.panels[panel]));
    }
}

} // namespace torvane

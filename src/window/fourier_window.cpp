// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fourier_window.h"

#include "core/measure/fourier_texts.h"
#include "core/text/core_texts.h"
#include "widgets/fourier_plot_view.h"
#include "widgets/front_panel_fonts.h"
#include "widgets/readout_panel.h"
#include "window/screen_saving.h"
#include "window/window_texts.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace torvane {

namespace {

// Shows the spectrum of the scope's frames in a window of its own, with readouts, a cursor and
// saving. A frame is copied into trame_ and added to spectre_, then afficheLectures writes the
// readouts and dessine redraws the plot and the cursor's value. Changes to the computing settings
// go through reglagesChanges, which recomputes the memorised spectrum and restarts the average
// from trame_; changes that touch only the picture go straight to dessine. The controls themselves
// hold the settings, and are read again at each use.
constexpr int kSpacingPx = 6;
constexpr int kValueFontPx = 13;
// Wide enough for the longest value, the cursor's "9 493,2 Hz  -100,00 dBV (0,000 V)".
constexpr QSize kValueSize{232, 21};

// The fixed size keeps the window, which follows its layout's size, from changing width as values
// come and go. The panel starts without a parent; the grid it is added to gives it one.
ReadoutPanel* valuePanel(const QString& name)
{
    auto* panel = new ReadoutPanel(QString(), 0, nullptr);
    panel->setObjectName(name);
    panel->setFont(arialFont(kValueFontPx));
    panel->setFixedSize(kValueSize);
    return panel;
}

// Gives back the pointer with its own type, so that a control can be created, named and stored in
// its member in one expression.
template <typename Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Each value is stored as the item's data and read back with currentData, so the order of the
// items need not follow the enumeration's values. The first item is the one selected at the start.
QComboBox* choices(const char* name, std::initializer_list<std::pair<QString, int>> items)
{
    auto* box = named(new QComboBox, name);
    for (const auto& [caption, value] : items) {
        box->addItem(caption, value);
    }
    return box;
}

} // namespace

// Builds the controls, then connects them, then draws the empty state. It never calls
// spectre_.regle: until a computing setting is changed, spectre_ works with its own initial
// settings, so the first entries of Fenetre and Moyennage have to agree with those.
FourierWindow::FourierWindow(QWidget* mainWindow, const NumberFormat& format)
    : QWidget(mainWindow, Qt::Window)
    , format_(format)
    , dialogues_(*this)
{
    setObjectName(QStringLiteral("Spectre"));
    setWindowTitle(text(texts::kSpectre));
    setFont(arialFont(kFormFontPx));
    // Closing it leaves the program running: only the main window's closing ends it.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(kSpacingPx);
    // The window takes the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Plot = named(new FourierPlotView, "Plot");
    layout->addWidget(Plot);

    // The settings and the readouts side by side under the plot, narrow enough for the window to
    // stand beside the main window on a screen 1366 pixels wide.
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    auto* settings = new QGroupBox(text(texts::kGroupeReglagesSpectre));
    auto* settingsGrid = new QGridLayout(settings);
    settingsGrid->setVerticalSpacing(kSpacingPx / 2);
    row->addWidget(settings);
    int settingsRow = 0;
    // addSetting and addWide share settingsRow, so the order of the calls is the order on screen;
    // addWide spans the caption's column as well.
    const auto addSetting = [&](const char* caption, QWidget* control) {
        auto* label = new QLabel(text(caption));
        label->setBuddy(control);
        settingsGrid->addWidget(label, settingsRow, 0);
        settingsGrid->addWidget(control, settingsRow, 1);
        ++settingsRow;
    };
    const auto addWide = [&](QWidget* control) {
        settingsGrid->addWidget(control, settingsRow, 0, 1, 2);
        ++settingsRow;
    };
    Fenetre =
        choices("Fenetre", {{text(texts::kHann), int(FenetreSpectre::Hann)},
                            {text(texts::kRectangulaire), int(FenetreSpectre::Rectangulaire)},
                            {text(texts::kFlatTop), int(FenetreSpectre::FlatTop)},
                            {text(texts::kBlackmanHarris), int(FenetreSpectre::BlackmanHarris)}});
    addSetting(texts::kFenetrePonderation, Fenetre);
    Moyennage = named(new QComboBox, "Moyennage");
    for (const int trames : kMoyennesSpectre) {
        Moyennage->addItem(trames == 1 ? text(texts::kSansMoyennage)
                                       : QString::fromUtf8(texts::kTramesMoyennees).arg(trames),
                           trames);
    }
    addSetting(texts::kMoyennage, Moyennage);
    Echelle = choices("Echelle", {{text(texts::kNiveauDbv), int(EchelleNiveau::Dbv)},
                                  {text(texts::kNiveauVeff), int(EchelleNiveau::Veff)}});
    addSetting(texts::kEchelleNiveau, Echelle);
    MaintienCretes = named(new QCheckBox(text(texts::kMaintienCretes)), "MaintienCretes");
    addWide(MaintienCretes);
    SansContinu = named(new QCheckBox(text(texts::kSansContinu)), "SansContinu");
    // Taken from the default settings, so that the box agrees with them before regle is first
    // called.
    SansContinu->setChecked(Spectre::Reglages{}.retireMoyenne);
    addWide(SansContinu);
    FrequenceLog = named(new QCheckBox(text(texts::kFrequenceLog)), "FrequenceLog");
    addWide(FrequenceLog);
    TraceMemorisee = named(new QCheckBox(text(texts::kTraceMemorisee)), "TraceMemorisee");
    addWide(TraceMemorisee);
    RemiseAZero = named(new QPushButton(text(texts::kRemiseAZero)), "RemiseAZero");
    addWide(RemiseAZero);

    auto* readouts = new QGroupBox(text(texts::kGroupeLectures));
    auto* readoutsGrid = new QGridLayout(readouts);
    readoutsGrid->setVerticalSpacing(kSpacingPx / 2);
    row->addWidget(readouts);
    int readoutsRow = 0;
    const auto addReadout = [&](const QString& caption, const QString& name) {
        ReadoutPanel* panel = valuePanel(name);
        auto* label = new QLabel(caption);
        label->setBuddy(panel);
        readoutsGrid->addWidget(label, readoutsRow, 0);
        readoutsGrid->addWidget(panel, readoutsRow, 1);
        ++readoutsRow;
        return panel;
    };
    Pic = addReadout(text(texts::kPic), QStringLiteral("Pic"));
    NiveauPic = addReadout(text(texts::kNiveauPic), QStringLiteral("NiveauPic"));
    for (std::size_t k = 0; k < Harmoniques.size(); ++k) {
        // The list starts at the second harmonic: k = 0 is H2, and the last panel is H followed by
        // kDernierHarmoniqueListe.
        const QString rang = QStringLiteral("H%1").arg(k + 2);
        Harmoniques[k] = addReadout(rang, rang);
    }
    Dht = addReadout(text(texts::kDht), QStringLiteral("Dht"));
    Curseur = addReadout(text(texts::kCurseurSpectre), QStringLiteral("Curseur"));
    // The empty row after the last takes up spare height, which keeps the readouts together at the
    // top.
    readoutsGrid->setRowStretch(readoutsRow, 1);

    // Connected only now: filling an empty combo box already emits currentIndexChanged, and the
    // handlers use panels that did not exist at that point. The first three controls change the
    // computation, the next three only the drawing.
    connect(Fenetre, &QComboBox::currentIndexChanged, this, &FourierWindow::reglagesChanges);
    connect(Moyennage, &QComboBox::currentIndexChanged, this, &FourierWindow::reglagesChanges);
    connect(SansContinu, &QCheckBox::toggled, this, &FourierWindow::reglagesChanges);
    connect(Echelle, &QComboBox::currentIndexChanged, this, &FourierWindow::dessine);
    connect(FrequenceLog, &QCheckBox::toggled, this, &FourierWindow::dessine);
    connect(TraceMemorisee, &QCheckBox::toggled, this, &FourierWindow::dessine);
    // The peak hold holds from the moment it is turned on.
    connect(MaintienCretes, &QCheckBox::toggled, this, &FourierWindow::recommence);
    connect(RemiseAZero, &QPushButton::clicked, this, &FourierWindow::recommence);
    connect(Plot, &FourierPlotView::colonneCliquee, this, &FourierWindow::placeCurseur);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(Qt::CTRL | Qt::Key_F, this), &QShortcut::activated, this,
            &QWidget::close);
    // This window's own meaning of the key: the program's Ctrl+S gives way to it here.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &FourierWindow::enregistre);

    afficheLectures();
    dessine();
}

void FourierWindow::nouvelleTrame(std::span<const std::int32_t> samples, double usPerSample)
{
    // The samples are copied because recommence takes this frame in again later, when the caller's
    // span may no longer be valid.
    trame_ = Trame{{samples.begin(), samples.end()}, usPerSample};
    spectre_.ajouteTrame(samples, usPerSample);
    afficheLectures();
    dessine();
}

void FourierWindow::reglagesScopeChanges()
{
    recommence();
}

void FourierWindow::sansTrame()
{
    // With trame_ gone, a later recommence has nothing to take in again. The memorised trace is
    // kept, and dessine can still show it without a frame.
    trame_.reset();
    spectre_.reset();
    afficheLectures();
    dessine();
}

// A roll gives no frame: entering or leaving it, the window shows none until the next.
void FourierWindow::afficheDefilement(bool enDefilement)
{
    // Set before sansTrame, whose redraw reads the flag to choose the message and to hide the
    // memorised trace.
    enDefilement_ = enDefilement;
    sansTrame();
}

void FourierWindow::memorise(std::span<const std::int32_t> samples, double usPerSample)
{
    // An empty span means that no trace is memorised; calculeMemoire then clears the pointer that
    // dessine tests. The average of the live frames is not disturbed.
    if (samples.empty()) {
        memoire_.reset();
    } else {
        memoire_ = Trame{{samples.begin(), samples.end()}, usPerSample};
    }
    calculeMemoire();
    dessine();
}

void FourierWindow::reglagesChanges()
{
    // The new settings go in first, since the memorised spectrum and the restarted average are
    // both computed with them.
    spectre_.regle({.fenetre = static_cast<FenetreSpectre>(Fenetre->currentData().toInt()),
                    .retireMoyenne = SansContinu->isChecked(),
                    .moyennes = Moyennage->currentData().toInt()});
    // recommence resets spectre_ and then draws through spectreMemoire_, so this relies on the
    // memorised spectrum outlasting a reset.
    calculeMemoire();
    recommence();
}

void FourierWindow::recommence()
{
    // Clears the average and the peak hold together, so switching the peak hold on or off also
    // restarts the average. Without a frame, both stay empty until the next one.
    spectre_.reset();
    if (trame_) {
        spectre_.ajouteTrame(trame_->samples, trame_->usPerSample);
    }
    afficheLectures();
    dessine();
}

void FourierWindow::calculeMemoire()
{
    // The spectrum belongs to spectre_, and only its address is kept here, null when nothing is
    // memorised. This has to run again whenever memoire_ or the computing settings change.
    spectreMemoire_ =
        memoire_ ? &spectre_.memoire(memoire_->samples, memoire_->usPerSample) : nullptr;
}

void FourierWindow::afficheLectures()
{
    // Without a spectrum to show, default readings are formatted, so that no old value stays on
    // the panels. The cursor's panel is left to dessine.
    const TextesSpectre lues =
        textesSpectre(afficheUnSpectre() ? spectre_.lectures() : LecturesSpectre{}, format_);
    Pic->setTextIfChanged(lues.frequencePic);
    NiveauPic->setTextIfChanged(lues.niveauPic);
    for (std::size_t k = 0; k < Harmoniques.size(); ++k) {
        // The text list may be shorter than the row of panels; those beyond its end show no value.
        Harmoniques[k]->setTextIfChanged(k < lues.harmoniques.size() ? lues.harmoniques[k]
                                                                     : texts::kNoValue);
    }
    Dht->setTextIfChanged(lues.dht);
}

AxesSpectre FourierWindow::axes() const
{
    return {.frequence = FrequenceLog->isChecked() ? EchelleFrequence::Logarithmique
                                                   : EchelleFrequence::Lineaire,
            .niveau = static_cast<EchelleNiveau>(Echelle->currentData().toInt())};
}

// Redraws everything from the present state and computes no spectrum, so it can be called after
// any change. Traces that are not to be shown are simply left unset in traces.
void FourierWindow::dessine()
{
    const AxesSpectre shown = axes();
    // Both tests are needed: a frame may be on screen while its spectrum is empty, and the
    // cursor's readout below indexes veff.
    const bool spectreAffiche = afficheUnSpectre() && !spectre_.spectre().veff.empty();
    const auto vue = [](const SpectreVeff& spectre) {
        return VueSpectre{spectre.veff, spectre.pasHz};
    };
    TracesSpectre traces;
    if (spectreAffiche) {
        traces.direct = vue(spectre_.spectre());
        if (MaintienCretes->isChecked()) {
            traces.crete = vue(spectre_.crete());
        }
    }
    // Does not depend on spectreAffiche: the memorised spectrum can stand alone while the scope
    // waits for a frame, but not during a roll.
    if (spectreMemoire_ != nullptr && !enDefilement_ && TraceMemorisee->isChecked()) {
        traces.memoire = vue(*spectreMemoire_);
    }
    if (curseurHz_) {
        // Rounded down before the test: a position of -0.4 becomes -1 and is left out, where a
        // plain conversion to int would put it in column 0. The last column drawn is kPlotWidthPx
        // - 1.
        const double colonne = std::floor(colonneDeFrequence(*curseurHz_, shown.frequence));
        if (colonne >= 0 && colonne < kPlotWidthPx) {
            traces.curseur = static_cast<int>(colonne);
        }
    }
    dessinePlotSpectre(Plot->canvas(), shown, traces);
    Plot->afficheEtiquettes(
        {.frequences = graduationsFrequence(shown.frequence),
         .niveaux = graduationsNiveau(shown.niveau, format_),
         .uniteFrequence = text(texts::kUniteFrequence),
         .uniteNiveau =
             text(shown.niveau == EchelleNiveau::Dbv ? texts::kNiveauDbv : texts::kNiveauVeff)});
    Plot->afficheMessage(enDefilement_ ? text(texts::kSansSpectreEnDefilement) : QString());

    if (curseurHz_ && spectreAffiche) {
        const SpectreVeff& spectre = spectre_.spectre();
        const std::size_t raie = raieDeFrequence({spectre.veff, spectre.pasHz}, *curseurHz_);
        Curseur->setTextIfChanged(texteCurseurSpectre(static_cast<double>(raie) * spectre.pasHz,
                                                      spectre.veff[raie], format_));
    } else {
        Curseur->setTextIfChanged(std::string(texts::kNoValue));
    }
}

// The cursor stands on the line under the click, and stays on its frequency when the axis
// changes.
void FourierWindow::placeCurseur(int colonne)
{
    const EchelleFrequence echelle = axes().frequence;
    const SpectreVeff& spectre = spectre_.spectre();
    curseurHz_ =
        spectre.veff.empty()
            ? frequenceDeColonne(colonne, echelle)
            : static_cast<double>(raieDeColonne({spectre.veff, spectre.pasHz}, colonne, echelle)) *
                  spectre.pasHz;
    dessine();
}

void FourierWindow::enregistre()
{
    if (!afficheUnSpectre()) {
        return;
    }
    // Frames go on arriving while the dialog runs, so what is saved is the spectrum and picture
    // present once it closes, not those at the key press.
    const std::optional<QString> path = dialogues_.choisitEnregistrement(
        texts::kSaveSpectrumTitle, spectrumFormatFilters(), texts::kNomProposeSpectre);
    // Closed while the dialog stood open, the window has nothing more to save.
    if (!path || !isVisible() || !afficheUnSpectre()) {
        return;
    }
    // The qualified name is needed: inside the class, this method's own name hides the free
    // function that writes the file.
    const std::optional<QString> failure =
        torvane::enregistre(*path, Plot->picture(), spectre_.spectre());
    if (failure) {
        // The text comes back as UTF-8, which is how reportError reads it.
        throw std::runtime_error(failure->toStdString());
    }
}

void FourierWindow::closeEvent(QCloseEvent* event)
{
    // A close can come from within the save dialog's message loop. Rejecting the dialog lets
    // enregistre get no path and return without saving.
    dialogues_.fermeDialogue();
    QWidget::closeEvent(event);
}

} // namespace torvane

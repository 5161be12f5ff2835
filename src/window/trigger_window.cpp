// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/trigger_window.h"

#include "core/display/canvas.h"
#include "core/frame_units.h"
#include "widgets/front_panel_colours.h"
#include "widgets/front_panel_fonts.h"
#include "window/window_texts.h"

#include <cmath>

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace torvane {

namespace {

// Builds the trigger window and turns what the user does in it into signals. The constructor lays
// out the controls, shows the default settings and an unlit light, and only then connects the
// handlers. Settings come in through afficheReglages and the light's state through afficheEtat. A
// changed rule, noise rejection or position goes out through reglageChange, a mode through a
// signal of its own. The radio buttons themselves hold the mode and the rule, so both are read
// back from them, while the light's last state is kept in etat_.
constexpr int kSpacingPx = 6;
constexpr QSize kLightSize{14, 14};
// The light's colours: lime as a triggered trace's marker, amber while waiting, dark when off.
constexpr Rgb kLitColour = kLime;
constexpr Rgb kWaitingColour = rgb(255, 176, 0);
constexpr Rgb kOffColour = rgb(0, 64, 0);

// The button is made without a parent: the layout already belongs to a group box, and adding the
// button there gives it that box as parent and owner. The button group makes its buttons
// exclusive.
QRadioButton* choice(const char* caption, const char* name, QButtonGroup& group, QLayout& into)
{
    auto* button = new QRadioButton(text(caption));
    button->setObjectName(QString::fromLatin1(name));
    group.addButton(button);
    into.addWidget(button);
    return button;
}

// Points row at the new box's own layout, so the caller's next calls to choice fill this box. The
// same variable serves one box after another.
QGroupBox* choices(const char* caption, QVBoxLayout& into, QHBoxLayout*& row)
{
    auto* box = new QGroupBox(text(caption));
    row = new QHBoxLayout(box);
    into.addWidget(box);
    return box;
}

} // namespace

TriggerWindow::TriggerWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window)
{
    setObjectName(QStringLiteral("Declenchement"));
    setWindowTitle(text(texts::kDeclenchement));
    setFont(arialFont(kFormFontPx));
    // Closing it leaves the program running: only the main window's closing ends it.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(kSpacingPx);
    // Holds the window at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QHBoxLayout* row = nullptr;
    choices(texts::kGroupeMode, *layout, row);
    auto* modes = new QButtonGroup(this);
    Auto = choice(texts::kAuto, "Auto", *modes, *row);
    Normal = choice(texts::kNormal, "Normal", *modes, *row);
    Monocoup = choice(texts::kMonocoup, "Monocoup", *modes, *row);
    Defilement = choice(texts::kDefilement, "Defilement", *modes, *row);

    regles_ = choices(texts::kGroupeRegle, *layout, row);
    // A second group, so that choosing a rule leaves the chosen mode checked.
    auto* rules = new QButtonGroup(this);
    Franchissement = choice(texts::kFranchissement, "Franchissement", *rules, *row);
    EgaliteStricte = choice(texts::kEgaliteStricte, "EgaliteStricte", *rules, *row);

    reglages_ = new QGroupBox(text(texts::kGroupeReglages));
    auto* form = new QFormLayout(reglages_);
    layout->addWidget(reglages_);
    Rejection = new QDoubleSpinBox;
    Rejection->setObjectName(QStringLiteral("Rejection"));
    // The box shows volts, but the setting is a whole number of steps from 0 to kHysteresisMax;
    // one press of an arrow moves it by one step.
    Rejection->setRange(0, kHysteresisMax * kVoltsPerStep);
    Rejection->setSingleStep(kVoltsPerStep);
    Rejection->setDecimals(kVoltDecimals);
    Rejection->setSuffix(QStringLiteral(" V"));
    // A typed value counts once it is entered, not at every digit.
    Rejection->setKeyboardTracking(false);
    form->addRow(text(texts::kRejectionDuBruit), Rejection);
    Position = new QSpinBox;
    Position->setObjectName(QStringLiteral("Position"));
    Position->setRange(0, kPositionMax);
    Position->setSuffix(QStringLiteral(" %"));
    Position->setKeyboardTracking(false);
    form->addRow(text(texts::kPositionDeclenchement), Position);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    NiveauAuMilieu = new QPushButton(text(texts::kNiveauAuMilieu));
    NiveauAuMilieu->setObjectName(QStringLiteral("NiveauAuMilieu"));
    buttons->addWidget(NiveauAuMilieu);
    Forcer = new QPushButton(text(texts::kForcer));
    Forcer->setObjectName(QStringLiteral("Forcer"));
    buttons->addWidget(Forcer);

    auto* light = new QHBoxLayout;
    layout->addLayout(light);
    Voyant = new QLabel;
    Voyant->setObjectName(QStringLiteral("Voyant"));
    Voyant->setFixedSize(kLightSize);
    // Without this the label would not paint its Window colour, which is the one afficheEtat
    // changes.
    Voyant->setAutoFillBackground(true);
    light->addWidget(Voyant);
    EtatVoyant = new QLabel;
    EtatVoyant->setObjectName(QStringLiteral("EtatVoyant"));
    light->addWidget(EtatVoyant, 1);

    // Done before the connections below, so the starting values reach no handler and emit none of
    // this window's signals.
    afficheReglages(ModeSynchro::Auto, Synchro{});
    etat_ = EtatSynchro::Declenche; // so that the first showing paints the light
    afficheEtat(EtatSynchro::Eteint);

    // A change of mode toggles two buttons, the old one off and the new one on. Only the second
    // counts, so going from Auto to Normal emits modeChange once.
    connect(modes, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        if (checked) {
            activeReglages(mode() != ModeSynchro::Defilement);
            emit modeChange(mode());
        }
    });
    connect(rules, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        if (checked) {
            reglageChange();
        }
    });
    connect(Rejection, &QDoubleSpinBox::valueChanged, this, &TriggerWindow::reglageChange);
    connect(Position, &QSpinBox::valueChanged, this, &TriggerWindow::reglageChange);
    connect(NiveauAuMilieu, &QPushButton::clicked, this, &TriggerWindow::niveauAuMilieuDemande);
    connect(Forcer, &QPushButton::clicked, this, &TriggerWindow::forcerDemande);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(Qt::CTRL | Qt::Key_D, this), &QShortcut::activated, this,
            &QWidget::close);
}

void TriggerWindow::afficheReglages(ModeSynchro mode, const Synchro& synchro)
{
    const QSignalBlocker quietAuto(Auto);
    const QSignalBlocker quietNormal(Normal);
    const QSignalBlocker quietMonocoup(Monocoup);
    const QSignalBlocker quietDefilement(Defilement);
    const QSignalBlocker quietCrossing(Franchissement);
    const QSignalBlocker quietEqual(EgaliteStricte);
    // Unblocked, the setValue below would run reglageChange at once and report the new rejection
    // with the position still the old one.
    const QSignalBlocker quietRejection(Rejection);
    const QSignalBlocker quietPosition(Position);
    (mode == ModeSynchro::Auto       ? Auto
     : mode == ModeSynchro::Normal   ? Normal
     : mode == ModeSynchro::Monocoup ? Monocoup
                                     : Defilement)
        ->setChecked(true);
    (synchro.regle == Regle::Franchissement ? Franchissement : EgaliteStricte)->setChecked(true);
    // Steps to volts, the inverse of the division in reglageChange.
    Rejection->setValue(synchro.hysteresis * kVoltsPerStep);
    // The noise rejection serves the crossing rule only.
    Rejection->setEnabled(synchro.regle == Regle::Franchissement);
    Position->setValue(synchro.position);
    activeReglages(mode != ModeSynchro::Defilement);
}

// Disabling a group box disables what it holds, but a control disabled on its own stays so when
// the box comes back. Rejection therefore remains off under EgaliteStricte after a passage through
// Defilement. The two buttons stand outside the boxes and need their own calls.
void TriggerWindow::activeReglages(bool actifs)
{
    regles_->setEnabled(actifs);
    reglages_->setEnabled(actifs);
    NiveauAuMilieu->setEnabled(actifs);
    Forcer->setEnabled(actifs);
}

void TriggerWindow::afficheEtat(EtatSynchro etat)
{
    if (etat == etat_) {
        return;
    }
    etat_ = etat;
    QPalette palette = Voyant->palette();
    palette.setColor(QPalette::Window, qtColour(etat == EtatSynchro::Declenche ? kLitColour
                                                : etat == EtatSynchro::Attente ? kWaitingColour
                                                                               : kOffColour));
    Voyant->setPalette(palette);
    // Eteint has no text of its own: it shows the triggered text, greyed by the next line.
    EtatVoyant->setText(text(etat == EtatSynchro::Attente ? texts::kEnAttente : texts::kDeclenche));
    EtatVoyant->setEnabled(etat != EtatSynchro::Eteint);
}

// Auto is the answer when none of the other three is checked.
ModeSynchro TriggerWindow::mode() const
{
    return Normal->isChecked()       ? ModeSynchro::Normal
           : Monocoup->isChecked()   ? ModeSynchro::Monocoup
           : Defilement->isChecked() ? ModeSynchro::Defilement
                                     : ModeSynchro::Auto;
}

// A typed value between two steps goes to the nearer step.
void TriggerWindow::reglageChange()
{
    // Rounds to the nearest step: a value worth 2.4 steps gives 2, one worth 2.6 gives 3.
    // Truncating could lose a whole step when the quotient falls just under an integer.
    const auto hysteresis =
        static_cast<std::int32_t>(std::lround(Rejection->value() / kVoltsPerStep));
    {
        // Writing the rounded value back would otherwise call this method again from within
        // itself.
        const QSignalBlocker quiet(Rejection);
        Rejection->setValue(hysteresis * kVoltsPerStep);
    }
    const Regle regle = Franchissement->isChecked() ? Regle::Franchissement : Regle::EgaliteStricte;
    Rejection->setEnabled(regle == Regle::Franchissement);
    // The three values go out together, whichever of them changed.
    emit reglagesChanges(regle, hysteresis, Position->value());
}

} // namespace torvane

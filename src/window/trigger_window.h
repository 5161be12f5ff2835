// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/trigger.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

namespace torvane {

// What the state light shows: a frame triggered; the Normal or single-shot trigger waits for one;
// or, in Auto, the frame on screen did not trigger (the light is off).
enum class EtatSynchro { Declenche, Attente, Eteint };

// The "Déclenchement" window: the trigger's mode (the rolling display among them) and rule, its
// noise rejection and position, the level to the middle of the frame, a forced frame, and the state
// light. A top-level window of its own beside the main window, not modal; Escape, Ctrl+D and its
// close box close it, and its closing never ends the program.
class TriggerWindow final : public QWidget {
    Q_OBJECT

public:
    explicit TriggerWindow(QWidget* mainWindow);

    // Shows these settings without reporting them back as changes.
    void afficheReglages(ModeSynchro mode, const Synchro& synchro);
    // Lights the state light; a light already in that state is not repainted.
    void afficheEtat(EtatSynchro etat);
    EtatSynchro etat() const { return etat_; }

    // The controls, named as their captions, for the tests and the window itself.
    QRadioButton* Auto;
    QRadioButton* Normal;
    QRadioButton* Monocoup;
    QRadioButton* Defilement;
    QRadioButton* Franchissement;
    QRadioButton* EgaliteStricte;
    QDoubleSpinBox* Rejection;
    QSpinBox* Position;
    QPushButton* NiveauAuMilieu;
    QPushButton* Forcer;
    QLabel* Voyant;
    QLabel* EtatVoyant;

signals:
    void modeChange(ModeSynchro mode);
    // The rule, the noise rejection or the position: the edge is the front panel's.
    void reglagesChanges(Regle regle, std::int32_t hysteresis, std::int32_t position);
    void niveauAuMilieuDemande();
    void forcerDemande();

private:
    void reglageChange();
    ModeSynchro mode() const;
    // The rolling display has no trigger: its settings and buttons wait for another mode.
    void activeReglages(bool actifs);

    QGroupBox* regles_;
    QGroupBox* reglages_;

    EtatSynchro etat_ = EtatSynchro::Eteint;
};

} // namespace torvane

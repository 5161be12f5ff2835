// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the trigger window: opening and closing it, its settings and buttons,
// the trigger's state on panel 4 and on the window's light, and the sweep's drawing under the
// Normal and single-shot modes.
#include "core/display/sweep.h"
#include "widgets/screen_view.h"
#include "widgets/status_bar.h"
#include "window/fourier_window.h"
#include "window/measures_window.h"
#include "window/tform1.h"
#include "window/trigger_window.h"
#include "window/window_placement.h"
#include "window/window_texts.h"

#include <utility>

#include <QSlider>

namespace torvane {

// Turns the trigger window's signals into changes of mode_, synchro, the level slider and forcee_,
// and turns the trigger's flags back into a panel text and a light. trameAffichee_ says whether
// there is a frame to draw, ecranSansTrace_ whether the trace is already off the canvas; mode
// changes and sweeps both test the pair, so a trace is erased once and not again at each sweep.
// The text and light are worked out from the flags at each call, so flags are changed first and
// the display refreshed last.
TriggerWindow* TForm1::fenetreDeclenchement() const
{
    return fenetreDeclenchement_;
}

void TForm1::basculeFenetreDeclenchement()
{
    if (fenetreDeclenchement_ && fenetreDeclenchement_->isVisible()) {
        fenetreDeclenchement_->close();
    } else {
        ouvreFenetreDeclenchement();
    }
}

void TForm1::ouvreFenetreDeclenchement()
{
    // The QPointer becomes null if the window is destroyed, and a new one is then built; a closed
    // window that still exists keeps its connections and is only shown again.
    if (!fenetreDeclenchement_) {
        fenetreDeclenchement_ = new TriggerWindow(this);
        // Filled before the connections are made, so that a signal emitted while the settings load
        // reaches no handler.
        fenetreDeclenchement_->afficheReglages(mode_, synchro);
        connect(fenetreDeclenchement_, &TriggerWindow::modeChange, this, &TForm1::choixModeSynchro);
        connect(fenetreDeclenchement_, &TriggerWindow::reglagesChanges, this,
                &TForm1::choixReglagesSynchro);
        connect(fenetreDeclenchement_, &TriggerWindow::niveauAuMilieuDemande, this,
                &TForm1::niveauAuMilieuClick);
        connect(fenetreDeclenchement_, &TriggerWindow::forcerDemande, this, &TForm1::forcerClick);
        fenetreDeclenchement_->adjustSize();
        showBeside(*this, *fenetreDeclenchement_, fenetresOuvertes());
    } else {
        fenetreDeclenchement_->show();
    }
    afficheEtatSynchro();
}

void TForm1::choixModeSynchro(ModeSynchro mode)
{
    // mode_ changes first because the calls below read it, through enDefilement() among others;
    // ancien keeps what the transitions need.
    const ModeSynchro ancien = std::exchange(mode_, mode);
    figeApresTour_ = false;
    reglageScopeChange();
    if (ancien == ModeSynchro::Defilement && mode_ != ModeSynchro::Defilement) {
        // This clears etat.pause, which is tested further down: from a frozen roll to Normal,
        // trameAffichee_ therefore takes declencheAffiche_.
        quitteDefilement();
    }
    if (mode_ == ModeSynchro::Defilement) {
        // Choosing the roll again while it runs does not restart it.
        if (ancien != ModeSynchro::Defilement) {
            entreDefilement();
        }
        afficheEtatSynchro();
        return;
    }
    if (mode_ == ModeSynchro::Auto) {
        trameAffichee_ = true;
        attente_ = false;
    } else if ((ancien == ModeSynchro::Auto || ancien == ModeSynchro::Defilement) && !etat.pause) {
        // Auto's frame stays on the screen only if it triggered; Normal's and Monocoup's did.
        trameAffichee_ = declencheAffiche_;
    }
    if (!trameAffichee_ && !ecranSansTrace_) {
        effaceTrace(Image1->canvas(), etat);
        ecranSansTrace_ = true;
        Image1->update();
    }
    if (!trameAffichee_ && fenetreSpectre_) {
        fenetreSpectre_->sansTrame();
    }
    afficheEtatSynchro();
}

void TForm1::choixReglagesSynchro(Regle regle, std::int32_t hysteresis, std::int32_t position)
{
    const bool deplace = position != synchro.position;
    synchro.regle = regle;
    synchro.hysteresis = hysteresis;
    synchro.position = position;
    synchronisation();
    reglageScopeChange();
    // The mark at the top follows the trigger's position.
    if (deplace) {
        redessineEcran();
    }
    afficheMesures();
    afficheEtatSynchro();
}

void TForm1::niveauAuMilieuClick()
{
    const SampleBuffer* trame = trameAffichee_     ? &etat.echantillons
                                : trameAcquiseLue_ ? &trameAcquise_
                                                   : nullptr;
    if (trame == nullptr) {
        return;
    }
    const std::int32_t niveau = niveauAuMilieu(Frame(trame->data(), kSamplesPerFrame));
    // setValue emits no valueChanged when the value stays the same, so the handler is then called
    // directly.
    if (TrackBar5->value() == niveau) {
        // The slider already stands there, while a drag may have left the level elsewhere.
        TrackBar5Change();
    } else {
        TrackBar5->setValue(niveau);
    }
}

void TForm1::forcerClick()
{
    forcee_ = true;
}

void TForm1::afficheEtatAcquisition(const char* etatAcquisition)
{
    // Kept even while the wait text hides it, to show again once attente_ falls. Only the pointer
    // is stored, so the text must outlive the call.
    etatAcquisition_ = etatAcquisition;
    afficheEtatSynchro();
}

EtatSynchro TForm1::etatSynchro() const
{
    if (enDefilement()) {
        return EtatSynchro::Eteint;
    }
    // Waiting comes before triggered: an earlier triggered frame may still be on screen while the
    // last one sampled waits.
    if (attente_) {
        return EtatSynchro::Attente;
    }
    return trameAffichee_ && declencheAffiche_ ? EtatSynchro::Declenche : EtatSynchro::Eteint;
}

void TForm1::afficheEtatSynchro()
{
    const QString panel = text(attente_ ? texts::kAttente : etatAcquisition_);
    if (StatusBar1->panelText(4) != panel) {
        StatusBar1->setPanelText(4, panel);
    }
    if (fenetreDeclenchement_) {
        fenetreDeclenchement_->afficheEtat(etatSynchro());
    }
}

void TForm1::dessineTraceDuTour()
{
    Canvas& canvas = Image1->canvas();
    if (!trameAffichee_) {
        if (!ecranSansTrace_) {
            effaceTrace(canvas, etat);
            ecranSansTrace_ = true;
        }
        return;
    }
    // With no old trace on the canvas to replace, the new one needs its own drawing routine.
    if (ecranSansTrace_) {
        dessineTraceSurEcranVide(canvas, etat);
    } else {
        dessineTrace(canvas, etat);
    }
    ecranSansTrace_ = false;
}

} // namespace torvane

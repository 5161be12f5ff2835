// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's rolling display, "Défilement": a chart recorder for slow signals. No frame and
// no trigger: the samples are taken continuously, a slice at a time between two turns of the
// message loop, and the screen, drawn whole once a screen refresh, shows its 378 columns with the
// newest at the right edge. The time base runs from 20 ms to 10 s a division; the one the user
// had comes back when the mode is left.
#include "core/display/roll_drawing.h"
#include "core/time_units.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "window/fourier_window.h"
#include "window/message_wait.h"
#include "window/tform1.h"
#include "window/window_texts.h"

#include <QCoreApplication>
#include <QEvent>

namespace torvane {

namespace {

// A slice of sampling between two turns of the message loop: short enough that a click, a key or
// a closing request waits a few milliseconds at most, long enough that the loop's turn costs
// little beside it.
constexpr std::int64_t kTrancheNs = 4 * kNsPerMs;

} // namespace

void TForm1::entreDefilement()
{
    memoriseAvantDefilement_ = Memorise->isEnabled();
    Memorise->setEnabled(false);
    // The pause between frames and the countdown of each sample play no part in a roll.
    TrackBar1->setEnabled(false);
    SpinEdit1->setEnabled(false);
    entreeOuvrir_->setEnabled(false);
    // Rolling is sampling: a frozen frame gives way to a live roll, as a click on Capture would
    // resume sampling, and Mém is left as that click leaves it.
    if (etat.pause) {
        etat.pause = false;
        memoriseAvantDefilement_ = false;
        afficheEtatAcquisition(texts::kMesure);
    }
    attente_ = false;
    indexDefilement_ = kRollStartIndex;
    afficheBaseTempsDefilement();
    demarreDefilement();
    mesures(etat.curseurT1, etat.curseurT2);
    if (fenetreSpectre_) {
        fenetreSpectre_->afficheDefilement(true);
    }
}

void TForm1::quitteDefilement()
{
    if (etat.pause) {
        // As a click on Capture resumes: sampling frames again, Mém disabled.
        etat.pause = false;
        Memorise->setEnabled(false);
        afficheEtatAcquisition(texts::kMesure);
    } else {
        Memorise->setEnabled(memoriseAvantDefilement_);
    }
    TrackBar1->setEnabled(true);
    SpinEdit1->setEnabled(true);
    entreeOuvrir_->setEnabled(true);
    GroupBox1->setTitle(text(texts::kMsParDivision));
    choixBaseTemps(etat.baseTemps);
    mesures(etat.curseurT1, etat.curseurT2);
    redessineEcran();
    afficheMesures();
    if (fenetreSpectre_) {
        fenetreSpectre_->afficheDefilement(false);
    }
}

void TForm1::demarreDefilement()
{
    echantillonneur_.demarre(defilement_, msDivDefilement());
    redessineDefilement();
}

void TForm1::afficheBaseTempsDefilement()
{
    const std::int32_t msDiv = msDivDefilement();
    const bool secondes = msDiv >= kRollSecondsFromMsDiv;
    GroupBox1->setTitle(text(secondes ? texts::kSParDivision : texts::kMsParDivision));
    Panel3->setText(text(IntToStr(secondes ? msDiv / static_cast<std::int32_t>(kMsPerS) : msDiv)));
}

// +1 toward fewer milliseconds a division, as the front panel's buttons go; at either end the
// time base stays, and a new one starts a fresh roll, a frozen one sampling again.
void TForm1::pasBaseTempsDefilement(std::int32_t sens)
{
    const std::size_t index = indexDefilement_;
    if (sens > 0 && indexDefilement_ > 0) {
        --indexDefilement_;
    } else if (sens < 0 && indexDefilement_ + 1 < kRollMsDiv.size()) {
        ++indexDefilement_;
    }
    if (index == indexDefilement_) {
        return;
    }
    afficheBaseTempsDefilement();
    // A new time base starts again; frozen, it starts sampling as Capture would, rather than
    // hold an empty screen.
    if (etat.pause) {
        CaptureClick();
    } else {
        demarreDefilement();
    }
    afficheCurseursTemps();
}

void TForm1::tourDeDefilement()
{
    if (!etat.pause) {
        echantillonneur_.tranche(defilement_, kTrancheNs);
    }
    const auto maintenant = std::chrono::steady_clock::now();
    if (!etat.pause && maintenant - dernierRepeint_ >= refreshPeriod(screen())) {
        dernierRepeint_ = maintenant;
        redessineDefilement();
        afficheMesures();
        // The repaints every window asks for wait as posted requests. Under GLib's event loop,
        // Qt's usual one on a Linux desktop, a loop that never waits for messages, as a live roll
        // never does, leaves them undelivered, and the screen stands still: they are handed over
        // here, once a refresh.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    QCoreApplication::processEvents();
}

void TForm1::redessineDefilement()
{
    lignesTension_ = lignesDesCurseurs(curseursTension, etat);
    dessineDefilement(Image1->canvas(), defilement_, etat, lignesTension_);
    Image1->update();
}

} // namespace torvane

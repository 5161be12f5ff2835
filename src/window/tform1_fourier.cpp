// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the spectrum window: opening and closing it, the frames it is given
// (each new one shown on the screen, none while the Normal and single-shot triggers wait or while
// rolling), the memorised trace's samples, and the changes of the scope's settings that start its
// average and its peak hold again.
#include "core/acquisition/time_base.h"
#include "window/fourier_window.h"
#include "window/tform1.h"
#include "window/window_placement.h"

#include <algorithm>

namespace torvane {

FourierWindow* TForm1::fenetreSpectre() const
{
    return fenetreSpectre_;
}

void TForm1::basculeFenetreSpectre()
{
    if (fenetreSpectre_ && fenetreSpectre_->isVisible()) {
        fenetreSpectre_->close();
    } else {
        ouvreFenetreSpectre();
    }
}

void TForm1::ouvreFenetreSpectre()
{
    if (!fenetreSpectre_) {
        fenetreSpectre_ = new FourierWindow(this, numberFormat_);
        fenetreSpectre_->adjustSize();
        showBeside(*this, *fenetreSpectre_, fenetresOuvertes());
    } else {
        fenetreSpectre_->show();
    }
    // Closed, it was given no frames: it starts again from the frame on the screen.
    fenetreSpectre_->afficheDefilement(enDefilement());
    fenetreSpectre_->memorise(echantillonsMemoire_, usMemoire_);
    fenetreSpectre_->sansTrame();
    if (trameAffichee_ && !enDefilement()) {
        afficheTrameSpectre();
    }
}

void TForm1::afficheTrameSpectre()
{
    if (fenetreSpectre_ && fenetreSpectre_->isVisible()) {
        fenetreSpectre_->nouvelleTrame(Frame(etat.echantillons.data(), kSamplesPerFrame),
                                       usParEchantillon());
    }
}

void TForm1::reglageScopeChange()
{
    if (fenetreSpectre_ && fenetreSpectre_->isVisible()) {
        fenetreSpectre_->reglagesScopeChanges();
    }
}

void TForm1::memoriseSpectre(std::span<const std::int32_t> samples, double usPerSample)
{
    echantillonsMemoire_.assign(samples.begin(), samples.end());
    usMemoire_ = usPerSample;
    if (fenetreSpectre_ && fenetreSpectre_->isVisible()) {
        fenetreSpectre_->memorise(echantillonsMemoire_, usMemoire_);
    }
}

void TForm1::memoriseReferenceSpectre(const FrameSamples& trame)
{
    // A file's samples end where the zeros past its last one begin.
    const auto fin = std::find(trame.begin(), trame.end(), 0);
    memoriseSpectre({trame.begin(), fin}, kUsPerSample);
}

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the measurement window: opening and closing it, its values at each
// frame and after each handler that changes what it shows, and the voltage cursors it sets.
#include "core/acquisition/time_base.h"
#include "core/display/voltage_lines_move.h"
#include "core/measure/measures_window_texts.h"
#include "core/measure/roll_measures.h"
#include "widgets/screen_view.h"
#include "window/measures_window.h"
#include "window/tform1.h"
#include "window/trigger_window.h"
#include "window/window_placement.h"
#include "window/window_texts.h"

namespace torvane {

namespace {

constexpr char kIntervalPicture[] = "0.00";

} // namespace

double TForm1::usParEchantillon() const
{
    return derniereTrame_ ? derniereTrame_->usPerSample() : kUsPerSample;
}

MeasuresWindow* TForm1::fenetreMesures() const
{
    return fenetreMesures_;
}

void TForm1::basculeFenetreMesures()
{
    if (fenetreMesures_ && fenetreMesures_->isVisible()) {
        fenetreMesures_->close();
    } else {
        ouvreFenetreMesures();
    }
}

void TForm1::ouvreFenetreMesures()
{
    if (!fenetreMesures_) {
        fenetreMesures_ = new MeasuresWindow(this);
        fenetreMesures_->afficheCurseurs(curseursTension);
        connect(fenetreMesures_, &MeasuresWindow::curseursChanges, this,
                &TForm1::curseursTensionChanges);
        fenetreMesures_->adjustSize();
        showBeside(*this, *fenetreMesures_, fenetresOuvertes());
    } else {
        fenetreMesures_->show();
    }
    // Shown, it takes the measures of the frame on the screen.
    afficheMesures();
}

void TForm1::afficheMesures()
{
    if (!fenetreMesures_ || !fenetreMesures_->isVisible()) {
        return;
    }
    if (enDefilement()) {
        afficheMesuresDefilement();
        return;
    }
    if (!mesuresTrame_) {
        mesuresTrame_ =
            mesureTrame(Frame(etat.echantillons.data(), kSamplesPerFrame), usParEchantillon());
    }
    const MeasuresShown shown{.trame = *mesuresTrame_,
                              .vT1V = tensionEnColonne(etat, etat.curseurT1),
                              .vT2V = tensionEnColonne(etat, etat.curseurT2),
                              .curseurs = curseursTension};
    fenetreMesures_->affiche(measuresWindowTexts(shown, numberFormat_), echantillonAffiche());
}

// What the screen of the rolling display shows, column by column, and the mean interval of its
// samples; nothing before its first sample.
void TForm1::afficheMesuresDefilement()
{
    const std::optional<FrameMeasures> mesures = mesureDefilement(defilement_);
    if (!mesures) {
        return;
    }
    // A screen with measures holds samples.
    const double intervalleUs = intervalleMoyenDefilementUs(defilement_).value_or(0.0);
    const MeasuresShown shown{.trame = *mesures,
                              .vT1V = tensionEnColonneDefilement(defilement_, etat.curseurT1),
                              .vT2V = tensionEnColonneDefilement(defilement_, etat.curseurT2),
                              .curseurs = curseursTension};
    fenetreMesures_->affiche(measuresWindowTexts(shown, numberFormat_),
                             QString::fromUtf8(texts::kIntervalleMesure)
                                 .arg(QString::fromStdString(
                                     FormatFloat(kIntervalPicture, intervalleUs, numberFormat_))));
}

// The interval the times are measured with, and for a paced frame its late samples.
QString TForm1::echantillonAffiche() const
{
    const QString interval =
        QString::fromStdString(FormatFloat(kIntervalPicture, usParEchantillon(), numberFormat_));
    if (!derniereTrame_) {
        return QString::fromUtf8(texts::kIntervalleSuppose).arg(interval);
    }
    if (!cadence_) {
        return QString::fromUtf8(texts::kIntervalleMesure).arg(interval);
    }
    return QString::fromUtf8(texts::kIntervalleCadence)
        .arg(interval)
        .arg(derniereTrame_->lateSamples);
}

void TForm1::curseursTensionChanges(const VoltageCursors& curseurs)
{
    const bool redraw = curseurs.shown || curseursTension.shown;
    curseursTension = curseurs;
    if (fenetreMesures_) {
        fenetreMesures_->afficheCurseurs(curseursTension);
    }
    if (redraw) {
        redessineEcran();
    }
    afficheMesures();
}

void TForm1::suitCurseursTension()
{
    // The rolling display is drawn whole, with the lines where they now stand.
    if (enDefilement()) {
        redessineDefilement();
        return;
    }
    const LignesTension lignes = lignesDesCurseurs(curseursTension, etat);
    if (lignes == lignesTension_) {
        return;
    }
    deplaceLignesTension(Image1->canvas(), etat, lignesTension_, lignes);
    lignesTension_ = lignes;
    Image1->update();
}

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/fourier_plot.h"
#include "core/measure/fourier.h"
#include "core/text/number_format.h"
#include "window/file_dialogs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>

namespace torvane {

class FourierPlotView;
class ReadoutPanel;

// The "Spectre" window: the magnitude spectrum of the frame on the scope's screen, averaged over
// the last frames or not, with its peak hold, the memorised trace's spectrum over it, its
// readouts (the strongest line, its harmonics, their distortion) and a cursor on the plot. A
// top-level window of its own beside the main window, not modal; Escape, Ctrl+F and its close box
// close it, its closing never ends the program, and Ctrl+S in it saves the spectrum.
//
// It is given the scope's frames and never reaches into the scope's state. It computes the
// spectrum when a frame comes and when one of its own settings changes, and only then: the plot
// is drawn anew for what only changes the picture (the axes, the peak hold, the overlay, the
// cursor).
class FourierWindow final : public QWidget {
    Q_OBJECT

public:
    FourierWindow(QWidget* mainWindow, const NumberFormat& format);

    // A new frame on the scope's screen, its samples usPerSample microseconds apart: into the
    // average and the peak hold, and shown.
    void nouvelleTrame(std::span<const std::int32_t> samples, double usPerSample);
    // The scope's settings changed: the average and the peak hold start again from the frame
    // shown.
    void reglagesScopeChanges();
    // The scope shows no frame (the Normal and single-shot triggers before their first): the
    // plot shows none until the next.
    void sansTrame();
    // The rolling display has no frame: the window says so, until frames come again.
    void afficheDefilement(bool enDefilement);
    // The memorised trace's samples, none where there is no memorised trace.
    void memorise(std::span<const std::int32_t> samples, double usPerSample);

    // Ctrl+S: the spectrum shown as CSV, or the plot's picture, to a file the dialog asks for. A
    // file that cannot be written raises the error that the error box shows.
    void enregistre();
    // Cancels the save dialog that stands open, if one does.
    void fermeDialogue() { dialogues_.fermeDialogue(); }

    // What the window computes and shows, for the tests.
    const Spectre& spectre() const { return spectre_; }
    bool afficheUnSpectre() const { return trame_.has_value() && !enDefilement_; }

    // The controls and readouts, named as their captions, for the tests and the window itself.
    FourierPlotView* Plot;
    QComboBox* Fenetre;
    QComboBox* Moyennage;
    QCheckBox* MaintienCretes;
    QPushButton* RemiseAZero;
    QCheckBox* SansContinu;
    QComboBox* Echelle; // of the levels
    QCheckBox* FrequenceLog;
    QCheckBox* TraceMemorisee;
    ReadoutPanel* Pic;
    ReadoutPanel* NiveauPic;
    std::array<ReadoutPanel*, kDernierHarmoniqueListe - 1> Harmoniques;
    ReadoutPanel* Dht;
    ReadoutPanel* Curseur;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Trame {
        std::vector<std::int32_t> samples;
        double usPerSample = 0.0;
    };

    // A setting of the window's own that the spectrum is computed with: computed anew.
    void reglagesChanges();
    // The average and the peak hold cleared, then the frame shown taken in alone.
    void recommence();
    void calculeMemoire();
    void afficheLectures();
    // The plot drawn anew, and the cursor's readout.
    void dessine();
    AxesSpectre axes() const;
    void placeCurseur(int colonne);

    NumberFormat format_;
    FileDialogs dialogues_;
    Spectre spectre_;
    std::optional<Trame> trame_;                  // the frame on the scope's screen
    std::optional<Trame> memoire_;                // the memorised trace's samples
    const SpectreVeff* spectreMemoire_ = nullptr; // their spectrum, which spectre_ holds
    bool enDefilement_ = false;
    std::optional<double> curseurHz_; // the cursor's frequency, its line's bin
};

} // namespace torvane

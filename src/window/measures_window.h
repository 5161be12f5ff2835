// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/voltage_cursors.h"
#include "core/measure/measures_window_texts.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QWidget>

namespace torvane {

class ReadoutPanel;

// The "Mesures" window: the measurements of the frame on screen, the trace under each time
// cursor, and the voltage cursors with their settings, in readouts like the front panel's. A
// top-level window of its own beside the main window, not modal; Escape, Ctrl+M and its close
// box close it, and its closing never ends the program.
class MeasuresWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MeasuresWindow(QWidget* mainWindow);

    // Shows these values; a readout whose text is unchanged is not repainted.
    void affiche(const MeasuresWindowTexts& readout, const QString& echantillon);
    // Shows the voltage cursors' settings without reporting them back as a change.
    void afficheCurseurs(const VoltageCursors& curseurs);

    // The value panels, named as their labels, for the tests and the window itself.
    ReadoutPanel* Vmax;
    ReadoutPanel* Vmin;
    ReadoutPanel* Vcc;
    ReadoutPanel* Vmoy;
    ReadoutPanel* Veff;
    ReadoutPanel* Frequence;
    ReadoutPanel* Periode;
    ReadoutPanel* RapportCyclique;
    ReadoutPanel* Echantillon;
    ReadoutPanel* VT1;
    ReadoutPanel* VT2;
    ReadoutPanel* DeltaV;
    QCheckBox* CurseursTension;
    QDoubleSpinBox* V1;
    QDoubleSpinBox* V2;
    ReadoutPanel* DeltaV12;

signals:
    // The user changed the voltage cursors in the window: shown, or a level.
    void curseursChanges(const VoltageCursors& curseurs);

private:
    VoltageCursors curseurs() const;
    void niveauChange(QDoubleSpinBox* spin);
};

} // namespace torvane

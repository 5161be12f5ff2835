// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/measures_window.h"

#include "core/frame_units.h"
#include "core/measure/frame_measures.h"
#include "widgets/front_panel_fonts.h"
#include "widgets/readout_panel.h"
#include "window/window_texts.h"

#include <cmath>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace torvane {

namespace {

constexpr int kValueFontPx = 15;
// Wide enough for the longest value, "52,63 µs, 2800 en retard".
constexpr QSize kValueSize{180, 23};
constexpr int kSpacingPx = 6;

ReadoutPanel* valuePanel(const char* name)
{
    auto* panel = new ReadoutPanel(QString(), 0, nullptr);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFont(arialFont(kValueFontPx));
    panel->setFixedSize(kValueSize);
    return panel;
}

// A group of rows, each a label beside its value.
class Rows {
public:
    Rows(const char* caption, QVBoxLayout& into)
        : box_(new QGroupBox(text(caption)))
        , grid_(new QGridLayout(box_))
    {
        grid_->setHorizontalSpacing(kSpacingPx);
        grid_->setVerticalSpacing(kSpacingPx / 2);
        into.addWidget(box_);
    }

    template <typename Value>
    Value* add(const char* label, Value* value)
    {
        auto* caption = new QLabel(text(label));
        caption->setBuddy(value);
        grid_->addWidget(caption, rows_, 0);
        grid_->addWidget(value, rows_, 1);
        ++rows_;
        return value;
    }

    void addWide(QWidget* widget)
    {
        grid_->addWidget(widget, rows_, 0, 1, 2);
        ++rows_;
    }

private:
    QGroupBox* box_;
    QGridLayout* grid_;
    int rows_ = 0;
};

QDoubleSpinBox* levelSpin(const char* name)
{
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(kLowestCursorLevel * kVoltsPerStep, kHighestValue * kVoltsPerStep);
    spin->setSingleStep(kVoltsPerStep);
    spin->setDecimals(kVoltDecimals);
    spin->setSuffix(QStringLiteral(" V"));
    // A typed value counts once it is entered, not at every digit.
    spin->setKeyboardTracking(false);
    spin->setFixedSize(kValueSize);
    return spin;
}

std::int32_t levelOf(const QDoubleSpinBox& spin)
{
    return static_cast<std::int32_t>(std::lround(spin.value() / kVoltsPerStep));
}

} // namespace

MeasuresWindow::MeasuresWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window)
{
    setObjectName(QStringLiteral("Mesures"));
    setWindowTitle(text(texts::kMesures));
    setFont(arialFont(kFormFontPx));
    // Closing it leaves the program running: only the main window's closing ends it.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(kSpacingPx);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // One column, narrow enough to stand beside the main window on a screen 1366 pixels wide.
    Rows tension(texts::kGroupeTension, *layout);
    Vmax = tension.add(texts::kVmax, valuePanel("Vmax"));
    Vmin = tension.add(texts::kVmin, valuePanel("Vmin"));
    Vcc = tension.add(texts::kVcc, valuePanel("Vcc"));
    Vmoy = tension.add(texts::kVmoy, valuePanel("Vmoy"));
    Veff = tension.add(texts::kVeff, valuePanel("Veff"));

    Rows temps(texts::kGroupeTemps, *layout);
    Frequence = temps.add(texts::kFrequence, valuePanel("Frequence"));
    Periode = temps.add(texts::kPeriode, valuePanel("Periode"));
    RapportCyclique = temps.add(texts::kRapportCyclique, valuePanel("RapportCyclique"));
    Echantillon = temps.add(texts::kEchantillon, valuePanel("Echantillon"));

    Rows cursors(texts::kGroupeCurseurs, *layout);
    VT1 = cursors.add(texts::kVT1, valuePanel("VT1"));
    VT2 = cursors.add(texts::kVT2, valuePanel("VT2"));
    DeltaV = cursors.add(texts::kDeltaV, valuePanel("DeltaV"));
    CurseursTension = new QCheckBox(text(texts::kCurseursDeTension));
    CurseursTension->setObjectName(QStringLiteral("CurseursTension"));
    cursors.addWide(CurseursTension);
    V1 = cursors.add(texts::kV1, levelSpin("V1"));
    V2 = cursors.add(texts::kV2, levelSpin("V2"));
    DeltaV12 = cursors.add(texts::kV2MoinsV1, valuePanel("DeltaV12"));

    afficheCurseurs(VoltageCursors{});
    connect(CurseursTension, &QCheckBox::toggled, this,
            [this] { emit curseursChanges(curseurs()); });
    connect(V1, &QDoubleSpinBox::valueChanged, this, [this] { niveauChange(V1); });
    connect(V2, &QDoubleSpinBox::valueChanged, this, [this] { niveauChange(V2); });
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(Qt::CTRL | Qt::Key_M, this), &QShortcut::activated, this,
            &QWidget::close);
}

void MeasuresWindow::affiche(const MeasuresWindowTexts& readout, const QString& echantillon)
{
    Vmax->setTextIfChanged(readout.vmax);
    Vmin->setTextIfChanged(readout.vmin);
    Vcc->setTextIfChanged(readout.vcc);
    Vmoy->setTextIfChanged(readout.vmoy);
    Veff->setTextIfChanged(readout.veff);
    Frequence->setTextIfChanged(readout.frequence);
    Periode->setTextIfChanged(readout.periode);
    RapportCyclique->setTextIfChanged(readout.rapportCyclique);
    Echantillon->setTextIfChanged(echantillon);
    VT1->setTextIfChanged(readout.vT1);
    VT2->setTextIfChanged(readout.vT2);
    DeltaV->setTextIfChanged(readout.deltaV);
    DeltaV12->setTextIfChanged(readout.deltaV12);
}

void MeasuresWindow::afficheCurseurs(const VoltageCursors& curseurs)
{
    const QSignalBlocker quietBox(CurseursTension);
    const QSignalBlocker quietV1(V1);
    const QSignalBlocker quietV2(V2);
    CurseursTension->setChecked(curseurs.shown);
    V1->setValue(curseurs.niveauV1 * kVoltsPerStep);
    V2->setValue(curseurs.niveauV2 * kVoltsPerStep);
}

VoltageCursors MeasuresWindow::curseurs() const
{
    return {
        .shown = CurseursTension->isChecked(), .niveauV1 = levelOf(*V1), .niveauV2 = levelOf(*V2)};
}

// A typed value between two steps goes to the nearer step.
void MeasuresWindow::niveauChange(QDoubleSpinBox* spin)
{
    {
        const QSignalBlocker quiet(spin);
        spin->setValue(levelOf(*spin) * kVoltsPerStep);
    }
    emit curseursChanges(curseurs());
}

} // namespace torvane

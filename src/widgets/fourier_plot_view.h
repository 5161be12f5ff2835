// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"
#include "core/display/fourier_plot.h"

#include <vector>

#include <QImage>
#include <QString>
#include <QWidget>

namespace torvane {

// The labels round the plot: the frequency axis's below it, with its unit at its right end; the
// level axis's left of it, with its unit above them.
struct EtiquettesPlot {
    std::vector<Graduation> frequences;
    std::vector<Graduation> niveaux;
    QString uniteFrequence;
    QString uniteNiveau;
};

// The spectrum's plot: the canvas that its drawing goes into, pixel for pixel, in margins that
// hold the labels of its axes, and a message written over it where there is one. On a HiDPI
// screen each canvas pixel becomes a block of whole device pixels, never smoothed, and the labels
// are written at the screen's resolution. A left press on the plot's area gives its column.
class FourierPlotView final : public QWidget {
    Q_OBJECT

public:
    // The plot's area within the view.
    static constexpr int kMarginLeftPx = 40;
    static constexpr int kMarginTopPx = 16;
    static constexpr int kMarginRightPx = 24;
    static constexpr int kMarginBottomPx = 20;

    explicit FourierPlotView(QWidget* parent = nullptr);

    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }
    void afficheEtiquettes(EtiquettesPlot etiquettes);
    // Written over the middle of the plot; empty, none.
    void afficheMessage(const QString& message);
    const QString& message() const { return message_; }

    // What the view shows, margins and labels included, at its own size in pixels whatever the
    // scale factor.
    QImage picture() const;

signals:
    void colonneCliquee(int colonne);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paint(QPainter& painter) const;

    Canvas canvas_;
    EtiquettesPlot etiquettes_;
    QString message_;
};

} // namespace torvane

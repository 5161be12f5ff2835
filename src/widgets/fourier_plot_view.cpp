// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/fourier_plot_view.h"

#include "widgets/canvas_image.h"
#include "widgets/front_panel_fonts.h"
#include "widgets/pointer_pixel.h"

#include <utility>

#include <QMouseEvent>
#include <QPainter>

namespace torvane {

namespace {

// Draws a plot of fixed size: the canvas in the middle, graduations and units in the margins, and
// a message box on top when there is a message. The two affiche methods store what to show and ask
// for a repaint, so the drawing itself comes later through paintEvent. picture() runs the same
// paint() on an image, without waiting for a repaint. A left click on the plot goes out as a
// column number.
constexpr int kLabelFontPx = 11;
constexpr int kLabelGapPx = 4;       // between the plot's edge and its labels
constexpr int kMessagePaddingPx = 8; // round the message's text, on its box
constexpr QRgb kMessageBox = 0xFFFFFFFFU;

} // namespace

FourierPlotView::FourierPlotView(QWidget* parent)
    : QWidget(parent)
    , canvas_(kPlotWidthPx, kPlotHeightPx)
{
    setFixedSize(kMarginLeftPx + kPlotWidthPx + kMarginRightPx,
                 kMarginTopPx + kPlotHeightPx + kMarginBottomPx);
    // Qt no longer clears the background before a paint, so paint() must cover the whole widget
    // itself; its first fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FourierPlotView::afficheEtiquettes(EtiquettesPlot etiquettes)
{
    etiquettes_ = std::move(etiquettes);
    update();
}

void FourierPlotView::afficheMessage(const QString& message)
{
    message_ = message;
    update();
}

QImage FourierPlotView::picture() const
{
    // The pixels of a new QImage are uninitialised; the fill that opens paint() sets them all.
    QImage picture(size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    paint(painter);
    return picture;
}

void FourierPlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter);
}

void FourierPlotView::paint(QPainter& painter) const
{
    painter.fillRect(QRect(QPoint(), size()), palette().window());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect plot(kMarginLeftPx, kMarginTopPx, kPlotWidthPx, kPlotHeightPx);
    painter.drawImage(plot, canvasImage(canvas_));

    painter.setFont(arialFont(kLabelFontPx));
    painter.setPen(palette().windowText().color());
    const int labelHeight = painter.fontMetrics().height();
    // QRect::bottom() is the last row inside the plot, hence the + 1 to reach the first row under
    // it.
    const int below = plot.bottom() + 1 + kLabelGapPx;
    constexpr int kWideLabelPx = 48; // wider than any label, centred on its line
    for (const Graduation& graduation : etiquettes_.frequences) {
        if (!graduation.texte.empty()) {
            // A graduation at position 100 gets a box from 76 to 124 from the plot's left edge, so
            // its text is centred on 100.
            painter.drawText(QRect(plot.left() + graduation.position - kWideLabelPx / 2, below,
                                   kWideLabelPx, labelHeight),
                             Qt::AlignHCenter | Qt::AlignTop,
                             QString::fromStdString(graduation.texte));
        }
    }
    painter.drawText(QRect(plot.right() + 1, below, kMarginRightPx, labelHeight),
                     Qt::AlignHCenter | Qt::AlignTop, etiquettes_.uniteFrequence);
    const int labelsRight = plot.left() - kLabelGapPx;
    for (const Graduation& graduation : etiquettes_.niveaux) {
        painter.drawText(
            QRect(0, plot.top() + graduation.position - labelHeight / 2, labelsRight, labelHeight),
            Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(graduation.texte));
    }
    painter.drawText(QRect(0, 0, labelsRight, kMarginTopPx), Qt::AlignRight | Qt::AlignTop,
                     etiquettes_.uniteNiveau);

    if (!message_.isEmpty()) {
        painter.setFont(arialFont(kFormFontPx));
        // Measured with the same font, rectangle and flags as the drawText below, so that the box
        // fits the text as wrapped.
        QRect box =
            painter.fontMetrics().boundingRect(plot, Qt::AlignCenter | Qt::TextWordWrap, message_);
        box.adjust(-kMessagePaddingPx, -kMessagePaddingPx, kMessagePaddingPx, kMessagePaddingPx);
        painter.fillRect(box, QColor::fromRgb(kMessageBox));
        painter.setPen(Qt::black);
        painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, message_);
    }
}

void FourierPlotView::mousePressEvent(QMouseEvent* event)
{
    // Counted from the plot's top left corner: a press in the margins falls outside the rectangle
    // and emits nothing, and the column runs from 0 to kPlotWidthPx - 1.
    const QPoint pixel = pixelUnderPointer(*this, *event) - QPoint(kMarginLeftPx, kMarginTopPx);
    if (event->button() == Qt::LeftButton &&
        QRect(0, 0, kPlotWidthPx, kPlotHeightPx).contains(pixel)) {
        emit colonneCliquee(pixel.x());
    }
}

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/button_pictures.h"

#include <functional>

#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace torvane {
namespace {

// The greyed image of a disabled button: every drawn pixel in one mid grey with a white
// highlight below and to the right, the look of an engraved picture.
QImage greyed(const QImage& normal)
{
    QImage result(normal.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    const QRgb highlight = qRgb(255, 255, 255);
    const QRgb shadow = qRgb(128, 128, 128);
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            if (qAlpha(normal.pixel(x, y)) == 0) {
                continue;
            }
            if (x + 1 < result.width() && y + 1 < result.height()) {
                result.setPixel(x + 1, y + 1, highlight);
            }
        }
    }
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            if (qAlpha(normal.pixel(x, y)) != 0) {
                result.setPixel(x, y, shadow);
            }
        }
    }
    return result;
}

QPixmap twoImages(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage normal(width, height, QImage::Format_ARGB32);
    normal.fill(Qt::transparent);
    {
        QPainter painter(&normal);
        draw(painter);
    }
    QImage both(2 * width, height, QImage::Format_ARGB32);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawImage(0, 0, normal);
    painter.drawImage(width, 0, greyed(normal));
    return QPixmap::fromImage(both);
}

} // namespace

QPixmap capturePicture()
{
    return twoImages(16, 16, [](QPainter& painter) {
        painter.setPen(Qt::black);
        painter.drawLine(1, 1, 1, 14);
        painter.drawLine(1, 14, 14, 14);
        painter.setPen(QColor(255, 0, 0));
        painter.drawPolyline(QPolygon({{2, 11}, {5, 4}, {8, 9}, {11, 3}, {14, 8}}));
        painter.setPen(QColor(0, 0, 255));
        painter.drawPolyline(QPolygon({{2, 8}, {5, 12}, {8, 6}, {11, 11}, {14, 5}}));
    });
}

QPixmap memorisePicture()
{
    return twoImages(16, 16, [](QPainter& painter) {
        // The sheet of paper, with its folded corner.
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygon({{1, 0}, {7, 0}, {9, 2}, {9, 8}, {1, 8}}));
        // The diskette, with its label and shutter.
        painter.setBrush(QColor(0, 0, 128));
        painter.drawRect(5, 9, 10, 6);
        painter.fillRect(7, 10, 6, 2, Qt::white);
        painter.fillRect(8, 13, 4, 2, QColor(192, 192, 192));
        // The red arrow from the sheet down into the diskette.
        painter.setPen(QColor(255, 0, 0));
        painter.setBrush(QColor(255, 0, 0));
        painter.drawLine(12, 1, 12, 6);
        painter.drawPolygon(QPolygon({{10, 6}, {14, 6}, {12, 8}}));
    });
}

QPixmap quitterPicture()
{
    return twoImages(18, 20, [](QPainter& painter) {
        QPen pen(QColor(255, 0, 0));
        pen.setWidth(3);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(3, 4, 14, 15);
        painter.drawLine(14, 4, 3, 15);
    });
}

} // namespace torvane

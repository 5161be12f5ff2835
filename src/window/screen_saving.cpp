// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/screen_saving.h"

#include "program/file_replacement.h"
#include "widgets/canvas_image.h"
#include "window/window_texts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace torvane {

namespace {

const QString kPng = QStringLiteral("png");
const QString kCsv = QStringLiteral("csv");

QByteArray pngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QString impossible(const QString& path, const QString& reason)
{
    return QString::fromUtf8(texts::kCannotSave).arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QStringList saveFormatFilters()
{
    return {QString::fromUtf8(texts::kPngFormat), QString::fromUtf8(texts::kCsvFormat)};
}

QString extensionFor(const QString& chosenFilter)
{
    return chosenFilter == saveFormatFilters().at(1) ? kCsv : kPng;
}

QString withExtension(const QString& path, const QString& chosenFilter)
{
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + extensionFor(chosenFilter);
}

QImage screenPicture(const Canvas& canvas)
{
    return canvasImage(canvas).copy();
}

std::optional<QString> enregistre(const QString& path, const Canvas& canvas, Frame frame)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (extension == kPng) {
        bytes = pngOf(screenPicture(canvas));
    } else if (extension == kCsv) {
        bytes = QByteArray::fromStdString(frameCsv(frame));
    } else {
        return impossible(path, QString::fromUtf8(texts::kUnknownExtension));
    }
    // The window must go on answering: a FIFO or a device that takes no bytes is given up.
    const int error =
        replaceFile(QFile::encodeName(path).toStdString(),
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    Waiting::Bounded);
    if (error != 0)
        return impossible(path, texts::raisonEnFrancais(error));
    return std::nullopt;
}

} // namespace torvane

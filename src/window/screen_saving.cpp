// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/screen_saving.h"

#include "core/files/sigrok_session.h"
#include "system/file_replacement.h"
#include "widgets/canvas_image.h"
#include "window/error_box.h"
#include "window/window_texts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace torvane {

namespace {

const QString kPng = QStringLiteral("png");
const QString kCsv = QStringLiteral("csv");
const QString kSession = QStringLiteral("sr");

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
    return QString::fromUtf8(texts::kCannotSave).arg(shownFileName(path), reason);
}

} // namespace

QStringList saveFormatFilters()
{
    return {QString::fromUtf8(texts::kPngFormat), QString::fromUtf8(texts::kCsvFormat),
            QString::fromUtf8(texts::kSessionFormat)};
}

QString extensionFor(const QString& chosenFilter)
{
    const QStringList filters = saveFormatFilters();
    if (chosenFilter == filters.at(1)) {
        return kCsv;
    }
    if (chosenFilter == filters.at(2)) {
        return kSession;
    }
    return kPng;
}

QString withExtension(const QString& path, const QString& chosenFilter)
{
    if (!QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    return path + u'.' + extensionFor(chosenFilter);
}

QString dossierDeDepart()
{
    // The desktop names a pictures folder even where none was made: a dialog opened on it would
    // offer a file of that name.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
        return pictures;
    }
    return QDir::homePath();
}

QString nomPropose(const QDateTime& when, const QString& chosenFilter)
{
    return QString::fromUtf8(texts::kProposedName)
               .arg(when.toString(QStringLiteral("yyyyMMdd-HHmmss"))) +
           u'.' + extensionFor(chosenFilter);
}

QStringList referenceFormatFilters()
{
    return {QString::fromUtf8(texts::kReferenceFormats), QString::fromUtf8(texts::kCsvFormat),
            QString::fromUtf8(texts::kSessionFormat), QString::fromUtf8(texts::kAllFiles)};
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
    } else if (extension == kSession) {
        bytes = QByteArray::fromStdString(sigrokSession(frame));
    } else {
        return impossible(path, QString::fromUtf8(texts::kUnknownExtension));
    }
    // The window must go on answering: a FIFO or a device that takes no bytes is given up.
    const int error =
        replaceFile(QFile::encodeName(path).toStdString(),
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    Waiting::Bounded);
    if (error != 0) {
        return impossible(path, texts::raisonEnFrancais(error));
    }
    return std::nullopt;
}

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/screen_saving.h"

#include "core/files/roll_csv.h"
#include "core/files/roll_session.h"
#include "core/files/sigrok_session.h"
#include "system/file_replacement.h"
#include "widgets/canvas_image.h"
#include "window/error_box.h"
#include "window/window_texts.h"

#include <functional>
#include <string>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace torvane {

namespace {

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

// The samples as each format writes them, worked out only for the format asked for.
struct SampleFiles {
    std::function<std::string()> csv;
    std::function<std::string()> session;
};

std::optional<QString> enregistreSelon(const QString& path, const Canvas& canvas,
                                       const SampleFiles& samples)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (extension == QLatin1String(kPictureExtension)) {
        bytes = pngOf(screenPicture(canvas));
    } else if (extension == QLatin1String(kCsvExtension)) {
        bytes = QByteArray::fromStdString(samples.csv());
    } else if (extension == QLatin1String(kSessionExtension)) {
        bytes = QByteArray::fromStdString(samples.session());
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

} // namespace

QImage screenPicture(const Canvas& canvas)
{
    return canvasImage(canvas).copy();
}

std::optional<QString> enregistre(const QString& path, const Canvas& canvas, Frame frame)
{
    return enregistreSelon(
        path, canvas,
        {[frame] { return frameCsv(frame); }, [frame] { return sigrokSession(frame); }});
}

std::optional<QString> enregistre(const QString& path, const Canvas& canvas,
                                  const std::vector<EchantillonDate>& roll)
{
    return enregistreSelon(
        path, canvas,
        {[&roll] { return rollCsv(roll); }, [&roll] { return rollSigrokSession(roll); }});
}

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/screen_saving.h"

#include "core/files/fourier_csv.h"
#include "core/files/roll_csv.h"
#include "core/files/roll_session.h"
#include "core/files/sigrok_session.h"
#include "system/file_replacement.h"
#include "widgets/canvas_image.h"
#include "window/error_box.h"
#include "window/window_texts.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace torvane {

namespace {

// Chooses a file format by the path's extension, builds the whole content in memory and hands it
// to replaceFile. Each enregistre overload gives enregistreSelon a table of extensions and
// functions, and only the matching function runs; pictures go through pngOf, which encodes into a
// byte array. An empty result means the file was saved, and a text says why it was not. The
// functions may capture their sources by reference because they run before enregistreSelon
// returns.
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
    // Both arguments go into one arg call, which fills the places in a single pass: a file name
    // that itself contains "%2" is left as it is.
    return QString::fromUtf8(texts::kCannotSave).arg(shownFileName(path), reason);
}

// A format a file can be saved in: its extension, and its bytes, worked out only for the format
// asked for.
struct FileFormat {
    const char* extension;
    std::function<QByteArray()> bytes;
};

// Saves in the format the path's extension names; any other is refused with `autres`, the
// formats there are.
std::optional<QString> enregistreSelon(const QString& path,
                                       std::initializer_list<FileFormat> formats,
                                       const char* autres = texts::kUnknownExtension)
{
    // Only what follows the last dot counts, in any case: "essai.2.PNG" gives "png". A name
    // without a dot gives an empty extension, which matches no format.
    const QString extension = QFileInfo(path).suffix().toLower();
    const auto format = std::find_if(formats.begin(), formats.end(), [&](const FileFormat& f) {
        return extension == QLatin1String(f.extension);
    });
    // Refused before any content is built or the file is touched.
    if (format == formats.end()) {
        return impossible(path, QString::fromUtf8(autres));
    }
    // Needs a name of its own: the view passed to replaceFile points into these bytes without
    // copying them.
    const QByteArray bytes = format->bytes();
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
    // The deep copy has pixels of its own, so later drawing on the canvas cannot alter a picture
    // already handed out, such as the one copieEcran puts on the clipboard.
    return canvasImage(canvas).copy();
}

std::optional<QString> enregistre(const QString& path, const Canvas& canvas, Frame frame)
{
    return enregistreSelon(
        path,
        {{kPictureExtension, [&canvas] { return pngOf(screenPicture(canvas)); }},
         {kCsvExtension, [frame] { return QByteArray::fromStdString(frameCsv(frame)); }},
         {kSessionExtension, [frame] { return QByteArray::fromStdString(sigrokSession(frame)); }}});
}

std::optional<QString> enregistre(const QString& path, const Canvas& canvas,
                                  const std::vector<EchantillonDate>& roll)
{
    // The roll may be a temporary of the caller's: it outlives this call, and the functions
    // holding a reference to it are done by then.
    return enregistreSelon(
        path, {{kPictureExtension, [&canvas] { return pngOf(screenPicture(canvas)); }},
               {kCsvExtension, [&roll] { return QByteArray::fromStdString(rollCsv(roll)); }},
               {kSessionExtension,
                [&roll] { return QByteArray::fromStdString(rollSigrokSession(roll)); }}});
}

std::optional<QString> enregistre(const QString& path, const QImage& plot,
                                  const SpectreVeff& spectre)
{
    // This table has no session format, so a ".sr" path is refused here, with a message of the
    // spectrum's own in place of the default one.
    return enregistreSelon(
        path,
        {{kPictureExtension, [&plot] { return pngOf(plot); }},
         {kCsvExtension, [&spectre] { return QByteArray::fromStdString(spectreCsv(spectre)); }}},
        texts::kUnknownSpectrumExtension);
}

} // namespace torvane

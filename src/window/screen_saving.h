// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/roll_recorder.h"
#include "core/display/canvas.h"
#include "core/files/frame_csv.h"
#include "core/measure/fourier.h"

#include <optional>
#include <vector>

#include <QImage>
#include <QString>

namespace torvane {

// The extensions that choose what enregistre writes: the screen picture, the frame as CSV, the
// frame as a sigrok session.
inline constexpr char kPictureExtension[] = "png";
inline constexpr char kCsvExtension[] = "csv";
inline constexpr char kSessionExtension[] = "sr";

// The screen picture as shown: the canvas's own pixels, whatever the window's scale factor.
QImage screenPicture(const Canvas& canvas);

// Saves to path, chosen by its extension: ".png" the screen picture, ".csv" the frame, ".sr" the
// frame as a sigrok session, as FileReplacement writes files: a regular file whole or not at all,
// a FIFO or a device in place, never waiting long for one that takes nothing. Gives the text of the
// error box when it could not, in French.
std::optional<QString> enregistre(const QString& path, const Canvas& canvas, Frame frame);
// The same for a roll: ".csv" and ".sr" hold the samples the screen shows, with their times.
std::optional<QString> enregistre(const QString& path, const Canvas& canvas,
                                  const std::vector<EchantillonDate>& roll);
// The same for the spectrum window: ".png" the plot's picture, ".csv" the spectrum.
std::optional<QString> enregistre(const QString& path, const QImage& plot,
                                  const SpectreVeff& spectre);

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"
#include "core/files/frame_csv.h"

#include <optional>

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

namespace torvane {

// The save dialog's three formats, the picture first, then the frame as CSV and as a sigrok
// session: a name without an extension takes the one of the format chosen in the dialog.
QStringList saveFormatFilters();
QString extensionFor(const QString& chosenFilter);
QString withExtension(const QString& path, const QString& chosenFilter);

// Where the save and open dialogs first open: the user's pictures folder where it exists, else
// the home folder. Afterwards they open in the last folder used.
QString dossierDeDepart();

// The name the save dialog proposes: "torvane-YYYYMMDD-HHMMSS" at that local time, with the
// extension of the format chosen.
QString nomPropose(const QDateTime& when, const QString& chosenFilter);

// The formats the open dialog lists for a reference trace, both together first.
QStringList referenceFormatFilters();

// The screen picture as shown: the canvas's own pixels, whatever the window's scale factor.
QImage screenPicture(const Canvas& canvas);

// Saves to path, chosen by its extension: ".png" the screen picture, ".csv" the frame, ".sr" the
// frame as a sigrok session, as
// FileReplacement writes files: a regular file whole or not at all, a FIFO or a device in place,
// never waiting long for one that takes nothing. Gives the text of the error box when it could
// not, in French.
std::optional<QString> enregistre(const QString& path, const Canvas& canvas, Frame frame);

} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/window_texts.h"

#include <optional>

#include <QDateTime>
#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace torvane {

// The save dialog's formats for the screen: the picture first, then the frame as CSV and as a
// sigrok session; for the spectrum window: its picture, then the spectrum as CSV. A name without
// an extension takes the one of the format chosen in the dialog, the one its filter names.
QStringList saveFormatFilters();
QStringList spectrumFormatFilters();
QString extensionFor(const QString& chosenFilter);
QString withExtension(const QString& path, const QString& chosenFilter);

// The name the save dialog proposes: "torvane-YYYYMMDD-HHMMSS" at that local time (the stem's %1),
// with the extension of the format chosen.
QString nomPropose(const QDateTime& when, const QString& chosenFilter,
                   const char* stem = texts::kProposedName);

// The formats the open dialog lists for a reference trace, both together first.
QStringList referenceFormatFilters();

// Where the save and open dialogs first open: the user's pictures folder where it exists, else
// the home folder. Afterwards they open in the last folder used.
QString dossierDeDepart();

// The dialogs of Ctrl+S and Ctrl+O, over the window that opens them: each asks for one file and
// gives its path, or nothing when the user cancels. They open where the last one chose a file.
// Each runs a message loop of its own, in which the program's messages go on being handled; the
// display loop waits for it.
class FileDialogs final {
public:
    explicit FileDialogs(QWidget& window);

    // Where to save, in a dialog of that title, in one of these formats, proposing a name of that
    // stem: the path with the chosen format's extension when the name typed has none.
    std::optional<QString> choisitEnregistrement(const char* title = texts::kSaveDialogTitle,
                                                 const QStringList& formats = saveFormatFilters(),
                                                 const char* stem = texts::kProposedName);
    // Which existing file to load as the reference trace.
    std::optional<QString> choisitReference();
    // Cancels the dialog that stands open, if one does. A dialog of the desktop's own is no
    // window of the program's: closing the program's windows leaves it standing unless it is
    // told.
    void fermeDialogue();

private:
    // The folder a dialog opens in: the last one used, at first the starting folder.
    QString dossierDuDialogue();
    // Runs the dialog; the file chosen, whose folder the next dialog opens in.
    std::optional<QString> choix(QFileDialog& dialog);

    QWidget& window_;
    QString dernierDossier_;               // where the next dialog opens, once one has opened
    QPointer<QFileDialog> dialogueOuvert_; // the save or open dialog, while it stands open
};

} // namespace torvane

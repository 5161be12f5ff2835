// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/file_dialogs.h"

#include "window/screen_saving.h"
#include "window/window_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace torvane {

// Asks the user for one file to save to or load from, and settles its starting folder, proposed
// name and extension. The filter strings serve twice: the dialog lists them, and extensionFor
// reads the extension back out of the one chosen. Both choosers set up a QFileDialog on the stack
// and hand it to choix, which runs it and remembers an accepted file's folder for the next dialog.
// While it runs, dialogueOuvert_ points at it, so that fermeDialogue can cancel it from within its
// message loop.
QStringList saveFormatFilters()
{
    return {QString::fromUtf8(texts::kPngFormat), QString::fromUtf8(texts::kCsvFormat),
            QString::fromUtf8(texts::kSessionFormat)};
}

QStringList spectrumFormatFilters()
{
    return {QString::fromUtf8(texts::kPngFormat), QString::fromUtf8(texts::kSpectreCsvFormat)};
}

QString extensionFor(const QString& chosenFilter)
{
    // Each format's filter ends with its one pattern, "(*.csv)".
    const qsizetype start = chosenFilter.lastIndexOf(QLatin1String("(*."));
    if (start < 0 || !chosenFilter.endsWith(u')')) {
        return QString::fromLatin1(kPictureExtension);
    }
    // In "CSV (*.csv)", 11 characters with start at 4, this takes 3 characters from position 7:
    // "csv".
    return chosenFilter.mid(start + 3, chosenFilter.size() - start - 4);
}

QString withExtension(const QString& path, const QString& chosenFilter)
{
    // Whatever follows the last dot counts as an extension, even one no format uses: "trace.v2"
    // stays as it is, while "trace" becomes "trace.csv" under a CSV filter.
    if (!QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    return path + u'.' + extensionFor(chosenFilter);
}

QString nomPropose(const QDateTime& when, const QString& chosenFilter, const char* stem)
{
    return QString::fromUtf8(stem).arg(when.toString(QStringLiteral("yyyyMMdd-HHmmss"))) + u'.' +
           extensionFor(chosenFilter);
}

QStringList referenceFormatFilters()
{
    return {QString::fromUtf8(texts::kReferenceFormats), QString::fromUtf8(texts::kCsvFormat),
            QString::fromUtf8(texts::kSessionFormat), QString::fromUtf8(texts::kAllFiles)};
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

FileDialogs::FileDialogs(QWidget& window)
    : window_(window)
{}

std::optional<QString>
FileDialogs::choisitEnregistrement(const char* title, const QStringList& formats, const char* stem)
{
    QFileDialog dialog(&window_, QString::fromUtf8(title), dossierDuDialogue());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(formats);
    // The dialog gives a bare name the chosen format's extension before it asks about replacing;
    // the name it proposes follows the format until the user types one of his own.
    const QDateTime now = QDateTime::currentDateTime();
    QString propose;
    const auto extensionOf = [&](const QString& filter) {
        // Set before the early return below, so that a name the user typed still gets the
        // extension of the format chosen last.
        dialog.setDefaultSuffix(extensionFor(filter));
        const QStringList typed = dialog.selectedFiles();
        // On the first call propose is empty and a name is put in; later a name that differs from
        // the last proposal is the user's own and is left alone.
        if (!propose.isEmpty() &&
            (typed.isEmpty() || QFileInfo(typed.first()).fileName() != propose)) {
            return;
        }
        propose = nomPropose(now, filter, stem);
        dialog.selectFile(propose);
    };
    // Called once by hand, since filterSelected reports only later choices; it must follow
    // setNameFilters, which decides the selected filter.
    extensionOf(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, extensionOf);
    const std::optional<QString> chosen = choix(dialog);
    if (!chosen) {
        return std::nullopt;
    }
    return withExtension(*chosen, dialog.selectedNameFilter());
}

std::optional<QString> FileDialogs::choisitReference()
{
    QFileDialog dialog(&window_, QString::fromUtf8(texts::kOpenDialogTitle), dossierDuDialogue());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(referenceFormatFilters());
    return choix(dialog);
}

void FileDialogs::fermeDialogue()
{
    // Rejecting makes exec in choix return, so the chooser gives nothing and the remembered folder
    // stays as it was.
    if (dialogueOuvert_) {
        dialogueOuvert_->reject();
    }
}

QString FileDialogs::dossierDuDialogue()
{
    if (dernierDossier_.isEmpty()) {
        dernierDossier_ = dossierDeDepart();
    }
    return dernierDossier_;
}

std::optional<QString> FileDialogs::choix(QFileDialog& dialog)
{
    // Must be set before exec, which returns only once the dialog is closed.
    dialogueOuvert_ = &dialog;
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    dialogueOuvert_ = nullptr;
    if (!chosen) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().first();
    dernierDossier_ = QFileInfo(path).absolutePath();
    return path;
}

} // namespace torvane

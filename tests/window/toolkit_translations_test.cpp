// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's save dialog on a French and on a German desktop: its buttons and labels in the
// desktop's language, from the toolkit's own translations.
#include "window/file_dialogs.h"
#include "window/toolkit_translations.h"
#include "window/window_texts.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

namespace torvane {
namespace {

struct Desktop {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
    QStringList buttons; // the dialog's buttons, as the user reads them
    QStringList labels;  // the labels of the folder, the name and the format
};

class SaveDialogOnADesktop : public ::testing::TestWithParam<Desktop> {};

TEST_P(SaveDialogOnADesktop, SpeaksItsLanguage)
{
    const Desktop& desktop = GetParam();
    QTranslator* translator = installToolkitTranslations(
        *QCoreApplication::instance(), QLocale(desktop.language, desktop.territory));
    ASSERT_NE(translator, nullptr) << "the toolkit's translations are not installed "
                                      "(qt6-translations-l10n)";
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    {
        // As the window opens it.
        QFileDialog dialog(nullptr, QString::fromUtf8(texts::kSaveDialogTitle));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(saveFormatFilters());
        dialog.show();
        QCoreApplication::processEvents();
        QStringList buttons;
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            buttons << button->text();
        }
        QStringList labels;
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            labels << dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
        }
        EXPECT_EQ(buttons.join(" | ").toStdString(), desktop.buttons.join(" | ").toStdString());
        EXPECT_EQ(labels.join(" | ").toStdString(), desktop.labels.join(" | ").toStdString());
    }
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, SaveDialogOnADesktop,
    ::testing::Values(Desktop{"French",
                              QLocale::French,
                              QLocale::France,
                              {"&Enregistrer", "Annuler"},
                              {"Voir dans :", "&Nom de fichier :", "Fichiers de type :"}},
                      Desktop{"German",
                              QLocale::German,
                              QLocale::Germany,
                              {"S&peichern", "Abbrechen"},
                              {"Suchen in:", "Datei&name:", "Dateien des Typs:"}}),
    [](const ::testing::TestParamInfo<Desktop>& desktop) {
        return std::string(desktop.param.name);
    });

} // namespace
} // namespace torvane

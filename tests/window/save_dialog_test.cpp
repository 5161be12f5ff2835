// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/frame_csv.h"
#include "core/files/sigrok_session.h"
#include "support/file_bytes.h"
#include "support/file_dialog.h"
#include "support/french_settings.h"
#include "support/scratch_folder.h"
#include "support/sigrok_cli.h"
#include "support/steady_port.h"
#include "support/text_lines.h"
#include "widgets/screen_view.h"
#include "window/file_dialogs.h"
#include "window/tform1.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShortcut>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::ScratchFolder;

// A home of its own, whose desktop names a pictures folder that exists or not.
class SaveDialog : public ::testing::Test {
protected:
    SaveDialog()
    {
        previousHome_ = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
        ::setenv("HOME", home.file("").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
        std::filesystem::create_directories(home.file("config"));
        std::ofstream(home.file("config/user-dirs.dirs"))
            << "XDG_PICTURES_DIR=\"" << home.file("Images") << "\"\n";
    }
    ~SaveDialog() override
    {
        ::setenv("HOME", previousHome_.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }

    QString pictures() const { return QString::fromStdString(home.file("Images")); }
    QString homeFolder() const
    {
        return QDir(QString::fromStdString(home.file(""))).absolutePath();
    }

    ScratchFolder home;
    testing::FrenchSettings settings;

private:
    std::string previousHome_;
};

TEST_F(SaveDialog, OpensFirstInThePicturesFolderWhereItExistsElseAtHome)
{
    ASSERT_TRUE(home.made());
    EXPECT_EQ(QDir(dossierDeDepart()).absolutePath(), homeFolder());
    std::filesystem::create_directories(home.file("Images"));
    EXPECT_EQ(QDir(dossierDeDepart()).absolutePath(), QDir(pictures()).absolutePath());
}

TEST_F(SaveDialog, ProposesTheLocalDateAndTimeWithTheFormatsExtension)
{
    const QDateTime when(QDate(2026, 12, 25), QTime(1, 2, 3));
    const QStringList formats = saveFormatFilters();
    ASSERT_EQ(formats.size(), 3);
    EXPECT_EQ(formats.at(2), "Session sigrok (*.sr)");
    EXPECT_EQ(nomPropose(when, formats.at(0)), "torvane-20261225-010203.png");
    EXPECT_EQ(nomPropose(when, formats.at(1)), "torvane-20261225-010203.csv");
    EXPECT_EQ(nomPropose(when, formats.at(2)), "torvane-20261225-010203.sr");
    const QStringList spectrum = spectrumFormatFilters();
    ASSERT_EQ(spectrum.size(), 2);
    EXPECT_EQ(nomPropose(when, spectrum.at(0), texts::kNomProposeSpectre),
              "torvane-spectre-20261225-010203.png");
    EXPECT_EQ(nomPropose(when, spectrum.at(1), texts::kNomProposeSpectre),
              "torvane-spectre-20261225-010203.csv");
}

// What the dialog showed when it opened, and after the session format was chosen.
struct Seen {
    QString folder;
    QString proposed;
    QString proposedAsSession;
};

// Ctrl+S, the dialog looked at, then the session format chosen, `chosen` typed and OK.
Seen saveThroughTheDialog(TForm1& form, const QString& chosen)
{
    QShortcut* save = testing::shortcutOf(form, QKeySequence(QKeySequence::Save));
    Seen seen;
    if (save == nullptr) {
        return seen;
    }
    EXPECT_TRUE(testing::answerFileDialog(*save, [&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr) {
            return;
        }
        seen.folder = dialog.directory().absolutePath();
        seen.proposed = name->text();
        if (!testing::chooseFormat(dialog, 2)) {
            return;
        }
        seen.proposedAsSession = name->text();
        if (testing::typeFileName(dialog, chosen)) {
            static_cast<QDialog&>(dialog).accept();
        }
    }));
    return seen;
}

TEST_F(SaveDialog, ProposesATimedNameAndSavesASessionThatSigrokCliReads)
{
    ASSERT_TRUE(home.made());
    std::filesystem::create_directories(home.file("Images"));
    const ScratchFolder elsewhere;
    ASSERT_TRUE(elsewhere.made());
    testing::SteadyPort port(0x00);
    TForm1 form(port, {});
    form.tourDeBalayage();
    const std::string first = elsewhere.file("trame.sr");
    const Seen opening = saveThroughTheDialog(form, QString::fromStdString(first));
    EXPECT_EQ(opening.folder, QDir(pictures()).absolutePath());
    const QRegularExpression timed(QStringLiteral("^torvane-\\d{8}-\\d{6}\\.png$"));
    EXPECT_TRUE(timed.match(opening.proposed).hasMatch()) << opening.proposed.toStdString();
    EXPECT_EQ(opening.proposedAsSession,
              opening.proposed.left(opening.proposed.size() - 3) + QStringLiteral("sr"));

    // The session on disk is the frame on screen, as sigrok-cli reads it.
    const FrameReading read = readSigrokSession(testing::fileBytes(first));
    ASSERT_TRUE(read.samples) << read.refusal;
    EXPECT_TRUE(
        std::equal(read.samples->begin(), read.samples->end(), form.etat.echantillons.begin()));
    TORVANE_REQUIRE_SIGROK_CLI(client);
    const testing::Ended shown = testing::runSigrokCli(client, {"-i", first, "--show"});
    EXPECT_NE(shown.out.find("Samplerate: 19000"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("Analog sample count: 2800"), std::string::npos) << shown.out;
    const testing::Ended analog = testing::runSigrokCli(client, {"-i", first, "-O", "analog"});
    const std::vector<std::string> lines = testing::linesOf(analog.out);
    ASSERT_EQ(lines.size(), std::size_t{kSamplesPerFrame});
    const std::vector<std::string> csv = testing::linesOf(frameCsv(*read.samples));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string volts = csv[i + 1].substr(csv[i + 1].rfind(',') + 1);
        ASSERT_EQ(lines[i], "CH1: " + volts + " V DC") << "sample " << i;
    }

    // Afterwards the dialog opens in the last folder used.
    const Seen again = saveThroughTheDialog(form, QString::fromStdString(elsewhere.file("b.sr")));
    EXPECT_EQ(again.folder, QDir(QString::fromStdString(elsewhere.file(""))).absolutePath());
}

} // namespace
} // namespace torvane

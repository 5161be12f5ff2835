// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+S and Ctrl+C on the real window: the picture saved and copied is the screen's own pixels,
// the frame saved is the one on the screen, a failure says why in French and leaves no file, and
// the program still ends cleanly when it is stopped while the save dialog stands open.
#include "core/frame_csv.h"
#include "program/stop_signals.h"
#include "support/fake_ports.h"
#include "support/french_settings.h"
#include "support/stop_request.h"
#include "widgets/screen_view.h"
#include "widgets/spin_edit.h"
#include "window/screen_saving.h"
#include "window/tform1.h"

#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// Texts in failure messages as text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace torvane {
namespace {

using Samples = std::array<std::int32_t, kSamplesPerFrame>;

// A converter whose line stays at one level, which the test may move between frames.
class LevelPort final : public Port {
public:
    std::uint8_t read(std::uint16_t) override
    {
        ++reads;
        return status;
    }
    void write(std::uint16_t, std::uint8_t) override {}
    std::uint8_t status = 0x00; // every sample 128; 0x80: every sample 1
    long reads = 0;
};

// The dialog's OK, with the dialog's own checks of the name.
void accept(QFileDialog* dialog)
{
    static_cast<QDialog*>(dialog)->accept();
}

// The format chosen in the dialog's list, as the user chooses it.
void chooseFormat(QFileDialog* dialog, int index)
{
    auto* formats = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(formats, nullptr);
    formats->setCurrentIndex(index);
    emit formats->activated(index);
    emit formats->textActivated(formats->itemText(index));
}

QFileDialog* openSaveDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

std::vector<QString> entriesOf(const QString& folder)
{
    std::vector<QString> names;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        names.push_back(name);
    return names;
}

std::string contentsOf(const QString& path)
{
    std::ifstream file(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Pixel for pixel, in the canvas's own format.
bool samePixels(const QImage& saved, const QImage& screen)
{
    return saved.size() == screen.size() && saved.convertToFormat(QImage::Format_RGB32) ==
                                                screen.convertToFormat(QImage::Format_RGB32);
}

int distinctColours(const QImage& picture)
{
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

class ScreenSaving : public ::testing::Test {
protected:
    ScreenSaving()
    {
        // The user's pictures folder, as the desktop names it, here a scratch one.
        QDir(home.path()).mkpath("Images");
        std::ofstream(home.filePath("user-dirs.dirs").toStdString())
            << "XDG_PICTURES_DIR=\"" << home.filePath("Images").toStdString() << "\"\n";
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()).constData(), 1);
        QObject::connect(&stopSignals, &StopSignals::stopRequested, qApp,
                         &QApplication::closeAllWindows);
    }

    // Runs the window until it ends; step is called at every turn of the message pumping,
    // nested loops included, until it returns true. A run that outlasts its limit is ended and
    // counts as a failure.
    int run(TForm1& form, const std::function<bool()>& step,
            std::chrono::seconds limit = std::chrono::seconds(30))
    {
        bool inStep = false;
        QTimer poller;
        QObject::connect(&poller, &QTimer::timeout, [&] {
            if (inStep)
                return;
            inStep = true;
            if (step())
                poller.stop();
            inStep = false;
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            timedOut = true;
            if (QFileDialog* dialog = openSaveDialog())
                dialog->reject();
            QApplication::closeAllWindows();
        });
        form.showCentred();
        poller.start(0);
        deadline.start(limit);
        return QApplication::exec();
    }

    // Ctrl+S or Ctrl+C as the window system delivers them, the presses-th time, once the loop
    // has swept a few times.
    static void pressWhenSwept(TForm1& form, Qt::Key key, int& presses, int wanted = 1)
    {
        if (presses >= wanted || !form.displayLoopStarted())
            return;
        ++presses;
        // As the window manager gives it back after a dialog.
        form.activateWindow();
        QTimer::singleShot(50, &form, [&form, key] {
            QWindow* window = form.windowHandle();
            qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::ControlModifier);
            qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::ControlModifier);
        });
    }

    ~ScreenSaving() override { ::unsetenv("XDG_CONFIG_HOME"); }

    QTemporaryDir home;
    testing::FrenchSettings settings;
    StopSignals stopSignals;
    QTemporaryDir folder;
    bool timedOut = false;
};

// What the dialog is given, and what must be written.
struct SaveCase {
    const char* name;
    QString typed;   // the name typed in the dialog
    bool csvFormat;  // the format chosen in the dialog
    QString written; // the file that must exist afterwards
};

class SavesWhatTheNameSays : public ScreenSaving, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavesWhatTheNameSays, ThePictureOrTheFrame)
{
    LevelPort port;
    TForm1 form(port, {});
    int pressed = 0;
    QString title;
    QString openedIn;
    QImage screenAtSave;
    Samples frameAtSave{};
    long readsAtOpening = -1;
    long readsWhileOpen = -1;
    std::chrono::steady_clock::time_point opened;
    const int status = run(form, [&] {
        if (QFileDialog* dialog = openSaveDialog()) {
            // The display loop waits while the dialog stands open: no frame is sampled. The
            // dialog is given its name at once and OK a while later.
            if (readsAtOpening < 0) {
                readsAtOpening = port.reads;
                opened = std::chrono::steady_clock::now();
                title = dialog->windowTitle();
                openedIn = dialog->directory().absolutePath();
                screenAtSave = screenPicture(form.Image1->canvas());
                std::copy_n(form.etat.echantillons.begin(), kSamplesPerFrame, frameAtSave.begin());
                if (GetParam().csvFormat)
                    chooseFormat(dialog, 1);
                dialog->selectFile(folder.filePath(GetParam().typed));
            }
            if (std::chrono::steady_clock::now() - opened < std::chrono::milliseconds(300))
                return false;
            readsWhileOpen = port.reads - readsAtOpening;
            accept(dialog);
            return false;
        }
        pressWhenSwept(form, Qt::Key_S, pressed);
        if (!QFile::exists(folder.filePath(GetParam().written)))
            return false;
        form.close();
        return true;
    });
    ASSERT_FALSE(timedOut) << "the file was never written; the folder holds "
                           << ::testing::PrintToString(entriesOf(folder.path()));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readsWhileOpen, 0) << "the display loop went on sampling under the dialog";
    EXPECT_EQ(title, "Enregistrer l'écran");
    // Run again at a scale factor of 2, where each canvas pixel is shown as four.
    EXPECT_EQ(form.devicePixelRatioF(), qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                            : 1.0);
    EXPECT_EQ(
        openedIn,
        QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).absolutePath());
    EXPECT_EQ(entriesOf(folder.path()), std::vector<QString>{GetParam().written});
    const QString path = folder.filePath(GetParam().written);
    if (GetParam().written.endsWith(".png", Qt::CaseInsensitive)) {
        QImage saved(path, "PNG");
        ASSERT_FALSE(saved.isNull()) << "not a PNG picture";
        EXPECT_EQ(saved.size(), QSize(378, 378));
        EXPECT_TRUE(samePixels(saved, screenAtSave));
        EXPECT_GT(distinctColours(saved), 4) << "the picture holds no screen";
    } else {
        EXPECT_TRUE(contentsOf(path) == frameCsv(frameAtSave)) << "not the frame on the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, SavesWhatTheNameSays,
    ::testing::Values(SaveCase{"Png", "screen.png", false, "screen.png"},
                      SaveCase{"PngInCapitals", "SCREEN.PNG", false, "SCREEN.PNG"},
                      SaveCase{"NoExtension", "screen", false, "screen.png"},
                      SaveCase{"Csv", "frame.csv", false, "frame.csv"},
                      SaveCase{"NoExtensionInTheCsvFormat", "frame", true, "frame.csv"}),
    [](const ::testing::TestParamInfo<SaveCase>& c) { return std::string(c.param.name); });

TEST_F(ScreenSaving, SavesTheFrozenFrameWhilePausedAndOpensInTheLastFolder)
{
    LevelPort port;
    TForm1 form(port, {});
    int pressed = 0;
    int dialogs = 0;
    QString secondOpenedIn;
    const QString first = folder.filePath("first.csv");
    const QString second = folder.filePath("second.csv");
    const int status = run(form, [&] {
        if (QFileDialog* dialog = openSaveDialog()) {
            ++dialogs;
            if (dialogs == 2)
                secondOpenedIn = dialog->directory().absolutePath();
            dialog->selectFile(dialogs == 1 ? first : second);
            accept(dialog);
            return false;
        }
        if (!form.etat.pause) {
            if (form.displayLoopStarted() && form.etat.echantillons[0] == 128) {
                form.CaptureClick();
                // Frames sampled from now on would read 1 everywhere.
                port.status = 0x80;
            }
            return false;
        }
        pressWhenSwept(form, Qt::Key_S, pressed, QFile::exists(first) ? 2 : 1);
        if (!QFile::exists(second))
            return false;
        form.close();
        return true;
    });
    ASSERT_FALSE(timedOut) << dialogs << " dialogs; the folder holds "
                           << ::testing::PrintToString(entriesOf(folder.path()));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(secondOpenedIn, QDir(folder.path()).absolutePath());
    std::istringstream lines(contentsOf(second));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "sample,time_ms,value,volts");
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        ASSERT_TRUE(line.ends_with(",128,5.12")) << line;
    }
    EXPECT_EQ(count, kSamplesPerFrame);
}

// A name typed in the folder "gone" of the scratch folder, and what happens to that folder between
// the dialog's OK and the writing.
struct FailureCase {
    const char* name;
    QString typed;
    std::function<void(const QString& folder)> meanwhile;
    std::string reason;
};

class SaveFailure : public ScreenSaving, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailure, ShowsTheReasonInFrenchAndLeavesNoFile)
{
    LevelPort port;
    TForm1 form(port, {});
    int pressed = 0;
    bool accepted = false;
    QString target;
    const int status = run(form, [&] {
        if (QFileDialog* dialog = openSaveDialog()) {
            QDir(folder.path()).mkdir("gone");
            target = folder.filePath("gone/" + GetParam().typed);
            dialog->selectFile(target);
            accept(dialog);
            accepted = true;
            // After the dialog's own checks and before the file is written: the folder goes, the
            // disk fills...
            GetParam().meanwhile(folder.path());
            return false;
        }
        pressWhenSwept(form, Qt::Key_S, pressed);
        if (!accepted || settings.errorBoxes.empty())
            return false;
        form.close();
        return true;
    });
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    ASSERT_FALSE(timedOut) << "no error box";
    EXPECT_EQ(status, 0);
    ASSERT_EQ(settings.errorBoxes.size(), 1U);
    const QString expected =
        QStringLiteral("Impossible d'enregistrer \u00AB\u00A0%1\u00A0\u00BB\u00A0: %2.")
            .arg(target, QString::fromStdString(GetParam().reason));
    EXPECT_EQ(settings.errorBoxes.front(), expected);
    EXPECT_FALSE(QFile::exists(target));
    for (const QString& name : entriesOf(folder.path()))
        EXPECT_FALSE(name.startsWith("torvane-unfinished-")) << name.toStdString();
    if (QFileInfo(folder.filePath("gone")).isDir()) {
        EXPECT_EQ(entriesOf(folder.filePath("gone")), std::vector<QString>{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SaveFailure,
    ::testing::Values(
        FailureCase{"AFolderThatHasGone", "screen.png",
                    [](const QString& root) { QDir(root + "/gone").removeRecursively(); },
                    "le dossier n'existe pas"},
        FailureCase{"AFolderReplacedByAFile", "screen.png",
                    [](const QString& root) {
                        QDir(root + "/gone").removeRecursively();
                        std::ofstream((root + "/gone").toStdString()) << "a file\n";
                    },
                    "un élément du chemin n'est pas un dossier"},
        // A file size limit fails the write once the file has begun, as a full disk does.
        FailureCase{"AWriteThatFailsHalfWay", "screen.png",
                    [](const QString&) {
                        ::signal(SIGXFSZ, SIG_IGN);
                        const rlimit small{512, RLIM_INFINITY};
                        ::setrlimit(RLIMIT_FSIZE, &small);
                    },
                    "le fichier est trop grand"},
        FailureCase{"AFormatItDoesNotWrite", "screen.jpg", [](const QString&) {},
                    "choisissez un nom en .png pour l'image ou en .csv pour la trame"}),
    [](const ::testing::TestParamInfo<FailureCase>& c) { return std::string(c.param.name); });

using testing::Stop;

struct StopCase {
    const char* name;
    Stop stop;
};

class StopWhileTheDialogIsOpen : public ScreenSaving,
                                 public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopWhileTheDialogIsOpen, EndsWithStatus0AndSavesNothing)
{
    LevelPort port;
    TForm1 form(port, {});
    int pressed = 0;
    bool stopped = false;
    const int status = run(form, [&] {
        if (QFileDialog* dialog = openSaveDialog()) {
            if (stopped)
                return false;
            stopped = true;
            dialog->setDirectory(folder.path());
            dialog->selectFile(folder.filePath("screen.png"));
            testing::requestStop(form, GetParam().stop);
            return true;
        }
        pressWhenSwept(form, Qt::Key_S, pressed);
        return false;
    });
    EXPECT_FALSE(timedOut) << "the program did not end";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(openSaveDialog(), nullptr);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.etat.arret);
    EXPECT_EQ(entriesOf(folder.path()), std::vector<QString>{});
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopWhileTheDialogIsOpen,
    ::testing::Values(StopCase{"CloseBox", Stop::CloseBox}, StopCase{"SIGTERM", Stop::Sigterm},
                      StopCase{"SIGINT", Stop::Sigint}, StopCase{"SIGHUP", Stop::Sighup}),
    [](const ::testing::TestParamInfo<StopCase>& c) { return std::string(c.param.name); });

TEST_F(ScreenSaving, CtrlCPutsTheScreenPictureOnTheClipboard)
{
    LevelPort port;
    TForm1 form(port, {});
    QApplication::clipboard()->clear();
    int pressed = 0;
    QImage screenAtCopy;
    const int status = run(form, [&] {
        pressWhenSwept(form, Qt::Key_C, pressed);
        const QMimeData* offered = QApplication::clipboard()->mimeData();
        if (offered == nullptr || !offered->hasImage())
            return false;
        // The copy happened in this turn's message pumping: the screen has not changed since.
        screenAtCopy = screenPicture(form.Image1->canvas());
        form.close();
        return true;
    });
    ASSERT_FALSE(timedOut) << "nothing came on the clipboard";
    EXPECT_EQ(status, 0);
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(378, 378));
    EXPECT_TRUE(samePixels(copied, screenAtCopy));
    EXPECT_GT(distinctColours(copied), 4);
}

// A text field keeps its own Ctrl+C: the spin edit's selected text is copied, not the picture.
TEST_F(ScreenSaving, CtrlCInTheSpinEditCopiesItsText)
{
    LevelPort port;
    TForm1 form(port, {});
    QApplication::clipboard()->clear();
    int pressed = 0;
    const int status = run(form, [&] {
        if (pressed == 0 && form.displayLoopStarted()) {
            form.SpinEdit1->setFocus();
            form.SpinEdit1->selectAll();
        }
        pressWhenSwept(form, Qt::Key_C, pressed);
        if (QApplication::clipboard()->text().isEmpty())
            return false;
        form.close();
        return true;
    });
    ASSERT_FALSE(timedOut) << "nothing came on the clipboard";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), "0");
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasImage());
}

} // namespace
} // namespace torvane

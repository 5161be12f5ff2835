// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+S and Ctrl+C on the real window: the picture saved and copied is the screen's own pixels,
// the frame saved is the one on the screen, a failure says why in French and leaves no file, and
// the program still ends cleanly when it is stopped while the save dialog stands open.
#include "core/files/frame_csv.h"
#include "program/stop_signals.h"
#include "support/end_reader.h"
#include "support/file_bytes.h"
#include "support/file_dialog.h"
#include "support/folder_entries.h"
#include "support/french_settings.h"
#include "support/run_to_end.h"
#include "support/steady_port.h"
#include "support/stop_request.h"
#include "support/text_lines.h"
#include "widgets/screen_view.h"
#include "widgets/spin_edit.h"
#include "window/screen_saving.h"
#include "window/tform1.h"

#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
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

// The dialog's OK, with the dialog's own checks of the name.
void accept(QFileDialog* dialog)
{
    static_cast<QDialog*>(dialog)->accept();
}

QFileDialog* openSaveDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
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
        for (int x = 0; x < picture.width(); ++x) {
            colours.insert(picture.pixel(x, y));
        }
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
            if (inStep) {
                return;
            }
            inStep = true;
            if (step()) {
                poller.stop();
            }
            inStep = false;
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            timedOut = true;
            if (QFileDialog* dialog = openSaveDialog()) {
                dialog->reject();
            }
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
        if (presses >= wanted || !form.displayLoopStarted()) {
            return;
        }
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
    StopSignalCatch stopSignalCatch;
    StopSignals stopSignals{stopSignalCatch};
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
    testing::SteadyPort port;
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
                if (GetParam().csvFormat) {
                    EXPECT_TRUE(testing::chooseFormat(*dialog, 1)) << "no CSV format to choose";
                }
                dialog->selectFile(folder.filePath(GetParam().typed));
            }
            if (std::chrono::steady_clock::now() - opened < std::chrono::milliseconds(300)) {
                return false;
            }
            readsWhileOpen = port.reads - readsAtOpening;
            accept(dialog);
            return false;
        }
        pressWhenSwept(form, Qt::Key_S, pressed);
        if (!QFile::exists(folder.filePath(GetParam().written))) {
            return false;
        }
        form.close();
        return true;
    });
    ASSERT_FALSE(timedOut) << "the file was never written; the folder holds "
                           << ::testing::PrintToString(
                                  testing::entryNames(folder.path().toStdString()));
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
    EXPECT_EQ(testing::entryNames(folder.path().toStdString()),
              std::vector<std::string>{GetParam().written.toStdString()});
    const QString path = folder.filePath(GetParam().written);
    if (GetParam().written.endsWith(".png", Qt::CaseInsensitive)) {
        QImage saved(path, "PNG");
        ASSERT_FALSE(saved.isNull()) << "not a PNG picture";
        EXPECT_EQ(saved.size(), QSize(378, 378));
        EXPECT_TRUE(samePixels(saved, screenAtSave));
        EXPECT_GT(distinctColours(saved), 4) << "the picture holds no screen";
    } else {
        EXPECT_TRUE(testing::fileBytes(path.toStdString()) == frameCsv(frameAtSave))
            << "not the frame on the screen";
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
    testing::SteadyPort port;
    TForm1 form(port, {});
    int pressed = 0;
    int dialogs = 0;
    QString secondOpenedIn;
    const QString first = folder.filePath("first.csv");
    const QString second = folder.filePath("second.csv");
    const int status = run(form, [&] {
        if (QFileDialog* dialog = openSaveDialog()) {
            ++dialogs;
            if (dialogs == 2) {
                secondOpenedIn = dialog->directory().absolutePath();
            }
            dialog->selectFile(dialogs == 1 ? first : second);
            accept(dialog);
            return false;
        }
        if (!form.etat.pause) {
            if (form.displayLoopStarted() && form.etat.echantillons[0] == 128) {
                form.CaptureClick();
                // Frames sampled from now on would read 1 everywhere.
                port.setStatus(kSerialDataBit);
            }
            return false;
        }
        pressWhenSwept(form, Qt::Key_S, pressed, QFile::exists(first) ? 2 : 1);
        if (!QFile::exists(second)) {
            return false;
        }
        form.close();
        return true;
    });
    ASSERT_FALSE(timedOut) << dialogs << " dialogs; the folder holds "
                           << ::testing::PrintToString(
                                  testing::entryNames(folder.path().toStdString()));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(secondOpenedIn, QDir(folder.path()).absolutePath());
    std::istringstream lines(testing::fileBytes(second.toStdString()));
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
    testing::SteadyPort port;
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
        if (!accepted || settings.errorBoxes.empty()) {
            return false;
        }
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
    for (const std::string& name : testing::entryNames(folder.path().toStdString())) {
        EXPECT_FALSE(name.starts_with("torvane-unfinished-")) << name;
    }
    if (QFileInfo(folder.filePath("gone")).isDir()) {
        EXPECT_EQ(testing::entryNames(folder.filePath("gone").toStdString()),
                  std::vector<std::string>{});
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
                    "choisissez un nom en .png pour l'image, en .csv ou en .sr pour la trame"}),
    [](const ::testing::TestParamInfo<FailureCase>& c) { return std::string(c.param.name); });

// What a name stands for, made in the scratch folder once the dialog has taken the name (after its
// own checks), and what saving onto it must do: write it in place, replace the file it leads to,
// or refuse with the reason and leave everything as it was.
struct Made {
    std::unique_ptr<testing::EndReader> reader; // what came out of a FIFO or a terminal
    int held = -1;                              // a descriptor the case keeps open meanwhile
    bool asNobody = false;                      // the save ran with the unprivileged user's rights
    struct stat before {};                      // the file written over, as it was
    ~Made()
    {
        if (held >= 0) {
            ::close(held);
        }
    }
};

struct TargetCase {
    const char* name;
    QString typed; // in the scratch folder
    bool needsRoot;
    std::function<void(const QString& folder, Made& made)> make;
    std::string reason; // none: saved, without an error box
    std::function<void(const QString& folder, Made& made)> check;
};

// Failure messages name the case, not its bytes.
void PrintTo(const TargetCase& target, std::ostream* out)
{
    *out << target.name;
}

class SaveOnto : public ScreenSaving, public ::testing::WithParamInterface<TargetCase> {};

std::string bytesOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A raw pseudo-terminal, read at its master: the character device anyone may make.
std::string rawTerminal(Made& made)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        return {};
    }
    const std::string terminal = ::ptsname(master);
    made.held = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    ::tcgetattr(made.held, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(made.held, TCSANOW, &raw);
    made.reader = std::make_unique<testing::EndReader>(master);
    return terminal;
}

// What came out at the other end: the frame, header first.
void aFrameCameOut(Made& made)
{
    // A terminal's master sees its end once the case's own hold on the terminal goes too.
    if (made.held >= 0) {
        ::close(made.held);
        made.held = -1;
    }
    const std::vector<std::string> lines = testing::linesOf(made.reader->bytes());
    ASSERT_EQ(lines.size(), 1U + kSamplesPerFrame);
    EXPECT_EQ(lines.front(), "sample,time_ms,value,volts");
    EXPECT_TRUE(lines.back().starts_with("2799,")) << lines.back();
}

void aScreenPictureIn(const QString& path)
{
    QImage saved(path, "PNG");
    ASSERT_FALSE(saved.isNull()) << "not a PNG picture: " << path.toStdString();
    EXPECT_EQ(saved.size(), QSize(378, 378));
}

TEST_P(SaveOnto, WritesInPlaceOrRefusesAndChangesNothing)
{
    if (GetParam().needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "making device nodes (mknod) needs root";
    }
    testing::SteadyPort port;
    TForm1 form(port, {});
    int pressed = 0;
    bool accepted = false;
    Made made;
    std::map<std::string, char> entriesMade;
    const QString target = folder.filePath(GetParam().typed);
    const int status = run(form, [&] {
        if (QFileDialog* dialog = openSaveDialog()) {
            dialog->selectFile(target);
            accept(dialog);
            accepted = true;
            GetParam().make(folder.path(), made);
            entriesMade = testing::entriesWithKinds(bytesOf(folder.path()));
            return false;
        }
        pressWhenSwept(form, Qt::Key_S, pressed);
        // Back in the window's own message loop, not the dialog's: the save has been done.
        if (!accepted || QThread::currentThread()->loopLevel() > 1) {
            return false;
        }
        form.close();
        return true;
    });
    if (made.asNobody) {
        ::setfsuid(0);
    }
    ASSERT_FALSE(timedOut) << "the save never ended";
    EXPECT_EQ(status, 0);
    if (GetParam().reason.empty()) {
        EXPECT_EQ(settings.errorBoxes, std::vector<QString>{});
    } else {
        ASSERT_EQ(settings.errorBoxes.size(), 1U);
        EXPECT_EQ(settings.errorBoxes.front(),
                  QStringLiteral("Impossible d'enregistrer \u00AB\u00A0%1\u00A0\u00BB\u00A0: %2.")
                      .arg(target, QString::fromStdString(GetParam().reason)));
        EXPECT_EQ(testing::entriesWithKinds(bytesOf(folder.path())), entriesMade);
    }
    GetParam().check(folder.path(), made);
}

std::string in(const QString& folder, const char* name)
{
    return bytesOf(folder + u'/' + QString::fromUtf8(name));
}

char kindOf(const std::string& path)
{
    return testing::entriesWithKinds(
        path.substr(0, path.rfind('/')))[path.substr(path.rfind('/') + 1)];
}

std::string linkTextOf(const std::string& path)
{
    char text[256] = {};
    return ::readlink(path.c_str(), text, sizeof text - 1) > 0 ? text : "";
}

void makeFifo(const QString& folder, Made&)
{
    ::mkfifo(in(folder, "trace.csv").c_str(), 0600);
}

void unchanged(const QString&, Made&) {}

const TargetCase kTargets[] = {
    {"AFifoWithAReader", "trace.csv", false,
     [](const QString& folder, Made& made) {
         makeFifo(folder, made);
         made.reader = std::make_unique<testing::EndReader>(
             ::open(in(folder, "trace.csv").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
     },
     "",
     [](const QString& folder, Made& made) {
         aFrameCameOut(made);
         EXPECT_EQ(kindOf(in(folder, "trace.csv")), 'p');
     }},
    // A copy of /dev/null: what goes in is not seen, but nothing may take its place.
    {"ACharacterDevice", "trace.csv", true,
     [](const QString& folder, Made&) {
         ::mknod(in(folder, "trace.csv").c_str(), S_IFCHR | 0600, makedev(1, 3));
     },
     "",
     [](const QString& folder, Made&) {
         struct stat after {};
         ::lstat(in(folder, "trace.csv").c_str(), &after);
         EXPECT_TRUE(S_ISCHR(after.st_mode));
         EXPECT_EQ(after.st_rdev, makedev(1, 3));
         EXPECT_EQ(testing::entriesWithKinds(bytesOf(folder)).size(), 1U);
     }},
    // A pseudo-terminal is the character device anyone may make, and its master reads what is
    // written: reached here through a link, as the dialog wants a name in .csv.
    {"ALinkToATerminal", "trace.csv", false,
     [](const QString& folder, Made& made) {
         ASSERT_EQ(::symlink(rawTerminal(made).c_str(), in(folder, "trace.csv").c_str()), 0);
     },
     "",
     [](const QString& folder, Made& made) {
         aFrameCameOut(made);
         EXPECT_EQ(kindOf(in(folder, "trace.csv")), 'l');
     }},
    {"ALinkToAFileElsewhere", "screen.png", false,
     [](const QString& folder, Made&) {
         QDir(folder).mkdir("files");
         std::ofstream(in(folder, "files/screen.png")) << "an older picture\n";
         ASSERT_EQ(::symlink("files/screen.png", in(folder, "screen.png").c_str()), 0);
     },
     "",
     [](const QString& folder, Made&) {
         aScreenPictureIn(folder + "/files/screen.png");
         EXPECT_EQ(linkTextOf(in(folder, "screen.png")), "files/screen.png") << "the link is gone";
         EXPECT_EQ(testing::entriesWithKinds(in(folder, "files")),
                   (std::map<std::string, char>{{"screen.png", '-'}}));
     }},
    {"ANameAsLongAsNamesGo", QString(251, u'n') + ".png", false, unchanged, "",
     [](const QString& folder, Made&) {
         const QString name = QString(251, u'n') + ".png";
         aScreenPictureIn(folder + u'/' + name);
         EXPECT_EQ(testing::entriesWithKinds(bytesOf(folder)),
                   (std::map<std::string, char>{{name.toStdString(), '-'}}));
     }},
    // Root may write anywhere: the save then runs with the unprivileged user's rights.
    {"AFileInAFolderTheUserMayNotWrite", "screen.png", false,
     [](const QString& folder, Made& made) {
         const std::string file = in(folder, "screen.png");
         std::ofstream(file) << std::string(100000, '.');
         ::chmod(file.c_str(), 0666);
         ::stat(file.c_str(), &made.before);
         ::chmod(bytesOf(folder).c_str(), 0555);
         if (::geteuid() == 0) {
             ::setfsuid(testing::kNobodyUid);
             made.asNobody = true;
         }
     },
     "",
     [](const QString& folder, Made& made) {
         ::chmod(bytesOf(folder).c_str(), 0700);
         aScreenPictureIn(folder + "/screen.png");
         struct stat after {};
         ::stat(in(folder, "screen.png").c_str(), &after);
         EXPECT_EQ(after.st_ino, made.before.st_ino) << "the file was replaced";
         EXPECT_LT(after.st_size, made.before.st_size) << "the older bytes are still there";
         EXPECT_EQ(testing::entriesWithKinds(bytesOf(folder)).size(), 1U);
     }},
    {"ALinkToNoFile", "screen.png", false,
     [](const QString& folder, Made&) {
         ASSERT_EQ(::symlink("elsewhere.png", in(folder, "screen.png").c_str()), 0);
     },
     "le lien symbolique ne mène à aucun fichier",
     [](const QString& folder, Made&) {
         EXPECT_EQ(linkTextOf(in(folder, "screen.png")), "elsewhere.png");
     }},
    // A loop device's numbers: it is never opened.
    {"ADisk", "screen.png", true,
     [](const QString& folder, Made&) {
         ::mknod(in(folder, "screen.png").c_str(), S_IFBLK | 0600, makedev(7, 250));
     },
     "c'est un périphérique bloc (un disque), qui n'est jamais écrit", unchanged},
    {"AFolder", "screen.png", false,
     [](const QString& folder, Made&) { QDir(folder).mkdir("screen.png"); },
     "un dossier porte ce nom",
     [](const QString& folder, Made&) {
         EXPECT_EQ(testing::entriesWithKinds(in(folder, "screen.png")),
                   (std::map<std::string, char>{}));
     }},
    // The window does not wait for a reader that may never come.
    {"AFifoWithoutAReader", "trace.csv", false, makeFifo,
     "aucun programme ne lit ce tube ou ce périphérique", unchanged},
    // Nor for one that stops reading: a pipe of one page, which the frame overfills.
    {"AFifoWhoseReaderTakesNothing", "trace.csv", false,
     [](const QString& folder, Made& made) {
         makeFifo(folder, made);
         made.held = ::open(in(folder, "trace.csv").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         ::fcntl(made.held, F_SETPIPE_SZ, 4096);
     },
     "rien n'a été lu pendant 3 secondes", unchanged},
};

INSTANTIATE_TEST_SUITE_P(Targets, SaveOnto, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<TargetCase>& c) {
                             return std::string(c.param.name);
                         });

using testing::Stop;

struct StopCase {
    const char* name;
    Stop stop;
};

class StopWhileTheDialogIsOpen : public ScreenSaving,
                                 public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopWhileTheDialogIsOpen, EndsWithStatus0AndSavesNothing)
{
    testing::SteadyPort port;
    TForm1 form(port, {});
    int pressed = 0;
    bool stopped = false;
    const int status = run(form, [&] {
        if (QFileDialog* dialog = openSaveDialog()) {
            if (stopped) {
                return false;
            }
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
    EXPECT_EQ(testing::entryNames(folder.path().toStdString()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopWhileTheDialogIsOpen,
    ::testing::Values(StopCase{"CloseBox", Stop::CloseBox}, StopCase{"SIGTERM", Stop::Sigterm},
                      StopCase{"SIGINT", Stop::Sigint}, StopCase{"SIGHUP", Stop::Sighup}),
    [](const ::testing::TestParamInfo<StopCase>& c) { return std::string(c.param.name); });

TEST_F(ScreenSaving, CtrlCPutsTheScreenPictureOnTheClipboard)
{
    testing::SteadyPort port;
    TForm1 form(port, {});
    QApplication::clipboard()->clear();
    int pressed = 0;
    QImage screenAtCopy;
    const int status = run(form, [&] {
        pressWhenSwept(form, Qt::Key_C, pressed);
        const QMimeData* offered = QApplication::clipboard()->mimeData();
        if (offered == nullptr || !offered->hasImage()) {
            return false;
        }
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
    testing::SteadyPort port;
    TForm1 form(port, {});
    QApplication::clipboard()->clear();
    int pressed = 0;
    const int status = run(form, [&] {
        if (pressed == 0 && form.displayLoopStarted()) {
            form.SpinEdit1->setFocus();
            form.SpinEdit1->selectAll();
        }
        pressWhenSwept(form, Qt::Key_C, pressed);
        if (QApplication::clipboard()->text().isEmpty()) {
            return false;
        }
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

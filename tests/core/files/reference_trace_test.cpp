// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/time_base.h"
#include "core/acquisition/trigger.h"
#include "core/display/canvas.h"
#include "core/display/sweep.h"
#include "core/files/frame_csv.h"
#include "core/files/reference_trace.h"
#include "core/files/sigrok_session.h"
#include "support/run_to_end.h"
#include "support/scratch_folder.h"
#include "support/triangle_frame.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::ScratchFolder;
using testing::triangleFrame;

// Checks how a reference trace is read back from bytes or from a file, and how a frame becomes the
// memorised trace. The reading tests encode a known triangle frame as CSV or as a sigrok session,
// then compare the samples returned; on failure the samples are absent and a French refusal gives
// the reason, compared word for word. The last test bypasses files and compares memoriseTrame with
// what a paused sweep leaves in traceMemoire. The refusal below serves two tests, and its no-break
// spaces are part of the match.
const std::string kNotAFrame =
    "ce n'est ni une trame CSV de TORVANE ni une session sigrok\u00A0: une trame CSV commence par "
    "la ligne \u00AB\u00A0sample,time_ms,value,volts\u00A0\u00BB ou "
    "\u00AB\u00A0frame,sample,time_ms,value,volts\u00A0\u00BB";

TEST(ReferenceTraceTest, TellsTheFormatsApartByTheirContents)
{
    const FrameSamples frame = triangleFrame();
    // Both encodings hold the same frame and come without a file name, so the bytes alone can tell
    // the reader which format it has.
    for (const std::string& bytes : {frameCsv(frame), sigrokSession(frame)}) {
        const FrameReading read = readReferenceTrace(bytes);
        ASSERT_TRUE(read.samples) << read.refusal;
        EXPECT_EQ(*read.samples, frame);
    }
    // The second string opens with the ZIP signature that a real session also has, but no archive
    // follows: the signature must not be enough for samples to come back.
    for (const std::string bytes : {"", "PK\x03\x04 not really", "\x89PNG\r\n\x1a\n"}) {
        EXPECT_FALSE(readReferenceTrace(bytes).samples) << bytes;
    }
    EXPECT_EQ(readReferenceTrace("").refusal, "le fichier est vide");
    EXPECT_EQ(readReferenceTrace("\x89PNG\r\n\x1a\n").refusal, kNotAFrame);
}

TEST(ReferenceTraceTest, ReadsBothFormatsFromTheirFilesWhateverTheirNames)
{
    const ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const FrameSamples frame = triangleFrame();
    // The last file holds a session under a name with no extension, so a reader that went by the
    // extension would fail on it.
    for (const std::string& path : {folder.write("trame.csv", frameCsv(frame)),
                                    folder.write("trame.sr", sigrokSession(frame)),
                                    folder.write("sans-nom", sigrokSession(frame))}) {
        const FrameReading read = readReferenceFile(path);
        ASSERT_TRUE(read.samples) << path << ": " << read.refusal;
        EXPECT_EQ(*read.samples, frame);
    }
}

// A capture of many frames is far longer than what is read of it: its first frame comes back, also
// once a spreadsheet has saved it again with a byte-order mark, CR LF and spaces after the commas.
TEST(ReferenceTraceTest, ReadsTheFirstFrameOfALongCapture)
{
    const ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const FrameSamples first = triangleFrame();
    FrameSamples other{};
    // A flat frame of 7s cannot be mistaken for the triangle, so samples taken from a later frame
    // would show in the comparison.
    other.fill(7);
    std::string csv = frameCsvHeader(FrameColumn::With);
    appendFrameCsv(csv, first, FrameColumn::With, 0);
    // The text grows past three times the read limit, so the first frame has to be recovered from
    // a file cut off long before its end.
    while (csv.size() <= 3 * kMaxReferenceBytes) {
        appendFrameCsv(csv, other, FrameColumn::With, 1);
    }
    std::string saved = "\xEF\xBB\xBF";
    // Rewrites the text character by character: "a,b\n" becomes "a, b\r\n", in the header as well
    // as in the data lines.
    for (const char c : csv) {
        saved += c == '\n' ? "\r\n" : c == ',' ? ", " : std::string(1, c);
    }
    for (const std::string& text : {csv, saved}) {
        const FrameReading read = readReferenceFile(folder.write("capture.csv", text));
        ASSERT_TRUE(read.samples) << read.refusal;
        EXPECT_EQ(*read.samples, first);
    }
}

TEST(ReferenceTraceTest, RefusesAFileItCannotReadSayingWhy)
{
    const ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const std::string pipe = folder.file("tube");
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test: the reader has to find out what the path is without waiting on it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string aFile = folder.write("fichier", "x");
    std::string hugeSession = sigrokSession(triangleFrame());
    // The session keeps its genuine opening bytes and is one byte over the limit, so that its size
    // is what gets it refused.
    hugeSession.resize(kMaxReferenceBytes + 1, '\0');
    struct Case {
        std::string path;
        std::string refusal;
    };
    // Length alone does not refuse a text file: the last case is 10 bytes over the limit, yet its
    // refusal is about its contents, since a long CSV capture is legitimate. The third case uses a
    // regular file as if it were a folder.
    const Case cases[] = {
        {folder.file("absent.csv"), "le fichier n'existe pas"},
        {folder.file("."), "c'est un dossier"},
        {aFile + "/trame.csv", "un élément du chemin n'est pas un dossier"},
        {pipe, "ce n'est pas un fichier ordinaire"},
        {folder.write("vide.csv", ""), "le fichier est vide"},
        {folder.write("grosse.sr", hugeSession),
         "le fichier est trop gros pour une trace de référence"},
        {folder.write("ligne.csv", std::string(kMaxReferenceBytes + 10, 'x')), kNotAFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FrameReading read = readReferenceFile(c.path);
        EXPECT_FALSE(read.samples);
        EXPECT_EQ(read.refusal, c.refusal);
    }
}

// Root reads every file: as root, the file is read by a child that has become nobody.
TEST(ReferenceTraceTest, RefusesAFileItMayNotRead)
{
    const ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const std::string path = folder.write("privee.csv", frameCsv(triangleFrame()));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const auto refusal = [&path] { return readReferenceFile(path).refusal; };
    // With no permission bits left, even the file's owner is denied, so an ordinary user can check
    // the refusal directly.
    if (::geteuid() != 0) {
        EXPECT_EQ(refusal(), "permission refusée");
        return;
    }
    // The change of user is made in a child so that the test process stays root for the tests that
    // follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // A failed expectation in the child would not reach the parent's results, so the exit status
    // carries the answer: 0 for the expected refusal, 1 for another. _exit skips the exit handlers
    // and buffered output inherited from the parent.
    if (child == 0) {
        testing::becomeInChild({testing::kNobodyUid, testing::kNogroupGid});
        ::_exit(refusal() == "permission refusée" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself rather than by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "125: the child could not become nobody; 1: another "
                                         "refusal than \"permission refusée\"";
}

// The trace a sweep keeps while paused on the frame, against the one memorised from the frame
// alone, over settings of every kind.
TEST(ReferenceTraceTest, MemorisesTheTraceAPausedSweepKeepsOfTheFrame)
{
    struct Settings {
        std::int32_t calibre;
        std::int32_t positionZero;
        std::int32_t niveauSynchro;
        Synchro synchro;
        std::int32_t baseTemps;
    };
    // The triangle runs from 20 to 100 in steps of 4. Levels 0 and 128 are therefore never
    // reached, 100 is its very peak, 21 falls between two samples, and 60 is met exactly, as the
    // strict equality rule needs. Fields of Synchro left out keep their defaults.
    const Settings table[] = {
        {1, 283, 0, {.front = Front::Descendant}, 3},
        {1, 283, 60, {.front = Front::Montant}, 3},
        {2, 189, 60, {.front = Front::Descendant}, 1},
        {10, 95, 100, {.front = Front::Montant}, 6},
        {3, 250, 21, {.front = Front::Descendant}, 4},
        {1, 189, 128, {.front = Front::Montant}, 5},
        {1, 189, 60, {.front = Front::Montant, .regle = Regle::EgaliteStricte}, 3},
        {2, 189, 60, {.front = Front::Descendant, .hysteresis = 10, .position = 50}, 1},
        {1, 189, 60, {.front = Front::Montant, .position = 90}, 6},
    };
    const FrameSamples frame = triangleFrame();
    for (const Settings& s : table) {
        SCOPED_TRACE(::testing::Message() << "calibre " << s.calibre << ", niveau "
                                          << s.niveauSynchro << ", base " << s.baseTemps);
        auto paused = std::make_unique<ScopeState>();
        paused->resetToDefaults();
        paused->calibre = s.calibre;
        paused->positionZero = s.positionZero;
        paused->niveauSynchro = s.niveauSynchro;
        paused->baseTemps = s.baseTemps;
        paused->zoom = timeBase(s.baseTemps).zoom;
        // Copied before the frame goes in, so both states share their settings while this one
        // knows nothing of the samples, the pause or the trace start.
        auto loaded = std::make_unique<ScopeState>(*paused);

        // The order matters: the trigger search reads the samples just copied, and the drawing
        // needs the start it finds. The canvas is there because drawing requires one; its pixels
        // are not checked.
        std::copy(frame.begin(), frame.end(), paused->echantillons.begin());
        paused->pause = true;
        paused->debutTrace =
            chercheDebutTrace(paused->echantillons, s.niveauSynchro, s.synchro, s.baseTemps)
                .debutTrace;
        Canvas canvas{kScreenPx, kScreenPx};
        dessineTrace(canvas, *paused);

        // Another frame on screen, with its own trace and trigger, which stay as they are.
        loaded->echantillons.fill(30);
        // The fill values and the start of 7 are arbitrary marks; the snapshot is taken after
        // them, so that memoriseTrame overwriting the live samples, trace or start would show.
        loaded->trace.fill(12);
        loaded->debutTrace = 7;
        const auto before = std::make_unique<ScopeState>(*loaded);
        memoriseTrame(*loaded, s.synchro, frame);
        EXPECT_EQ(loaded->traceMemoire, paused->traceMemoire);
        EXPECT_EQ(loaded->echantillons, before->echantillons);
        EXPECT_EQ(loaded->trace, before->trace);
        EXPECT_EQ(loaded->debutTrace, before->debutTrace);
    }
}

} // namespace
} // namespace torvane

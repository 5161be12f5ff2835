// SPDX-License-Identifier: GPL-3.0-or-later
// The error boxes that name a file show its controls as escapes: a name holding a terminal's
// escape sequence or a line end keeps the box's message on its one line.
#include "core/display/canvas.h"
#include "core/files/frame_csv.h"
#include "core/scope_state.h"
#include "support/frame_port.h"
#include "support/scratch_folder.h"
#include "support/triangle_frame.h"
#include "window/error_box.h"
#include "window/screen_saving.h"
#include "window/tform1.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::ScratchFolder;

// The line end right after \x07 also closes that hex escape, which would otherwise take in any hex
// digits that followed it.
constexpr char kOddName[] = "x\x1b]0;title\x07\ny";
// What the box must show for kOddName: each control becomes four plain characters, so the line end
// reads \x0a, while "]0;title" and "y" stay as they are. Change the two together.
constexpr char kOddShown[] = "x\\x1b]0;title\\x07\\x0ay";

TEST(ShownNames, TheReferenceRefusalShowsTheNameEscaped)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const std::string path = folder.file(std::string(kOddName) + ".csv");
    const FrameSamples frame = testing::triangleFrame();
    testing::FramePort port(frame);
    TForm1 form(port, {});
    try {
        // Nothing was created at this path in the scratch folder, so the call has to throw.
        form.chargeFichierReference(QString::fromStdString(path));
        ADD_FAILURE() << "a missing file was taken";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(errorBoxText(QString::fromUtf8(error.what())).toStdString(),
                  "Impossible d'ouvrir \u00AB\u00A0" + folder.file(kOddShown) +
                      ".csv\u00A0\u00BB\u00A0: le fichier n'existe pas.");
    }
}

TEST(ShownNames, TheSaveRefusalsShowTheNameEscaped)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const Canvas canvas(kScreenPx, kScreenPx);
    const FrameSamples frame = testing::triangleFrame();
    struct Case {
        std::string path;
        std::string message;
    };
    // The odd name is once the file's own, with an ending that is refused, and once that of a
    // folder nobody made. Each message stops at the closing quotation mark, leaving the reason
    // open.
    const Case cases[] = {
        {folder.file(std::string(kOddName) + ".txt"),
         "Impossible d'enregistrer \u00AB\u00A0" + folder.file(kOddShown) + ".txt\u00A0\u00BB"},
        {folder.file(std::string(kOddName) + "/trame.csv"),
         "Impossible d'enregistrer \u00AB\u00A0" + folder.file(kOddShown) +
             "/trame.csv\u00A0\u00BB"},
    };
    for (const Case& c : cases) {
        const auto refusal = enregistre(QString::fromStdString(c.path), canvas, Frame(frame));
        // Stops the test before an empty refusal is dereferenced below.
        ASSERT_TRUE(refusal) << "written: " << c.path;
        EXPECT_TRUE(refusal->toStdString().starts_with(c.message)) << refusal->toStdString();
        // The prefix check says nothing of the reason after the name, so the whole text is
        // searched for raw controls.
        EXPECT_FALSE(refusal->contains(u'\n')) << refusal->toStdString();
        EXPECT_FALSE(refusal->contains(u'\x1b')) << refusal->toStdString();
    }
}

} // namespace
} // namespace torvane

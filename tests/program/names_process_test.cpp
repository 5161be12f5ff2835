// SPDX-License-Identifier: GPL-3.0-or-later
// The real program given file and device names that are no UTF-8 text, or that hold a terminal's
// escape sequences and line ends: it reaches each by its very bytes, under any locale, and prints
// it on one line with those bytes as escapes, so that nothing is retitled, recoloured or split.
#include "core/files/frame_csv.h"
#include "core/files/frame_reading.h"
#include "support/c_locale.h"
#include "support/folder_entries.h"
#include "support/program.h"
#include "support/text_lines.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::OpenFolder;
using testing::runAsAUser;

// A name with a Latin-1 letter, as a Latin-1 desktop or an old archive writes it.
constexpr char kLatin1Name[] = "caf\xe9";
// A name that would retitle a terminal, then break the line after it.
constexpr char kEscapeName[] = "x\x1b]0;title\x07\ny";
constexpr char kEscapeShown[] = "x\\x1b]0;title\\x07\\x0ay";

constexpr char kLatin1Locale[] = "fr_FR.ISO-8859-1";

// The program started under a bare session's locale, a French desktop's, and a Latin-1 one where
// one is installed.
class NamesUnderALocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const testing::ScopedCLocale locale(GetParam());
        if (!locale.installed() && std::string_view(GetParam()) == kLatin1Locale) {
            GTEST_SKIP() << "no Latin-1 locale is installed here";
        }
        TORVANE_REQUIRE_LOCALE(locale);
    }

    // The locale's variables, and no display: nothing here needs a window.
    std::vector<std::string> environment() const
    {
        const std::string locale = GetParam();
        return {"LANG=" + locale, "LC_ALL=" + locale,
                "QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="};
    }
};

TEST_P(NamesUnderALocale, CaptureWritesTheFileOfThatVeryName)
{
    const std::string names[] = {std::string(kLatin1Name) + ".csv", "\xff\xfe.csv",
                                 std::string(kEscapeName) + ".csv",
                                 std::string(kLatin1Name) + ".sr"};
    for (const std::string& name : names) {
        SCOPED_TRACE(::testing::PrintToString(name));
        OpenFolder folder;
        ASSERT_TRUE(folder.isValid());
        const std::string path = folder.path().toStdString() + "/" + name;
        const testing::Ended ended = runAsAUser(
            {"--simulate", "--no-pacing", "--access-time", "0", "--capture", path}, environment());
        ASSERT_TRUE(ended.exited) << ended.err;
        EXPECT_EQ(ended.status, 0) << ended.err;
        EXPECT_EQ(testing::entriesWithKinds(folder.path().toStdString()),
                  (std::map<std::string, char>{{name, '-'}}));
        const std::string written = testing::fileBytes(path);
        if (name.ends_with(".csv")) {
            EXPECT_TRUE(written.starts_with("sample,time_ms,value,volts\n")) << written.size();
        } else {
            EXPECT_TRUE(written.starts_with("PK")) << "no ZIP archive";
        }
    }
}

// A reference read is followed by the window, which finds no display here.
TEST_P(NamesUnderALocale, ReferenceIsReadFromThatVeryName)
{
    OpenFolder folder;
    ASSERT_TRUE(folder.isValid());
    FrameSamples frame{};
    frame.fill(65);
    for (const char* name : {kLatin1Name, kEscapeName}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(name)));
        const std::string path = folder.path().toStdString() + "/" + name + ".csv";
        testing::writeFile(path, frameCsv(frame));
        const testing::Ended ended = runAsAUser({"--simulate", "--reference", path}, environment());
        ASSERT_TRUE(ended.exited) << ended.err;
        EXPECT_EQ(ended.status, 1) << ended.err;
        EXPECT_NE(ended.err.find("cannot reach a display"), std::string::npos) << ended.err;
        EXPECT_EQ(ended.err.find("Impossible"), std::string::npos) << ended.err;
    }
}

// Refused before anything is sampled: one line, the name's odd bytes shown as escapes; an output
// that cannot be written ends with status 1, the others with 2.
TEST_P(NamesUnderALocale, RefusalsShowTheNameEscapedOnOneLine)
{
    OpenFolder folder;
    ASSERT_TRUE(folder.isValid());
    const std::string in = folder.path().toStdString() + "/";
    testing::writeFile(in + kLatin1Name + ".txt", "des notes\n");
    struct Case {
        std::vector<std::string> options;
        std::string line;
        int status = 2;
    };
    const Case cases[] = {
        {{"--simulate", "--reference", in + kLatin1Name + ".txt"},
         "torvane: Impossible d'ouvrir \u00AB\u00A0" + in +
             "caf\\xe9.txt\u00A0\u00BB\u00A0: ce n'est ni une trame CSV de TORVANE ni une session "
             "sigrok\u00A0: une trame CSV commence par la ligne "
             "\u00AB\u00A0sample,time_ms,value,volts\u00A0\u00BB ou "
             "\u00AB\u00A0frame,sample,time_ms,value,volts\u00A0\u00BB\n"},
        {{"--simulate", "--reference", in + kEscapeName + ".csv"},
         "torvane: Impossible d'ouvrir \u00AB\u00A0" + in + kEscapeShown +
             ".csv\u00A0\u00BB\u00A0: le fichier n'existe pas\n"},
        {{"--simulate", "--capture", in + kEscapeName + "/missing.csv"},
         "torvane: cannot write " + in + kEscapeShown + "/missing.csv: No such file or directory\n",
         1},
        {{"--simulate", kLatin1Name + std::string("\x1b[31m")},
         "torvane: unexpected argument 'caf\\xe9\\x1b[31m': only options are taken\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const testing::Ended ended = runAsAUser(c.options, environment());
        ASSERT_TRUE(ended.exited);
        EXPECT_EQ(ended.status, c.status);
        EXPECT_EQ(ended.err, c.line);
        EXPECT_TRUE(ended.out.empty());
    }
}

// A file that is no parallel port, looked up by its very bytes: the refusal says what it is, which
// it could not say of a name it did not find.
TEST_P(NamesUnderALocale, ParportRefusesThatVeryFileAndShowsItsNameEscaped)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    for (const Case& c : {Case{kLatin1Name, "caf\\xe9"}, Case{kEscapeName, kEscapeShown}}) {
        SCOPED_TRACE(c.shown);
        OpenFolder folder;
        ASSERT_TRUE(folder.isValid());
        const std::string in = folder.path().toStdString() + "/";
        testing::writeFile(in + c.name, "printer output\n");
        const testing::Ended ended =
            runAsAUser({"--parport", in + c.name, "--capture", in + "trame.csv"}, environment());
        ASSERT_TRUE(ended.exited) << ended.err;
        EXPECT_EQ(ended.status, 1) << ended.err;
        const std::string refusal = "torvane: parallel port " + in + c.shown +
                                    " refused: not a character device of the ppdev driver (major "
                                    "99, /dev/parportN)\n";
        EXPECT_NE(ended.err.find(refusal), std::string::npos) << ended.err;
        // Whatever else is said of the refusal shows the name the same way.
        for (const std::string& line : testing::linesOf(ended.err)) {
            EXPECT_TRUE(line.starts_with("torvane: ")) << ::testing::PrintToString(ended.err);
            EXPECT_EQ(line.find_first_of("\x1b\x07"), std::string::npos) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, NamesUnderALocale,
                         ::testing::Values("C", testing::kDesktopLocales[0], kLatin1Locale),
                         testing::localeTestName);

} // namespace
} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/command_line.h"
#include "support/c_locale.h"

#include <chrono>
#include <string>
#include <vector>

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

namespace torvane {
namespace {

CommandLine parse(const QStringList& options)
{
    return parseCommandLine(QStringList{QStringLiteral("/usr/bin/torvane")} + options);
}

TEST(CommandLine, WithoutOptionsThePortIsReachedDirectly)
{
    const CommandLine line = parse({});
    ASSERT_FALSE(line.exit);
    EXPECT_EQ(line.port.backend, PortBackend::Direct);
    EXPECT_FALSE(line.timing);
}

TEST(CommandLine, MeasurementsOpensTheWindowAtStart)
{
    EXPECT_FALSE(parse({"--simulate"}).measurements);
    const CommandLine line = parse({"--simulate", "--measurements"});
    ASSERT_FALSE(line.exit);
    EXPECT_TRUE(line.measurements);
    const CommandLine help = parse({"--help"});
    ASSERT_TRUE(help.exit);
    EXPECT_NE(help.exit->text.find("--measurements"), std::string::npos);
    EXPECT_NE(help.exit->text.find("Ctrl+M"), std::string::npos);
}

TEST(CommandLine, MeasureAndFramesZeroGoWithCapture)
{
    const CommandLine line = parse({"--capture", "log.csv", "--measure", "--frames", "0"});
    ASSERT_FALSE(line.exit);
    EXPECT_TRUE(line.measure);
    EXPECT_EQ(line.frames, 0);
    EXPECT_FALSE(parse({"--capture", "-"}).measure);
}

TEST(CommandLine, ParportNamesTheDevice)
{
    const CommandLine line = parse({"--parport", "/dev/parport1", "--timing"});
    ASSERT_FALSE(line.exit);
    EXPECT_EQ(line.port.backend, PortBackend::Parport);
    EXPECT_EQ(line.port.device, "/dev/parport1");
    EXPECT_TRUE(line.timing);
}

TEST(CommandLine, SimulateTakesTheDefaultsOfTheConverterAndItsInput)
{
    const CommandLine line = parse({"--simulate"});
    ASSERT_FALSE(line.exit);
    EXPECT_EQ(line.port.backend, PortBackend::Simulate);
    EXPECT_EQ(line.port.signal.waveform, Waveform::Sine);
    EXPECT_EQ(line.port.signal.frequencyHz, 250.0);
    EXPECT_EQ(line.port.signal.amplitudeV, 2.0);
    EXPECT_EQ(line.port.signal.offsetV, 2.56);
    EXPECT_EQ(line.port.accessTime, std::chrono::nanoseconds{1500});
    EXPECT_TRUE(line.pacing);
}

// Samples are paced on the real port with --calibrate, and on the simulated converter unless
// --no-pacing asks for free-running ones; --calibrate alone asks for its line.
TEST(CommandLine, PacingIsOnWithCalibrateAndWithSimulateUnlessTurnedOff)
{
    struct Case {
        QStringList options;
        bool pacing;
        bool calibrate;
    };
    const Case cases[] = {
        {{}, false, false},
        {{"--parport", "/dev/parport0"}, false, false},
        {{"--calibrate"}, true, true},
        {{"--parport", "/dev/parport0", "--calibrate"}, true, true},
        {{"--simulate"}, true, false},
        {{"--simulate", "--calibrate"}, true, true},
        {{"--simulate", "--no-pacing"}, false, false},
        {{"--simulate", "--no-pacing", "--capture", "-", "--timing"}, false, false},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.options);
        const std::string given = c.options.join(' ').toStdString();
        ASSERT_FALSE(line.exit) << given;
        EXPECT_EQ(line.pacing, c.pacing) << given;
        EXPECT_EQ(line.calibrate, c.calibrate) << given;
        const TimedFrameDriver::Options frames = frameOptions(line);
        EXPECT_EQ(frames.pacing, c.pacing) << given;
        EXPECT_EQ(frames.reportPacing, c.calibrate) << given;
        EXPECT_EQ(frames.timing, line.timing) << given;
    }
}

TEST(CommandLine, SimulateTakesEverySettingOfTheConverterAndItsInput)
{
    const CommandLine line = parse({"--simulate", "--signal", "triangle", "--frequency", "1e3",
                                    "--amplitude", "0", "--offset=5.12", "--access-time", "1.5"});
    ASSERT_FALSE(line.exit) << line.exit->text;
    EXPECT_EQ(line.port.signal.waveform, Waveform::Triangle);
    EXPECT_EQ(line.port.signal.frequencyHz, 1000.0);
    EXPECT_EQ(line.port.signal.amplitudeV, 0.0);
    EXPECT_EQ(line.port.signal.offsetV, 5.12);
    EXPECT_EQ(line.port.accessTime, std::chrono::nanoseconds{1500});
}

TEST(CommandLine, TheBoundsOfFrequencyAndAccessTimeAreAccepted)
{
    struct Case {
        QStringList options;
        double frequencyHz;
        std::chrono::nanoseconds accessTime;
    };
    const Case cases[] = {
        {{"--frequency", "1000000", "--access-time", "50"}, 1e6, std::chrono::microseconds{50}},
        {{"--frequency", "1e-3", "--access-time", "0"}, 1e-3, std::chrono::nanoseconds{0}},
    };
    for (const auto& c : cases) {
        const CommandLine line = parse(QStringList{"--simulate"} + c.options);
        ASSERT_FALSE(line.exit) << line.exit->text;
        EXPECT_EQ(line.port.signal.frequencyHz, c.frequencyHz);
        EXPECT_EQ(line.port.accessTime, c.accessTime);
    }
}

TEST(CommandLine, HelpSaysTheBoundsOfFrequencyAndAccessTime)
{
    const CommandLine line = parse({"--help"});
    ASSERT_TRUE(line.exit);
    // The help wraps its descriptions: read them as one line.
    const QString help = QString::fromStdString(line.exit->text).simplified();
    for (const char* bound :
         {"above 0 up to 1000000 (default 250)",
          "in microseconds, 0 to 50 (default 1.5); a frame is 72,800 accesses"}) {
        EXPECT_TRUE(help.contains(QLatin1String(bound)))
            << bound << " is not in: " << help.toStdString();
    }
}

TEST(CommandLine, EverySignalNameIsKnown)
{
    const std::pair<const char*, Waveform> names[] = {
        {"sine", Waveform::Sine},
        {"square", Waveform::Square},
        {"triangle", Waveform::Triangle},
        {"sawtooth", Waveform::Sawtooth},
        {"dc", Waveform::Dc},
        {"noise", Waveform::Noise},
    };
    for (const auto& [name, waveform] : names) {
        const CommandLine line = parse({"--simulate", "--signal", name});
        ASSERT_FALSE(line.exit) << name;
        EXPECT_EQ(line.port.signal.waveform, waveform) << name;
    }
}

TEST(CommandLine, QtsOwnOptionsAreAcceptedBesideTheProgramsOwn)
{
    const QStringList qtOptions[] = {
        {"-platform", "offscreen"},
        {"--platform", "xcb"},
        {"-display", ":1"},
        {"-style", "fusion"},
        {"-style=fusion"},
        {"--stylesheet=panel.qss"},
        {"-platformtheme", "gtk3", "-reverse", "-widgetcount"},
        {"-qwindowgeometry", "654x433+0+0", "-qwindowtitle", "Scope", "-qwindowicon", "scope"},
        {"-geometry", "654x433", "-session", "1234", "-plugin", "evdevmouse"},
        {"-platformpluginpath", "/usr/lib/qt6/plugins"},
    };
    for (const QStringList& options : qtOptions) {
        const CommandLine line = parse(options + QStringList{"--simulate", "--signal", "dc"});
        ASSERT_FALSE(line.exit) << options.join(' ').toStdString() << ": " << line.exit->text;
        EXPECT_EQ(line.port.backend, PortBackend::Simulate);
        EXPECT_EQ(line.port.signal.waveform, Waveform::Dc);
    }
}

TEST(CommandLine, HelpAndVersionPrintOnStandardOutputAndEndWithStatus0)
{
    for (const char* option : {"--help", "-h"}) {
        const CommandLine line = parse({option});
        ASSERT_TRUE(line.exit) << option;
        EXPECT_EQ(line.exit->status, 0);
        EXPECT_FALSE(line.exit->toStderr);
        EXPECT_TRUE(line.exit->text.starts_with("Usage: torvane [options]\n")) << line.exit->text;
        for (const char* named :
             {"--simulate", "--parport", "--signal", "--frequency", "--amplitude", "--offset",
              "--access-time", "--no-pacing", "--timing", "--calibrate", "--version"}) {
            EXPECT_NE(line.exit->text.find(named), std::string::npos) << named;
        }
    }
    for (const char* option : {"--version", "-v"}) {
        const CommandLine line = parse({option});
        ASSERT_TRUE(line.exit) << option;
        EXPECT_EQ(line.exit->status, 0);
        EXPECT_FALSE(line.exit->toStderr);
        EXPECT_EQ(line.exit->text, "torvane " TORVANE_VERSION "\n");
    }
}

TEST(CommandLine, EveryMistakeEndsWithStatus2AndOneLineNamingTheOption)
{
    struct Case {
        QStringList options;
        std::string message; // what the line must contain
    };
    const Case cases[] = {
        {{"--foo"}, "Unknown option 'foo'"},
        {{"-x"}, "Unknown option 'x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--parport"}, "Missing value after '--parport'"},
        {{"--parport", ""}, "--parport needs a device"},
        {{"--simulate", "--parport", "/dev/parport0"}, "--simulate and --parport exclude"},
        {{"--simulate", "--signal", "cosine"},
         "--signal must be one of sine, square, triangle, sawtooth, dc, noise, not 'cosine'"},
        {{"--simulate", "--signal", "Sine"}, "--signal must be one of"},
        {{"--simulate", "--frequency", "0"},
         "--frequency must be a number of hertz above 0 up to 1000000, not '0'"},
        {{"--simulate", "--frequency", "1000000.5"}, "--frequency must be"},
        {{"--simulate", "--frequency", "1e308"},
         "--frequency must be a number of hertz above 0 up to 1000000, not '1e308'"},
        {{"--simulate", "--frequency", "-50"}, "--frequency must be"},
        {{"--simulate", "--frequency", "abc"}, "--frequency must be"},
        {{"--simulate", "--frequency", "inf"}, "--frequency must be"},
        {{"--simulate", "--frequency", "nan"}, "--frequency must be"},
        {{"--simulate", "--frequency", ""}, "--frequency must be"},
        {{"--simulate", "--amplitude", "5.13"},
         "--amplitude must be a number of volts from 0 to 5.12, not '5.13'"},
        {{"--simulate", "--amplitude", "-0.1"}, "--amplitude must be"},
        {{"--simulate", "--offset", "6"}, "--offset must be a number of volts from 0 to 5.12"},
        {{"--simulate", "--offset", "2,5"}, "--offset must be"},
        {{"--simulate", "--amplitude", "1,5"},
         "--amplitude must be a number of volts from 0 to 5.12, not '1,5': write the decimals "
         "with a point, as in '1.5'"},
        {{"--simulate", "--frequency", "0,5"},
         "not '0,5': write the decimals with a point, as in "
         "'0.5'"},
        {{"--simulate", "--offset", "1\n2"},
         "--offset must be a number of volts from 0 to 5.12, not '1\\x0a2'"},
        {{"--simulate", "--access-time", "-1"},
         "--access-time must be a number of microseconds from 0 to 50, not '-1'"},
        {{"--simulate", "--access-time", "1000"},
         "--access-time must be a number of microseconds from 0 to 50, not '1000'"},
        {{"--simulate", "--access-time", "50.001"}, "--access-time must be"},
        {{"--simulate", "--access-time", "1e7"}, "--access-time must be"},
        {{"--simulate", "--access-time", "2us"}, "--access-time must be"},
        {{"--signal", "sine"}, "--signal sets the simulated converter: it needs --simulate"},
        {{"--frequency", "100"}, "--frequency sets the simulated converter"},
        {{"--amplitude", "1"}, "--amplitude sets the simulated converter"},
        {{"--offset", "1"}, "--offset sets the simulated converter"},
        {{"--access-time", "1"}, "--access-time sets the simulated converter"},
        {{"--parport", "/dev/parport0", "--signal", "dc"}, "--signal sets the simulated converter"},
        {{"--no-pacing"}, "--no-pacing sets the simulated converter: it needs --simulate"},
        {{"--parport", "/dev/parport0", "--no-pacing"}, "--no-pacing sets the simulated converter"},
        {{"--simulate", "--calibrate", "--no-pacing"},
         "--calibrate and --no-pacing exclude each other"},
        // Qt reads these values only as the next argument, and would leave the option unread.
        {{"-platform=offscreen"},
         "-platform takes its value as the next argument, as in '-platform offscreen'"},
        {{"--display=:1"}, "-display takes its value as the next argument, as in '-display :1'"},
        {{"-platform"}, "Missing value after '-platform'"},
        {{"-reverse=yes"}, "Unexpected value after '-reverse'"},
        {{"-platform", "offscreen", "--bogus"}, "Unknown option 'bogus'"},
        {{"--measure"},
         "--measure writes the measurements of --capture's frames: it needs "
         "--capture"},
        {{"--capture", "-", "--frames", "-1"},
         "--frames must be a whole number from 0 (until a stop signal) to 1000000, not '-1'"},
        {{"--measurements", "--capture", "-"},
         "--measurements opens a window, and --capture has none: choose one"},
    };
    for (const auto& c : cases) {
        const std::string given = c.options.join(' ').toStdString();
        const CommandLine line = parse(c.options);
        ASSERT_TRUE(line.exit) << given;
        EXPECT_EQ(line.exit->status, kUsageExitStatus) << given;
        EXPECT_TRUE(line.exit->toStderr) << given;
        const std::string& text = line.exit->text;
        EXPECT_TRUE(text.starts_with("torvane: ")) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << given << " gave: " << text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << given << " gave: " << text;
    }
}

// Numbers on the command line are written with a point on every desktop, as in a terminal's
// other commands, whatever the toolkit's regional settings and the C library's locale say.
class CommandLineOnADesktop : public testing::UnderCLocale {
protected:
    void SetUp() override
    {
        UnderCLocale::SetUp();
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()).section('.', 0, 0)));
    }
    void TearDown() override
    {
        QLocale::setDefault(previous_);
        UnderCLocale::TearDown();
    }

private:
    QLocale previous_;
};

TEST_P(CommandLineOnADesktop, ReadsAndWritesNumbersWithAPoint)
{
    const CommandLine line = parse({"--simulate", "--frequency", "2.5", "--amplitude", "1.25",
                                    "--offset", "0.04", "--access-time", "1.5"});
    ASSERT_FALSE(line.exit) << line.exit->text;
    EXPECT_EQ(line.port.signal.frequencyHz, 2.5);
    EXPECT_EQ(line.port.signal.amplitudeV, 1.25);
    EXPECT_EQ(line.port.signal.offsetV, 0.04);
    EXPECT_EQ(line.port.accessTime, std::chrono::nanoseconds{1500});

    const CommandLine comma = parse({"--simulate", "--frequency", "2,5"});
    ASSERT_TRUE(comma.exit);
    EXPECT_EQ(comma.exit->status, kUsageExitStatus);

    const CommandLine help = parse({"--help"});
    ASSERT_TRUE(help.exit);
    for (const char* number : {"0 to 5.12", "2.56)"}) {
        EXPECT_NE(help.exit->text.find(number), std::string::npos) << help.exit->text;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, CommandLineOnADesktop,
                         ::testing::ValuesIn(testing::kDesktopLocales), testing::localeTestName);

CommandLine parseBytes(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "torvane");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

// A name is any bytes: each path option hands them on as they are, under any locale, whether its
// value follows it or an equals sign.
class NamesOnTheCommandLine : public testing::UnderCLocale {};

TEST_P(NamesOnTheCommandLine, ReachThePathsByteForByte)
{
    const std::string names[] = {
        "caf\xe9.csv",      "caf\xc3\xa9.csv", "\xff\xfe\x80",      "\xed\xa0\x80.sr",
        "\xf0\x90\x82\x80", "\x1b]0;t\x07\n",  "\xef\xbb\xbf-lead", "C:\\x41",
    };
    for (const std::string& name : names) {
        const std::string shown = ::testing::PrintToString(name);
        const CommandLine capture = parseBytes({"--simulate", "--capture", name});
        ASSERT_FALSE(capture.exit) << shown << ": " << capture.exit->text;
        EXPECT_EQ(capture.capture, name) << shown;
        EXPECT_EQ(parseBytes({"--simulate", "--capture=" + name}).capture, name) << shown;
        const CommandLine reference = parseBytes({"--simulate", "--reference", name});
        ASSERT_FALSE(reference.exit) << shown << ": " << reference.exit->text;
        EXPECT_EQ(reference.reference, name) << shown;
        const CommandLine parport = parseBytes({"--parport=" + name});
        ASSERT_FALSE(parport.exit) << shown << ": " << parport.exit->text;
        EXPECT_EQ(parport.port.device, name) << shown;
    }
}

// What a refusal echoes of the arguments keeps its one line and sets nothing on the terminal.
TEST_P(NamesOnTheCommandLine, AreEchoedInARefusalAsEscapes)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    const Case cases[] = {
        {{"caf\xe9.csv"}, "torvane: unexpected argument 'caf\\xe9.csv': only options are taken\n"},
        {{"--caf\xe9"}, "torvane: Unknown option 'caf\\xe9'. See --help.\n"},
        {{"--simulate", "--signal", "\x1b]0;title\x07\nsine"},
         "torvane: --signal must be one of sine, square, triangle, sawtooth, dc, noise, not "
         "'\\x1b]0;title\\x07\\x0asine'\n"},
        {{"\xc2\x9b"
          "31m\\"},
         "torvane: unexpected argument '\\xc2\\x9b31m\\\\': only options are taken\n"},
        {{"--simulate", "--frequency", "caf\xc3\xa9"},
         "torvane: --frequency must be a number of hertz above 0 up to 1000000, not "
         "'caf\xc3\xa9'\n"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseBytes(c.arguments);
        ASSERT_TRUE(line.exit) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(line.exit->text, c.line);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, NamesOnTheCommandLine, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);

TEST(CommandLine, ArgvIsReadWithoutAnApplicationObjectsHelp)
{
    std::string program = "torvane";
    std::string option = "--simulate";
    char* argv[] = {program.data(), option.data(), nullptr};
    const CommandLine line = parseCommandLine(2, argv);
    ASSERT_FALSE(line.exit);
    EXPECT_EQ(line.port.backend, PortBackend::Simulate);
}

} // namespace
} // namespace torvane

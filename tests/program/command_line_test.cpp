// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/command_line.h"
#include "support/c_locale.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// Checks what parseCommandLine makes of an argument list: either settings in a CommandLine, or an
// exit holding a text, a status and the output stream it goes to. Tests whose arguments are
// ordinary text go through parse, and those about raw bytes go through parseBytes, which builds an
// argv. A test first asserts whether exit is set and only then reads the settings or the text,
// because each outcome has its own fields to judge. The parameterised suites at the end repeat the
// reading under lists of locales, and their fixture puts back the process-wide number settings it
// changes.
CommandLine parse(const QStringList& options)
{
    // The first element stands for the program's own name, as in argv, and has to be there. A
    // plain argument such as 'stray' is refused further down, so a list without this element would
    // lose its first option instead of reading it.
    return parseCommandLine(QStringList{QStringLiteral("/usr/bin/torvane")} + options);
}

TEST(CommandLine, WithoutOptionsThePortIsReachedDirectly)
{
    const CommandLine line = parse({});
    // ASSERT ends the test here when exit is set, so a refused line is reported once and its
    // settings are not judged as well.
    ASSERT_FALSE(line.exit);
    EXPECT_EQ(line.port.backend, PortBackend::Direct);
    EXPECT_FALSE(line.timing);
}

TEST(CommandLine, MeasurementsAndSpectrumOpenTheirWindowsAtStart)
{
    struct Case {
        const char* option;
        // A pointer to a bool member of CommandLine, so that one loop can check two different
        // flags; it is read with .* on a parsed line.
        bool CommandLine::*opens;
        const char* key;
    };
    // The help is parsed once for both windows. The assertion must hold before the loop, which
    // dereferences help.exit.
    const CommandLine help = parse({"--help"});
    ASSERT_TRUE(help.exit);
    // Case is spelled out in each element because a range-for over a bare braced list has to
    // deduce one element type from it.
    for (const Case& window : {Case{"--measurements", &CommandLine::measurements, "Ctrl+M"},
                               Case{"--spectrum", &CommandLine::spectrum, "Ctrl+F"}}) {
        // The flag has to be off without its option; otherwise the true expected below would prove
        // nothing about the option.
        EXPECT_FALSE(parse({"--simulate"}).*window.opens) << window.option;
        const CommandLine line = parse({"--simulate", window.option});
        ASSERT_FALSE(line.exit) << window.option;
        EXPECT_TRUE(line.*window.opens) << window.option;
        EXPECT_NE(help.exit->text.find(window.option), std::string::npos);
        EXPECT_NE(help.exit->text.find(window.key), std::string::npos) << window.option;
    }
}

TEST(CommandLine, TheTriggerStartsInAutoOnAFallingCrossingAtNoLevel)
{
    // --simulate is the only option given, so each value below is a default. A change of default
    // should fail here before it shows up in the tables that rely on it.
    const CommandLine line = parse({"--simulate"});
    ASSERT_FALSE(line.exit);
    EXPECT_EQ(line.triggerMode, ModeSynchro::Auto);
    EXPECT_EQ(line.synchro.front, Front::Descendant);
    EXPECT_EQ(line.synchro.regle, Regle::Franchissement);
    EXPECT_EQ(line.synchro.hysteresis, 0);
    EXPECT_EQ(line.synchro.position, 0);
    // A level is held as a count of 0.04 V steps, not in volts, and nothing has been chosen yet.
    EXPECT_FALSE(line.level);
    EXPECT_FALSE(line.triggerWindow);
}

TEST(CommandLine, TriggerModeEdgeAndRuleAreTakenByName)
{
    // A row states all three results even if it sets one option. The row for --edge rising thus
    // also proves that the mode stays Auto and the rule stays Franchissement.
    struct Case {
        QStringList options;
        ModeSynchro mode;
        Front front;
        Regle regle;
    };
    // The values are lower-case words and match exactly: 'Normal' and 'up' are refused in the
    // table of mistakes. One row uses the equals sign, and the last sets all three options at once
    // to show that none resets another.
    const Case cases[] = {
        {{"--trigger", "auto"}, ModeSynchro::Auto, Front::Descendant, Regle::Franchissement},
        {{"--trigger", "normal"}, ModeSynchro::Normal, Front::Descendant, Regle::Franchissement},
        {{"--trigger=single"}, ModeSynchro::Monocoup, Front::Descendant, Regle::Franchissement},
        {{"--trigger", "roll"}, ModeSynchro::Defilement, Front::Descendant, Regle::Franchissement},
        {{"--edge", "rising"}, ModeSynchro::Auto, Front::Montant, Regle::Franchissement},
        {{"--edge", "falling"}, ModeSynchro::Auto, Front::Descendant, Regle::Franchissement},
        {{"--trigger-rule", "equal"}, ModeSynchro::Auto, Front::Descendant, Regle::EgaliteStricte},
        {{"--trigger-rule", "crossing"},
         ModeSynchro::Auto,
         Front::Descendant,
         Regle::Franchissement},
        {{"--trigger", "single", "--edge", "rising", "--trigger-rule", "equal"},
         ModeSynchro::Monocoup,
         Front::Montant,
         Regle::EgaliteStricte},
    };
    for (const Case& c : cases) {
        const std::string given = c.options.join(' ').toStdString();
        const CommandLine line = parse(QStringList{"--simulate"} + c.options);
        // Reading exit->text in the message is fine although exit is expected to be empty: gtest
        // evaluates the streamed part only when the assertion fails, and then exit is set.
        ASSERT_FALSE(line.exit) << given << ": " << line.exit->text;
        EXPECT_EQ(line.triggerMode, c.mode) << given;
        EXPECT_EQ(line.synchro.front, c.front) << given;
        EXPECT_EQ(line.synchro.regle, c.regle) << given;
    }
}

// Volts become the nearest step of 0.04 V, a half step up (round half away from zero). The
// decimal halves whose quotient by 0.04 falls short of the half in binary (0.58, 0.94, 2.30, 5.10)
// go up too, and values a little below a half still go down.
TEST(CommandLine, LevelAndHysteresisAreTheNearestStepAHalfStepUp)
{
    struct Case {
        const char* option;
        const char* volts;
        // The result in steps of 0.04 V: 2.56 V is 64 steps, and the upper limit of 5.12 V is 128.
        std::int32_t steps;
    };
    // 0.02 / 0.04 is 0.5 and becomes 1, while 0.0199999 gives 0.4999975 and becomes 0. In the same
    // way 0.58 is 14.5 steps and becomes 15, but 0.5799999 stays at 14. At the top, 5.10 is 127.5
    // steps and shares step 128 with 5.12. For the hysteresis, 0.98 is 24.5 steps and shares step
    // 25 with 1 V. The exponent form 512e-2 is read like 5.12.
    const Case cases[] = {
        {"--level", "0", 0},          {"--level", "0.01", 0},       {"--level", "0.0199999", 0},
        {"--level", "0.02", 1},       {"--level", "0.04", 1},       {"--level", "0.58", 15},
        {"--level", "0.5799999", 14}, {"--level", "1.6", 40},       {"--level", "1.62", 41},
        {"--level", "1.63", 41},      {"--level", "2.30", 58},      {"--level", "2.56", 64},
        {"--level", "5.10", 128},     {"--level", "5.12", 128},     {"--level", "512e-2", 128},
        {"--hysteresis", "0", 0},     {"--hysteresis", "0.02", 1},  {"--hysteresis", "0.2", 5},
        {"--hysteresis", "0.94", 24}, {"--hysteresis", "0.98", 25}, {"--hysteresis", "1", 25},
        {"--hysteresis", "1.00", 25},
    };
    for (const Case& c : cases) {
        const std::string given = std::string(c.option) + " " + c.volts;
        const CommandLine line = parse({"--simulate", c.option, c.volts});
        ASSERT_FALSE(line.exit) << given << ": " << line.exit->text;
        // The two options end up in different places, the level in CommandLine itself and the
        // hysteresis in its synchro. The wrapping in QLatin1String compares the characters; == on
        // two const char* would compare addresses.
        if (QLatin1String(c.option) == QLatin1String("--level")) {
            EXPECT_EQ(line.level, c.steps) << given;
        } else {
            EXPECT_EQ(line.synchro.hysteresis, c.steps) << given;
        }
    }
}

TEST(CommandLine, TriggerPositionIsAWholePercentFrom0To90)
{
    // Both bounds and two values between them; the neighbours just outside, -1 and 91, are refused
    // in the table of mistakes.
    for (const int percent : {0, 1, 45, 90}) {
        const CommandLine line =
            parse({"--simulate", "--trigger-position", QString::number(percent)});
        ASSERT_FALSE(line.exit) << percent << ": " << line.exit->text;
        EXPECT_EQ(line.synchro.position, percent);
    }
}

// The window takes every trigger setting, the noise rejection even under the equal rule: the
// trigger window may turn the rule back to crossing. A capture takes them when it keeps only the
// frames that trigger.
TEST(CommandLine, TriggerSettingsGoWithTheWindowAndWithATriggeredCapture)
{
    // All the trigger options on one line, to show that they do not exclude each other when no
    // capture is asked for. The same pair of --trigger-rule equal and --hysteresis 0.2 is refused
    // once --capture is there.
    const CommandLine window = parse({"--simulate", "--trigger", "normal", "--level", "2.56",
                                      "--edge", "rising", "--trigger-rule", "equal", "--hysteresis",
                                      "0.2", "--trigger-position", "50", "--trigger-window"});
    ASSERT_FALSE(window.exit) << window.exit->text;
    EXPECT_EQ(window.triggerMode, ModeSynchro::Normal);
    // 2.56 V divided by 0.04 V is 64 steps; the 0.2 V of hysteresis checked below is 5 steps.
    EXPECT_EQ(window.level, 64);
    EXPECT_EQ(window.synchro.front, Front::Montant);
    EXPECT_EQ(window.synchro.regle, Regle::EgaliteStricte);
    EXPECT_EQ(window.synchro.hysteresis, 5);
    EXPECT_EQ(window.synchro.position, 50);
    EXPECT_TRUE(window.triggerWindow);
    // In normal mode the window waits at level 0 until the level is moved.
    EXPECT_FALSE(parse({"--simulate", "--trigger", "single"}).exit);

    // Accepted neighbours of refused lines. Auto mode passes as long as no other trigger setting
    // comes with it; normal and single come with a level, of which 0.04 V is the first step above
    // 0. Single agrees with --frames 1 but not with 0 or 3, and the equal rule agrees with a
    // hysteresis of 0 but not with 0.2.
    const QStringList captures[] = {
        {"--capture", "-", "--trigger", "auto"},
        {"--capture", "-", "--trigger", "normal", "--level", "0.04", "--frames", "0"},
        {"--capture", "-", "--trigger", "normal", "--level", "2", "--measure", "--frames", "5"},
        {"--capture", "-", "--trigger", "single", "--level", "2", "--frames", "1"},
        {"--capture", "frame.sr", "--trigger", "single", "--level", "2"},
        {"--capture", "-", "--trigger", "normal", "--level", "2", "--edge", "rising",
         "--trigger-rule", "equal", "--hysteresis", "0", "--trigger-position", "90"},
    };
    for (const QStringList& options : captures) {
        const CommandLine line = parse(QStringList{"--simulate"} + options);
        EXPECT_FALSE(line.exit) << options.join(' ').toStdString() << ": " << line.exit->text;
    }
    // --frames is left out on purpose: single mode has to set the count to 1 by itself.
    const CommandLine single =
        parse({"--simulate", "--capture", "-", "--trigger", "single", "--level", "2.56"});
    ASSERT_FALSE(single.exit) << single.exit->text;
    EXPECT_EQ(single.triggerMode, ModeSynchro::Monocoup);
    EXPECT_EQ(single.frames, 1);
    EXPECT_EQ(single.level, 64);
}

TEST(CommandLine, HelpNamesTheTriggerOptionsAndTheirBounds)
{
    const CommandLine line = parse({"--help"});
    ASSERT_TRUE(line.exit);
    // simplified() turns line breaks and runs of blanks into single spaces. An option, the gap
    // after it and its wrapped description then read as one sentence, and the expected texts do
    // not depend on where the help breaks its lines.
    const QString help = QString::fromStdString(line.exit->text).simplified();
    // The bounds and defaults quoted here are the ones the parsing tests enforce: 5.12 V for the
    // level, 1 V for the hysteresis, 90 percent for the position. Changing a limit in the parser
    // means changing its help text and these lines too.
    for (const char* said :
         {"--trigger <MODE> Trigger mode: auto, normal, single, roll (default auto).",
          "--level <V> Trigger level in volts, 0 to 5.12, to the nearest 0.04 V step",
          "--edge <EDGE> Edge the trigger waits for: rising, falling (default falling).",
          "--trigger-rule <RULE> What triggers: crossing, equal (default crossing).",
          "--hysteresis <V> Noise rejection of the crossing rule in volts, 0 to 1, to the nearest "
          "0.04 V step (default 0)",
          "a whole number from 0 to 90 (default 0).",
          "--trigger-window Opens the trigger window"}) {
        EXPECT_TRUE(help.contains(QLatin1String(said)))
            << said << " is not in: " << help.toStdString();
    }
}

TEST(CommandLine, MeasureAndFramesZeroGoWithCapture)
{
    const CommandLine line = parse({"--capture", "log.csv", "--measure", "--frames", "0"});
    ASSERT_FALSE(line.exit);
    EXPECT_TRUE(line.measure);
    // Zero is a valid count and not a missing one: it means capturing until a stop signal, as the
    // message for a bad --frames says.
    EXPECT_EQ(line.frames, 0);
    // Capturing alone does not turn the measurements on.
    EXPECT_FALSE(parse({"--capture", "-"}).measure);
}

// The logger's period in nanoseconds, its bounds included; without --every, a line per frame.
TEST(CommandLine, EverySpacesTheLoggersLines)
{
    struct Case {
        const char* seconds;
        // Needs 64 bits: 60 s is already 60,000,000,000 ns, beyond any 32-bit integer.
        std::int64_t everyNs;
    };
    // Seconds times 10^9, so 2.25 becomes 2,250,000,000 with its fraction kept. The rows 0.5 and
    // 86400 are the two accepted bounds; 0.49 and 86400.001 are refused in the table of mistakes.
    const Case cases[] = {
        {"0.5", 500'000'000},
        {"60", 60'000'000'000},
        {"2.25", 2'250'000'000},
        {"86400", 86'400'000'000'000},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse({"--capture", "log.csv", "--measure", "--every", c.seconds});
        ASSERT_FALSE(line.exit) << c.seconds << ": " << line.exit->text;
        EXPECT_EQ(line.everyNs, c.everyNs) << c.seconds;
    }
    EXPECT_FALSE(parse({"--capture", "log.csv", "--measure"}).everyNs);
    const CommandLine help = parse({"--help"});
    ASSERT_TRUE(help.exit);
    // The help has to name the option and the same bounds that the parser enforces above.
    EXPECT_NE(help.exit->text.find("--every <SECONDS>"), std::string::npos) << help.exit->text;
    EXPECT_NE(help.exit->text.find("0.5 to 86400"), std::string::npos) << help.exit->text;
    EXPECT_NE(help.exit->text.find("late_samples,clock"), std::string::npos) << help.exit->text;
}

TEST(CommandLine, ParportNamesTheDevice)
{
    // The device is kept as given and also selects the backend, so no further option is needed to
    // use it. --timing belongs to no particular backend and passes without --simulate.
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
    // Half of the 5.12 V range. Comparing doubles for equality works here because the value is
    // expected to be the very double that the literal stands for, with no arithmetic in between.
    EXPECT_EQ(line.port.signal.offsetV, 2.56);
    // The access time is given in microseconds on the command line and held in nanoseconds: the
    // default of 1.5 is 1500.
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
    // In each row pacing equals calibrate, or simulate without --no-pacing. The one combination
    // absent here, --calibrate with --no-pacing, contradicts itself and is refused in the table of
    // mistakes.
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
        // frameOptions carries the parsed flags over to the frame driver. Reporting follows
        // calibrate and not pacing, so a plain --simulate is paced without asking for the report.
        const TimedFrameDriver::Options frames = frameOptions(line);
        EXPECT_EQ(frames.pacing, c.pacing) << given;
        EXPECT_EQ(frames.reportPacing, c.calibrate) << given;
        // Compared with the parsed flag because the table has no column for it; the last row is
        // the one that turns timing on.
        EXPECT_EQ(frames.timing, line.timing) << given;
    }
}

TEST(CommandLine, SimulateTakesEverySettingOfTheConverterAndItsInput)
{
    // Values differ from the defaults except for the access time, and several forms are mixed: an
    // exponent, an equals sign, and the limits 0 and 5.12 V, both of which are allowed.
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
    // The upper frequency bound is included, while the lower one is not: 0 is refused, so 1e-3
    // merely stands for a very low frequency. An access time may be exactly 0. The 50 microseconds
    // convert to the 50,000 ns that the field holds.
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
    // The second text lets a user work out the cost of an access time: 72,800 accesses of 1.5
    // microseconds take about 109 ms per frame, and at the limit of 50 microseconds about 3.6 s.
    for (const char* bound :
         {"above 0 up to 1000000 (default 250)",
          "in microseconds, 0 to 50 (default 1.5); a frame is 72,800 accesses"}) {
        EXPECT_TRUE(help.contains(QLatin1String(bound)))
            << bound << " is not in: " << help.toStdString();
    }
}

TEST(CommandLine, EverySignalNameIsKnown)
{
    // The same six names, in the same order, appear in the message for an unknown signal. A new
    // waveform needs a row here and a word in that message. Case matters: 'Sine' is refused.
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
    // Covers options with a following value, with an equals sign, with one or two dashes, and with
    // no value at all. The parser has to know which ones take a value: if it did not, 'offscreen'
    // or 'fusion' would be left over and refused as an unexpected argument. The equals sign is
    // accepted for the style options but refused for -platform.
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
        // The program's options come after Qt's, so the checks below also prove that reading goes
        // on properly behind them and that no Qt option swallows one of ours.
        const CommandLine line = parse(options + QStringList{"--simulate", "--signal", "dc"});
        ASSERT_FALSE(line.exit) << options.join(' ').toStdString() << ": " << line.exit->text;
        EXPECT_EQ(line.port.backend, PortBackend::Simulate);
        EXPECT_EQ(line.port.signal.waveform, Waveform::Dc);
    }
}

TEST(CommandLine, HelpAndVersionPrintOnStandardOutputAndEndWithStatus0)
{
    // Both the long and the short form are tried, each as the only option, so help needs no port
    // setting beside it.
    for (const char* option : {"--help", "-h"}) {
        const CommandLine line = parse({option});
        ASSERT_TRUE(line.exit) << option;
        EXPECT_EQ(line.exit->status, 0);
        EXPECT_FALSE(line.exit->toStderr);
        // The usage line shows the bare name torvane, although parse passes /usr/bin/torvane as
        // the program.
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
        // TORVANE_VERSION is a string literal joined to its neighbours at compile time, so the
        // expected text follows the build's version without an edit here. The comparison covers
        // the whole text, so nothing may be printed besides this line.
        EXPECT_EQ(line.exit->text, "torvane " TORVANE_VERSION "\n");
    }
}

TEST(CommandLine, EveryMistakeEndsWithStatus2AndOneLineNamingTheOption)
{
    // The message is searched for as a part of the line. Rows that share a message may therefore
    // give only its beginning, as long as another row spells it out.
    struct Case {
        QStringList options;
        std::string message; // what the line must contain
    };
    // Numeric rows sit close to the accepted range where they can: 5.13 V, 50.001 microseconds, 91
    // percent. Others hold text that a number parser may well accept, such as inf and nan, or a
    // number with a unit behind it. Values like -50 begin with a dash and must still be taken as
    // the option's value, so that the refusal names the range. A decimal comma gets its own hint
    // with the corrected number, and a newline inside a value is echoed as \x0a.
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
        {{"--every", "60"},
         "--every spaces the lines of the data logger: it needs --capture and --measure"},
        {{"--capture", "-", "--every", "60"},
         "--every spaces the lines of the data logger: it needs --measure"},
        {{"--capture", "-", "--measure", "--every", "0.49"},
         "--every must be a number of seconds from 0.5 to 86400, not '0.49'"},
        {{"--capture", "-", "--measure", "--every", "86400.001"}, "--every must be"},
        {{"--capture", "-", "--measure", "--every", "0"}, "--every must be"},
        {{"--capture", "-", "--measure", "--every", "-60"}, "--every must be"},
        {{"--capture", "-", "--measure", "--every", "inf"}, "--every must be"},
        {{"--capture", "-", "--measure", "--every", "1m"}, "--every must be"},
        {{"--capture", "-", "--measure", "--every"}, "Missing value after '--every'"},
        {{"--capture", "-", "--measure", "--every", "1,5"},
         "--every must be a number of seconds from 0.5 to 86400, not '1,5': write the decimals "
         "with a point, as in '1.5'"},
        {{"--measurements", "--capture", "-"},
         "--measurements opens a window, and --capture has none: choose one"},
        {{"--trigger", "manual"},
         "--trigger must be one of auto, normal, single, roll, not 'manual'"},
        {{"--capture", "-", "--trigger", "roll"},
         "--capture takes frames, and --trigger roll has none: for a slow record, use --capture "
         "FILE --measure --every SECONDS"},
        {{"--trigger", "Normal"}, "--trigger must be one of"},
        {{"--edge", "up"}, "--edge must be one of rising, falling, not 'up'"},
        {{"--trigger-rule", "exact"}, "--trigger-rule must be one of crossing, equal, not 'exact'"},
        {{"--level"}, "Missing value after '--level'"},
        {{"--level", "5.13"}, "--level must be a number of volts from 0 to 5.12, not '5.13'"},
        {{"--level", "-0.01"}, "--level must be a number of volts from 0 to 5.12, not '-0.01'"},
        {{"--level", "1,5"},
         "--level must be a number of volts from 0 to 5.12, not '1,5': write the decimals with a "
         "point, as in '1.5'"},
        {{"--level", "nan"}, "--level must be"},
        {{"--level", "2V"}, "--level must be"},
        {{"--hysteresis", "1.01"},
         "--hysteresis must be a number of volts from 0 to 1, not '1.01'"},
        {{"--hysteresis", "-0.04"}, "--hysteresis must be a number of volts from 0 to 1"},
        {{"--hysteresis", "0,2"}, "write the decimals with a point, as in '0.2'"},
        {{"--trigger-position", "91"},
         "--trigger-position must be a whole number of percent from 0 to 90, not '91'"},
        {{"--trigger-position", "-1"}, "--trigger-position must be a whole number"},
        {{"--trigger-position", "50.0"}, "--trigger-position must be a whole number"},
        {{"--trigger-position", ""}, "--trigger-position must be a whole number"},
        {{"--trigger-window", "--capture", "-"},
         "--trigger-window opens a window, and --capture has none: choose one"},
        {{"--spectrum", "--capture", "-"},
         "--spectrum opens a window, and --capture has none: choose one"},
        {{"--capture", "-", "--trigger", "normal"},
         "--capture with --trigger normal writes only frames that trigger: it needs --level "
         "(level 0 never triggers)"},
        {{"--capture", "-", "--trigger", "single", "--frames", "1"},
         "--capture with --trigger single writes only frames that trigger: it needs --level"},
        {{"--capture", "-", "--trigger", "single", "--level", "2", "--frames", "3"},
         "--capture with --trigger single writes one frame: leave out --frames 3, or use "
         "--trigger normal"},
        {{"--capture", "-", "--trigger", "single", "--level", "2", "--frames", "0"},
         "leave out --frames 0"},
        {{"--capture", "-", "--level", "2"},
         "--level chooses the frames that --capture writes, and in auto mode it writes every "
         "frame: it needs --trigger normal or single"},
        {{"--capture", "-", "--trigger", "auto", "--edge", "rising"},
         "--edge chooses the frames that --capture writes"},
        {{"--capture", "-", "--trigger-rule", "equal"},
         "--trigger-rule chooses the frames that --capture writes"},
        {{"--capture", "-", "--hysteresis", "0"},
         "--hysteresis chooses the frames that --capture writes"},
        {{"--capture", "-", "--trigger-position", "50"},
         "--trigger-position chooses the frames that --capture writes"},
        {{"--capture", "-", "--trigger", "normal", "--level", "2", "--trigger-rule", "equal",
          "--hysteresis", "0.2"},
         "--hysteresis rejects noise on a crossing, and --trigger-rule equal has none: choose one"},
    };
    for (const auto& c : cases) {
        const std::string given = c.options.join(' ').toStdString();
        const CommandLine line = parse(c.options);
        ASSERT_TRUE(line.exit) << given;
        // Help and version end with 0, so a calling script can tell a refusal from them by the
        // status alone.
        EXPECT_EQ(line.exit->status, kUsageExitStatus) << given;
        EXPECT_TRUE(line.exit->toStderr) << given;
        const std::string& text = line.exit->text;
        EXPECT_TRUE(text.starts_with("torvane: ")) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << given << " gave: " << text;
        // The first newline must be the last character, which proves that there is exactly one
        // line and that it is ended. Without any newline find returns npos, which equals size() -
        // 1 only for an empty text, and the check of the prefix has ruled that out.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << given << " gave: " << text;
    }
}

// Numbers on the command line are written with a point on every desktop, as in a terminal's
// other commands, whatever the toolkit's regional settings and the C library's locale say.
class CommandLineOnADesktop : public testing::UnderCLocale {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so the two settings are undone in
        // the reverse order of their making.
        UnderCLocale::SetUp();
        // Qt wants the locale name without its encoding: section cuts at the first dot, so a name
        // like de_DE.UTF-8 would become de_DE. A name without a dot stays whole.
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()).section('.', 0, 0)));
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process; left changed, it would reach the tests
        // that run after this one.
        QLocale::setDefault(previous_);
        UnderCLocale::TearDown();
    }

private:
    // A default-constructed QLocale takes the default in force at that moment. gtest builds the
    // fixture before it calls SetUp, so this holds the value from before the change; do not
    // initialise it later.
    QLocale previous_;
};

TEST_P(CommandLineOnADesktop, ReadsAndWritesNumbersWithAPoint)
{
    // Each number has a fraction, so reading that stops at the point or takes it for a group
    // separator gives a wrong value or a refusal.
    const CommandLine line = parse({"--simulate", "--frequency", "2.5", "--amplitude", "1.25",
                                    "--offset", "0.04", "--access-time", "1.5"});
    ASSERT_FALSE(line.exit) << line.exit->text;
    EXPECT_EQ(line.port.signal.frequencyHz, 2.5);
    EXPECT_EQ(line.port.signal.amplitudeV, 1.25);
    EXPECT_EQ(line.port.signal.offsetV, 0.04);
    EXPECT_EQ(line.port.accessTime, std::chrono::nanoseconds{1500});

    // 1.62 V is 40.5 steps and rounds up to 41, so this also shows that the rounding of a half
    // step is the same under each locale.
    const CommandLine trigger = parse({"--simulate", "--level", "1.62", "--hysteresis", "0.2"});
    ASSERT_FALSE(trigger.exit) << trigger.exit->text;
    EXPECT_EQ(trigger.level, 41);
    EXPECT_EQ(trigger.synchro.hysteresis, 5);

    // A comma is refused even where the desktop writes numbers that way; reading it as 2.5, or as
    // 2 with the rest dropped, would make one command mean different things on different machines.
    const CommandLine comma = parse({"--simulate", "--frequency", "2,5"});
    ASSERT_TRUE(comma.exit);
    EXPECT_EQ(comma.exit->status, kUsageExitStatus);

    const CommandLine help = parse({"--help"});
    ASSERT_TRUE(help.exit);
    // Writing is checked as well as reading: a help text formatted by the regional settings could
    // show 5,12, which the parser itself refuses.
    for (const char* number : {"0 to 5.12", "2.56)"}) {
        EXPECT_NE(help.exit->text.find(number), std::string::npos) << help.exit->text;
    }
}

// The leading :: means gtest's namespace, while plain testing is looked up from inside torvane
// outwards. localeTestName makes the name of each instance, because gtest takes only letters,
// digits and underscores there and locale names may hold dots and dashes.
INSTANTIATE_TEST_SUITE_P(Desktops, CommandLineOnADesktop,
                         ::testing::ValuesIn(testing::kDesktopLocales), testing::localeTestName);

// Feeds the argc/argv form of parseCommandLine, so that the bytes arrive as a shell would pass
// them. A QStringList could not carry them: QString holds UTF-16, and a byte such as \xe9 alone is
// not valid UTF-8. The vector is taken by value because it is extended and its strings are handed
// out as writable memory.
CommandLine parseBytes(std::vector<std::string> arguments)
{
    // Must come before the pointers are collected: inserting moves the strings, and a short
    // std::string usually keeps its characters inside the object, so earlier pointers would
    // dangle.
    arguments.insert(arguments.begin(), "torvane");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // C and C++ promise a null pointer at argv[argc]. It is not counted, which is why argc is
    // taken from arguments and not from argv.
    argv.push_back(nullptr);
    // The strings behind argv end with this function, while the tests read the result afterwards;
    // the CommandLine therefore has to own its names.
    return parseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

// A name is any bytes: each path option hands them on as they are, under any locale, whether its
// value follows it or an equals sign.
class NamesOnTheCommandLine : public testing::UnderCLocale {};

TEST_P(NamesOnTheCommandLine, ReachThePathsByteForByte)
{
    // Valid UTF-8 beside bytes that are not, control characters with a newline, and a backslash
    // followed by x41 that must stay those four characters. Decoding and encoding again, or
    // undoing escapes, would change at least one of them.
    const std::string names[] = {
        "caf\xe9.csv",      "caf\xc3\xa9.csv", "\xff\xfe\x80",      "\xed\xa0\x80.sr",
        "\xf0\x90\x82\x80", "\x1b]0;t\x07\n",  "\xef\xbb\xbf-lead", "C:\\x41",
    };
    for (const std::string& name : names) {
        // Printed with escapes, so that a failure message stays readable whatever bytes the name
        // holds.
        const std::string shown = ::testing::PrintToString(name);
        const CommandLine capture = parseBytes({"--simulate", "--capture", name});
        ASSERT_FALSE(capture.exit) << shown << ": " << capture.exit->text;
        EXPECT_EQ(capture.capture, name) << shown;
        EXPECT_EQ(parseBytes({"--simulate", "--capture=" + name}).capture, name) << shown;
        const CommandLine reference = parseBytes({"--simulate", "--reference", name});
        ASSERT_FALSE(reference.exit) << shown << ": " << reference.exit->text;
        EXPECT_EQ(reference.reference, name) << shown;
        // Given without --simulate, since the two exclude each other.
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
    // A byte that is not valid UTF-8 becomes the four characters \xe9, and a control character is
    // escaped even when its encoding is valid, as in \xc2\x9b. A backslash is doubled, so an
    // escape in the output cannot be mistaken for text the user typed. The valid accented letter
    // in the last row is shown as it is. The literal before 31m is split because a hex escape
    // would otherwise take in the digits that follow.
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
        // The whole line is compared, unlike in the table of mistakes, so the prefix, the closing
        // hint and the single newline are fixed here too.
        EXPECT_EQ(line.exit->text, c.line);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, NamesOnTheCommandLine, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);

TEST(CommandLine, ArgvIsReadWithoutAnApplicationObjectsHelp)
{
    std::string program = "torvane";
    std::string option = "--simulate";
    // Built from named strings because argv needs writable char pointers, which string literals do
    // not give. The closing null is not part of the count of 2 passed below.
    char* argv[] = {program.data(), option.data(), nullptr};
    const CommandLine line = parseCommandLine(2, argv);
    ASSERT_FALSE(line.exit);
    EXPECT_EQ(line.port.backend, PortBackend::Simulate);
}

} // namespace
} // namespace torvane

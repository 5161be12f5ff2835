// SPDX-License-Identifier: GPL-3.0-or-later
// The real program given bad command lines, hostile ones included: bytes that are no text, very
// long values, control characters, a flood of arguments. Each must end it before any window,
// with status 2, nothing on standard output and exactly one line on standard error that names
// the option. The GUI platform is set to one that does not exist: a program that went on to make
// its window would abort instead.
#include "support/program.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::runToEnd;

struct BadCommandLine {
    const char* name;
    std::vector<std::string> options;
    std::string named; // the option as the line names it
};

std::vector<std::string> manyTimings(int count)
{
    return std::vector<std::string>(static_cast<std::size_t>(count), "--timing");
}

std::vector<std::string> operator+(std::vector<std::string> first,
                                   const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const BadCommandLine kBadCommandLines[] = {
    {"UnknownOption", {"--foo"}, "'foo'"},
    {"UnknownShortOption", {"-x"}, "'x'"},
    {"UnknownOptionWithAccents", {"--fréquence", "100"}, "'fréquence'"},
    {"UnknownOptionInBytesThatAreNoText", {"--\xff\xfe"}, "Unknown option"},
    {"StrayArgument", {"stray"}, "'stray'"},
    {"LoneDash", {"-"}, "'-'"},
    {"OptionAfterTheEndOfOptions", {"--", "--simulate"}, "'--simulate'"},
    {"ValueForAFlag", {"--timing=yes"}, "'--timing'"},
    {"ValueForHelp", {"--help=1"}, "'--help'"},
    {"MissingDevice", {"--parport"}, "'--parport'"},
    {"EmptyDevice", {"--parport", ""}, "--parport"},
    {"BothPorts", {"--simulate", "--parport", "/dev/parport0"}, "--simulate and --parport"},
    {"MissingSignal", {"--simulate", "--signal"}, "'--signal'"},
    {"EmptySignal", {"--simulate", "--signal", ""}, "--signal"},
    {"UnknownSignal", {"--simulate", "--signal", "cosine"}, "--signal"},
    {"SignalWithANewline", {"--simulate", "--signal", "dc\nsine"}, "--signal"},
    {"SignalWithACarriageReturn", {"--simulate", "--signal", "dc\r"}, "--signal"},
    {"HugeSignalName", {"--simulate", "--signal", std::string(100000, 's')}, "--signal"},
    {"ZeroFrequency", {"--simulate", "--frequency", "0"}, "--frequency"},
    {"HexadecimalFrequency", {"--simulate", "--frequency", "0x10"}, "--frequency"},
    {"OverflowingFrequency", {"--simulate", "--frequency", "1e400"}, "--frequency"},
    {"FrequencyTheGeneratorCannotFollow", {"--simulate", "--frequency", "1e308"}, "--frequency"},
    {"FrequencyJustOverTheBound", {"--simulate", "--frequency", "1000001"}, "--frequency"},
    {"NotANumberAmplitude", {"--simulate", "--amplitude", "NaN"}, "--amplitude"},
    {"NegativeAmplitude", {"--simulate", "--amplitude=-1"}, "--amplitude"},
    {"OffsetInBytesThatAreNoText", {"--simulate", "--offset", "\xc3\x28"}, "--offset"},
    {"OffsetWithAComma", {"--simulate", "--offset", "2,56"}, "--offset"},
    {"AmplitudeWithADecimalComma",
     {"--simulate", "--amplitude", "1,5"},
     "--amplitude must be a number of volts from 0 to 5.12, not '1,5': write the decimals with a "
     "point, as in '1.5'"},
    {"OffsetWithAControlCharacter", {"--simulate", "--offset", "2\x01"}, "--offset"},
    {"AccessTimeTooLong", {"--simulate", "--access-time", "1000001"}, "--access-time"},
    {"AccessTimeOfAMillisecond", {"--simulate", "--access-time", "1000"}, "--access-time"},
    {"AccessTimeJustOverTheBound", {"--simulate", "--access-time", "50.5"}, "--access-time"},
    {"AccessTimeWithAUnit", {"--simulate", "--access-time", "2us"}, "--access-time"},
    {"ConverterOptionWithoutSimulate", {"--offset", "1"}, "--offset"},
    {"ConverterOptionWithParport", {"--parport", "/dev/parport0", "--signal", "dc"}, "--signal"},
    {"QtOptionThenAnUnknownOne", {"-platform", "no-such-platform", "--bogus"}, "'bogus'"},
    {"QtOptionWithoutItsValue", {"-display"}, "'-display'"},
    {"QtOptionWithAnEqualsSign", {"-platform=offscreen"}, "-platform"},
    {"FramesWithoutCapture", {"--simulate", "--frames", "2"}, "--frames"},
    {"NegativeFrames", {"--simulate", "--capture", "-", "--frames", "-1"}, "--frames"},
    {"MeasureWithoutCapture", {"--simulate", "--measure"}, "--measure"},
    {"EveryWithoutCapture", {"--simulate", "--every", "60"}, "--every"},
    {"EveryWithoutMeasure", {"--simulate", "--capture", "-", "--every", "60"}, "--every"},
    {"EveryBelowHalfASecond",
     {"--simulate", "--capture", "-", "--measure", "--every", "0.49"},
     "--every must be a number of seconds from 0.5 to 86400, not '0.49'"},
    {"EveryOverADay",
     {"--simulate", "--capture", "-", "--measure", "--every", "86400.5"},
     "--every"},
    {"EveryWithADecimalComma",
     {"--simulate", "--capture", "-", "--measure", "--every", "0,5"},
     "write the decimals with a point, as in '0.5'"},
    {"MeasurementsWithCapture",
     {"--simulate", "--measurements", "--capture", "-"},
     "--measurements"},
    {"TooManyFrames", {"--simulate", "--capture", "-", "--frames", "1000001"}, "--frames"},
    {"FramesInDecimals", {"--simulate", "--capture", "-", "--frames", "1.5"}, "--frames"},
    {"CaptureWithoutAFile", {"--simulate", "--capture"}, "'--capture'"},
    {"NormalCaptureWithoutALevel",
     {"--simulate", "--trigger", "normal", "--capture", "-"},
     "it needs --level"},
    {"SingleCaptureOfThreeFrames",
     {"--simulate", "--trigger", "single", "--level", "2", "--frames", "3", "--capture", "-"},
     "leave out --frames 3"},
    {"CaptureToAnEmptyName", {"--simulate", "--capture", ""}, "--capture"},
    {"AFloodOfArgumentsThenAnUnknownOne", manyTimings(20000) + std::vector<std::string>{"--bogus"},
     "'bogus'"},
};

class BadOption : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(BadOption, EndsWithStatus2AndOneLineNamingTheOption)
{
    const std::vector<std::string> argv =
        std::vector<std::string>{TORVANE_BINARY} + GetParam().options;
    const testing::Ended ended = runToEnd(argv, {"QT_QPA_PLATFORM=no-such-platform"});
    ASSERT_TRUE(ended.exited) << "the program did not end of itself: " << ended.err;
    EXPECT_EQ(ended.status, 2) << ended.err;
    EXPECT_EQ(ended.out, "");
    const std::string& line = ended.err;
    EXPECT_TRUE(line.starts_with("torvane: ")) << line;
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "not one line: " << line;
    EXPECT_NE(line.find(GetParam().named), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(HostileCommandLines, BadOption, ::testing::ValuesIn(kBadCommandLines),
                         [](const ::testing::TestParamInfo<BadCommandLine>& line) {
                             return std::string(line.param.name);
                         });

} // namespace
} // namespace torvane

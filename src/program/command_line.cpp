// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/command_line.h"

#include "core/text/name_bytes.h"
#include "core/time_units.h"
#include "program/toolkit_options.h"

#include <chrono>
#include <cmath>
#include <cstddef>
#include <string_view>

#include <QCommandLineParser>
#include <QFileInfo>

namespace torvane {

namespace {

// A frame is 2800 samples of 26 accesses, during which no event is handled: at 50 µs an access,
// 25 times a real port's, a frame of 72,800 accesses takes 3.64 s, and the window still answers
// and stops within a few seconds.
constexpr double kMaxAccessTimeUs = 50;
// The generator's phase is the time in nanoseconds times the frequency, in double precision. At
// 1 MHz, 50 times the sampling rate and so still a fair picture of aliasing, the phase keeps 1e-5
// of a cycle after a day's run; far above, it loses its digits (at 1e308 the input is flat).
constexpr double kMaxFrequencyHz = 1e6;
// Without --every the logger writes a line per frame, some 6.4 a second; --every spaces them
// from half a second, three frames' time, to a day.
constexpr double kMinEverySeconds = 0.5;
constexpr double kMaxEverySeconds = 86400;

// Names as the user types them, without the dashes.
const QString kSimulate = QStringLiteral("simulate");
const QString kParport = QStringLiteral("parport");
const QString kSignal = QStringLiteral("signal");
const QString kFrequency = QStringLiteral("frequency");
const QString kAmplitude = QStringLiteral("amplitude");
const QString kOffset = QStringLiteral("offset");
const QString kAccessTime = QStringLiteral("access-time");
const QString kTiming = QStringLiteral("timing");
const QString kCalibrate = QStringLiteral("calibrate");
const QString kNoPacing = QStringLiteral("no-pacing");
const QString kCapture = QStringLiteral("capture");
const QString kFrames = QStringLiteral("frames");
const QString kMeasurements = QStringLiteral("measurements");
const QString kReference = QStringLiteral("reference");
const QString kMeasure = QStringLiteral("measure");
const QString kEvery = QStringLiteral("every");
const QString kTrigger = QStringLiteral("trigger");
const QString kEdge = QStringLiteral("edge");
const QString kTriggerRule = QStringLiteral("trigger-rule");
const QString kHysteresis = QStringLiteral("hysteresis");
const QString kTriggerPosition = QStringLiteral("trigger-position");
const QString kLevel = QStringLiteral("level");
const QString kTriggerWindowOption = QStringLiteral("trigger-window");
const QString kSpectrum = QStringLiteral("spectrum");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

// A value an option takes by name.
template <typename Value>
struct Named {
    const char* name;
    Value value;
};

constexpr Named<Waveform> kWaveforms[] = {
    {"sine", Waveform::Sine},
    {"square", Waveform::Square},
    {"triangle", Waveform::Triangle},
    {"sawtooth", Waveform::Sawtooth},
    {"dc", Waveform::Dc},
    {"noise", Waveform::Noise},
};

constexpr Named<ModeSynchro> kTriggerModes[] = {
    {"auto", ModeSynchro::Auto},
    {"normal", ModeSynchro::Normal},
    {"single", ModeSynchro::Monocoup},
    {"roll", ModeSynchro::Defilement},
};

constexpr Named<Front> kEdges[] = {
    {"rising", Front::Montant},
    {"falling", Front::Descendant},
};

constexpr Named<Regle> kRules[] = {
    {"crossing", Regle::Franchissement},
    {"equal", Regle::EgaliteStricte},
};

template <typename Value, std::size_t N>
QString namesOf(const Named<Value> (&names)[N])
{
    QStringList list;
    for (const auto& named : names) {
        list << QString::fromLatin1(named.name);
    }
    return list.join(QStringLiteral(", "));
}

template <typename Value, std::size_t N>
QString nameOf(const Named<Value> (&names)[N], Value value)
{
    for (const auto& named : names) {
        if (named.value == value) {
            return QString::fromLatin1(named.name);
        }
    }
    return {};
}

// The widest noise rejection in volts: 1.
constexpr double kHysteresisMaxV = kHysteresisMax * kVoltsPerStep;

// A half step typed in decimals (1.62 V, 40.5 steps) is no half in binary, and its quotient by
// 0.04 may fall a hair short of it: within this many steps of a half, it counts as that half.
// Far below what a typed value can mean, far above the quotient's error near 128.
constexpr double kHalfStepSlack = 1e-9;

// Volts of 0 and more as converter steps: the nearest step, a half step up, as rounding half
// away from zero gives it.
std::int32_t nearestStep(double volts)
{
    return static_cast<std::int32_t>(std::floor(volts / kVoltsPerStep + 0.5 + kHalfStepSlack));
}

// An argument as the parser reads it: its bytes that are not UTF-8 ride along as lone surrogates,
// whatever the locale, so that a file name comes back from the parser byte for byte.
QString argumentText(std::string_view bytes)
{
    return QStringView(textOfBytes(bytes)).toString();
}

// The bytes of an argument, or of a part of one, that the parser gives back.
std::string argumentBytes(QStringView text)
{
    return bytesOfText(std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
}

// A refusal of the command line, which says what was wrong and what would be right.
struct UsageError {
    QString message;
};

// One line on standard error, whatever the user typed: an echoed value's controls and bytes that
// are not UTF-8 are shown as escapes.
ExitRequest usageExit(const QString& message)
{
    return {kUsageExitStatus, "torvane: " + printableName(argumentBytes(message)) + '\n', true};
}

void addCaptureOptions(QCommandLineParser& parser)
{
    parser.addOptions({
        {kCalibrate,
         QStringLiteral("Paces the samples on the clock, one every 2/38 ms, and says after the "
                        "first frame on standard error whether the port keeps that pace.")},
        {kCapture,
         QStringLiteral("Samples frames without any window and writes them to FILE as "
                        "comma-separated values (- for standard output), or one frame as a "
                        "sigrok session when FILE ends in .sr, then exits."),
         QStringLiteral("FILE")},
        {kFrames,
         QStringLiteral("The number of frames --capture takes (of lines with --measure), 1 to %1 "
                        "(default 1), or 0 to take frames until SIGINT, SIGTERM or SIGHUP.")
             .arg(kMaxCaptureFrames),
         QStringLiteral("N"), QStringLiteral("1")},
        {kMeasure,
         QStringLiteral("With --capture, writes instead of the samples one line per frame, as it "
                        "ends: frame,time_s,vmin,vmax,vpp,vmean,vrms,frequency_hz,period_ms,"
                        "duty_percent,late_samples,clock (the local date and time of the frame's "
                        "start).")},
        {kEvery,
         QStringLiteral("With --capture and --measure, writes a line every SECONDS, %1 to %2, "
                        "instead of one per frame: each measures the frame sampled from its "
                        "moment, and a moment missed is skipped. The program sleeps in between.")
             .arg(QString::number(kMinEverySeconds), QString::number(kMaxEverySeconds)),
         QStringLiteral("SECONDS")},
    });
}

void addTriggerOptions(QCommandLineParser& parser)
{
    const CommandLine defaults;
    const QString defaultMode = nameOf(kTriggerModes, defaults.triggerMode);
    const QString defaultEdge = nameOf(kEdges, defaults.synchro.front);
    const QString defaultRule = nameOf(kRules, defaults.synchro.regle);
    const QString defaultHysteresis = QString::number(defaults.synchro.hysteresis);
    const QString defaultPosition = QString::number(defaults.synchro.position);
    parser.addOptions({
        {kTrigger,
         QStringLiteral("Trigger mode: %1 (default %2). auto draws every frame, from the trigger "
                        "or else from the end of the samples searched; normal draws only the "
                        "frames that trigger; single waits for one frame that triggers and holds "
                        "it; roll scrolls the samples across the screen as a chart recorder, from "
                        "20 ms to 10 s a division, with no trigger. With --capture, normal and "
                        "single write only frames that trigger, and need --level; roll is refused "
                        "(--measure --every serves slow records).")
             .arg(namesOf(kTriggerModes), defaultMode),
         QStringLiteral("MODE"), defaultMode},
        {kLevel,
         QStringLiteral("Trigger level in volts, 0 to %1, to the nearest 0.04 V step (default 0).")
             .arg(kFullScaleV),
         QStringLiteral("V")},
        {kEdge,
         QStringLiteral("Edge the trigger waits for: %1 (default %2).")
             .arg(namesOf(kEdges), defaultEdge),
         QStringLiteral("EDGE"), defaultEdge},
        {kTriggerRule,
         QStringLiteral("What triggers: %1 (default %2). crossing: the level reached from the far "
                        "side of the edge, also between two samples; equal: a sample equal to the "
                        "level, beyond the one before it in the edge's direction.")
             .arg(namesOf(kRules), defaultRule),
         QStringLiteral("RULE"), defaultRule},
        {kHysteresis,
         QStringLiteral("Noise rejection of the crossing rule in volts, 0 to %1, to the nearest "
                        "0.04 V step (default %2): an edge counts once the signal has been that "
                        "far on the other side of the level.")
             .arg(QString::number(kHysteresisMaxV), defaultHysteresis),
         QStringLiteral("V"), defaultHysteresis},
        {kTriggerPosition,
         QStringLiteral("Where the trigger stands on the screen, in percent of its width from the "
                        "left edge, a whole number from 0 to %1 (default %2).")
             .arg(QString::number(kPositionMax), defaultPosition),
         QStringLiteral("PERCENT"), defaultPosition},
        {kTriggerWindowOption, QStringLiteral("Opens the trigger window at start.")},
    });
}

void addOptions(QCommandLineParser& parser)
{
    const SignalSettings defaults;
    const QString volts = QString::number(kFullScaleV);
    const QString defaultFrequency = QString::number(defaults.frequencyHz);
    const QString defaultAmplitude = QString::number(defaults.amplitudeV);
    const QString defaultOffset = QString::number(defaults.offsetV);
    const QString defaultAccessUs =
        QString::number(std::chrono::duration<double, std::micro>(kDefaultAccessTime).count());
    parser.addOptions({
        {{QStringLiteral("h"), kHelp}, QStringLiteral("Displays this help.")},
        {{QStringLiteral("v"), kVersion}, QStringLiteral("Displays the version.")},
        {kSimulate, QStringLiteral("Samples the built-in simulated converter instead of a port.")},
        {kParport,
         QStringLiteral("Reaches the printer port through the ppdev device (for example "
                        "/dev/parport0) instead of direct I/O at 0x378."),
         QStringLiteral("DEVICE")},
        {kSignal,
         QStringLiteral("Simulated input: %1 (default %2).")
             .arg(namesOf(kWaveforms), nameOf(kWaveforms, defaults.waveform)),
         QStringLiteral("WAVEFORM"), nameOf(kWaveforms, defaults.waveform)},
        {kFrequency,
         QStringLiteral("Simulated input frequency in hertz, above 0 up to %1 (default %2).")
             .arg(QString::number(kMaxFrequencyHz, 'f', 0), defaultFrequency),
         QStringLiteral("HZ"), defaultFrequency},
        {kAmplitude,
         QStringLiteral("Simulated input peak amplitude in volts, 0 to %1 (default %2).")
             .arg(volts, defaultAmplitude),
         QStringLiteral("V"), defaultAmplitude},
        {kOffset,
         QStringLiteral("Simulated input offset in volts, 0 to %1 (default %2).")
             .arg(volts, defaultOffset),
         QStringLiteral("V"), defaultOffset},
        {kAccessTime,
         QStringLiteral(
             "Duration of one simulated port access in microseconds, 0 to %1 (default %2); a "
             "frame is 72,800 accesses.")
             .arg(QString::number(kMaxAccessTimeUs, 'f', 0), defaultAccessUs),
         QStringLiteral("US"), defaultAccessUs},
        {kNoPacing,
         QStringLiteral("With --simulate: samples free-running, each as soon as the last has "
                        "ended, instead of one every 2/38 ms.")},
        {kTiming,
         QStringLiteral("Prints each frame's sampling time, mean time per sample and late samples "
                        "on standard error.")},
        {kReference,
         QStringLiteral("Starts with the frame of FILE, a CSV file this program wrote or a sigrok "
                        "session of one analog channel at 19 kHz, as the memorised trace."),
         QStringLiteral("FILE")},
        {kMeasurements,
         QStringLiteral("Opens the measurement window at start, beside the main window "
                        "(Ctrl+M opens and closes it).")},
        {kSpectrum, QStringLiteral("Opens the spectrum window at start, beside the main window "
                                   "(Ctrl+F opens and closes it).")},
    });
    addTriggerOptions(parser);
    addCaptureOptions(parser);
}

QString helpText(const QCommandLineParser& parser, const QString& programName)
{
    // The parser's usage line names the program from the application object when there is one,
    // and puts a placeholder otherwise; it is written here from the command line itself.
    QString text = parser.helpText();
    const qsizetype usageEnd = text.indexOf('\n');
    text.replace(0, usageEnd, QStringLiteral("Usage: %1 [options]").arg(programName));
    return text;
}

// The values an option accepts, and how its refusal describes them.
struct Range {
    double low;
    bool lowIncluded;
    double high;
    QString description;

    bool contains(double value) const
    {
        return (lowIncluded ? value >= low : value > low) && value <= high;
    }
};

Range voltsRange()
{
    return {0.0, true, kFullScaleV,
            QStringLiteral("a number of volts from 0 to %1").arg(kFullScaleV)};
}

// The option's value as a finite number within range.
double number(const QCommandLineParser& parser, const QString& option, const Range& range)
{
    const QString text = parser.value(option);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || !range.contains(value)) {
        QString refusal =
            QStringLiteral("--%1 must be %2, not '%3'").arg(option, range.description, text);
        // A French or German desktop writes the decimals after a comma; the options never do.
        QString pointed = text;
        pointed.replace(u',', u'.');
        bool pointedOk = false;
        if (text.count(u',') == 1 && std::isfinite(pointed.toDouble(&pointedOk)) && pointedOk) {
            refusal += QStringLiteral(": write the decimals with a point, as in '%1'").arg(pointed);
        }
        throw UsageError{refusal};
    }
    return value;
}

// The value the option names.
template <typename Value, std::size_t N>
Value namedValue(const QCommandLineParser& parser, const QString& option,
                 const Named<Value> (&names)[N])
{
    const QString text = parser.value(option);
    for (const auto& named : names) {
        if (text == QLatin1String(named.name)) {
            return named.value;
        }
    }
    throw UsageError{
        QStringLiteral("--%1 must be one of %2, not '%3'").arg(option, namesOf(names), text)};
}

SignalSettings signalSettings(const QCommandLineParser& parser)
{
    const Range hertz{
        0.0, false, kMaxFrequencyHz,
        QStringLiteral("a number of hertz above 0 up to %1").arg(kMaxFrequencyHz, 0, 'f', 0)};
    SignalSettings signal;
    signal.waveform = namedValue(parser, kSignal, kWaveforms);
    signal.frequencyHz = number(parser, kFrequency, hertz);
    signal.amplitudeV = number(parser, kAmplitude, voltsRange());
    signal.offsetV = number(parser, kOffset, voltsRange());
    return signal;
}

std::chrono::nanoseconds accessTime(const QCommandLineParser& parser)
{
    const Range microseconds{
        0.0, true, kMaxAccessTimeUs,
        QStringLiteral("a number of microseconds from 0 to %1").arg(kMaxAccessTimeUs, 0, 'f', 0)};
    const double us = number(parser, kAccessTime, microseconds);
    return std::chrono::nanoseconds{std::llround(us * kNsPerUs)};
}

PortChoice portChoice(const QCommandLineParser& parser)
{
    const bool simulate = parser.isSet(kSimulate);
    const bool parport = parser.isSet(kParport);
    if (simulate && parport) {
        throw UsageError{QStringLiteral("--simulate and --parport exclude each other: choose one")};
    }
    PortChoice choice;
    if (simulate) {
        choice.backend = PortBackend::Simulate;
        choice.signal = signalSettings(parser);
        choice.accessTime = accessTime(parser);
        return choice;
    }
    for (const QString& option : {kSignal, kFrequency, kAmplitude, kOffset, kAccessTime}) {
        if (parser.isSet(option)) {
            throw UsageError{
                QStringLiteral("--%1 sets the simulated converter: it needs --simulate")
                    .arg(option)};
        }
    }
    if (parport) {
        choice.backend = PortBackend::Parport;
        choice.device = argumentBytes(parser.value(kParport));
        if (choice.device.empty()) {
            throw UsageError{QStringLiteral("--parport needs a device, for example /dev/parport0")};
        }
    }
    return choice;
}

// Paced with --calibrate, and on the simulated converter unless --no-pacing asks otherwise.
bool pacing(const QCommandLineParser& parser)
{
    if (!parser.isSet(kNoPacing)) {
        return parser.isSet(kCalibrate) || parser.isSet(kSimulate);
    }
    if (!parser.isSet(kSimulate)) {
        throw UsageError{QStringLiteral("--no-pacing sets the simulated converter: it needs "
                                        "--simulate")};
    }
    if (parser.isSet(kCalibrate)) {
        throw UsageError{
            QStringLiteral("--calibrate and --no-pacing exclude each other: choose one")};
    }
    return false;
}

void readCaptureOptions(const QCommandLineParser& parser, CommandLine& result)
{
    result.calibrate = parser.isSet(kCalibrate);
    if (!parser.isSet(kCapture)) {
        if (parser.isSet(kFrames)) {
            throw UsageError{QStringLiteral("--frames counts the frames of --capture: it needs "
                                            "--capture")};
        }
        if (parser.isSet(kMeasure)) {
            throw UsageError{QStringLiteral("--measure writes the measurements of --capture's "
                                            "frames: it needs --capture")};
        }
        if (parser.isSet(kEvery)) {
            throw UsageError{QStringLiteral("--every spaces the lines of the data logger: it "
                                            "needs --capture and --measure")};
        }
        return;
    }
    result.capture = argumentBytes(parser.value(kCapture));
    if (result.capture->empty()) {
        throw UsageError{QStringLiteral("--capture needs a file name, or - for standard output")};
    }
    const QString text = parser.value(kFrames);
    bool ok = false;
    result.frames = text.toInt(&ok);
    result.measure = parser.isSet(kMeasure);
    // A session holds one frame of samples.
    if (namesSigrokSession(*result.capture)) {
        if (result.measure) {
            throw UsageError{QStringLiteral("--measure writes comma-separated lines: give "
                                            "--capture a .csv file, not a sigrok session")};
        }
        if (ok && result.frames != 1) {
            throw UsageError{QStringLiteral("a sigrok session (.sr) holds one frame: use a .csv "
                                            "file for --frames %1")
                                 .arg(text)};
        }
    }
    if (!ok || result.frames < 0 || result.frames > kMaxCaptureFrames) {
        throw UsageError{QStringLiteral("--frames must be a whole number from 0 (until a stop "
                                        "signal) to %1, not '%2'")
                             .arg(kMaxCaptureFrames)
                             .arg(text)};
    }
    if (parser.isSet(kEvery)) {
        if (!result.measure) {
            throw UsageError{QStringLiteral("--every spaces the lines of the data logger: it "
                                            "needs --measure")};
        }
        const Range seconds{
            kMinEverySeconds, true, kMaxEverySeconds,
            QStringLiteral("a number of seconds from %1 to %2")
                .arg(QString::number(kMinEverySeconds), QString::number(kMaxEverySeconds))};
        result.everyNs = std::llround(number(parser, kEvery, seconds) * kNsPerS);
    }
}

std::int32_t triggerPosition(const QCommandLineParser& parser)
{
    const QString text = parser.value(kTriggerPosition);
    bool ok = false;
    const int percent = text.toInt(&ok);
    if (!ok || percent < 0 || percent > kPositionMax) {
        throw UsageError{QStringLiteral("--trigger-position must be a whole number of percent "
                                        "from 0 to %1, not '%2'")
                             .arg(kPositionMax)
                             .arg(text)};
    }
    return percent;
}

// A capture keeps every frame in auto mode, only those that trigger in normal and single mode:
// it needs a level then, as level 0 never triggers, and takes the trigger's settings only then.
void checkCaptureTrigger(const QCommandLineParser& parser, const CommandLine& result)
{
    if (result.triggerMode == ModeSynchro::Defilement) {
        throw UsageError{
            QStringLiteral("--capture takes frames, and --trigger roll has none: "
                           "for a slow record, use --capture FILE --measure --every SECONDS")};
    }
    if (result.triggerMode == ModeSynchro::Auto) {
        for (const QString& option : {kLevel, kEdge, kTriggerRule, kHysteresis, kTriggerPosition}) {
            if (parser.isSet(option)) {
                throw UsageError{QStringLiteral("--%1 chooses the frames that --capture writes, "
                                                "and in auto mode it writes every frame: it "
                                                "needs --trigger normal or single")
                                     .arg(option)};
            }
        }
        return;
    }
    if (!result.level) {
        throw UsageError{QStringLiteral("--capture with --trigger %1 writes only frames that "
                                        "trigger: it needs --level (level 0 never triggers)")
                             .arg(parser.value(kTrigger))};
    }
    if (result.triggerMode == ModeSynchro::Monocoup && result.frames != 1) {
        throw UsageError{QStringLiteral("--capture with --trigger single writes one frame: leave "
                                        "out --frames %1, or use --trigger normal")
                             .arg(result.frames)};
    }
    if (result.synchro.regle == Regle::EgaliteStricte && result.synchro.hysteresis > 0) {
        throw UsageError{QStringLiteral("--hysteresis rejects noise on a crossing, and "
                                        "--trigger-rule equal has none: choose one")};
    }
}

void readTriggerOptions(const QCommandLineParser& parser, CommandLine& result)
{
    const Range hysteresisVolts{
        0.0, true, kHysteresisMaxV,
        QStringLiteral("a number of volts from 0 to %1").arg(QString::number(kHysteresisMaxV))};
    result.triggerMode = namedValue(parser, kTrigger, kTriggerModes);
    result.synchro.front = namedValue(parser, kEdge, kEdges);
    result.synchro.regle = namedValue(parser, kTriggerRule, kRules);
    result.synchro.hysteresis = nearestStep(number(parser, kHysteresis, hysteresisVolts));
    result.synchro.position = triggerPosition(parser);
    if (parser.isSet(kLevel)) {
        result.level = nearestStep(number(parser, kLevel, voltsRange()));
    }
    result.triggerWindow = parser.isSet(kTriggerWindowOption);
    if (result.capture) {
        checkCaptureTrigger(parser, result);
    }
}

} // namespace

bool namesSigrokSession(const std::string& file)
{
    return QString::fromStdString(file).endsWith(QStringLiteral(".sr"), Qt::CaseInsensitive);
}

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("TORVANE: single-channel oscilloscope on the PC parallel port.\n"
                       "Qt's own options (-platform, -display, -style, ...) are taken as by "
                       "every Qt program."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOptions(parser);
    addToolkitOptions(parser);

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.exit = usageExit(parser.errorText() + QStringLiteral(" See --help."));
        return result;
    }
    const QString programName = arguments.isEmpty()
                                    ? QStringLiteral("torvane")
                                    : QString::fromStdString(printableName(
                                          argumentBytes(QFileInfo(arguments.first()).fileName())));
    if (parser.isSet(kHelp)) {
        result.exit = ExitRequest{0, helpText(parser, programName).toStdString(), false};
        return result;
    }
    if (parser.isSet(kVersion)) {
        result.exit = ExitRequest{0, "torvane " TORVANE_VERSION "\n", false};
        return result;
    }
    try {
        if (!parser.positionalArguments().isEmpty()) {
            throw UsageError{QStringLiteral("unexpected argument '%1': only options are taken")
                                 .arg(parser.positionalArguments().first())};
        }
        if (const auto refusal = toolkitOptionWithEquals(arguments)) {
            throw UsageError{*refusal};
        }
        result.port = portChoice(parser);
        result.timing = parser.isSet(kTiming);
        result.measurements = parser.isSet(kMeasurements);
        result.spectrum = parser.isSet(kSpectrum);
        readCaptureOptions(parser, result);
        readTriggerOptions(parser, result);
        if (parser.isSet(kReference)) {
            result.reference = argumentBytes(parser.value(kReference));
            if (result.reference->empty()) {
                throw UsageError{QStringLiteral("--reference needs a file name")};
            }
            if (result.capture) {
                throw UsageError{QStringLiteral("--reference shows a trace in the window, and "
                                                "--capture has none: choose one")};
            }
        }
        // The side windows' options, which a capture without a window has no use for.
        for (const QString& window : {kMeasurements, kTriggerWindowOption, kSpectrum}) {
            if (parser.isSet(window) && result.capture) {
                throw UsageError{
                    QStringLiteral("--%1 opens a window, and --capture has none: choose one")
                        .arg(window)};
            }
        }
        result.pacing = pacing(parser);
    } catch (const UsageError& error) {
        result.exit = usageExit(error.message);
    }
    return result;
}

CommandLine parseCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << argumentText(argv[i]);
    }
    return parseCommandLine(arguments);
}

TimedFrameDriver::Options frameOptions(const CommandLine& commandLine)
{
    return {.pacing = commandLine.pacing,
            .timing = commandLine.timing,
            .reportPacing = commandLine.calibrate};
}

} // namespace torvane

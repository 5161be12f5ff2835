// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/command_line.h"

#include "core/text/name_bytes.h"
#include "core/time_units.h"
#include "program/toolkit_options.h"

#include <chrono>
#include <cmath>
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
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

struct NamedWaveform {
    const char* name;
    Waveform waveform;
};

constexpr NamedWaveform kWaveforms[] = {
    {"sine", Waveform::Sine},
    {"square", Waveform::Square},
    {"triangle", Waveform::Triangle},
    {"sawtooth", Waveform::Sawtooth},
    {"dc", Waveform::Dc},
    {"noise", Waveform::Noise},
};

QString waveformNames()
{
    QStringList names;
    for (const auto& named : kWaveforms) {
        names << QString::fromLatin1(named.name);
    }
    return names.join(QStringLiteral(", "));
}

QString nameOf(Waveform waveform)
{
    for (const auto& named : kWaveforms) {
        if (named.waveform == waveform) {
            return QString::fromLatin1(named.name);
        }
    }
    return {};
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
         QStringLiteral("The number of frames --capture takes, 1 to %1 (default 1), or 0 to take "
                        "frames until SIGINT, SIGTERM or SIGHUP.")
             .arg(kMaxCaptureFrames),
         QStringLiteral("N"), QStringLiteral("1")},
        {kMeasure,
         QStringLiteral("With --capture, writes instead of the samples one line per frame, as it "
                        "ends: frame,time_s,vmin,vmax,vpp,vmean,vrms,frequency_hz,period_ms,"
                        "duty_percent,late_samples.")},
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
             .arg(waveformNames(), nameOf(defaults.waveform)),
         QStringLiteral("WAVEFORM"), nameOf(defaults.waveform)},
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
    });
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

Waveform waveform(const QCommandLineParser& parser)
{
    const QString text = parser.value(kSignal);
    for (const auto& named : kWaveforms) {
        if (text == QLatin1String(named.name)) {
            return named.waveform;
        }
    }
    throw UsageError{
        QStringLiteral("--signal must be one of %1, not '%2'").arg(waveformNames(), text)};
}

SignalSettings signalSettings(const QCommandLineParser& parser)
{
    const Range hertz{
        0.0, false, kMaxFrequencyHz,
        QStringLiteral("a number of hertz above 0 up to %1").arg(kMaxFrequencyHz, 0, 'f', 0)};
    SignalSettings signal;
    signal.waveform = waveform(parser);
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
        readCaptureOptions(parser, result);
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
        if (result.measurements && result.capture) {
            throw UsageError{QStringLiteral("--measurements opens a window, and --capture has "
                                            "none: choose one")};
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

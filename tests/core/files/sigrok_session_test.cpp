// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/frame_csv.h"
#include "core/files/sigrok_session.h"
#include "core/frame_units.h"
#include "support/file_bytes.h"
#include "support/ramp_frame.h"
#include "support/scratch_folder.h"
#include "support/sigrok_cli.h"
#include "support/text_lines.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <zip.h>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::fileBytes;
using testing::linesOf;
using testing::ScratchFolder;

struct NamedFrame {
    const char* name;
    FrameSamples samples;
};

// Frames that cover every value, both ends of the range, a level and noise.
std::vector<NamedFrame> frames()
{
    NamedFrame ramp{"ramp", testing::rampFrame()};
    NamedFrame ends{"ends", {}};
    NamedFrame level{"level", {}};
    NamedFrame noise{"noise", {}};
    std::mt19937 random(20261225);
    std::uniform_int_distribution<std::int32_t> anyValue(kLowestValue, kHighestValue);
    for (std::size_t i = 0; i < kSamplesPerFrame; ++i) {
        ends.samples[i] = i % 2 == 0 ? kLowestValue : kHighestValue;
        level.samples[i] = 65;
        noise.samples[i] = anyValue(random);
    }
    return {ramp, ends, level, noise};
}

// The volts column of the frame's CSV, as text.
std::vector<std::string> csvVolts(const FrameSamples& frame)
{
    std::vector<std::string> volts;
    const std::vector<std::string> lines = linesOf(frameCsv(frame));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        volts.push_back(lines[i].substr(lines[i].rfind(',') + 1));
    }
    return volts;
}

// The volts of each line "CH1: 2.60 V DC" of sigrok-cli's analog output.
std::vector<std::string> analogVolts(const std::string& output)
{
    std::vector<std::string> volts;
    for (const std::string& line : linesOf(output)) {
        const std::string prefix = "CH1: ";
        const std::size_t unit = line.find(" V DC");
        if (line.starts_with(prefix) && unit != std::string::npos) {
            volts.push_back(line.substr(prefix.size(), unit - prefix.size()));
        }
    }
    return volts;
}

// The volts of one line of sigrok-cli's CSV output: "2.6" alone, or "A0: 2.60 V DC" where logic
// channels share the session; nothing for the comments, headers and the "META" line of an import.
std::optional<double> voltsOfLine(std::string_view line)
{
    if (line.starts_with(';') || line.starts_with("META ")) {
        return std::nullopt;
    }
    if (const std::size_t colon = line.find(": "); colon != std::string_view::npos) {
        line.remove_prefix(colon + 2);
    }
    line = line.substr(0, line.find(' '));
    double volts = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), volts);
    if (line.empty() || error != std::errc() || end != line.data() + line.size()) {
        return std::nullopt;
    }
    return volts;
}

TEST(SigrokSessionTest, SigrokCliShowsOneAnalogChannelAt19kHzWith2800Samples)
{
    TORVANE_REQUIRE_SIGROK_CLI(client);
    const ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    for (const NamedFrame& frame : frames()) {
        SCOPED_TRACE(frame.name);
        const std::string path = folder.write("frame.sr", sigrokSession(frame.samples));
        const testing::Ended shown = testing::runSigrokCli(client, {"-i", path, "--show"});
        ASSERT_TRUE(shown.exited) << shown.err;
        ASSERT_EQ(shown.status, 0) << shown.err;
        const std::vector<std::string> lines = linesOf(shown.out);
        const std::vector<std::string> expected = {"Samplerate: 19000", "Channels: 1",
                                                   "- CH1: analog", "Analog sample count: 2800"};
        EXPECT_EQ(lines, expected) << shown.out;
    }
}

TEST(SigrokSessionTest, SigrokCliGivesTheVoltsOfTheFramesCsvValueByValue)
{
    TORVANE_REQUIRE_SIGROK_CLI(client);
    const ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    for (const NamedFrame& frame : frames()) {
        SCOPED_TRACE(frame.name);
        const std::string path = folder.write("frame.sr", sigrokSession(frame.samples));
        const testing::Ended analog = testing::runSigrokCli(client, {"-i", path, "-O", "analog"});
        // sigrok-cli 0.7.2 ends its analog output with status 1, on a failed assertion of GLib's
        // at its very end, whoever wrote the session (its own recordings too): the volts count.
        ASSERT_TRUE(analog.exited) << analog.err;
        const std::vector<std::string> volts = analogVolts(analog.out);
        const std::vector<std::string> expected = csvVolts(frame.samples);
        ASSERT_EQ(volts.size(), expected.size());
        for (std::size_t i = 0; i < volts.size(); ++i) {
            ASSERT_EQ(volts[i], expected[i]) << "sample " << i;
        }
    }
}

// The options the README gives for opening the CSV frame in PulseView, through the same library.
TEST(SigrokSessionTest, SigrokCliImportsTheCsvFrameWithTheReadmesOptions)
{
    TORVANE_REQUIRE_SIGROK_CLI(client);
    const ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    for (const NamedFrame& frame : frames()) {
        SCOPED_TRACE(frame.name);
        const std::string path = folder.write("frame.csv", frameCsv(frame.samples));
        const std::string options = "csv:column_formats=3-,a:samplerate=19000";
        const testing::Ended shown =
            testing::runSigrokCli(client, {"-I", options, "-i", path, "--show"});
        ASSERT_TRUE(shown.exited && shown.status == 0) << shown.err;
        EXPECT_NE(shown.out.find("Samplerate: 19000"), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find("Analog sample count: 2800"), std::string::npos) << shown.out;
        const testing::Ended csv =
            testing::runSigrokCli(client, {"-I", options, "-i", path, "-O", "csv"});
        ASSERT_TRUE(csv.exited) << csv.err;
        std::vector<double> volts;
        for (const std::string& line : linesOf(csv.out)) {
            if (const auto value = voltsOfLine(line)) {
                volts.push_back(*value);
            }
        }
        ASSERT_EQ(volts.size(), std::size_t{kSamplesPerFrame});
        for (std::size_t i = 0; i < volts.size(); ++i) {
            ASSERT_NEAR(volts[i], frame.samples[i] * kVoltsPerStep, 1e-6) << "sample " << i;
        }
    }
}

TEST(SigrokSessionTest, ReadsBackEveryValueItWrote)
{
    for (const NamedFrame& frame : frames()) {
        SCOPED_TRACE(frame.name);
        const FrameReading read = readSigrokSession(sigrokSession(frame.samples));
        ASSERT_TRUE(read.samples) << read.refusal;
        EXPECT_EQ(*read.samples, frame.samples);
    }
}

// sigrok-cli rewrites a session in its own way (its key file, its chunks of samples): the frame
// comes back all the same.
TEST(SigrokSessionTest, ReadsTheFrameBackFromTheSessionSigrokCliWritesOfIt)
{
    TORVANE_REQUIRE_SIGROK_CLI(client);
    const ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    for (const NamedFrame& frame : frames()) {
        SCOPED_TRACE(frame.name);
        const std::string ours = folder.write("ours.sr", sigrokSession(frame.samples));
        const std::string theirs = folder.file("theirs.sr");
        const testing::Ended copied = testing::runSigrokCli(client, {"-i", ours, "-o", theirs});
        ASSERT_TRUE(copied.exited && copied.status == 0) << copied.err;
        const FrameReading read = readSigrokSession(fileBytes(theirs));
        ASSERT_TRUE(read.samples) << read.refusal;
        EXPECT_EQ(*read.samples, frame.samples);
    }
}

// Sessions that sigrok-cli records from its demonstration device, in several chunks, with logic
// channels beside the analog one: the values are the volts that sigrok-cli itself reads from
// them, rounded to the step and limited to 1..128.
TEST(SigrokSessionTest, ReadsTheVoltsSigrokCliReadsInItsOwnRecordings)
{
    TORVANE_REQUIRE_SIGROK_CLI(client);
    const ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    for (const char* channels : {"A0", "D0,D1,A0"}) {
        SCOPED_TRACE(channels);
        const std::string recorded = folder.file("demo.sr");
        const testing::Ended recording =
            testing::runSigrokCli(client, {"-d", "demo", "--channels", channels, "--config",
                                           "samplerate=19k", "--samples", "2800", "-o", recorded});
        ASSERT_TRUE(recording.exited && recording.status == 0) << recording.err;
        const testing::Ended csv = testing::runSigrokCli(client, {"-i", recorded, "-O", "csv"});
        ASSERT_TRUE(csv.exited && csv.status == 0) << csv.err;
        std::vector<std::int32_t> expected;
        for (const std::string& line : linesOf(csv.out)) {
            if (const auto volts = voltsOfLine(line)) {
                expected.push_back(valueOfVolts(*volts));
            }
        }
        ASSERT_EQ(expected.size(), std::size_t{kSamplesPerFrame}) << csv.out.substr(0, 200);
        const FrameReading read = readSigrokSession(fileBytes(recorded));
        ASSERT_TRUE(read.samples) << read.refusal;
        EXPECT_EQ(std::vector<std::int32_t>(read.samples->begin(), read.samples->end()), expected);
    }
}

TEST(SigrokSessionTest, RefusesTheRecordingsOfSigrokCliAtAnotherRateOrTooLong)
{
    TORVANE_REQUIRE_SIGROK_CLI(client);
    const ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    struct Case {
        const char* channels;
        const char* rate;
        const char* samples;
        const char* refusal;
    };
    const Case cases[] = {
        {"A0", "samplerate=20k", "100",
         "la fréquence d'échantillonnage est de 20000 Hz, pas de 19000 Hz"},
        {"A0", "samplerate=19k", "2801", "elle contient plus de 2800 échantillons"},
        {"A0,A1", "samplerate=19k", "100",
         "la session doit avoir une voie analogique et une seule, elle en a 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        const std::string recorded = folder.file("demo.sr");
        const testing::Ended recording =
            testing::runSigrokCli(client, {"-d", "demo", "--channels", c.channels, "--config",
                                           c.rate, "--samples", c.samples, "-o", recorded});
        ASSERT_TRUE(recording.exited && recording.status == 0) << recording.err;
        const FrameReading read = readSigrokSession(fileBytes(recorded));
        EXPECT_FALSE(read.samples);
        EXPECT_EQ(read.refusal, c.refusal);
    }
}

// ---- Sessions made entry by entry --------------------------------------------------------------

using Entries = std::vector<std::pair<std::string, std::string>>;

// A ZIP archive of these entries, in this order; the one named encrypted, if any, with that
// method.
std::string zipOf(const Entries& entries, const std::string& encrypted = {},
                  zip_uint16_t method = ZIP_EM_AES_256)
{
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    zip_source_keep(buffer);
    for (const auto& [name, bytes] : entries) {
        const zip_int64_t index = zip_file_add(
            archive, name.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
        if (name == encrypted) {
            EXPECT_EQ(zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), method,
                                              "mot de passe"),
                      0)
                << zip_strerror(archive);
        }
    }
    zip_close(archive);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    std::string bytes(static_cast<std::size_t>(zip_source_tell(buffer)), '\0');
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

// The archive with a field of the named entry's local header and of its central directory entry,
// at these offsets, set to the value on that many bytes, little-endian as ZIP writes them.
std::string withField(std::string zip, const std::string& name, std::size_t localOffset,
                      std::size_t centralOffset, std::uint32_t value, std::size_t width)
{
    const auto set = [&](std::size_t at) {
        for (std::size_t byte = 0; byte < width; ++byte) {
            zip[at + byte] = static_cast<char>((value >> (8 * byte)) & 0xFFU);
        }
    };
    struct Header {
        std::string_view signature;
        std::size_t nameAt; // the fixed part's size
        std::size_t fieldAt;
    };
    const Header headers[] = {{"PK\x03\x04", 30, localOffset}, {"PK\x01\x02", 46, centralOffset}};
    for (const Header& header : headers) {
        for (std::size_t at = zip.find(header.signature); at != std::string::npos;
             at = zip.find(header.signature, at + 1)) {
            if (zip.compare(at + header.nameAt, name.size(), name) == 0) {
                set(at + header.fieldAt);
                break;
            }
        }
    }
    return zip;
}

std::string floats(const std::vector<float>& volts)
{
    std::string bytes;
    for (const float v : volts) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int byte = 0; byte < 4; ++byte) {
            bytes += static_cast<char>((bits >> (8 * byte)) & 0xFFU);
        }
    }
    return bytes;
}

std::string keys(const std::string& device)
{
    return "[global]\nsigrok version=0.5.2\n\n[device 1]\n" + device;
}

const std::string kOneChannel = "samplerate=19 kHz\ntotal analog=1\nanalog1=CH1\n";

Entries session(const std::string& device, const std::vector<float>& volts)
{
    return {{"version", "2"}, {"metadata", keys(device)}, {"analog-1-1-1", floats(volts)}};
}

TEST(SigrokSessionTest, TurnsVoltsIntoTheNearestStepWithin1To128)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<float> volts = {0.04F, 0.0599F, 0.0601F,  2.6F,      5.12F, 5.14F, 9.0F,
                                      0.0F,  -3.0F,   infinity, -infinity, 0.02F, 0.09F};
    const std::vector<std::int32_t> values = {1, 1, 2, 65, 128, 128, 128, 1, 1, 128, 1, 1, 2};
    const FrameReading read = readSigrokSession(zipOf(session(kOneChannel, volts)));
    ASSERT_TRUE(read.samples) << read.refusal;
    for (std::size_t i = 0; i < volts.size(); ++i) {
        EXPECT_EQ((*read.samples)[i], values[i]) << volts[i] << " V";
    }
    // Past the session's last sample, the frame holds what no frame fills.
    for (std::size_t i = volts.size(); i < kSamplesPerFrame; ++i) {
        ASSERT_EQ((*read.samples)[i], 0) << i;
    }
}

TEST(SigrokSessionTest, TakesTheRatesSigrokWritesWithin1Percent)
{
    for (const char* rate : {"19 kHz", "19000", "19000 Hz", "19.18 kHz", "18.82k", "0.019 MHz"}) {
        SCOPED_TRACE(rate);
        const std::string device =
            std::string("samplerate=") + rate + "\ntotal analog=1\nanalog1=CH1\n";
        const FrameReading read = readSigrokSession(zipOf(session(device, {2.6F})));
        ASSERT_TRUE(read.samples) << read.refusal;
        EXPECT_EQ((*read.samples)[0], 65);
    }
}

TEST(SigrokSessionTest, ReadsTheChunksOfTheChannelInOrder)
{
    Entries entries = session("samplerate=19 kHz\ntotal probes=2\ntotal analog=1\nprobe1=D0\n"
                              "probe2=D1\nanalog3=CH1\ncapturefile=logic-1\nunitsize=1\n",
                              {});
    entries.pop_back();
    entries.push_back({"logic-1-1", std::string(3, '\x01')});
    entries.push_back({"analog-1-3-2", floats({0.12F, 0.16F})});
    entries.push_back({"analog-1-3-1", floats({0.04F, 0.08F})});
    const FrameReading read = readSigrokSession(zipOf(entries));
    ASSERT_TRUE(read.samples) << read.refusal;
    EXPECT_EQ(std::vector<std::int32_t>(read.samples->begin(), read.samples->begin() + 5),
              (std::vector<std::int32_t>{1, 2, 3, 4, 0}));
}

TEST(SigrokSessionTest, RefusesEachSessionItCannotTakeSayingWhy)
{
    const std::vector<float> full(kSamplesPerFrame, 1.0F);
    Entries twoChunksTooMany = session(kOneChannel, full);
    twoChunksTooMany.push_back({"analog-1-1-2", floats({1.0F})});
    Entries withoutMetadata = session(kOneChannel, {1.0F});
    withoutMetadata.erase(withoutMetadata.begin() + 1);
    Entries version3 = session(kOneChannel, {1.0F});
    version3[0].second = "3";
    Entries unevenSamples = session(kOneChannel, {1.0F});
    unevenSamples[2].second += '\0';
    Entries aFrameAndAByte = session(kOneChannel, full);
    aFrameAndAByte[2].second += '\0';
    Entries cutAfterAFullChunk = session(kOneChannel, full);
    cutAfterAFullChunk.push_back({"analog-1-1-2", std::string(3, '\0')});
    Entries longVersion = session(kOneChannel, {1.0F});
    longVersion[0].second = std::string(70000, '2');
    const Entries oneSample = session(kOneChannel, {1.0F});
    const std::string whole = zipOf(oneSample);
    // The CRC of the local header and of the central directory.
    const std::string wrongCrc = withField(whole, "analog-1-1-1", 14, 16, 0x12345678, 4);
    // PPMd, which 7-Zip may write and libzip does not read.
    const std::string ppmd = withField(whole, "metadata", 8, 10, ZIP_CM_PPMD, 2);
    const std::string oneDeclared = "samplerate=19 kHz\ntotal analog=1\n";

    struct Case {
        const char* what;
        std::string bytes;
        std::string refusal;
    };
    const Case cases[] = {
        {"another rate", zipOf(session("samplerate=20 kHz\ntotal analog=1\nanalog1=CH1\n", {1})),
         "la fréquence d'échantillonnage est de 20000 Hz, pas de 19000 Hz"},
        {"just beyond 1 %", zipOf(session("samplerate=19200\ntotal analog=1\nanalog1=CH1\n", {1})),
         "la fréquence d'échantillonnage est de 19200 Hz, pas de 19000 Hz"},
        {"no rate", zipOf(session("total analog=1\nanalog1=CH1\n", {1})),
         "la session ne donne pas sa fréquence d'échantillonnage"},
        {"a rate that is no number",
         zipOf(session("samplerate=vite\ntotal analog=1\nanalog1=CH1\n", {1})),
         "la fréquence d'échantillonnage \u00AB\u00A0vite\u00A0\u00BB n'est pas un nombre"},
        {"too many samples in one chunk", zipOf(session(kOneChannel, std::vector<float>(2801, 1))),
         "elle contient plus de 2800 échantillons"},
        {"too many samples over two chunks", zipOf(twoChunksTooMany),
         "elle contient plus de 2800 échantillons"},
        {"a sample that is not a number",
         zipOf(session(kOneChannel, {1.0F, 2.0F, std::numeric_limits<float>::quiet_NaN()})),
         "l'échantillon 2 n'est pas un nombre"},
        {"no sample", zipOf(session(kOneChannel, {})), "elle ne contient aucun échantillon"},
        {"two analog channels",
         zipOf(session("samplerate=19 kHz\ntotal analog=2\nanalog1=A\nanalog2=B\n", {1})),
         "la session doit avoir une voie analogique et une seule, elle en a 2"},
        {"one analog channel declared, none named", zipOf(session(oneDeclared, {1})),
         "la session déclare une voie analogique sans lui donner de nom"},
        {"one analog channel declared, named by nothing",
         zipOf(session(oneDeclared + "analog1=\n", {1})),
         "la session déclare une voie analogique sans lui donner de nom"},
        {"one analog channel declared, two named",
         zipOf(session(oneDeclared + "analog1=A\nanalog2=B\n", {1})),
         "la session déclare une voie analogique mais en nomme 2"},
        {"a count of channels beyond any",
         zipOf(session("samplerate=19 kHz\ntotal analog=99999999999999999999\nanalog1=CH1\n", {1})),
         "le nombre de voies analogiques \u00AB\u00A099999999999999999999\u00A0\u00BB est trop "
         "grand\u00A0: la session doit en avoir une et une seule"},
        {"a count of channels that is no number",
         zipOf(session("samplerate=19 kHz\ntotal analog=une\nanalog1=CH1\n", {1})),
         "le nombre de voies analogiques \u00AB\u00A0une\u00A0\u00BB n'est pas un nombre entier "
         "positif"},
        {"a negative count of channels",
         zipOf(session("samplerate=19 kHz\ntotal analog=-1\nanalog1=CH1\n", {1})),
         "le nombre de voies analogiques \u00AB\u00A0-1\u00A0\u00BB n'est pas un nombre entier "
         "positif"},
        {"a channel named without a count", zipOf(session("samplerate=19 kHz\nanalog1=CH1\n", {1})),
         "la session nomme des voies analogiques sans en donner le nombre (total analog)"},
        {"logic channels only",
         zipOf(session("samplerate=19 kHz\ntotal probes=1\nprobe1=D0\n", {1})),
         "la session doit avoir une voie analogique et une seule, elle en a 0"},
        {"two devices", zipOf(session(kOneChannel + "\n[device 2]\n" + kOneChannel, {1})),
         "la session doit venir d'un seul appareil, [device 1]"},
        {"a key file that is none", zipOf(session("samplerate 19 kHz\n", {1})),
         "la ligne 5 de l'entrée \u00AB\u00A0metadata\u00A0\u00BB de la session, "
         "\u00AB\u00A0samplerate 19 kHz\u00A0\u00BB, n'est ni un [groupe] ni une clé=valeur dans "
         "un groupe"},
        {"a key before any group",
         zipOf({{"version", "2"}, {"metadata", "sigrok version=0.5.2\n"}}),
         "la ligne 1 de l'entrée \u00AB\u00A0metadata\u00A0\u00BB de la session, "
         "\u00AB\u00A0sigrok version=0.5.2\u00A0\u00BB, n'est ni un [groupe] ni une clé=valeur "
         "dans un groupe"},
        {"samples cut inside one", zipOf(unevenSamples),
         "l'entrée \u00AB\u00A0analog-1-1-1\u00A0\u00BB de la session a 5 octets, pas un nombre "
         "entier d'échantillons de 4 octets"},
        {"a frame and a byte", zipOf(aFrameAndAByte),
         "l'entrée \u00AB\u00A0analog-1-1-1\u00A0\u00BB de la session a 11201 octets, pas un "
         "nombre entier d'échantillons de 4 octets"},
        {"a chunk cut after a full one", zipOf(cutAfterAFullChunk),
         "l'entrée \u00AB\u00A0analog-1-1-2\u00A0\u00BB de la session a 3 octets, pas un nombre "
         "entier d'échantillons de 4 octets"},
        {"a wrong CRC", wrongCrc,
         "l'entrée \u00AB\u00A0analog-1-1-1\u00A0\u00BB de la session est abîmée"},
        {"encrypted version", zipOf(oneSample, "version"),
         "l'entrée \u00AB\u00A0version\u00A0\u00BB de la session est chiffrée"},
        {"encrypted version, the old way", zipOf(oneSample, "version", ZIP_EM_TRAD_PKWARE),
         "l'entrée \u00AB\u00A0version\u00A0\u00BB de la session est chiffrée"},
        {"encrypted metadata", zipOf(oneSample, "metadata"),
         "l'entrée \u00AB\u00A0metadata\u00A0\u00BB de la session est chiffrée"},
        {"encrypted samples", zipOf(oneSample, "analog-1-1-1"),
         "l'entrée \u00AB\u00A0analog-1-1-1\u00A0\u00BB de la session est chiffrée"},
        {"metadata compressed by PPMd", ppmd,
         "l'entrée \u00AB\u00A0metadata\u00A0\u00BB de la session est compressée par une méthode "
         "que TORVANE ne lit pas (méthode 98)"},
        {"a version of 70000 bytes", zipOf(longVersion),
         "l'entrée \u00AB\u00A0version\u00A0\u00BB de la session est trop grosse (70000 octets)"},
        {"version 3", zipOf(version3),
         "la session sigrok est de version \u00AB\u00A03\u00A0\u00BB\u00A0: seule la version 2 "
         "est lue"},
        {"a ZIP archive of something else", zipOf(withoutMetadata),
         "c'est une archive ZIP, pas une session sigrok"},
        {"a cut archive", whole.substr(0, whole.size() / 2), "l'archive ZIP est abîmée"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameReading read = readSigrokSession(c.bytes);
        EXPECT_FALSE(read.samples);
        EXPECT_EQ(read.refusal, c.refusal);
    }
}

} // namespace
} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/sigrok_session.h"

#include "core/frame_units.h"
#include "core/text/core_texts.h"
#include "core/text/plain_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <zip.h>

namespace torvane {

namespace {

// Writes samples as a sigrok session, a ZIP archive built in memory, and reads such an archive
// back as a frame, with libzip doing the archive work both ways. Writing adds the version, a key
// file with the rate and the channel, then the samples as floats in volts; a libzip failure there
// is thrown. Reading checks the version, the key file, the rate and the channel in that order
// before it gathers the samples, and answers a faulty archive with a refusal. Both halves share
// the entry names, key names and byte order, so they must change together.
constexpr char kVersionEntry[] = "version";
constexpr char kMetadataEntry[] = "metadata";
constexpr std::string_view kSessionVersion = "2";
constexpr std::string_view kDeviceGroup = "device 1";
constexpr std::string_view kDevicePrefix = "device ";
constexpr std::string_view kAnalogPrefix = "analog";
// The name sigrok's own drivers give a scope's first channel.
constexpr char kChannelName[] = "CH1";
constexpr std::size_t kBytesPerSample = 4;
// The version and the key file of a session hold a few lines: a larger entry is none of them.
constexpr zip_uint64_t kMaxTextEntryBytes = 64 * 1024;

// Discarding, unlike closing, writes nothing: an archive left half built by an exception is simply
// dropped, and one opened for reading has nothing to save.
struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
// Drops one reference; the source itself goes with its last one.
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;
using Source = std::unique_ptr<zip_source_t, SourceFree>;
using File = std::unique_ptr<zip_file_t, FileClose>;

// libzip fails to write an archive into memory only when memory runs out.
[[noreturn]] void cannotBuild(const char* reason)
{
    throw std::runtime_error(std::string("cannot build the sigrok session: ") + reason);
}

// From an error of the caller's own, which is finished here.
[[noreturn]] void cannotBuild(zip_error_t* error)
{
    // The text belongs to the error and goes with zip_error_fini, so it is copied first.
    const std::string reason = zip_error_strerror(error);
    zip_error_fini(error);
    cannotBuild(reason.c_str());
}

// The message belongs to the archive, and is copied into the exception before unwinding discards
// that archive.
[[noreturn]] void cannotBuild(zip_t* archive)
{
    cannotBuild(zip_strerror(archive));
}

// Channel 3's second chunk is "analog-1-3-2". The fixed 1 goes with kDeviceGroup, the one device
// handled; chunks count from 1.
std::string name(std::string_view prefix, std::int64_t channel, std::int64_t chunk)
{
    return std::string(prefix) + "-1-" + std::to_string(channel) + '-' + std::to_string(chunk);
}

// The samples in volts, as little-endian 32-bit floats.
std::string samplesInVolts(std::span<const std::int32_t> samples)
{
    std::string bytes;
    bytes.reserve(samples.size() * kBytesPerSample);
    for (const std::int32_t value : samples) {
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value * kVoltsPerStep));
        // Shifting takes the low byte first whatever the machine's own order: 1.0, whose bits are
        // 0x3F800000, goes out as 00 00 80 3F.
        for (std::size_t byte = 0; byte < kBytesPerSample; ++byte) {
            bytes += static_cast<char>((bits >> (8 * byte)) & 0xFFU);
        }
    }
    return bytes;
}

// A rate as sigrok writes a whole one: "19 kHz" for the frame's, "38462 Hz" for one that is no
// whole number of kilohertz (sigrok's own "38.462 kHz" would come back through a fraction).
std::string rateText(std::int64_t samplerateHz)
{
    constexpr std::int64_t kHzPerKHz = 1000;
    return samplerateHz % kHzPerKHz == 0 ? std::to_string(samplerateHz / kHzPerKHz) + " kHz"
                                         : std::to_string(samplerateHz) + " Hz";
}

// The 1 of analog1 is the channel number that sigrokSession puts in the samples' entry name, and
// readSession finds the samples through it.
std::string metadata(std::int64_t samplerateHz)
{
    return "[global]\n\n[device 1]\nsamplerate=" + rateText(samplerateHz) +
           "\ntotal analog=1\nanalog1=" + kChannelName + '\n';
}

// Adds an entry whose bytes must stay where they are until the archive is closed.
void add(zip_t* archive, const char* entryName, const std::string& bytes)
{
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr) {
        cannotBuild(archive);
    }
    if (zip_file_add(archive, entryName, source, ZIP_FL_ENC_UTF_8) < 0) {
        // The archive takes the source over only when the add succeeds; after a failure it is
        // still to be freed here.
        zip_source_free(source);
        cannotBuild(archive);
    }
}

std::string contentsOf(zip_source_t* buffer)
{
    // Stays -1 when the seek fails, so that read is false below and the call ends in cannotBuild
    // instead of returning an empty string.
    zip_int64_t size = -1;
    if (zip_source_open(buffer) == 0) {
        if (zip_source_seek(buffer, 0, SEEK_END) == 0) {
            size = zip_source_tell(buffer);
        }
        std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
        const bool read = size >= 0 && zip_source_seek(buffer, 0, SEEK_SET) == 0 &&
                          zip_source_read(buffer, bytes.data(), bytes.size()) == size;
        zip_source_close(buffer);
        if (read) {
            return bytes;
        }
    }
    cannotBuild(zip_error_strerror(zip_source_error(buffer)));
}

// ---- Reading ----------------------------------------------------------------------------------

enum class EntryStatus { Read, Missing, Encrypted, OtherCompression, TooLarge, Damaged };

struct Entry {
    EntryStatus status;
    std::string bytes;
    zip_uint64_t size = 0;        // as the archive gives it, also when the entry is not read
    zip_uint16_t compression = 0; // the method, where it is one that libzip does not read
};

// Judges the entry by what the archive's directory says before opening it, so no memory is taken
// for an entry larger than limit, in bytes, which is itself allowed. The first check that fails
// decides the status: an encrypted entry that is also too large is Encrypted.
Entry readEntry(zip_t* archive, const std::string& entryName, zip_uint64_t limit)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, entryName.c_str(), 0, &stat) != 0) {
        return {EntryStatus::Missing, {}};
    }
    // Without a size there is nothing to hold against limit, nor a length to read.
    if ((stat.valid & ZIP_STAT_SIZE) == 0) {
        return {EntryStatus::Damaged, {}};
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
        return {EntryStatus::Encrypted, {}, stat.size};
    }
    // The 0 asks whether libzip can decompress the method, not whether it can compress with it.
    if ((stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
        zip_compression_method_supported(stat.comp_method, 0) == 0) {
        return {EntryStatus::OtherCompression, {}, stat.size, stat.comp_method};
    }
    if (stat.size > limit) {
        return {EntryStatus::TooLarge, {}, stat.size};
    }
    const File file(zip_fopen(archive, entryName.c_str(), 0));
    if (!file) {
        return {EntryStatus::Damaged, {}, stat.size};
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    // The read past the end finds nothing, and checks the entry's CRC.
    char past = 0;
    // A short or failed read, data that runs on past the stated size and a wrong CRC all end as
    // Damaged, so the bytes returned are complete.
    if (zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size) ||
        zip_fread(file.get(), &past, 1) != 0) {
        return {EntryStatus::Damaged, {}, stat.size};
    }
    return {EntryStatus::Read, std::move(bytes), stat.size};
}

// Why an entry was not read: encrypted, compressed in a way libzip does not read, larger than
// what it holds may be, or damaged.
std::string unread(const Entry& entry, const std::string& entryName)
{
    switch (entry.status) {
    case EntryStatus::Encrypted:
        return filled(texts::kEntreeChiffree, {quoted(entryName)});
    case EntryStatus::OtherCompression:
        return filled(texts::kEntreeCompressee,
                      {quoted(entryName), std::to_string(entry.compression)});
    case EntryStatus::TooLarge:
        return filled(texts::kEntreeTropGrosse, {quoted(entryName), std::to_string(entry.size)});
    // Damaged is what gets here: readSession and readSamples deal with Read and Missing before
    // they ask for a reason.
    default:
        return filled(texts::kEntreeAbimee, {quoted(entryName)});
    }
}

// A carriage return counts as space, which is how lines ended by CR LF lose it. The result is a
// view into text and must not outlive it.
std::string_view trimmed(std::string_view text)
{
    // isspace is undefined for negative values, which the bytes of a UTF-8 character can be as
    // plain char.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The groups of a key file, each with its keys; or, when the text is not one, why.
using Group = std::map<std::string, std::string, std::less<>>;
using KeyFile = std::map<std::string, Group, std::less<>>;

struct KeyFileReading {
    std::optional<KeyFile> groups;
    std::string refusal;
};

// Goes through the text line by line, putting each key into the group opened last. Blank lines and
// comments are skipped but counted, so a refusal gives the line's number in the file. A group
// opened twice gathers its keys in one, and a repeated key keeps its last value.
KeyFileReading parseKeyFile(std::string_view text)
{
    KeyFile groups;
    Group* group = nullptr;
    for (std::int64_t lineNumber = 1; !text.empty(); ++lineNumber) {
        // On a last line without a newline, find gives npos and end becomes the text's size; the
        // second min then keeps remove_prefix from going past the end.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // A lone "[" fails the second test, so the line has two characters at least and size() - 2
        // cannot wrap.
        if (line.front() == '[' && line.back() == ']') {
            // A map's elements stay where they are when others are added, so the pointer holds
            // until the next group line replaces it.
            group = &groups[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        // The first equals sign splits the line: "analog1=a=b" gives the key analog1 and the value
        // "a=b". A key ahead of any group is refused, as it has nowhere to go.
        const std::size_t equals = line.find('=');
        if (group == nullptr || equals == std::string_view::npos) {
            return {std::nullopt,
                    filled(texts::kLigneDeCles, {std::to_string(lineNumber), quoted(line)})};
        }
        (*group)[std::string(trimmed(line.substr(0, equals)))] =
            std::string(trimmed(line.substr(equals + 1)));
    }
    return {std::move(groups), {}};
}

// A rate as sigrok writes it: "19 kHz", "19000 Hz", "19000", "1.5 MHz".
std::optional<double> rateInHz(std::string_view text)
{
    // "1.5 MHz" leaves 1.5 here and "MHz" as the unit; M sets the scale to 1e6 and is removed,
    // "Hz" passes, and the result is 1,500,000. from_chars reads a point before the decimals
    // whatever the regional settings, and skips no leading space, which parseKeyFile has already
    // trimmed.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) {
        return std::nullopt;
    }
    std::string_view unit = trimmed(std::string_view(end, text.data() + text.size()));
    double scale = 1;
    if (!unit.empty()) {
        constexpr std::array<std::pair<char, double>, 4> kPrefixes{
            {{'k', 1e3}, {'K', 1e3}, {'M', 1e6}, {'G', 1e9}}};
        for (const auto& [prefix, factor] : kPrefixes) {
            if (unit.front() == prefix) {
                scale = factor;
                unit.remove_prefix(1);
                break;
            }
        }
    }
    // A prefix alone is enough, so "19k" reads as 19,000, but nothing except "Hz" may follow it.
    if (!unit.empty() && unit != "Hz") {
        return std::nullopt;
    }
    // Negative, infinite and NaN values get this far, as from_chars reads them too; isNominalRate
    // turns them down in readSession.
    return value * scale;
}

// The analog channels that the device's keys name: "analog1=CH1" names channel 1 "CH1".
struct Channels {
    std::int64_t analog = 0;           // how many
    std::optional<std::int64_t> first; // the number of the first
};

// Keys come in text order, so "analog10" precedes "analog2" and first is not always the lowest
// number. That does no harm, as notOneAnalogChannel refuses a device with several names before
// first is used.
Channels analogChannels(const Group& device)
{
    Channels channels;
    for (const auto& [key, value] : device) {
        if (!key.starts_with(kAnalogPrefix) || value.empty()) {
            continue;
        }
        if (const auto number =
                plainNumber<std::int64_t>(std::string_view(key).substr(kAnalogPrefix.size()))) {
            ++channels.analog;
            if (!channels.first) {
                channels.first = number;
            }
        }
    }
    return channels;
}

// Why the device's keys do not give one analog channel, named; nothing where they do.
std::optional<std::string> notOneAnalogChannel(const Group& device, const Channels& named)
{
    const auto total = device.find("total analog");
    // With no declared count the names choose the message: none means a device without analog
    // channels, some mean that only the count is absent.
    if (total == device.end()) {
        if (named.analog == 0) {
            return filled(texts::kVoiesAnalogiques, {"0"});
        }
        return texts::kNombreDeVoiesAbsent;
    }
    const std::string_view text = total->second;
    const PlainNumberReading<std::uint64_t> declared = readPlainNumber<std::uint64_t>(text);
    if (declared.outOfRange) {
        return filled(texts::kNombreDeVoiesTropGrand, {quoted(text)});
    }
    if (!declared.value) {
        return filled(texts::kNombreDeVoiesPasEntier, {quoted(text)});
    }
    // The declared count and the names are checked separately, since either may be 1 while the
    // other is not.
    if (*declared.value != 1) {
        return filled(texts::kVoiesAnalogiques, {std::to_string(*declared.value)});
    }
    if (named.analog == 0) {
        return texts::kVoieSansNom;
    }
    if (named.analog > 1) {
        return filled(texts::kVoiesNommees, {std::to_string(named.analog)});
    }
    // Getting here means that exactly one channel is named, so named.first is set; readSession
    // relies on this when it dereferences it.
    return std::nullopt;
}

// Joins the channel's chunks, numbered from 1, up to the first number that is absent; a chunk
// after a gap is not looked for. The array starts as zeros, so the entries past the last sample
// read hold the 0 that FrameSamples promises.
FrameReading readSamples(zip_t* archive, std::int64_t channel)
{
    FrameSamples samples{};
    std::size_t count = 0;
    for (std::int64_t chunk = 1;; ++chunk) {
        const std::string entryName = name(kAnalogPrefix, channel, chunk);
        // The bytes the frame still has room for: after 2000 of 2800 samples, 800 × 4 = 3200. This
        // limit is what keeps samples[count] inside the array. Once the frame is full it is 0, and
        // a further chunk passes only if it is empty.
        const zip_uint64_t room = (kSamplesPerFrame - count) * kBytesPerSample;
        const Entry entry = readEntry(archive, entryName, room);
        if (entry.status == EntryStatus::Missing) {
            break;
        }
        const bool sized =
            entry.status == EntryStatus::Read || entry.status == EntryStatus::TooLarge;
        // Tested ahead of the limit, on the size the archive states, so that 11,201 bytes are
        // refused as a cut sample and not as too many samples.
        if (sized && entry.size % kBytesPerSample != 0) {
            return FrameReading::refused(
                filled(texts::kEchantillonsCoupes, {quoted(entryName), std::to_string(entry.size),
                                                    std::to_string(kBytesPerSample)}));
        }
        if (entry.status == EntryStatus::TooLarge) {
            return FrameReading::refused(
                filled(texts::kTropDEchantillons, {std::to_string(kSamplesPerFrame)}));
        }
        if (entry.status != EntryStatus::Read) {
            return FrameReading::refused(unread(entry, entryName));
        }
        // The size is a multiple of kBytesPerSample by now, so the last group of bytes is whole.
        // count runs on from chunk to chunk.
        for (std::size_t at = 0; at < entry.bytes.size(); at += kBytesPerSample, ++count) {
            std::uint32_t bits = 0;
            for (std::size_t byte = 0; byte < kBytesPerSample; ++byte) {
                // Through unsigned char, because a negative char would spread its sign over the
                // higher bits: 0x80 would become 0xFFFFFF80.
                bits |= std::uint32_t{static_cast<unsigned char>(entry.bytes[at + byte])}
                        << (8 * byte);
            }
            const float volts = std::bit_cast<float>(bits);
            // Refused before valueOfVolts sees it; the number quoted is the sample's index from 0
            // across the chunks.
            if (std::isnan(volts)) {
                return FrameReading::refused(
                    filled(texts::kEchantillonPasUnNombre, {std::to_string(count)}));
            }
            samples[count] = valueOfVolts(volts);
        }
    }
    if (count == 0) {
        return FrameReading::refused(texts::kAucunEchantillon);
    }
    return {samples, {}};
}

FrameReading readSession(zip_t* archive)
{
    const Entry version = readEntry(archive, kVersionEntry, kMaxTextEntryBytes);
    const Entry keys = readEntry(archive, kMetadataEntry, kMaxTextEntryBytes);
    // Both entries are looked up before either is judged, so a ZIP archive that lacks one is
    // refused as no session at all, whatever state the other is in.
    if (version.status == EntryStatus::Missing || keys.status == EntryStatus::Missing) {
        return FrameReading::refused(texts::kPasUneSession);
    }
    if (version.status != EntryStatus::Read) {
        return FrameReading::refused(unread(version, kVersionEntry));
    }
    // Trimmed, so a version entry that ends with a newline passes. This comes before the key file
    // is judged: a session of another version is refused as such even when its keys cannot be
    // read.
    if (trimmed(version.bytes) != kSessionVersion) {
        return FrameReading::refused(
            filled(texts::kAutreVersion, {quoted(trimmed(version.bytes)), kSessionVersion}));
    }
    if (keys.status != EntryStatus::Read) {
        return FrameReading::refused(unread(keys, kMetadataEntry));
    }
    const KeyFileReading parsed = parseKeyFile(keys.bytes);
    if (!parsed.groups) {
        return FrameReading::refused(parsed.refusal);
    }
    const KeyFile& metadataKeys = *parsed.groups;
    // Other groups, such as [global], do not count. One device is not enough, as it must also be
    // "device 1", the number in the sample entries' names: a lone "device 2" is refused.
    const auto devices =
        std::count_if(metadataKeys.begin(), metadataKeys.end(),
                      [](const auto& group) { return group.first.starts_with(kDevicePrefix); });
    const auto device = metadataKeys.find(kDeviceGroup);
    if (devices != 1 || device == metadataKeys.end()) {
        return FrameReading::refused(texts::kUnSeulAppareil);
    }
    const auto rateKey = device->second.find("samplerate");
    if (rateKey == device->second.end()) {
        return FrameReading::refused(texts::kFrequenceAbsente);
    }
    const auto rate = rateInHz(rateKey->second);
    if (!rate) {
        return FrameReading::refused(
            filled(texts::kFrequencePasUnNombre, {quoted(rateKey->second)}));
    }
    if (!isNominalRate(*rate)) {
        return FrameReading::refused(otherRate(*rate));
    }
    const Channels channels = analogChannels(device->second);
    if (const auto refusal = notOneAnalogChannel(device->second, channels)) {
        return FrameReading::refused(*refusal);
    }
    return readSamples(archive, *channels.first);
}

} // namespace

std::string sigrokSession(Frame frame)
{
    return sigrokSession(frame, kSamplesPerSecond);
}

std::string sigrokSession(std::span<const std::int32_t> values, std::int64_t samplerateHz)
{
    // These three strings are declared ahead of the archive so that they outlive it, on an
    // exception too: libzip reads their bytes at zip_close, not when they are added.
    const std::string version(kSessionVersion);
    const std::string keys = metadata(samplerateHz);
    const std::string samples = samplesInVolts(values);

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) {
        cannotBuild(&error);
    }
    // ZIP_TRUNCATE starts a new archive without looking for one in the empty buffer.
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        // A failed open leaves the source with its caller, which must free it.
        zip_source_free(buffer);
        cannotBuild(&error);
    }
    zip_error_fini(&error);
    // The archive lets go of the buffer when it is closed; the buffer is kept for its bytes.
    zip_source_keep(buffer);
    // Destruction runs in reverse: open discards the archive if it still holds it, then kept drops
    // the extra reference taken above.
    const Source kept(buffer);
    Archive open(archive);
    add(archive, kVersionEntry, version);
    add(archive, kMetadataEntry, keys);
    add(archive, name(kAnalogPrefix, 1, 1).c_str(), samples);
    // The archive is put together here. When that fails it stays open, so its message can still be
    // read, and open discards it as the exception leaves.
    if (zip_close(archive) != 0) {
        cannotBuild(archive);
    }
    // A successful zip_close has freed the archive, and a discard by open would free it a second
    // time.
    static_cast<void>(open.release());
    return contentsOf(buffer);
}

bool looksLikeZip(std::string_view bytes)
{
    // A local file header, or the end of the central directory of an empty archive.
    return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06");
}

// The archive reads bytes in place, without a copy, so they must last until the return; the frame
// or refusal returned holds nothing of them.
FrameReading readSigrokSession(std::string_view bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        cannotBuild(&error);
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(source);
        return FrameReading::refused(texts::kArchiveAbimee);
    }
    // The archive now owns the source and frees it when discarded, so the source gets no holder of
    // its own.
    const Archive open(archive);
    return readSession(archive);
}

} // namespace torvane

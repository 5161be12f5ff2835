// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/frame_csv_reading.h"

#include "core/core_texts.h"
#include "core/frame_csv.h"
#include "core/frame_units.h"
#include "core/plain_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvane {

namespace {

constexpr double kMsPerSecond = 1000;

std::string number(std::int64_t value)
{
    return std::to_string(value);
}

// The text of one line without its line end, and where the next one begins.
std::string_view nextLine(std::string_view text, std::size_t& position)
{
    const std::size_t end = std::min(text.find('\n', position), text.size());
    std::string_view line = text.substr(position, end - position);
    position = end + 1;
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

std::string atLine(std::string_view refusal, std::int64_t lineNumber)
{
    return filled(texts::kALaLigne, {refusal, number(lineNumber)});
}

} // namespace

FrameReading readFrameCsv(std::string_view text)
{
    std::size_t position = 0;
    const std::string_view header = nextLine(text, position);
    const std::string plainHeader = frameCsvHeader(FrameColumn::Without);
    const std::string numberedHeader = frameCsvHeader(FrameColumn::With);
    const bool numbered =
        header == std::string_view(numberedHeader).substr(0, numberedHeader.size() - 1);
    if (!numbered && header != std::string_view(plainHeader).substr(0, plainHeader.size() - 1)) {
        return FrameReading::refused(texts::kPasUneTrame);
    }
    const std::size_t columns = numbered ? 5 : 4;
    const std::size_t first = numbered ? 1 : 0; // the sample's column

    FrameSamples samples{};
    std::int64_t count = 0;
    std::optional<std::int64_t> frameNumber;
    for (std::int64_t lineNumber = 2; position < text.size(); ++lineNumber) {
        const std::string_view line = nextLine(text, position);
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (fields.size() != columns) {
            return FrameReading::refused(
                filled(texts::kColonnesManquantes,
                       {number(lineNumber), number(static_cast<std::int64_t>(columns))}));
        }
        if (numbered) {
            const auto frame = plainNumber<std::int64_t>(fields[0]);
            if (!frame) {
                return FrameReading::refused(
                    filled(texts::kNumeroDeTrame, {quoted(fields[0]), number(lineNumber)}));
            }
            // The first frame ends where the next begins.
            if (frameNumber && *frame != *frameNumber) {
                break;
            }
            frameNumber = frame;
        }
        if (count == kSamplesPerFrame) {
            return FrameReading::refused(
                filled(texts::kTropDEchantillons, {number(kSamplesPerFrame)}));
        }
        if (plainNumber<std::int64_t>(fields[first]) != count) {
            return FrameReading::refused(
                filled(texts::kEchantillonHorsRang,
                       {number(lineNumber), number(count), quoted(fields[first])}));
        }
        const auto timeMs = plainNumber<double>(fields[first + 1]);
        if (!timeMs || !std::isfinite(*timeMs)) {
            return FrameReading::refused(
                filled(texts::kTempsPasUnNombre, {quoted(fields[first + 1]), number(lineNumber)}));
        }
        if (count > 0) {
            const double rateHz = static_cast<double>(count) / *timeMs * kMsPerSecond;
            if (!(*timeMs > 0) || !isNominalRate(rateHz)) {
                return FrameReading::refused(atLine(otherRate(rateHz), lineNumber));
            }
        }
        const std::string_view valueField = fields[first + 2];
        const auto value = plainNumber<std::int64_t>(valueField);
        if (!value) {
            const auto notWhole = plainNumber<double>(valueField);
            return FrameReading::refused(filled(notWhole && !std::isnan(*notWhole)
                                                    ? texts::kValeurPasEntiere
                                                    : texts::kValeurPasUnNombre,
                                                {quoted(valueField), number(lineNumber)}));
        }
        samples[static_cast<std::size_t>(count)] = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(*value, kLowestValue, kHighestValue));
        ++count;
    }
    if (count == 0) {
        return FrameReading::refused(texts::kAucunEchantillon);
    }
    return {samples, {}};
}

} // namespace torvane

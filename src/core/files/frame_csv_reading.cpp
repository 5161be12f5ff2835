// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/frame_csv_reading.h"

#include "core/files/frame_csv.h"
#include "core/frame_units.h"
#include "core/text/core_texts.h"
#include "core/text/plain_number.h"
#include "core/time_units.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvane {

namespace {

// What some editors and spreadsheets put before the first line of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// An interval this many of 2/38 ms or longer leaves a sample out; the gap is told to the
// microsecond.
constexpr double kMissingSampleIntervals = 1.5;
constexpr int kGapDecimals = 3;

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

// Without the spaces a spreadsheet or an editor may put around a field.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

std::vector<std::string_view> fieldsOf(std::string_view line, char separator = ',')
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(trimmed(line.substr(start, end - start)));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// The columns of the header line, without its line end.
std::vector<std::string> headerColumns(FrameColumn frameColumn)
{
    std::string header = frameCsvHeader(frameColumn);
    header.pop_back();
    std::vector<std::string> columns;
    for (const std::string_view column : fieldsOf(header)) {
        columns.emplace_back(column);
    }
    return columns;
}

std::string atLine(std::string_view refusal, std::int64_t lineNumber)
{
    return filled(texts::kALaLigne, {refusal, number(lineNumber)});
}

// A '-' perhaps, then digits.
bool isWholeNumber(std::string_view text)
{
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number as a value of the converter, limited to its range however far beyond it lies.
std::optional<std::int32_t> limitedValue(std::string_view text)
{
    if (!isWholeNumber(text)) {
        return std::nullopt;
    }
    const PlainNumberReading<std::int64_t> read = readPlainNumber<std::int64_t>(text);
    const std::int64_t value =
        read.value.value_or(text.starts_with('-') ? kLowestValue : kHighestValue);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, kLowestValue, kHighestValue));
}

} // namespace

FrameReading readFrameCsv(std::string_view text)
{
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::size_t position = 0;
    const std::string_view header = nextLine(text, position);
    const auto isHeader = [header](FrameColumn frameColumn, char separator) {
        const std::vector<std::string_view> fields = fieldsOf(header, separator);
        const std::vector<std::string> columns = headerColumns(frameColumn);
        return std::equal(fields.begin(), fields.end(), columns.begin(), columns.end());
    };
    const bool numbered = isHeader(FrameColumn::With, ',');
    if (!numbered && !isHeader(FrameColumn::Without, ',')) {
        const bool semicolons =
            isHeader(FrameColumn::With, ';') || isHeader(FrameColumn::Without, ';');
        return FrameReading::refused(semicolons ? texts::kPointsVirgules : texts::kPasUneTrame);
    }
    const std::size_t columns = numbered ? 5 : 4;
    const std::size_t first = numbered ? 1 : 0; // the sample's column

    FrameSamples samples{};
    std::int64_t count = 0;
    double previousMs = 0.0;
    std::optional<std::string_view> frameNumber;
    for (std::int64_t lineNumber = 2; position < text.size(); ++lineNumber) {
        const std::string_view line = nextLine(text, position);
        // An editor may leave a blank line at the end.
        if (trimmed(line).empty()) {
            continue;
        }
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (fields.size() != columns) {
            return FrameReading::refused(filled(
                fields.size() < columns ? texts::kColonnesManquantes : texts::kColonnesEnTrop,
                {number(lineNumber), number(static_cast<std::int64_t>(columns))}));
        }
        if (numbered) {
            // Compared as written: frames are told apart, never counted.
            if (!isWholeNumber(fields[0])) {
                return FrameReading::refused(
                    filled(texts::kNumeroDeTrame, {quoted(fields[0]), number(lineNumber)}));
            }
            // The first frame ends where the next begins.
            if (frameNumber && fields[0] != *frameNumber) {
                break;
            }
            frameNumber = fields[0];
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
        const std::string_view timeField = fields[first + 1];
        const PlainNumberReading<double> time = readPlainNumber<double>(timeField);
        // A number too large or too small for a double is no time of 19 samples a millisecond.
        if (time.outOfRange) {
            return FrameReading::refused(atLine(otherRate(0), lineNumber));
        }
        if (!time.value || !std::isfinite(*time.value)) {
            return FrameReading::refused(
                filled(texts::kTempsPasUnNombre, {quoted(timeField), number(lineNumber)}));
        }
        const double timeMs = *time.value;
        // Past the first interval, whose rate the check below holds to 19 kHz within 1 %, a
        // sample left out shows as an interval of one and a half or more: a rolling display held
        // up has such gaps, which a rate taken over the whole file would pass over.
        if (count > 1 && timeMs - previousMs >= kMissingSampleIntervals / kSamplesPerMs) {
            return FrameReading::refused(
                filled(texts::kEchantillonsManquants,
                       {number(lineNumber), fixedDecimals(timeMs - previousMs, kGapDecimals)}));
        }
        previousMs = timeMs;
        if (count > 0) {
            const double rateHz = static_cast<double>(count) / timeMs * kMsPerS;
            if (!(timeMs > 0) || !isNominalRate(rateHz)) {
                return FrameReading::refused(atLine(otherRate(rateHz), lineNumber));
            }
        }
        const std::string_view valueField = fields[first + 2];
        const auto value = limitedValue(valueField);
        if (!value) {
            const auto notWhole = plainNumber<double>(valueField);
            return FrameReading::refused(filled(notWhole && !std::isnan(*notWhole)
                                                    ? texts::kValeurPasEntiere
                                                    : texts::kValeurPasUnNombre,
                                                {quoted(valueField), number(lineNumber),
                                                 number(kLowestValue), number(kHighestValue)}));
        }
        samples[static_cast<std::size_t>(count)] = *value;
        ++count;
    }
    if (count == 0) {
        return FrameReading::refused(texts::kAucunEchantillon);
    }
    return {samples, {}};
}

} // namespace torvane

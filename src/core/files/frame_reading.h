// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scope_state.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace torvane {

// The samples of a frame read back from a file: values 1..128 as the acquisition stores them,
// then 0 past the file's last sample, as the entries that no frame fills.
using FrameSamples = std::array<std::int32_t, kSamplesPerFrame>;

// A frame read from a file, or why it could not be: one of the two is set.
struct FrameReading {
    std::optional<FrameSamples> samples;
    std::string refusal; // in French, for the user: "la ligne 3 n'est pas un nombre"...

    static FrameReading refused(std::string why) { return {std::nullopt, std::move(why)}; }
};

// The text with %1, %2... replaced by the values in that order: one sentence of core_texts.h,
// whole for a translator, with its numbers and quoted texts.
std::string filled(std::string_view text, std::initializer_list<std::string_view> values);

// A text of the file, as a refusal quotes it: between French quotation marks, control
// characters shown as '?', cut after a few characters.
std::string quoted(std::string_view text);

// Whether a file's rate is the 19,000 samples a second of every time base, within 1 %.
bool isNominalRate(double samplesPerSecond);

// The refusal of a file at another rate: "la fréquence d'échantillonnage est de 20000 Hz, pas de
// 19000 Hz".
std::string otherRate(double samplesPerSecond);

} // namespace torvane

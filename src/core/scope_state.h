// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace torvane {

// Geometry of the screen and of one frame; every other number derives from these.
inline constexpr int kScreenPx = 378;  // the screen is kScreenPx × kScreenPx pixels
inline constexpr int kDivisionPx = 38; // one graticule division, both directions
inline constexpr int kSamplesPerFrame = 2800;
inline constexpr int kTracePoints = 1601;   // points of one sweep's polyline, i = 0..1600
inline constexpr int kTriggerWindow = 1400; // the trigger looks at samples 1..1400
// The buffer of one frame: samples 0..kSamplesPerFrame-1, with the classic program's spare
// entries above, which stay 0.
inline constexpr int kSampleBufferEntries = 2851;
using SampleBuffer = std::array<std::int32_t, kSampleBufferEntries>;
// The rows of a trace: points 0..kTracePoints-1, with the classic program's spare entries above
// through index kSamplesPerFrame, which stay 0.
inline constexpr int kTraceEntries = kSamplesPerFrame + 1;
// One frame's samples, as the acquisition stores them.
using Frame = std::span<const std::int32_t, kSamplesPerFrame>;
// The screen's middle row: the trace position at start and after "Position 0", and the centre
// that TrackBar4's value is averaged with.
inline constexpr std::int32_t kPositionCentre = 189;

// The whole working state of the scope. One instance, owned by the main window and reached by
// every routine under these names. Everything is zero until the window's creation gives the
// scalars their defaults (resetToDefaults); the arrays keep their zeros until filled.
struct ScopeState {
    std::int32_t curseurT1 = 0;     // screen column of time cursor T1, 0..377
    std::int32_t curseurT2 = 0;     // screen column of time cursor T2, 0..377
    bool arret = false;             // request to end the display loop
    std::int32_t calibre = 0;       // volts per division, 1..10
    std::int32_t zoom = 0;          // horizontal factor: 1, 2, 4 or 8
    std::int32_t baseTemps = 0;     // time-base index, 1 (slowest) .. 6
    float msDiv = 0.0F;             // milliseconds per division
    std::int32_t positionZero = 0;  // screen row of converter value 0, 95..283
    std::int32_t niveauSynchro = 0; // trigger level, converter units (0.04 V)
    std::int32_t debutTrace = 0;    // index of the first sample drawn, 1..1400
    std::int32_t periodeEch = 0;    // wait between frames, in steps of 10 ms
    bool glisseNiveau = false;      // a drag of the level on the strip is in progress
    bool pause = false;             // display frozen: no acquisition, trace kept in traceMemoire

    std::array<std::int32_t, kTraceEntries> trace{}; // rows of the last drawn trace, 0..1600 used
    SampleBuffer echantillons{};                     // the last frame
    // Rows of the memorised trace, 0..1600 used, in an array the size of a frame's buffer.
    std::array<std::int32_t, kSampleBufferEntries> traceMemoire{};
    // The points of traceMemoire that the memorised trace has: every entry after a sweep (the
    // ones it computes and the zeros beyond), fewer for a reference trace whose file holds fewer
    // samples than the trace has points.
    std::int32_t pointsMemoire = 0;
    // traceMemoire holds a reference trace, loaded since the last pause began: the sweeps of the
    // pause under way leave it there, the next pause's replace it.
    bool referenceChargee = false;

    // The defaults the main window gives at its creation; the arrays are left alone.
    void resetToDefaults();
};

} // namespace torvane

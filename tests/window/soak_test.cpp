// SPDX-License-Identifier: GPL-3.0-or-later
// Long runs of the real window on the simulated converter. Under the sanitizers they look for
// memory errors and leaks over many sweeps; in every build they check that the memory in use
// stops growing once the window has warmed up, and print the figures.
#include "core/acquisition/acquisition.h"
#include "core/acquisition/virtual_clock.h"
#include "ports/simulated_converter.h"
#include "support/bounded_run.h"
#include "support/french_settings.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "window/error_box.h"
#include "window/tform1.h"

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QLocale>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; GCC installs no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace torvane {
namespace {

constexpr int kWarmUpSweeps = 1000;
constexpr int kSoakSweeps = 20000;
// Past the warm-up, the window allocates nothing that it keeps: what the heap holds may move by
// a few buffers the toolkit recycles, never by a share of every sweep. 64 KiB over 19,000 sweeps
// is less than 4 bytes a sweep.
constexpr long kHeapGrowthBoundBytes = 64 * 1024;
// Resident memory also counts pages the allocator keeps for reuse; 2 MiB leaves room for that and
// still catches a leak of 100 bytes a sweep.
constexpr long kResidentGrowthBoundKiB = 2 * 1024;

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long totalPages = 0;
    long residentPages = 0;
    statm >> totalPages >> residentPages;
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

// The bytes of heap blocks in use, those the program freed not counted.
long heapInUseBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer freed blocks wait in quarantine and malloc's statistics are its own.
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
#endif
}

struct Memory {
    long residentKiB;
    long heapBytes;
};

Memory memoryNow()
{
    return {residentKiB(), heapInUseBytes()};
}

struct SoakRun {
    const char* name;
    bool frozen; // "Capture" pressed: the sweeps draw the last frame again without sampling
};

class Soak : public ::testing::TestWithParam<SoakRun> {
protected:
    testing::FrenchSettings settings;
    std::vector<QString>& errorBoxes = settings.errorBoxes;
};

TEST_P(Soak, RunsTwentyThousandSweepsAndTheMemoryStaysFlatAfterWarmUp)
{
    // The virtual clock makes every port access free while the input still moves by the default
    // access time, so the trigger finds the sine at a different place in every frame.
    SimulatedConverter port(SignalSettings{}, kDefaultAccessTime, std::make_unique<VirtualClock>());
    TForm1 form(port, {});
    // No pause between frames. The slider starts at 0 while the pause starts at one step: it
    // sets the pause only when it moves.
    form.TrackBar1->setValue(10);
    form.TrackBar1->setValue(0);
    form.SpinEdit1->setValue(-kCountdownBaseSteps); // no countdown per sample
    form.TrackBar5->setValue(64);                   // the trigger level crosses the sine
    // The display loop that the activation starts ends after one sweep; the test runs the sweeps
    // of the loop itself, on the window shown and repainted after each one.
    form.etat.arret = true;
    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(testing::waitUntil([&] { return form.displayLoopStarted(); },
                                   std::chrono::seconds(10), "the display loop to start"));
    QCoreApplication::processEvents();
    form.etat.arret = false;
    if (GetParam().frozen) {
        form.Capture->click();
    }

    Memory warm{};
    for (int sweep = 1; sweep <= kSoakSweeps; ++sweep) {
        form.tourDeBalayage();
        if (sweep == kWarmUpSweeps) {
            warm = memoryNow();
        }
    }
    const Memory soaked = memoryNow();

    std::printf("soak (%s): %d sweeps; resident %ld KiB at %d sweeps, %ld KiB at %d; heap in use "
                "%ld bytes at %d, %ld bytes at %d\n",
                GetParam().name, kSoakSweeps, warm.residentKiB, kWarmUpSweeps, soaked.residentKiB,
                kSoakSweeps, warm.heapBytes, kWarmUpSweeps, soaked.heapBytes, kSoakSweeps);
    RecordProperty("resident_kib_at_1000", std::to_string(warm.residentKiB));
    RecordProperty("resident_kib_at_20000", std::to_string(soaked.residentKiB));
    EXPECT_LE(soaked.heapBytes - warm.heapBytes, kHeapGrowthBoundBytes);
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer's quarantine keeps freed memory resident on purpose.
    EXPECT_LE(soaked.residentKiB - warm.residentKiB, kResidentGrowthBoundKiB);
#endif
    EXPECT_TRUE(errorBoxes.empty());
    EXPECT_EQ(form.etat.pause, GetParam().frozen);
    EXPECT_GE(form.etat.debutTrace, 1);
    EXPECT_LE(form.etat.debutTrace, 1400);
    form.Quitter->click();
    EXPECT_FALSE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(LiveAndFrozen, Soak,
                         ::testing::Values(SoakRun{"live", false}, SoakRun{"frozen", true}),
                         [](const ::testing::TestParamInfo<SoakRun>& run) {
                             return std::string(run.param.name);
                         });

} // namespace
} // namespace torvane

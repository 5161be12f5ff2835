// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/acquisition.h"
#include "ports/parport_port.h"
#include "ports/support/refused_accesses.h"
#include "ports/support/scripted_parport.h"

#include <cerrno>
#include <dirent.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::ScriptedParport;
using Calls = std::vector<std::string>;

constexpr char kDevice[] = "/dev/parport0";

// The descriptors the scripted device hands out, in order: the path, then each opening.
const Calls kExclusiveClaim = {"openPath /dev/parport0",
                               "fileStatus 3",
                               "reopenReadWrite 3",
                               "PPEXCL 4",
                               "PPCLAIM 4",
                               "close 3"};
const Calls kSharedClaim = {"openPath /dev/parport0",
                            "fileStatus 3",
                            "reopenReadWrite 3",
                            "PPEXCL 4",
                            "PPCLAIM 4",
                            "close 4",
                            "reopenReadWrite 3",
                            "PPCLAIM 5",
                            "close 3"};

struct Claim {
    const char* name;
    std::vector<ScriptedParport::Failure> failures;
    Calls calls;
    int fd; // the descriptor accessed and released
    std::string printed;
};

class Claims : public ::testing::TestWithParam<Claim> {};

TEST_P(Claims, ClaimTheDeviceAccessItAndReleaseAndCloseItAtTheEnd)
{
    ScriptedParport device;
    device.failures = GetParam().failures;
    device.status = 0xa5;
    ::testing::internal::CaptureStderr();
    {
        ParportPort port(kDevice, device);
        EXPECT_EQ(device.calls, GetParam().calls);
        EXPECT_EQ(device.open, std::set<int>{GetParam().fd}) << "only the claimed device is open";
        port.write(kDataRegister, 0x80);
        EXPECT_EQ(port.read(kStatusRegister), 0xa5) << "the whole status byte";
        port.write(kDataRegister, 0x80);
        EXPECT_EQ(device.accesses, (Calls{"W 0x80", "R", "W 0x80"}));
        device.calls.clear();
    }
    const std::string fd = std::to_string(GetParam().fd);
    EXPECT_EQ(device.calls, (Calls{"PPRELEASE " + fd, "close " + fd}));
    EXPECT_TRUE(device.open.empty());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    ExclusiveOrShared, Claims,
    ::testing::Values(Claim{"ExclusiveWhereGranted", {}, kExclusiveClaim, 4, ""},
                      // The printer driver lp attached to the port: the kernel refuses the
                      // exclusive registration at the claim.
                      Claim{"SharedBesideThePrinterDriver",
                            {{"PPCLAIM", 1, ENXIO}},
                            kSharedClaim,
                            5,
                            "torvane: parallel port /dev/parport0 claimed without exclusive "
                            "access: another driver, usually the printer driver lp, is attached "
                            "to it\n"}),
    [](const ::testing::TestParamInfo<Claim>& claim) { return std::string(claim.param.name); });

TEST(ParportPort, AFrameIsEveryWriteAndReadOfTheProtocolInOrder)
{
    ScriptedParport device;
    device.status = 0x80; // the serial line high at every read: every sample is 1
    ParportPort port(kDevice, device);
    SampleBuffer samples{};
    acquireFrame(port, 0, samples);

    const Calls sample = {"W 0x00", "W 0x80", "W 0x00", "W 0x01", "W 0x00", "R",      "W 0x01",
                          "W 0x00", "R",      "W 0x01", "W 0x00", "R",      "W 0x01", "W 0x00",
                          "R",      "W 0x01", "W 0x00", "R",      "W 0x01", "W 0x00", "R",
                          "W 0x01", "W 0x00", "R",      "W 0x01", "W 0x00"};
    ASSERT_EQ(device.accesses.size(), sample.size() * kSamplesPerFrame);
    for (std::size_t i = 0; i < device.accesses.size(); ++i) {
        ASSERT_EQ(device.accesses[i], sample[i % sample.size()])
            << "access " << i % sample.size() << " of sample " << i / sample.size();
    }
    EXPECT_EQ(samples[0], 1);
    EXPECT_EQ(samples[kSamplesPerFrame - 1], 1);
    EXPECT_EQ(device.calls, kExclusiveClaim) << "nothing but the accesses during the frame";
}

// A device that fails, at its opening, its check or its claim: nothing of it stays open, no
// access reaches the driver, and every access throws with the reason, the first one also saying
// on standard error what failed.
struct Refusal {
    const char* name;
    std::vector<ScriptedParport::Failure> failures;
    mode_t mode;
    dev_t device;
    std::string printed;   // after "torvane: parallel port /dev/parport0 refused: "
    std::string reason;    // how the reason begins
    bool unusable = false; // the device is missing or no port: the reason ends with --simulate
};

const Refusal kRefusals[] = {
    {"Missing",
     {{"openPath", 1, ENOENT}},
     S_IFCHR,
     makedev(99, 0),
     "open: No such file or directory",
     "Le périphérique /dev/parport0 n'existe pas : chargez le pilote ppdev",
     true},
    {"AFolderOnTheWayMayNotBeSearched",
     {{"openPath", 1, EACCES}},
     S_IFCHR,
     makedev(99, 0),
     "open: Permission denied",
     "L'accès à /dev/parport0 est refusé : ajoutez-vous au groupe lp"},
    {"CannotBeLookedAt",
     {{"fileStatus", 1, EIO}},
     S_IFCHR,
     makedev(99, 0),
     "fstat: Input/output error",
     "Le périphérique /dev/parport0 n'a pas pu être ouvert",
     true},
    {"ARegularFile",
     {},
     S_IFREG,
     0,
     "not a character device of the ppdev driver (major 99, /dev/parportN)",
     "/dev/parport0 n'est pas un port parallèle du pilote ppdev",
     true},
    {"AnotherCharacterDevice",
     {},
     S_IFCHR,
     makedev(1, 3),
     "not a character device of the ppdev driver (major 99, /dev/parportN)",
     "/dev/parport0 n'est pas un port parallèle",
     true},
    {"ABlockDeviceOfTheSameNumber",
     {},
     S_IFBLK,
     makedev(99, 0),
     "not a character device of the ppdev driver (major 99, /dev/parportN)",
     "/dev/parport0 n'est pas un port parallèle",
     true},
    {"NotInTheLpGroup",
     {{"reopenReadWrite", 1, EACCES}},
     S_IFCHR,
     makedev(99, 0),
     "open: Permission denied",
     "L'accès à /dev/parport0 est refusé : ajoutez-vous au groupe lp (sudo adduser $USER lp), "
     "puis fermez votre session et reconnectez-vous."},
    {"NoPortBehindTheNumber",
     {{"reopenReadWrite", 1, ENXIO}},
     S_IFCHR,
     makedev(99, 7),
     "open: No such device or address",
     "Aucun port parallèle ne répond à /dev/parport0",
     true},
    {"ExclusiveFlagRefused",
     {{"PPEXCL", 1, EINVAL}},
     S_IFCHR,
     makedev(99, 0),
     "PPEXCL: Invalid argument",
     "Le port /dev/parport0 n'a pas pu être réservé"},
    {"ClaimInterruptedWhileThePrinterPrints",
     {{"PPCLAIM", 1, EINTR}},
     S_IFCHR,
     makedev(99, 0),
     "PPCLAIM: Interrupted system call",
     "Le port /dev/parport0 n'a pas pu être réservé (Interrupted system call) : attendez la fin "
     "de l'impression en cours, ou déchargez le pilote d'imprimante (sudo modprobe -r lp)."},
    {"HeldExclusivelyByAnotherProgram",
     {{"PPCLAIM", 1, ENXIO}, {"PPCLAIM", 2, ENXIO}},
     S_IFCHR,
     makedev(99, 0),
     "PPCLAIM: No such device or address",
     "Le port /dev/parport0 est refusé : un autre programme le tient en exclusivité"},
    {"SharedReopeningRefused",
     {{"PPCLAIM", 1, ENXIO}, {"reopenReadWrite", 2, EACCES}},
     S_IFCHR,
     makedev(99, 0),
     "open: Permission denied",
     "L'accès à /dev/parport0 est refusé"},
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, LeaveNothingOpenAndRefuseEveryAccessWithTheReason)
{
    const Refusal& refusal = GetParam();
    ScriptedParport device;
    device.failures = refusal.failures;
    device.mode = refusal.mode | 0660;
    device.device = refusal.device;
    ::testing::internal::CaptureStderr();
    {
        ParportPort port(kDevice, device);
        EXPECT_TRUE(device.open.empty()) << "left open: " << *device.open.begin();
        testing::expectEveryAccessRefused(port, [&](const std::string& reason) {
            EXPECT_TRUE(reason.starts_with(refusal.reason)) << reason;
            EXPECT_EQ(reason.ends_with(" Sur une machine sans convertisseur, lancez "
                                       "torvane --simulate."),
                      refusal.unusable)
                << reason;
        });
        EXPECT_TRUE(device.accesses.empty());
        device.calls.clear();
    }
    EXPECT_TRUE(device.calls.empty()) << "the end touched " << device.calls.front();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "torvane: parallel port /dev/parport0 refused: " + refusal.printed + "\n");
}

INSTANTIATE_TEST_SUITE_P(EveryFailure, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& refusal) {
                             return std::string(refusal.param.name);
                         });

TEST(Refusals, ANodeThatIsNoParallelPortIsNeitherOpenedNorControlled)
{
    for (const auto& [mode, number] :
         {std::pair{S_IFREG, makedev(0, 0)}, std::pair{S_IFCHR, makedev(4, 1)}, // a terminal
          std::pair{S_IFBLK, makedev(99, 0)}}) {
        ScriptedParport device;
        device.mode = mode;
        device.device = number;
        ::testing::internal::CaptureStderr();
        ParportPort port(kDevice, device);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(device.calls, (Calls{"openPath /dev/parport0", "fileStatus 3", "close 3"}));
    }
}

// The name is looked up as its very bytes; the refusal and its reason show the ones that are no
// UTF-8 and the controls as escapes, on one line that sets nothing on the terminal.
TEST(Refusals, NameTheDeviceByItsBytesAndShowThemHarmless)
{
    const std::string name = "/dev/caf\xe9\x1b]0;title\x07\nport";
    const std::string shown = "/dev/caf\\xe9\\x1b]0;title\\x07\\x0aport";
    ScriptedParport device;
    device.failures = {{"openPath", 1, ENOENT}};
    ::testing::internal::CaptureStderr();
    ParportPort port(name, device);
    try {
        port.read(kStatusRegister);
        ADD_FAILURE() << "the access was not refused";
    } catch (const EPrivilege& error) {
        EXPECT_TRUE(error.reason().starts_with("Le périphérique " + shown + " n'existe pas"))
            << error.reason();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "torvane: parallel port " + shown + " refused: open: No such file or directory\n");
    EXPECT_EQ(device.calls.front(), "openPath " + name);
}

TEST(ParportPort, AnAccessRefusedMidFrameEndsTheFrameThereAndKeepsTheSamplesBefore)
{
    struct Case {
        ScriptedParport::Failure failure;
        std::size_t samplesStored;
        std::string printed;
    };
    // The 1000th status read is the 6th read of sample 142; the 5000th data write is the 3rd
    // write of sample 263.
    const Case cases[] = {
        {{"PPRSTATUS", 1000, EIO}, 142, "PPRSTATUS: Input/output error"},
        {{"PPWDATA", 5000, ENODEV}, 263, "PPWDATA: No such device"},
    };
    for (const auto& c : cases) {
        ScriptedParport device;
        device.failures = {c.failure};
        device.status = 0x80;
        ::testing::internal::CaptureStderr();
        {
            ParportPort port(kDevice, device);
            SampleBuffer samples{};
            try {
                acquireFrame(port, 0, samples);
                ADD_FAILURE() << c.failure.call << " was not refused";
            } catch (const EPrivilege& error) {
                EXPECT_TRUE(error.reason().starts_with("Le port /dev/parport0 a cessé de répondre"))
                    << error.reason();
            }
            EXPECT_EQ(samples[c.samplesStored - 1], 1) << c.failure.call;
            EXPECT_EQ(samples[c.samplesStored], 0) << c.failure.call;
            device.calls.clear();
        }
        EXPECT_EQ(device.calls, (Calls{"PPRELEASE 4", "close 4"})) << c.failure.call;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "torvane: parallel port /dev/parport0 refused: " + c.printed + "\n");
    }
}

TEST(ParportPort, OnlyTheTwoRegistersOfTheProtocolMayBeAccessed)
{
    ScriptedParport device;
    ParportPort port(kDevice, device);
    EXPECT_THROW(port.read(kDataRegister), std::logic_error);
    EXPECT_THROW(port.write(kStatusRegister, 0x00), std::logic_error);
    EXPECT_THROW(port.write(0x37A, 0x00), std::logic_error);
    EXPECT_TRUE(device.accesses.empty());
}

// The descriptors this process holds, as /proc shows them.
std::vector<std::string> openDescriptors()
{
    std::vector<std::string> names;
    DIR* folder = opendir("/proc/self/fd");
    while (const dirent* entry = readdir(folder)) {
        names.emplace_back(entry->d_name);
    }
    closedir(folder);
    return names;
}

// With the system's own calls: files that are no parallel port are refused before any control
// request, as the reason shows, and none stays open.
TEST(ParportPort, OnThisSystemAFileThatIsNoParallelPortIsRefusedAndNothingStaysOpen)
{
    const std::string regular = ::testing::TempDir() + "torvane-not-a-port";
    std::ofstream(regular) << "printer output\n";
    struct Case {
        std::string device;
        std::string printed;
    };
    const Case cases[] = {
        {"/nonexistent/parport9", "open: No such file or directory"},
        {"/dev/null", "not a character device of the ppdev driver (major 99, /dev/parportN)"},
        {regular, "not a character device of the ppdev driver (major 99, /dev/parportN)"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        const std::vector<std::string> before = openDescriptors();
        ParportPort port(c.device);
        EXPECT_EQ(openDescriptors(), before) << c.device;
        EXPECT_THROW(port.write(kDataRegister, 0x00), EPrivilege) << c.device;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "torvane: parallel port " + c.device + " refused: " + c.printed + "\n");
    }
    std::remove(regular.c_str());
}

} // namespace
} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/acquisition.h"
#include "ports/direct_io_port.h"
#include "ports/privileges.h"
#include "ports/support/child_process.h"
#include "ports/support/refused_accesses.h"
#include "ports/support/scripted_direct_io.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::NoPortInstructions;
using testing::runInChild;
using testing::ScriptedDirectIo;
using Log = std::vector<std::string>;
using ScriptedPort = BasicDirectIoPort<ScriptedDirectIo>;

const std::string kPermission = "ioperm 0x378 2 1"; // both registers, turned on
const std::string kLow = "outb 0x00 0x378";
const std::string kStart = "outb 0x80 0x378";
const std::string kClock = "outb 0x01 0x378";
const std::string kStatus = "inb 0x379";

TEST(DirectIoPort, AsksForExactlyTheDataAndStatusRegistersOnce)
{
    ScriptedDirectIo machine;
    const IoPermission permission = ScriptedPort::requestPermission(machine);
    EXPECT_TRUE(permission.granted);
    EXPECT_EQ(permission.refusal, "");
    EXPECT_EQ(permission.error, 0);
    EXPECT_EQ(machine.log, Log{kPermission}) << "one request, for 0x378 and 0x379 only";
}

// The status bytes that the converter gives, most significant bit first on bit 7, for a sample:
// 128 minus the sum of the bits read. The other bits of the register carry whatever the port's
// other inputs show, here noise that the frame must ignore.
std::vector<std::uint8_t> statusesFor(std::int32_t sample, std::uint8_t noise)
{
    std::vector<std::uint8_t> statuses;
    const std::int32_t sum = 128 - sample;
    for (int bit = 6; bit >= 0; --bit) {
        const bool high = ((sum >> bit) & 1) != 0;
        statuses.push_back(static_cast<std::uint8_t>((high ? kSerialDataBit : 0) | noise));
    }
    return statuses;
}

TEST(DirectIoPort, AFrameIsEveryWriteAndReadOfTheProtocolOnItsRegisterInOrder)
{
    const std::array<std::int32_t, 5> values = {128, 1, 64, 100, 37};
    const std::array<std::uint8_t, 5> noise = {0x00, 0x7f, 0x2a, 0x55, 0x01};
    ScriptedDirectIo machine;
    machine.statuses.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (const std::uint8_t status : statusesFor(values[i], noise[i])) {
            machine.statuses.push_back(status);
        }
    }
    ScriptedPort port(ScriptedPort::requestPermission(machine), machine);
    SampleBuffer samples{};
    acquireFrame(port, kNoCountdown, samples);

    const Log sample = {kLow,   kStart, kLow,    kClock, kLow, kStatus, kClock, kLow, kStatus,
                        kClock, kLow,   kStatus, kClock, kLow, kStatus, kClock, kLow, kStatus,
                        kClock, kLow,   kStatus, kClock, kLow, kStatus, kClock, kLow};
    ASSERT_EQ(machine.log.size(), 1 + sample.size() * kSamplesPerFrame);
    EXPECT_EQ(machine.log[0], kPermission);
    for (std::size_t i = 1; i < machine.log.size(); ++i) {
        const std::size_t access = (i - 1) % sample.size();
        ASSERT_EQ(machine.log[i], sample[access])
            << "access " << access << " of sample " << (i - 1) / sample.size();
    }
    for (std::size_t i = 0; i < kSamplesPerFrame; ++i) {
        ASSERT_EQ(samples[i], values[i % values.size()]) << "sample " << i;
    }
}

TEST(DirectIoPort, EachCallIsOneAccessThatPassesTheWholeByte)
{
    ScriptedDirectIo machine;
    machine.statuses = {0xa5, 0x7f, 0x00, 0xff};
    ScriptedPort port(ScriptedPort::requestPermission(machine), machine);
    port.write(kDataRegister, kClockLine);
    port.write(kDataRegister, kClockLine);
    for (const std::uint8_t status : machine.statuses) {
        EXPECT_EQ(port.read(kStatusRegister), status) << "bits 0 to 6 pass through unmasked";
    }
    port.write(kDataRegister, 0xff);
    EXPECT_EQ(machine.log, (Log{kPermission, kClock, kClock, kStatus, kStatus, kStatus, kStatus,
                                "outb 0xff 0x378"}));
}

TEST(DirectIoPort, OnlyTheTwoRegistersOfTheProtocolMayBeAccessed)
{
    for (const int refusal : {0, EPERM}) {
        ScriptedDirectIo machine;
        machine.refusal = refusal;
        ScriptedPort port(ScriptedPort::requestPermission(machine), machine);
        EXPECT_THROW(port.read(kDataRegister), std::logic_error) << refusal;
        EXPECT_THROW(port.write(kStatusRegister, 0x00), std::logic_error) << refusal;
        EXPECT_THROW(port.read(0x37a), std::logic_error) << refusal;
        EXPECT_THROW(port.write(0x80, 0x00), std::logic_error) << refusal;
        EXPECT_EQ(machine.log, Log{kPermission}) << "no access reached the machine";
    }
}

// The binary's own path, which the reason gives for setcap.
std::string thisBinary()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

const std::string kPpdevWay = "passez par le pilote ppdev, torvane --parport /dev/parport0.";
const std::string kNoPortIoReason =
    "Ce système n'offre pas l'accès direct aux ports d'entrée-sortie (noyau sans ioperm, ou "
    "processeur sans instructions de port) : " +
    kPpdevWay;

std::string deniedReason()
{
    return "L'accès direct au port 0x378 est refusé : lancez le programme avec sudo, ou "
           "donnez-lui la capacité d'accès aux ports (sudo setcap cap_sys_rawio+ep " +
           thisBinary() + "), ou " + kPpdevWay;
}

// Every access of a refused port throws EPrivilege with its reason; the first one also prints
// the system's reason on standard error.
void expectEveryAccessRefusedAndPrinted(Port& port, const std::string& reason,
                                        const std::string& printed)
{
    ::testing::internal::CaptureStderr();
    testing::expectEveryAccessRefused(port,
                                      [&](const std::string& given) { EXPECT_EQ(given, reason); });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "torvane: direct I/O at 0x378 refused: " + printed + "\n");
}

TEST(DirectIoPort, ARefusedPermissionRefusesEveryAccessWithWhatTheUserCanDo)
{
    struct Case {
        int error;
        std::string printed; // after "torvane: direct I/O at 0x378 refused: "
        std::string reason;
    };
    const Case cases[] = {
        // Neither root nor cap_sys_rawio.
        {EPERM, "ioperm: Operation not permitted", deniedReason()},
        // A kernel built without I/O-port support.
        {ENOSYS, "ioperm: Function not implemented", kNoPortIoReason},
        // Any other refusal: the user can still try the privileged start or ppdev.
        {EINVAL, "ioperm: Invalid argument", deniedReason()},
    };
    for (const auto& c : cases) {
        ScriptedDirectIo machine;
        machine.refusal = c.error;
        const IoPermission permission = ScriptedPort::requestPermission(machine);
        EXPECT_FALSE(permission.granted);
        EXPECT_EQ(permission.refusal, c.printed);
        EXPECT_EQ(permission.error, c.error);
        ScriptedPort port(permission, machine);
        expectEveryAccessRefusedAndPrinted(port, c.reason, c.printed);
        EXPECT_EQ(machine.log, Log{kPermission}) << "no access reached the machine";
    }
}

TEST(DirectIoPort, ARefusedPermissionEndsTheFrameAtItsFirstAccessWithNoSampleStored)
{
    ScriptedDirectIo machine;
    machine.refusal = EPERM;
    ScriptedPort port(ScriptedPort::requestPermission(machine), machine);
    SampleBuffer samples{};
    samples.fill(77);
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(acquireFrame(port, kNoCountdown, samples), EPrivilege);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "torvane: direct I/O at 0x378 refused: ioperm: Operation not permitted\n");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_EQ(samples[i], 77) << "sample " << i << " was written";
    }
    EXPECT_EQ(machine.log, Log{kPermission});
}

TEST(DirectIoPort, AProcessorWithoutPortInstructionsAsksForNothingAndRefusesEveryAccess)
{
    NoPortInstructions processor;
    using PortWithoutInstructions = BasicDirectIoPort<NoPortInstructions>;
    const IoPermission permission = PortWithoutInstructions::requestPermission(processor);
    EXPECT_FALSE(permission.granted);
    EXPECT_EQ(permission.refusal, "this processor has no port I/O instructions");
    EXPECT_EQ(permission.error, ENOSYS);
    PortWithoutInstructions port(permission, processor);
    expectEveryAccessRefusedAndPrinted(port, kNoPortIoReason, permission.refusal);
}

TEST(DirectIoPort, ARefusalOnThisMachineIsReportedWithTheSystemsReason)
{
    const IoPermission permission = DirectIoPort::requestPermission();
    if (permission.granted) {
        GTEST_SKIP() << "this machine grants direct I/O, so there is no refusal to show";
    }
    EXPECT_TRUE(permission.refusal.starts_with("ioperm: ") ||
                permission.refusal == "this processor has no port I/O instructions")
        << permission.refusal;
    DirectIoPort port(permission);
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(port.write(kDataRegister, 0x00), EPrivilege);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "torvane: direct I/O at 0x378 refused: " + permission.refusal + "\n");
}

TEST(DirectIoPort, IsRefusedOnceEveryPrivilegeIsGone)
{
    ::testing::internal::CaptureStderr();
    const std::string report = runInChild([] {
        if (const auto failure = dropPrivileges()) {
            return "dropPrivileges: " + *failure;
        }
        const IoPermission permission = DirectIoPort::requestPermission();
        if (permission.granted) {
            return std::string("ioperm was granted without any capability");
        }
        DirectIoPort port(permission);
        try {
            port.write(kDataRegister, 0x00);
        } catch (const EPrivilege&) {
            return std::string();
        }
        return std::string("the access was not refused");
    });
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(report, "");
    // Run as root with no invoking user, the drop says first that root is kept.
    const std::string refusal = "torvane: direct I/O at 0x378 refused: ";
    EXPECT_TRUE(printed.starts_with(refusal) || printed.find('\n' + refusal) != std::string::npos)
        << printed;
}

} // namespace
} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/direct_io_port.h"
#include "ports/privileges.h"
#include "ports/support/child_process.h"

#include <cerrno>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::kSkipMark;
using testing::runInChild;

TEST(DirectIoPort, ARefusedPermissionFailsEveryAccessAndPrintsTheReasonOnce)
{
    DirectIoPort port({false, "ioperm: Operation not permitted"});
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(port.write(kDataRegister, 0x00), EPrivilege);
    EXPECT_THROW(port.write(kDataRegister, 0x80), EPrivilege);
    EXPECT_THROW(port.read(kStatusRegister), EPrivilege);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "torvane: direct I/O at 0x378 refused: ioperm: Operation not permitted\n");
}

TEST(DirectIoPort, TheRefusalCarriesTheFrenchMessage)
{
    DirectIoPort port({false, "ioperm: Function not implemented"});
    ::testing::internal::CaptureStderr();
    try {
        port.write(kDataRegister, 0x00);
        ADD_FAILURE() << "the access was not refused";
    } catch (const EPrivilege& error) {
        EXPECT_STREQ(error.what(), "Instruction privilégiée");
    }
    ::testing::internal::GetCapturedStderr();
}

TEST(DirectIoPort, TheRefusalSaysInFrenchWhatTheUserCanDo)
{
    struct Case {
        IoPermission permission;
        const char* reason; // how the reason begins
    };
    const Case cases[] = {
        {{false, "ioperm: Operation not permitted", EPERM},
         "L'accès direct au port 0x378 est refusé : lancez le programme avec sudo, ou donnez-lui "
         "la capacité d'accès aux ports (sudo setcap cap_sys_rawio+ep"},
        {{false, "ioperm: Function not implemented", ENOSYS},
         "Ce système n'offre pas l'accès direct aux ports d'entrée-sortie (noyau sans ioperm"},
    };
    for (const auto& c : cases) {
        DirectIoPort port(c.permission);
        ::testing::internal::CaptureStderr();
        try {
            port.read(kStatusRegister);
            ADD_FAILURE() << "the access was not refused";
        } catch (const EPrivilege& error) {
            EXPECT_TRUE(error.reason().starts_with(c.reason)) << error.reason();
            EXPECT_NE(error.reason().find("--parport /dev/parport0"), std::string::npos)
                << "ppdev is always a way: " << error.reason();
        }
        ::testing::internal::GetCapturedStderr();
    }
}

TEST(DirectIoPort, OnlyTheTwoRegistersOfTheProtocolMayBeAccessed)
{
    DirectIoPort port({false, "ioperm: Operation not permitted"});
    EXPECT_THROW(port.read(kDataRegister), std::logic_error);
    EXPECT_THROW(port.write(kStatusRegister, 0x00), std::logic_error);
    EXPECT_THROW(port.read(0x80), std::logic_error);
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

// The permission is per thread and checked by the processor at each access, not when privileges
// change: once granted it outlives the capability that allowed it. Shown by one read of the
// status register, which has no effect on the port; a lost permission would kill the child.
TEST(DirectIoPort, AGrantedPermissionSurvivesDroppingPrivileges)
{
    const std::string report = runInChild([] {
        const IoPermission permission = DirectIoPort::requestPermission();
        if (!permission.granted) {
            return std::string(kSkipMark) + "direct I/O is not granted here (" +
                   permission.refusal + ")";
        }
        if (const auto failure = dropPrivileges()) {
            return "dropPrivileges: " + *failure;
        }
        DirectIoPort port(permission);
        port.read(kStatusRegister);
        return std::string();
    });
    if (report.starts_with(kSkipMark)) {
        GTEST_SKIP() << report.substr(kSkipMark.size());
    }
    EXPECT_EQ(report, "");
}

} // namespace
} // namespace torvane

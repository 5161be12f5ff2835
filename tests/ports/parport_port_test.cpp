// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/parport_port.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(ParportPort, ADeviceThatCannotBeOpenedOrClaimedRefusesEveryAccessAndSaysWhyOnce)
{
    struct Case {
        const char* device;
        const char* reason;
    };
    const Case cases[] = {
        {"/nonexistent/parport9", "open: No such file or directory"},
        {"/dev/null", "PPEXCL: Inappropriate ioctl for device"}, // opens, but is no parallel port
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        {
            ParportPort port(c.device);
            EXPECT_THROW(port.write(kDataRegister, 0x00), EPrivilege) << c.device;
            EXPECT_THROW(port.read(kStatusRegister), EPrivilege) << c.device;
            EXPECT_THROW(port.write(kDataRegister, 0x80), EPrivilege) << c.device;
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string("torvane: parallel port ") +
                                                                c.device + " refused: " + c.reason +
                                                                "\n");
    }
}

TEST(ParportPort, OnlyTheTwoRegistersOfTheProtocolMayBeAccessed)
{
    ParportPort port("/nonexistent/parport9");
    EXPECT_THROW(port.read(kDataRegister), std::logic_error);
    EXPECT_THROW(port.write(kStatusRegister, 0x00), std::logic_error);
    EXPECT_THROW(port.write(0x37A, 0x00), std::logic_error);
}

} // namespace
} // namespace torvane

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace torvane::testing {

// Three accesses to a port that must refuse them, a write, a read and a write: each must throw
// EPrivilege with the refusal's message, and `checkReason` looks at the reason each one gives.
inline void expectEveryAccessRefused(Port& port,
                                     const std::function<void(const std::string&)>& checkReason)
{
    for (int access = 0; access < 3; ++access) {
        try {
            if (access == 1) {
                port.read(kStatusRegister);
            } else {
                port.write(kDataRegister, 0x00);
            }
            ADD_FAILURE() << "access " << access << " was not refused";
        } catch (const EPrivilege& error) {
            EXPECT_STREQ(error.what(), "Instruction privilégiée");
            checkReason(error.reason());
        }
    }
}

} // namespace torvane::testing

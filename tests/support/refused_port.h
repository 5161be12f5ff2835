// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"

#include <cstdint>

namespace torvane::testing {

// A port the system refuses: every access fails as direct I/O without permission does.
class RefusedPort final : public Port {
public:
    std::uint8_t read(std::uint16_t) override
    {
        ++accesses;
        throw EPrivilege();
    }
    void write(std::uint16_t, std::uint8_t) override
    {
        ++accesses;
        throw EPrivilege();
    }

    long accesses = 0;
};

} // namespace torvane::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"

#include <cstdint>

namespace torvane {

// A port that answers at once and does nothing else: through it, a frame costs only the
// acquisition's own work and the calls through the port interface.
class NullPort final : public Port {
public:
    std::uint8_t read(std::uint16_t) override { return 0x00; }
    void write(std::uint16_t, std::uint8_t) override {}
};

} // namespace torvane

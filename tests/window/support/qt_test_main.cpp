// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for the GUI tests: one application object for the whole run, as in the program.
#include "window/torvane_application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the cases, as the build does to register them, needs no window system.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    torvane::TorvaneApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

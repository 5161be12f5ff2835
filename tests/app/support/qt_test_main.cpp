// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for the GUI tests: one application object for the whole run, as in the program.
#include "app/torvane_application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    torvane::TorvaneApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

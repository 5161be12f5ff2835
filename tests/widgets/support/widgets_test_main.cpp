// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for the controls' tests: one plain application object for the whole run, the
// toolkit's own, so that the controls are tried without the window that wires them.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the cases, as the build does to register them, needs no window system.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for the program's tests: one core application object for the whole run, for the
// processes they start and the files they make, and no window system.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

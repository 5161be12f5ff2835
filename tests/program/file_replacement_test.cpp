// SPDX-License-Identifier: GPL-3.0-or-later
// A file replaced whole: what it leaves when it cannot even name its new file.
#include "program/file_replacement.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool exists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// Every name the new file could take beside the target is another's file already: the
// replacement fails (when it makes the file, or, unnamed at first, when it names it), and it
// removes none of those files.
TEST(FileReplacement, WhenEveryNewNameIsTakenItFailsAndRemovesNoneOfTheirFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string target = folder.filePath("trace.csv").toStdString();
    // The names hold the process id and a count from 0; far more are taken than the replacement
    // tries, wherever the count of this process stands.
    constexpr int kTaken = 1000;
    const auto taken = [&folder](int count) {
        return folder
            .filePath(QString::fromStdString("torvane-unfinished-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(count) + ".tmp"))
            .toStdString();
    };
    for (int count = 0; count < kTaken; ++count)
        std::ofstream(taken(count)) << "someone else's\n";
    {
        torvane::FileReplacement file(target);
        file.write("frame\n");
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.errorNumber(), EEXIST);
    }
    for (int count = 0; count < kTaken; ++count)
        EXPECT_TRUE(exists(taken(count))) << taken(count) << " was removed";
    EXPECT_FALSE(exists(target));
}

} // namespace

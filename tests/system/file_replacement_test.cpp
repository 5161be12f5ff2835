// SPDX-License-Identifier: GPL-3.0-or-later
// A file replaced whole: what it leaves when it cannot even name its new file, and when a new file
// could not keep the old one's owner.
#include "support/scratch_folder.h"
#include "system/file_replacement.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    const torvane::testing::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const std::string target = folder.file("trace.csv");
    // The names hold the process id and a count from 0; far more are taken than the replacement
    // tries, wherever the count of this process stands.
    constexpr int kTaken = 1000;
    const auto taken = [&folder](int count) {
        return folder.file("torvane-unfinished-" + std::to_string(::getpid()) + "-" +
                           std::to_string(count) + ".tmp");
    };
    for (int count = 0; count < kTaken; ++count) {
        std::ofstream(taken(count)) << "someone else's\n";
    }
    {
        torvane::FileReplacement file(target);
        file.write("frame\n");
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.errorNumber(), EEXIST);
    }
    for (int count = 0; count < kTaken; ++count) {
        EXPECT_TRUE(exists(taken(count))) << taken(count) << " was removed";
    }
    EXPECT_FALSE(exists(target));
}

// A new file would belong to the program's user: a file of another owner is written over in
// place instead, and keeps its owner.
TEST(FileReplacement, WritesAFileOfAnotherOwnerInPlace)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file another owner needs root";
    }
    const torvane::testing::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const std::string target = folder.file("trace.csv");
    std::ofstream(target) << "an older trace, longer than the new one\n";
    constexpr uid_t kOtherOwner = 65534;
    ASSERT_EQ(::chown(target.c_str(), kOtherOwner, kOtherOwner), 0);
    struct stat before {};
    ::stat(target.c_str(), &before);
    EXPECT_EQ(torvane::replaceFile(target, "frame\n"), 0);
    struct stat after {};
    ::stat(target.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_uid, kOtherOwner);
    std::ifstream written(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "frame\n");
}

} // namespace

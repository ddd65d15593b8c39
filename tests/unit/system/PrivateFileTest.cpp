// SPDX-License-Identifier: MIT
// Private files on every system: written whole and read back, missing, too large, a folder in
// the file's place, the writers' lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/system/PrivateFile.h"

namespace {

namespace fs = std::filesystem;

class PrivateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("lumisca-private-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "devices").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string path;
};

TEST_F(PrivateFileTest, WrittenWholeAndReadBack) {
    std::string contents;
    EXPECT_EQ(ReadPrivateFile(path, 64, contents), PrivateFileRead::kMissing);
    const std::string text("first line\nsecond\r\n\0binary\xff", 28);
    ASSERT_TRUE(WritePrivateFile(path, text));
    EXPECT_EQ(ReadPrivateFile(path, 64, contents), PrivateFileRead::kRead);
    EXPECT_EQ(contents, text);
    // A second write replaces the first; no temporary file is left beside it.
    ASSERT_TRUE(WritePrivateFile(path, "short"));
    EXPECT_EQ(ReadPrivateFile(path, 64, contents), PrivateFileRead::kRead);
    EXPECT_EQ(contents, "short");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(PrivateFileTest, LargerThanTheLimitIsRefused) {
    ASSERT_TRUE(WritePrivateFile(path, std::string(65, 'x')));
    std::string contents = "old";
    EXPECT_EQ(ReadPrivateFile(path, 64, contents), PrivateFileRead::kRefused);
    EXPECT_EQ(contents, "");
    EXPECT_EQ(ReadPrivateFile(path, 65, contents), PrivateFileRead::kRead);
}

TEST_F(PrivateFileTest, AFolderInTheFilesPlaceIsRefusedAndKept) {
    fs::create_directory(path);
    std::string contents;
    EXPECT_EQ(ReadPrivateFile(path, 64, contents), PrivateFileRead::kRefused);
    EXPECT_FALSE(WritePrivateFile(path, "x"));
    EXPECT_TRUE(fs::is_directory(path));
}

// Writers take the lock in turns: a second one waits until the first lets it go.
TEST_F(PrivateFileTest, TheLockIsHeldByOneAtATime) {
    const std::string lockPath = path + ".lock";
    auto first = std::make_unique<CPrivateFileLock>(lockPath);
    ASSERT_TRUE(first->Locked());
    std::atomic<bool> secondLocked{false};
    std::thread second([&] {
        const CPrivateFileLock lock(lockPath);
        secondLocked = lock.Locked();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondLocked) << "the second took the lock while the first held it";
    first.reset();
    second.join();
    EXPECT_TRUE(secondLocked);
    EXPECT_TRUE(fs::is_regular_file(lockPath));
}

TEST_F(PrivateFileTest, AFolderInTheLocksPlaceLocksNothing) {
    fs::create_directory(path + ".lock");
    const CPrivateFileLock lock(path + ".lock");
    EXPECT_FALSE(lock.Locked());
}

TEST_F(PrivateFileTest, CacheFolderIsMadeAndRefusesNamesWithSeparators) {
    const std::string made = PrivateCacheFolder("lumisca-private-file-test");
    ASSERT_NE(made, "");
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_EQ(fs::path(made).filename(), "lumisca-private-file-test");
    fs::remove(made);
    EXPECT_EQ(PrivateCacheFolder("a/b"), "");
    EXPECT_EQ(PrivateCacheFolder(""), "");
}

}  // namespace

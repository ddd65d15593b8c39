// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "discovery/Log.h"
#include "discovery/LogLine.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lumisca-log-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        path = dir / "discovery.log";
        SetLogFilePath(path.string().c_str());
    }
    void TearDown() override {
        SetLogFilePath(nullptr);
        fs::remove_all(dir);
    }
    fs::path dir;
    fs::path path;
};

TEST(LogLineTest, StampedLineHasMessageThenDayAndTime) {
    char line[kLogBufferSize];
    const std::size_t n = FormatStampedLine(line, sizeof line, "X", 17, 14, 5, 9);
    EXPECT_EQ(std::string(line, n), "X*[17::14:05:09]\r\n");
}

TEST(LogLineTest, PreciseLineShowsFractionOnlyWhenNotZero) {
    struct Case {
        long micro;
        const char* expected;
    };
    const Case cases[] = {
        {4210, "[--14:05:09.004210--]*X\r\n"},
        {0, "[--14:05:09--]*X\r\n"},
        {999999, "[--14:05:09.999999--]*X\r\n"},
        {1, "[--14:05:09.000001--]*X\r\n"},
    };
    for (const Case& c : cases) {
        char line[kLogBufferSize];
        const std::size_t n = FormatPreciseLine(line, sizeof line, "X", 14, 5, 9, c.micro);
        EXPECT_EQ(std::string(line, n), c.expected) << c.micro;
    }
}

TEST(LogLineTest, LineLimitIs1023Characters) {
    char line[kLogBufferSize];
    // The stamped form adds 17 characters to the message.
    EXPECT_EQ(FormatStampedLine(line, sizeof line, std::string(1006, 'a').c_str(), 1, 2, 3, 4),
              1023u);
    EXPECT_EQ(FormatStampedLine(line, sizeof line, std::string(1007, 'a').c_str(), 1, 2, 3, 4), 0u);
}

TEST_F(LogFileTest, OffMeansNoFileAndNoOutput) {
    SetLogFilePath("");
    EXPECT_FALSE(IsLogEnabled());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLog("hello %d", 1), 0);
    EXPECT_EQ(WriteLogPrecise("hello %d", 1), 0);
    WriteLogExit();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(LogFileTest, OrdinaryLineGoesToFileAndStandardOutput) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLog("SendThread %d : Begin  ", 67), 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string file = ReadFile(path);
    EXPECT_EQ(out, file);
    EXPECT_TRUE(std::regex_match(
        file, std::regex(R"(SendThread 67 : Begin  \*\[\d\d::\d\d:\d\d:\d\d\]\r\n)")))
        << file;
    // The day is the day of the month.
    const int day = std::stoi(file.substr(file.find("*[") + 2, 2));
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 31);
}

TEST_F(LogFileTest, PreciseLineCarriesTimeOfDayFirst) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLogPrecise("SendThread %d : Finish", 1900), 1);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(
        ReadFile(path),
        std::regex(R"(\[--\d\d:\d\d:\d\d(\.\d{6})?--\]\*SendThread 1900 : Finish\r\n)")))
        << ReadFile(path);
}

TEST_F(LogFileTest, LinesAreAppended) {
    ::testing::internal::CaptureStdout();
    WriteLog("one");
    WriteLog("two");
    ::testing::internal::GetCapturedStdout();
    const std::string file = ReadFile(path);
    EXPECT_EQ(file.find("one*["), 0u);
    EXPECT_NE(file.find("\r\ntwo*["), std::string::npos);
}

TEST_F(LogFileTest, MessageLengthLimits) {
    struct Case {
        std::size_t length;
        int result;
    };
    // 1006 gives a line of exactly 1023 characters; 1023 is a valid message but its line is
    // too long; 1024 does not fit the message buffer. Nothing is ever cut.
    const Case cases[] = {{1006, 1}, {1007, 0}, {1023, 0}, {1024, 0}, {5000, 0}};
    for (const Case& c : cases) {
        fs::remove(path);
        const std::string message(c.length, 'm');
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(WriteLog("%s", message.c_str()), c.result) << c.length;
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (c.result == 1) {
            EXPECT_EQ(ReadFile(path).size(), 1023u);
            EXPECT_EQ(out.size(), 1023u);
        } else {
            EXPECT_FALSE(fs::exists(path)) << c.length;
            EXPECT_EQ(out, "") << c.length;
        }
    }
}

TEST_F(LogFileTest, EmptyMessageOrAbsentFormatWritesNothing) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLog("%s", ""), 0);
    EXPECT_EQ(WriteLogPrecise("%s", ""), 0);
    EXPECT_EQ(WriteLog(nullptr), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(LogFileTest, MissingFolderSkipsTheFileButStillEchoes) {
    const fs::path missing = dir / "no-such-folder" / "x.log";
    SetLogFilePath(missing.string().c_str());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLog("still here"), 1);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("still here*["), std::string::npos);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(LogFileTest, ExitLineGoesToTheFileOnly) {
    ::testing::internal::CaptureStdout();
    WriteLogExit();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(ReadFile(path), "------Exit Log System-------\r\n");
}

TEST_F(LogFileTest, EnvironmentSettingSwitchesTheLog) {
    SetTestEnvironment(kLogEnvironmentVariable, path.string());
    ConfigureLogFromEnvironment();
    EXPECT_TRUE(IsLogEnabled());
    UnsetTestEnvironment(kLogEnvironmentVariable);
    ConfigureLogFromEnvironment();
    EXPECT_FALSE(IsLogEnabled());
    SetTestEnvironment(kLogEnvironmentVariable, "");
    ConfigureLogFromEnvironment();
    EXPECT_FALSE(IsLogEnabled());
    UnsetTestEnvironment(kLogEnvironmentVariable);
}

TEST_F(LogFileTest, OverlongPathLeavesTheLogOff) {
    const std::string tooLong(kLogPathSize, 'p');
    SetLogFilePath(tooLong.c_str());
    EXPECT_FALSE(IsLogEnabled());
}

}  // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "discovery/log/Log.h"
#include "discovery/log/LogLine.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    FlushLog();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the log echoed since CaptureStdout, once the writer has written it.
std::string CapturedOutput() {
    FlushLog();
    return ::testing::internal::GetCapturedStdout();
}

std::size_t CountOf(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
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

// A buffer of the log's size that starts with message, as FormatLogMessage leaves it.
struct MessageLine {
    explicit MessageLine(const std::string& message) : length(message.size()) {
        message.copy(text, sizeof text);
    }
    char text[kLogBufferSize];
    std::size_t length;
};

TEST(LogLineTest, StampedLineHasMessageThenDayAndTime) {
    MessageLine line("X");
    const std::size_t n = FormatStampedLine(line.text, sizeof line.text, line.length, 17, 14, 5, 9);
    EXPECT_EQ(std::string(line.text, n), "X*[17::14:05:09]\r\n");
    EXPECT_EQ(line.text[n], '\0');
}

TEST(LogLineTest, PreciseLineShowsFractionOnlyWhenNotZero) {
    struct Case {
        long micro;
        const char* stamp;
    };
    const Case cases[] = {
        {4210, "14:05:09.004210"},
        {0, "14:05:09"},
        {999999, "14:05:09.999999"},
        {1, "14:05:09.000001"},
    };
    // Longer than the stamp that goes before it.
    const std::string message = "0123456789 abcdefghijklmnopqrstuvwxyz";
    for (const Case& c : cases) {
        MessageLine line(message);
        const std::size_t n =
            FormatPreciseLine(line.text, sizeof line.text, line.length, 14, 5, 9, c.micro);
        EXPECT_EQ(std::string(line.text, n), "[--" + std::string(c.stamp) + "--]*" + message + "\r\n")
            << c.micro;
        EXPECT_EQ(line.text[n], '\0');
    }
}

TEST(LogLineTest, LineLimitIs1023Characters) {
    // The stamped form adds 17 characters to the message, the precise one 24 or 17.
    struct Case {
        std::size_t message;
        bool precise;
        long micro;
        std::size_t line;
    };
    const Case cases[] = {
        {1006, false, 0, 1023}, {1007, false, 0, 0},   {999, true, 1, 1023},
        {1000, true, 1, 0},     {1006, true, 0, 1023}, {1007, true, 0, 0},
    };
    for (const Case& c : cases) {
        MessageLine line(std::string(c.message, 'a'));
        EXPECT_EQ(c.precise
                      ? FormatPreciseLine(line.text, sizeof line.text, line.length, 1, 2, 3, c.micro)
                      : FormatStampedLine(line.text, sizeof line.text, line.length, 1, 2, 3, 4),
                  c.line)
            << c.message << (c.precise ? " precise" : " stamped");
    }
}

TEST_F(LogFileTest, OffMeansNoFileAndNoOutput) {
    SetLogFilePath("");
    EXPECT_FALSE(IsLogEnabled());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLog("hello %d", 1), 0);
    EXPECT_EQ(WriteLogPrecise("hello %d", 1), 0);
    WriteLogExit();
    EXPECT_EQ(CapturedOutput(), "");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(LogFileTest, OrdinaryLineGoesToFileAndStandardOutput) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLog("SendThread %d : Begin  ", 67), 1);
    const std::string out = CapturedOutput();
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
    CapturedOutput();
    EXPECT_TRUE(std::regex_match(
        ReadFile(path),
        std::regex(R"(\[--\d\d:\d\d:\d\d(\.\d{6})?--\]\*SendThread 1900 : Finish\r\n)")))
        << ReadFile(path);
}

TEST_F(LogFileTest, LinesAreAppended) {
    ::testing::internal::CaptureStdout();
    WriteLog("one");
    WriteLog("two");
    CapturedOutput();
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
        SetLogFilePath(nullptr);  // the writer holds the file open
        fs::remove(path);
        SetLogFilePath(path.string().c_str());
        const std::string message(c.length, 'm');
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(WriteLog("%s", message.c_str()), c.result) << c.length;
        const std::string out = CapturedOutput();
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
    EXPECT_EQ(CapturedOutput(), "");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(LogFileTest, MissingFolderSkipsTheFileButStillEchoes) {
    const fs::path missing = dir / "no-such-folder" / "x.log";
    SetLogFilePath(missing.string().c_str());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLog("still here"), 1);
    EXPECT_NE(CapturedOutput().find("still here*["), std::string::npos);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(LogFileTest, ExitLineGoesToTheFileOnly) {
    ::testing::internal::CaptureStdout();
    WriteLogExit();
    EXPECT_EQ(CapturedOutput(), "");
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

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char out[kLogBufferSize];
    const int n = FormatLogMessage(out, sizeof out, format, args);
    va_end(args);
    return n < 0 ? std::string("<refused>") : std::string(out, static_cast<std::size_t>(n));
}

// Control characters in a device text are written as \xHH, so that it can neither forge a line
// nor reach a terminal as a command; everything else is printf's text byte for byte.
TEST(LogLineTest, MessagesAsPrintfWithDeviceTextsEscaped) {
    const std::string plain = "198.18.1.10 K\xc3\xa4ssbohrer \xe5\xad\x98 \xc2\xa0 \xc5\x9b";
    EXPECT_EQ(Format("ID : %s  ", plain.c_str()), "ID : " + plain + "  ");
    EXPECT_EQ(Format("ID : %s, IP : %s  ", "id\r\nForged*[01::00:00:00]", "198.18.1.10"),
              "ID : id\\x0d\\x0aForged*[01::00:00:00], IP : 198.18.1.10  ");
    EXPECT_EQ(Format("%s", "\x1b]0;title\x07\x7f"), "\\x1b]0;title\\x07\\x7f");
    EXPECT_EQ(Format("%s",
                     "csi \xc2\x9b"
                     "31m"),
              "csi \\xc2\\x9b31m");
    EXPECT_EQ(Format("%s", "tab\there"), "tab\\x09here");
    // The format's own line end stays; one inside its argument does not.
    EXPECT_EQ(Format("Error : %s  \r\n", "No device"), "Error : No device  \r\n");
    EXPECT_EQ(Format("Error : %s  \r\n", "a\r\nb"), "Error : a\\x0d\\x0ab  \r\n");
    EXPECT_EQ(Format("%d and %s%% %d", -1530, "x", INT_MIN), "-1530 and x% -2147483648");
    // Another conversion: printf formats it, and the whole message is escaped.
    EXPECT_EQ(Format("%u %s", 7u, "a\nb"), "7 a\\x0ab");
    EXPECT_EQ(Format("%5d|", 42), "   42|");
    // Never cut: an empty message or one that does not fit is refused whole.
    EXPECT_EQ(Format("%s", ""), "<refused>");
    EXPECT_EQ(Format("%s", std::string(255, '\n').c_str()).size(), 1020u);
    EXPECT_EQ(Format("%s", std::string(256, '\n').c_str()), "<refused>");
    EXPECT_EQ(Format("%s", std::string(1023, 'm').c_str()).size(), 1023u);
    EXPECT_EQ(Format("%s", std::string(1024, 'm').c_str()), "<refused>");
}

TEST_F(LogFileTest, DeviceTextCannotBreakTheLine) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLog("Handle %d : ID : %s, IP : %s  ", 1900, "x\r\nForged*[01::00:00:00]",
                       "198.18.1.10"),
              1);
    const std::string out = CapturedOutput();
    const std::string file = ReadFile(path);
    EXPECT_EQ(out, file);
    EXPECT_TRUE(std::regex_match(
        file, std::regex(R"(Handle 1900 : ID : x\\x0d\\x0aForged\*\[01::00:00:00\], IP : )"
                         R"(198\.18\.1\.10  \*\[\d\d::\d\d:\d\d:\d\d\]\r\n)")))
        << file;
}

// The one message with a line end of its own keeps it before the stamp, as always.
TEST_F(LogFileTest, OwnLineEndOfAFormatStays) {
    ::testing::internal::CaptureStdout();
    WriteLog("SendThread %d : Alter Device Mulitcast Group Error : %s  \r\n", 1900, "No device");
    CapturedOutput();
    EXPECT_TRUE(std::regex_match(
        ReadFile(path), std::regex("SendThread 1900 : Alter Device Mulitcast Group Error : No "
                                   "device  \r\n\\*\\[\\d\\d::\\d\\d:\\d\\d:\\d\\d\\]\r\n")))
        << ReadFile(path);
}

#ifndef _WIN32
TEST_F(LogFileTest, APlantedLinkIsNotFollowed) {
    const fs::path target = dir / "target";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, path);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLog("through the link?"), 1);
    EXPECT_NE(CapturedOutput().find("through the link?*["), std::string::npos);
    EXPECT_EQ(ReadFile(target), "keep");
    WriteLogExit();
    FlushLog();
    EXPECT_EQ(ReadFile(target), "keep");
    EXPECT_TRUE(fs::is_symlink(path));
}

TEST_F(LogFileTest, AFifoAtThePathHoldsNothingUp) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLog("not into a pipe"), 1);
    EXPECT_NE(CapturedOutput().find("not into a pipe*["), std::string::npos);
    EXPECT_TRUE(fs::is_fifo(path));
}

// A file already at the path that someone else owns, or that others may write: what the log
// would append there could be read or changed by them, or be mixed with lines of theirs. It is
// left as it is; the lines still reach standard output, with one line that says why.
TEST_F(LogFileTest, AFileThatOthersMayWriteIsNotAppendedTo) {
    for (const fs::perms others : {fs::perms::others_write, fs::perms::group_write}) {
        SetLogFilePath(nullptr);
        std::ofstream(path, std::ios::trunc) << "theirs\n";
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | others);
        SetLogFilePath(path.string().c_str());
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(WriteLog("not for others"), 1);
        EXPECT_EQ(WriteLog("nor this"), 1);
        const std::string echoed = CapturedOutput();
        EXPECT_EQ(ReadFile(path), "theirs\n");
        EXPECT_NE(echoed.find("nor this*["), std::string::npos) << echoed;
        EXPECT_EQ(CountOf(echoed, "Log File Refused"), 1u) << echoed;
    }
}

TEST_F(LogFileTest, AFileOfAnotherUserIsNotAppendedTo) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give the file to another user";
    }
    std::ofstream(path) << "theirs\n";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    SetLogFilePath(path.string().c_str());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(WriteLog("not for them"), 1);
    const std::string echoed = CapturedOutput();
    EXPECT_EQ(ReadFile(path), "theirs\n");
    EXPECT_EQ(CountOf(echoed, "Log File Refused"), 1u) << echoed;
}

TEST_F(LogFileTest, ANewFileIsPrivate) {
    ::testing::internal::CaptureStdout();
    WriteLog("private");
    CapturedOutput();
    FlushLog();
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}
#endif

// Someone removes the file (as log rotation tools do): the next lines go to a new file there,
// as they did when every line opened the path.
TEST_F(LogFileTest, ARemovedFileIsMadeAgain) {
#ifdef _WIN32
    // Windows' classic delete (Wine's too) keeps a removed file's name, and lets it be opened,
    // until the log's handle to it is closed.
    GTEST_SKIP() << "a removed file that the log holds open keeps its name here";
#endif
    ::testing::internal::CaptureStdout();
    WriteLog("first");
    FlushLog();
    fs::remove(path);
    WriteLog("second");
    CapturedOutput();
    const std::string file = ReadFile(path);
    EXPECT_EQ(file.find("second*["), 0u) << file;
    EXPECT_EQ(file.find("first"), std::string::npos);
}

// Past a few megabytes the file moves to PATH.1 (replacing an older one) and a new one starts:
// the log never takes more than about twice that, whatever a flood makes it write.
TEST_F(LogFileTest, TheFileIsRotatedOnceAtItsBound) {
    const fs::path older = path.string() + ".1";
    std::ofstream(older) << "older rotation";
    const std::string text(200, 'x');
    ::testing::internal::CaptureStdout();
    constexpr int kLines = 60000;  // about 13 MB
    for (int i = 0; i < kLines; ++i) {
        ASSERT_EQ(WriteLog("line %06d %s", i, text.c_str()), 1);
        if (i % 1000 == 0) {
            FlushLog();  // no line dropped for a full queue here
        }
    }
    FlushLog();
    ::testing::internal::GetCapturedStdout();
    const std::uintmax_t bound = 4u << 20;
    EXPECT_LE(fs::file_size(path), bound);
    EXPECT_LE(fs::file_size(older), bound);
    EXPECT_GT(fs::file_size(older), bound / 2);
    const std::string last = ReadFile(path);
    EXPECT_NE(last.find("line 059999 "), std::string::npos);
    EXPECT_EQ(ReadFile(older).find("older rotation"), std::string::npos);
    EXPECT_FALSE(fs::exists(path.string() + ".1.1"));
    fs::remove(older);
}

// A folder in the place of PATH.1: the file cannot move there. Rather than grow without bound,
// the file ends with one line that says why, and the lines still reach standard output.
TEST_F(LogFileTest, AFailedRotationEndsTheFileWithALineSayingWhy) {
    const fs::path older = path.string() + ".1";
    fs::create_directories(older / "in the way");
    const std::string text(200, 'x');
    ::testing::internal::CaptureStdout();
    constexpr int kLines = 30000;  // about 6.6 MB
    for (int i = 0; i < kLines; ++i) {
        ASSERT_EQ(WriteLog("line %06d %s", i, text.c_str()), 1);
        if (i % 1000 == 0) {
            FlushLog();  // no line dropped for a full queue here
        }
    }
    const std::string echoed = CapturedOutput();
    EXPECT_NE(echoed.find("line 029999 "), std::string::npos);
    const std::string file = ReadFile(path);
    EXPECT_LE(file.size(), (std::uintmax_t{4} << 20) + kLogBufferSize);
    EXPECT_EQ(file.find("line 029999 "), std::string::npos);
    const std::size_t lastLine = file.rfind("\r\n", file.size() - 3);
    ASSERT_NE(lastLine, std::string::npos);
    EXPECT_EQ(file.find("Log Rotation Failed"), lastLine + 2) << file.substr(lastLine);
    EXPECT_EQ(CountOf(echoed, "Log Rotation Failed"), 1u);
    EXPECT_TRUE(fs::is_directory(older / "in the way"));
    fs::remove_all(older);
}

// Lines of one thread keep their order; lines of all threads are all there.
TEST_F(LogFileTest, EachThreadsLinesKeepTheirOrder) {
    constexpr int kThreads = 4;
    constexpr int kLines = 2000;
    ::testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                WriteLog("thread %d line %d", t, i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    CapturedOutput();
    std::istringstream lines(ReadFile(path));
    std::vector<int> next(kThreads, 0);
    for (std::string line; std::getline(lines, line);) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(i, next[t]) << line;
        next[t] = i + 1;
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kLines));
}

#ifndef _WIN32
// The writer is stuck (its standard output is a pipe nobody reads): logging threads go on at
// once, the lines beyond the queue's bound are counted, and the count is written when the
// writer can go on.
TEST_F(LogFileTest, AFullQueueCountsLinesInsteadOfWaiting) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    std::fflush(stdout);
    const int savedOut = ::dup(STDOUT_FILENO);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    const std::string text(200, 'q');
    constexpr int kLines = 20000;  // about 4.5 MB against a queue of 1 MB and a pipe of 64 KB
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLines; ++i) {
        ASSERT_EQ(WriteLog("queued %d %s", i, text.c_str()), 1);
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    std::string echoed;
    std::thread reader([&] {
        char buffer[65536];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
            echoed.append(buffer, static_cast<std::size_t>(n));
        }
    });
    FlushLog();
    std::fflush(stdout);
    ::dup2(savedOut, STDOUT_FILENO);
    ::close(savedOut);
    ::close(pipeEnds[1]);
    reader.join();
    ::close(pipeEnds[0]);
    EXPECT_LT(spent, std::chrono::seconds(5));  // no logging thread waited for the writer
    const std::string file = ReadFile(path);
    long dropped = 0;
    long countLines = 0;
    const std::regex countLine(R"(Log Queue Full, Lines Dropped : (\d+)  \*\[[^\n]*)");
    std::istringstream lines(file);
    long kept = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, countLine)) {
            dropped += std::stol(match[1]);
            ++countLines;
        } else {
            ++kept;
        }
    }
    EXPECT_GT(countLines, 0);
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(kept + dropped, kLines);
    EXPECT_EQ(echoed, file);
}
#endif

}  // namespace

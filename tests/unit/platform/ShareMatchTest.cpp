// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QString>

#include "platform/FileManagerWindows.h"
#include "platform/ShareMatch.h"
#include "tests/support/LinuxByNature.h"

namespace {

struct MatchCase {
    const char16_t* text;
    bool matches;
};

constexpr char16_t kAddress[] = u"192.0.2.5";

TEST(ShareMatch, SmbUriTable) {
    const MatchCase cases[] = {
        {u"smb://192.0.2.5/", true},
        {u"smb://192.0.2.5", true},
        {u"smb://192.0.2.5/public/", true},
        {u"smb://192.0.2.5/my%20share/", true},
        {u"SMB://192.0.2.5/public", true},
        {u"smb://192.0.2.5:445/public", true},
        {u"smb://admin@192.0.2.5/public", true},
        {u"smb://WORKGROUP;admin@192.0.2.5/", true},
        {u"smb://192.0.2.50/public", false},
        {u"smb://192.0.2.5.example/public", false},
        {u"smb://1192.0.2.5/public", false},
        {u"smb://other/192.0.2.5/", false},
        {u"smb://192.0.2.5@other/", false},
        {u"sftp://192.0.2.5/", false},
        {u"http://192.0.2.5/", false},
        {u"smb:/192.0.2.5/", false},
        {u"", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(IsDeviceSmbUri(QStringView(c.text), QStringView(kAddress)), c.matches)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(ShareMatch, RemoteNameTable) {
    const MatchCase cases[] = {
        {u"\\\\192.0.2.5\\public", true},
        {u"\\\\192.0.2.5\\my share", true},
        {u"\\\\192.0.2.5", true},
        {u"\\\\192.0.2.50\\public", false},
        {u"\\\\192.0.2.5.example\\public", false},
        {u"\\\\192.0.2.5/public", false},
        {u"\\192.0.2.5\\public", false},
        {u"\\\\\\192.0.2.5\\public", false},
        {u"//192.0.2.5/public", false},
        {u"Z:", false},
        {u"", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(IsDeviceRemoteName(QStringView(c.text), QStringView(kAddress)), c.matches)
            << QString::fromUtf16(c.text).toStdString();
    }
    EXPECT_FALSE(IsDeviceRemoteName(u"\\\\\\public", u""));
}

TEST(ShareMatch, MountSourceTable) {
    const MatchCase cases[] = {
        {u"//192.0.2.5/public", true},
        {u"//192.0.2.5/my share", true},
        {u"//192.0.2.5", true},
        {u"//192.0.2.50/public", false},
        {u"//192.0.2.5.example/public", false},
        {u"//192.0.2.5:445/public", false},
        {u"/192.0.2.5/public", false},
        {u"///192.0.2.5/public", false},
        {u"\\\\192.0.2.5\\public", false},
        {u"", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(IsDeviceMountSource(QStringView(c.text), QStringView(kAddress)), c.matches)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(ShareMatch, TitleTable) {
    const MatchCase cases[] = {
        {u"public on 192.0.2.5", true},
        {u"smb://192.0.2.5/public/ - File Manager", true},
        {u"192.0.2.5", true},
        {u"(192.0.2.5)", true},
        {u"public on 192.0.2.50", false},
        {u"public on 10.192.0.2.5", false},
        {u"192.0.2.5-backup", false},
        {u"192.0.2.50 and 192.0.2.5", true},
        {u"Home", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(TitleNamesDevice(QStringView(c.text), QStringView(kAddress)), c.matches)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(ShareMatch, PlainHostTextTable) {
    const MatchCase cases[] = {
        {u"192.0.2.5", true},
        {u"nas-01.example", true},
        {u"A", true},
        {u"1234567890123456789012345678901", true},
        {u"12345678901234567890123456789012", false},
        {u"", false},
        {u"192.0.2.5\\share", false},
        {u"192.0.2.5/x", false},
        {u"192.0.2.5:80", false},
        {u"192.0.2.5 ", false},
        {u"\"192.0.2.5\"", false},
        {u"nas_1", false},
        {u"n\u00e4s", false},
        {u"192.0.2.5;reboot", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(IsPlainHostText(QStringView(c.text)), c.matches)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(ShareMatch, EmptyAddressMatchesNothing) {
    EXPECT_FALSE(IsDeviceSmbUri(u"smb:///", u""));
    EXPECT_FALSE(IsDeviceMountSource(u"//", u""));
    EXPECT_FALSE(TitleNamesDevice(u"anything", u""));
}

TEST(FileManagerWindows, OnlyFileManagersThatNameTheDevice) {
    SKIP_LINUX_BY_NATURE("the Linux desktop's file manager windows");
    struct Case {
        TopLevelWindowInfo window;
        bool matches;
    };
    const Case cases[] = {
        {{"org.gnome.Nautilus", "org.gnome.Nautilus", "public on 192.0.2.5"}, true},
        {{"thunar", "Thunar", "smb://192.0.2.5/public/ - File Manager"}, true},
        {{"dolphin", "dolphin", "public — Dolphin"}, false},
        {{"pcmanfm", "Pcmanfm", "smb://192.0.2.50/public"}, false},
        {{"Navigator", "firefox", "http://192.0.2.5 - Mozilla Firefox"}, false},
        {{"lumisca", "Lumisca", "192.0.2.5"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDeviceFileManagerWindow(c.window, kAddress), c.matches)
            << c.window.className.toStdString() << " " << c.window.title.toStdString();
    }
}

}  // namespace

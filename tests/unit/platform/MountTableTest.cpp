// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "platform/GvfsMounts.h"
#include "platform/MountTable.h"

namespace {

// Lines as the kernel writes them: blanks in paths escaped as \040.
constexpr char16_t kMountInfo[] =
    u"22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    u"40 22 0:35 / /mnt/public rw,relatime shared:20 - cifs //192.0.2.5/public rw,vers=3.0\n"
    u"41 22 0:36 / /mnt/other rw,relatime - cifs //192.0.2.50/public rw\n"
    u"42 22 0:37 / /mnt/my\\040share rw,relatime shared:21 master:3 - smb3 //192.0.2.5/my\\040"
    u"share rw\n"
    u"43 22 0:38 / /mnt/nfs rw - nfs 192.0.2.5:/export rw\n"
    u"44 22 0:39 / /mnt/fake rw - tmpfs //192.0.2.5/public rw\n"
    u"45 40 0:40 / /mnt/public/inner rw - cifs //192.0.2.5/inner rw\n"
    u"broken line\n"
    u"46 22 0:41 / /mnt/short rw -\n";

TEST(MountTable, DeviceSmbMountsLastMountedFirst) {
    const QStringList points = ParseDeviceMountPoints(kMountInfo, u"192.0.2.5");
    EXPECT_EQ(points, (QStringList{"/mnt/public/inner", "/mnt/my share", "/mnt/public"}));
}

TEST(MountTable, LongerAddressWithSamePrefixIsAnotherDevice) {
    EXPECT_EQ(ParseDeviceMountPoints(kMountInfo, u"192.0.2.50"), QStringList{"/mnt/other"});
    EXPECT_TRUE(ParseDeviceMountPoints(kMountInfo, u"192.0.2").isEmpty());
}

TEST(MountTable, UnescapeTable) {
    struct Case {
        const char16_t* field;
        const char16_t* plain;
    };
    const Case cases[] = {
        {u"/mnt/a\\040b", u"/mnt/a b"},
        {u"/mnt/tab\\011x", u"/mnt/tab\tx"},
        {u"/mnt/back\\134slash", u"/mnt/back\\slash"},
        {u"/mnt/end\\04", u"/mnt/end\\04"},
        {u"/mnt/not\\089", u"/mnt/not\\089"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnescapeMountField(QStringView(c.field)), QString::fromUtf16(c.plain));
    }
}

// A listing as `gio mount -l` prints it, mounts of volumes indented.
constexpr char16_t kGioListing[] =
    u"Drive(0): QEMU HARDDISK\n"
    u"  Type: GProxyDrive (GProxyVolumeMonitorUDisks2)\n"
    u"Volume(0): data\n"
    u"  Mount(0): data -> file:///media/data\n"
    u"Mount(0): public on 192.0.2.5 -> smb://192.0.2.5/public/\n"
    u"  Type: GDaemonMount\n"
    u"Mount(1): public on 192.0.2.50 -> smb://192.0.2.50/public/\n"
    u"Mount(2): my share on 192.0.2.5 -> smb://192.0.2.5/my%20share/\n"
    u"Mount(3): odd -> name -> smb://admin@192.0.2.5/odd/\n"
    u"Mount(4): sftp on 192.0.2.5 -> sftp://192.0.2.5/\n"
    u"Mount(5): public on 192.0.2.5 -> smb://192.0.2.5/public/\n"
    u"Volume(1): smb://192.0.2.5/ghost/\n";

TEST(GvfsMounts, DeviceSmbUrisInListedOrderOnce) {
    EXPECT_EQ(ParseDeviceGvfsUris(kGioListing, u"192.0.2.5"),
              (QStringList{"smb://192.0.2.5/public/", "smb://192.0.2.5/my%20share/",
                           "smb://admin@192.0.2.5/odd/"}));
    EXPECT_EQ(ParseDeviceGvfsUris(kGioListing, u"192.0.2.50"),
              QStringList{"smb://192.0.2.50/public/"});
    EXPECT_TRUE(ParseDeviceGvfsUris(u"", u"192.0.2.5").isEmpty());
}

}  // namespace

// SPDX-License-Identifier: MIT
// The rows of the system's UDP socket table that hold one port, and program names shown as
// printable text only.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/UdpPortHolders.h"

namespace {

// As /proc/net/udp of Linux 6 shows it: addresses as the hexadecimal of their network-order
// word, ports in hexadecimal.
constexpr char kTable[] =
    "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
    "timeout inode ref pointer drops\n"
    "  101: 00000000:0043 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        "
    "0 24518 2 0000000000000000 0\n"
    "  102: 0100007F:0043 00000000:0000 07 00000000:00000000 00:00000000 00000000  1001        "
    "0 24519 2 0000000000000000 0\n"
    "  345: 010012C6:076C 00000000:0000 07 00000000:00000000 00:00000000 00000000   108        "
    "0 30001 2 0000000000000000 0\n"
    "  346: 00000000:zz43 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        "
    "0 30002 2 0000000000000000 0\n"
    "  347: 00000000:0043\n";

TEST(UdpTable, TheRowsOfOnePortWithAddressOwnerAndInode) {
    const std::vector<UdpTableRow> rows = ReadUdpTable(kTable, 67);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].address, 0u);
    EXPECT_EQ(rows[0].uid, 0);
    EXPECT_EQ(rows[0].inode, 24518u);
    EXPECT_EQ(rows[1].address, 0x7F000001u);
    EXPECT_EQ(rows[1].uid, 1001);
    const std::vector<UdpTableRow> ssdp = ReadUdpTable(kTable, 1900);
    ASSERT_EQ(ssdp.size(), 1u);
    EXPECT_EQ(ssdp[0].address, 0xC6120001u);  // 198.18.0.1
    EXPECT_TRUE(ReadUdpTable("", 67).empty());
}

TEST(UdpPortHolders, ProgramNamesArePrintableAscii) {
    EXPECT_EQ(PrintableProgramName("dnsmasq\n"), "dnsmasq");
    EXPECT_EQ(PrintableProgramName("\x1b]0;x\x07 name\xe2\x80\xae"), "?]0;x??name???");
    EXPECT_EQ(PrintableProgramName(""), "");
}

}  // namespace

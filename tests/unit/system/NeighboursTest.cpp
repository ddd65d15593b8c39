// SPDX-License-Identifier: MIT
// The neighbour table as the system shows it: which entries count as looked up.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "platform/system/Neighbours.h"

namespace {

using Addresses = std::unordered_set<std::uint32_t>;

TEST(NeighboursTest, OnlyCompleteEntriesCount) {
    const std::string header =
        "IP address       HW type     Flags       HW address            Mask     Device\n";
    const struct {
        const char* what;
        std::string table;
        Addresses expected;
    } cases[] = {
        {"empty table", header, {}},
        {"nothing at all", "", {}},
        {"complete entry",
         header + "198.18.1.10      0x1         0x2         aa:bb:cc:dd:ee:01     *        lan0\n",
         {0xC612010A}},
        {"incomplete and failed lookups do not count",
         header + "198.18.1.11      0x1         0x0         00:00:00:00:00:00     *        lan0\n",
         {}},
        {"a permanent entry is complete too",
         header + "198.18.1.12      0x1         0x6         aa:bb:cc:dd:ee:02     *        lan0\n",
         {0xC612010C}},
        {"several, the last without a line end",
         header + "198.18.1.10      0x1         0x2         aa:bb:cc:dd:ee:01     *        lan0\n" +
             "198.18.2.10      0x1         0x0         00:00:00:00:00:00     *        lan0\n" +
             "198.18.3.10      0x1         0x2         aa:bb:cc:dd:ee:03     *        lan1",
         {0xC612010A, 0xC612030A}},
        {"garbage lines are skipped",
         header + "not-an-address 0x1 0x2 aa *\n198.18.1.10 0x1 zz aa * lan0\n\n   \n",
         {}},
        {"the first line is the header, whatever it holds",
         "198.18.1.10      0x1         0x2         aa:bb:cc:dd:ee:01     *        lan0\n",
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseArpTable(c.table), c.expected) << c.what;
    }
}

}  // namespace

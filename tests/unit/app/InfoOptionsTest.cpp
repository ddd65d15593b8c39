// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InfoOptions.h"
#include "lumisca/Version.h"

namespace {

const std::string kVersionLine = std::string("lumisca ") + kLumiscaVersion + '\n';

struct InfoCase {
    std::vector<std::string> arguments;
    bool prints;
    std::string startOfText;
};

TEST(InfoOptions, HelpAndVersionPrintAnythingElseIsIgnored) {
    const InfoCase cases[] = {
        {{"lumisca"}, false, ""},
        {{"lumisca", "--version"}, true, kVersionLine},
        {{"lumisca", "--help"}, true, "Usage: lumisca [--help | --version]\n"},
        {{"lumisca", "--refresh", "--version"}, true, kVersionLine},
        {{"lumisca", "--help", "--version"}, true, "Usage: lumisca"},
        {{"lumisca", "-platform", "xcb"}, false, ""},
        {{"lumisca", "-v"}, false, ""},
        {{"lumisca", "--Version"}, false, ""},
        {{"lumisca", "version"}, false, ""},
        {{"--version"}, false, ""},  // the program's own name, not an argument
    };
    for (const InfoCase& c : cases) {
        const auto text = InfoOptionText(c.arguments);
        std::string line;
        for (const std::string& argument : c.arguments) {
            line += argument + ' ';
        }
        ASSERT_EQ(text.has_value(), c.prints) << line;
        if (text) {
            EXPECT_EQ(text->substr(0, c.startOfText.size()), c.startOfText) << line;
        }
    }
}

TEST(InfoOptions, HelpNamesBothOptionsAndEveryOperatorSetting) {
    const std::string help = *InfoOptionText({"lumisca", "--help"});
    for (const char* part : {"--help", "--version", "LUMISCA_LOG=PATH", "LUMISCA_BASE_DIR=PATH",
                             "Exit status", "port 67", "lumisca(1)"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
}

}  // namespace

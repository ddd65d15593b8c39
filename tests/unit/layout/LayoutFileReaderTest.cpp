// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "layout/LayoutFileReader.h"
#include "tests/unit/layout/LayoutTestSupport.h"

namespace {

class LayoutFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("LUMISCA_BASE_DIR", kBaseFolder.toUtf8()); }
    void TearDown() override { qunsetenv("LUMISCA_BASE_DIR"); }

    int32_t Read(const char* fixture, int32_t dialogId = 201, const QString& variant = "Standard") {
        return ReadLayoutFile(record, FixturePath(fixture), dialogId, variant);
    }

    DialogInfoRecord record;
};

std::vector<int32_t> Keys(const DialogInfoRecord& record) {
    std::vector<int32_t> keys;
    for (const auto& [id, ctrl] : record.Ctrls) {
        keys.push_back(id);
    }
    return keys;
}

// What a read leaves when it finds nothing: a cleared record apart from the kept fields.
DialogInfoRecord ClearedFrom(DialogInfoRecord record) {
    ClearDialogInfo(record);
    return record;
}

TEST_F(LayoutFileReaderTest, KeepsControlsInAscendingIdOrder) {
    EXPECT_EQ(Read("order.xml"), 1);
    EXPECT_EQ(Keys(record), (std::vector<int32_t>{2101, 2105, 2109}));
    EXPECT_EQ(record.Ctrls.at(2101).CtrlText, "a");
    EXPECT_EQ(record.Ctrls.at(2109).CtrlText, "c");
}

TEST_F(LayoutFileReaderTest, ReadsOnlyTheElementsInTheirPlaces) {
    EXPECT_EQ(Read("placement.xml"), 1);
    EXPECT_EQ(record.DialogID, 201);  // "201abc" reads as 201
    EXPECT_EQ(record.DialogText, "Placement");
    // The first Standard child is the variant; a CtrlInfo below DialogInfo itself is not read.
    EXPECT_EQ(Keys(record), (std::vector<int32_t>{2107, 2108}));
    EXPECT_EQ(record.Ctrls.at(2107).CtrlText, "first 2107");
    EXPECT_EQ(record.Ctrls.at(2108).CtrlText, "nested");
    EXPECT_EQ(record.DialogFont, "Tahoma");
    EXPECT_EQ(record.DialogBGPath, kBaseFolder + "/Pictures/bg.png");
    EXPECT_EQ(record.DlgTextOffSet, (LayoutOffset{4, 5}));
    EXPECT_EQ(record.DlgTextColorValue, 0x00080706u);
}

TEST_F(LayoutFileReaderTest, FirstStringKeyWinsAndCaseMatters) {
    Read("placement.xml");
    const std::map<QString, QString> expected{
        {"B", "1"},
        {"DUP", "first"},
        {"IN_VARIANT", "read from the variant"},
        {"b", "2"},
        {"search_device_list_item_ip", "lower case key"},
    };
    EXPECT_EQ(record.Strings, expected);
    EXPECT_EQ(record.Strings.count("SEARCH_DEVICE_LIST_ITEM_IP"), 0u);
    EXPECT_EQ(record.Strings.begin()->first, "B");  // code unit order: upper case first
}

TEST_F(LayoutFileReaderTest, ClearingKeepsColoursAndPositionBetweenControls) {
    Read("carry.xml");
    ASSERT_EQ(Keys(record), (std::vector<int32_t>{1, 2, 3}));
    const CtrlInfoRecord& first = record.Ctrls.at(1);
    EXPECT_EQ(first.CtrlBGPath, kBaseFolder + "/a.png");
    EXPECT_EQ(first.CtrlPos, (LayoutRect{10, 20, 40, 60}));

    const CtrlInfoRecord& second = record.Ctrls.at(2);
    EXPECT_EQ(second.CtrlBGColor, "bad");
    EXPECT_EQ(second.CtrlBGColorValue, 0x00030201u);         // kept from the first control
    EXPECT_EQ(second.CtrlBorderColorValue, 0x00060504u);     // kept as well
    EXPECT_EQ(second.CtrlTextColorValue, 0u);                // cleared before the bad text
    EXPECT_EQ(second.CtrlPos, (LayoutRect{5, 20, 40, 60}));  // "5,6" only reaches left
    EXPECT_EQ(second.CtrlTextOffSet, (LayoutOffset{0, 0}));
    EXPECT_EQ(second.CtrlBGStatusCount, 0);
    EXPECT_EQ(second.CtrlStyle, 0u);
    EXPECT_EQ(second.CtrlClass, "NoSuchClass");
    EXPECT_EQ(second.CtrlBGPath, kBaseFolder);

    // Missing attributes read as empty text.
    CtrlInfoRecord third;
    third.CtrlID = 3;
    third.CtrlBGPath = kBaseFolder;
    third.CtrlBGColorValue = 0x00030201;
    third.CtrlBorderColorValue = 0x00060504;
    third.CtrlPos = LayoutRect{5, 20, 40, 60};
    EXPECT_EQ(record.Ctrls.at(3), third);
}

TEST_F(LayoutFileReaderTest, EachReadStartsItsControlsFromZero) {
    Read("carry.xml");  // its last control leaves colours and a position behind
    Read("bad-first.xml");
    const CtrlInfoRecord& first = record.Ctrls.at(1);
    EXPECT_EQ(first.CtrlBGColorValue, 0u);
    EXPECT_EQ(first.CtrlBorderColorValue, 0u);
    EXPECT_EQ(first.CtrlPos, (LayoutRect{5, 0, 0, 0}));
}

TEST_F(LayoutFileReaderTest, RepeatedDialogsGivePlainFieldsOfTheLastAndFirstKeys) {
    Read("twice.xml");
    EXPECT_EQ(record.DialogText, "second");
    EXPECT_EQ(record.DialogFont, "Second");
    EXPECT_EQ(record.DialogPos, (LayoutRect{2, 2, 4, 4}));
    EXPECT_EQ(record.Ctrls.at(10).CtrlText, "first");
    EXPECT_EQ(record.Ctrls.at(20).CtrlText, "second only");
    EXPECT_EQ(record.Strings.at("KEY"), "first");
}

TEST_F(LayoutFileReaderTest, EmptyDialogIdMatchesDialogZeroOnly) {
    Read("empty-id.xml", 201);
    EXPECT_EQ(record, DialogInfoRecord{});
    Read("empty-id.xml", 0);
    EXPECT_EQ(record.DialogText, "numberless");
    EXPECT_EQ(record.Strings.at("K"), "V");
}

TEST_F(LayoutFileReaderTest, MissingVariantFillsDialogFieldsAndStringsOnly) {
    ASSERT_EQ(ReadLayoutFile(record, ShippedLayoutPath("WndLayoutInfo_en.xml"), 201, "Classic"), 1);
    EXPECT_EQ(record.DialogID, 201);
    EXPECT_EQ(record.DialogText, "Lumisca");
    EXPECT_EQ(record.Strings.size(), 7u);
    EXPECT_TRUE(record.Ctrls.empty());
    EXPECT_TRUE(record.DialogFont.isEmpty());
    EXPECT_TRUE(record.DialogBGPath.isEmpty());
}

TEST_F(LayoutFileReaderTest, EmptyVariantNameFindsNoVariant) {
    ReadLayoutFile(record, ShippedLayoutPath("WndLayoutInfo_en.xml"), 201, "");
    EXPECT_EQ(record.DialogID, 201);
    EXPECT_TRUE(record.Ctrls.empty());
}

TEST_F(LayoutFileReaderTest, ReadingAgainReplacesAllButTheKeptFields) {
    Read("order.xml");
    ASSERT_EQ(record.DialogBGColorValue, 0x00030201u);
    Read("empty-id.xml", 0);
    EXPECT_EQ(record.DialogBGColor, "1,2,3");
    EXPECT_EQ(record.DialogBGColorValue, 0x00030201u);
    EXPECT_EQ(record.DialogPos, (LayoutRect{0, 0, 10, 10}));
    EXPECT_TRUE(record.DlgTextColor.isEmpty());
    EXPECT_EQ(record.DlgTextColorValue, 0u);
    EXPECT_EQ(record.DlgPaintMode, 0);
    EXPECT_TRUE(record.DialogBGPath.isEmpty());
    EXPECT_TRUE(record.DialogFont.isEmpty());
    EXPECT_EQ(record.DialogFontSize, 0);
    EXPECT_TRUE(record.Ctrls.empty());
    EXPECT_EQ(record.Strings.size(), 1u);
}

TEST_F(LayoutFileReaderTest, OtherDialogNumberLeavesTheRecordCleared) {
    Read("order.xml");
    const DialogInfoRecord expected = ClearedFrom(record);
    EXPECT_EQ(ReadLayoutFile(record, ShippedLayoutPath("WndLayoutInfo_en.xml"), 202, "Standard"),
              1);
    EXPECT_EQ(record, expected);
}

TEST_F(LayoutFileReaderTest, EmptyPathGivesZeroAndMissingFileOne) {
    Read("order.xml");
    const DialogInfoRecord expected = ClearedFrom(record);
    EXPECT_EQ(ReadLayoutFile(record, "", 201, "Standard"), 0);
    EXPECT_EQ(record, expected);
    Read("order.xml");
    EXPECT_EQ(Read("no-such-file.xml"), 1);
    EXPECT_EQ(record, expected);
}

// Files that must read as nothing, quickly and without touching anything outside the file.
TEST_F(LayoutFileReaderTest, UnusableFilesReadAsNothing) {
    for (const char* fixture : {"malformed.xml", "truncated.xml", "billion-laughs.xml",
                                "external-entity.xml", "external-dtd.xml"}) {
        record = DialogInfoRecord{};
        EXPECT_EQ(Read(fixture), 1) << fixture;
        EXPECT_EQ(record, DialogInfoRecord{}) << fixture;
    }
}

QByteArray LayoutWithControls(int count, const QByteArray& padding) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<WindowInformation>"
        "<DialogInfo DialogID=\"201\" DialogText=\"big\" DialogDiscrip=\"\">"
        "<Standard>";
    for (int i = 0; i < count; ++i) {
        xml += "<CtrlInfo CtrlID=\"" + QByteArray::number(i) + "\" CtrlText=\"t\"/>";
    }
    return xml + "</Standard></DialogInfo><!--" + padding + "--></WindowInformation>\n";
}

TEST_F(LayoutFileReaderTest, ReadsLargeFilesUpToTheLimitAndRefusesLarger) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString large = dir.filePath("large.xml");
    const QString tooLarge = dir.filePath("too-large.xml");
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(LayoutWithControls(20000, QByteArray(3 * 1024 * 1024, 'x')));
        QFile over(tooLarge);
        ASSERT_TRUE(over.open(QIODevice::WriteOnly));
        over.write(LayoutWithControls(10, QByteArray(4 * 1024 * 1024, 'x')));
    }
    EXPECT_EQ(ReadLayoutFile(record, large, 201, "Standard"), 1);
    EXPECT_EQ(record.Ctrls.size(), 20000u);
    EXPECT_EQ(ReadLayoutFile(record, tooLarge, 201, "Standard"), 1);
    EXPECT_TRUE(record.Ctrls.empty());
    EXPECT_TRUE(record.DialogText.isEmpty());
}

}  // namespace

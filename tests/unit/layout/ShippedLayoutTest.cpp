// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>

#include "layout/LayoutFileReader.h"
#include "tests/unit/layout/LayoutTestSupport.h"

namespace {

class ShippedLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("LUMISCA_BASE_DIR", kBaseFolder.toUtf8()); }
    void TearDown() override { qunsetenv("LUMISCA_BASE_DIR"); }

    static DialogInfoRecord Read(const char* file) {
        DialogInfoRecord record;
        EXPECT_EQ(ReadLayoutFile(record, ShippedLayoutPath(file), 201, "Standard"), 1);
        return record;
    }
};

const QString kPictures = kBaseFolder + "/KavemSearchTools/Picture/";

struct CtrlRow {
    int32_t id;
    const char* ctrlClass;
    LayoutRect pos;
    QString bgPath;
    int32_t statusCount;
    int32_t paintMode;
    const char* text;
    LayoutOffset textOffset;
    const char* textColor;
    LayoutColor textColorValue;
    int32_t fontSize;
    const char* discrip;
};

const CtrlRow kEnglishCtrls[] = {
    {2101,
     "ShowImageCtrl",
     {7, 7, 23, 23},
     kPictures + "logo.png",
     1,
     4,
     "",
     {0, 0},
     "255,255,255",
     0x00FFFFFF,
     12,
     "LOG Image Show"},
    {2102,
     "ShowTextCtrl",
     {30, 4, 300, 29},
     kBaseFolder,
     1,
     4,
     "Lumisca",
     {0, 0},
     "244,245,247",
     0x00F7F5F4,
     21,
     "Dialog Title"},
    {2103,
     "StandardButton",
     {300, 10, 311, 21},
     kPictures + "close.png",
     4,
     4,
     "",
     {0, 0},
     "244,245,247",
     0x00F7F5F4,
     12,
     "Close Button"},
    {2104,
     "ShowTextImageCtrl",
     {15, 32, 215, 47},
     kBaseFolder,
     1,
     4,
     "Device List",
     {13, 2},
     "244,245,247",
     0x00F7F5F4,
     12,
     "Device List Title"},
    {2105,
     "StandardListCtrl",
     {10, 50, 318, 191},
     kBaseFolder,
     1,
     1,
     "Device List",
     {0, 0},
     "6,65,105",
     0x00694106,
     13,
     "Device List Show"},
    {2106,
     "ShowTextImageCtrl",
     {10, 194, 290, 209},
     kPictures + "Brush.png",
     1,
     4,
     "Searching new devices, please wait\u2026",
     {15, 1},
     "244,245,247",
     0x00F7F5F4,
     12,
     ""},
    {2107,
     "StandardButton",
     {18, 210, 97, 233},
     kPictures + "ButtonMax.png",
     4,
     4,
     "Log In",
     {0, 6},
     "244,245,247",
     0x00F7F5F4,
     12,
     "Log In Button"},
    {2108,
     "StandardButton",
     {127, 210, 206, 233},
     kPictures + "ButtonMax.png",
     4,
     4,
     "Refresh",
     {0, 6},
     "244,245,247",
     0x00F7F5F4,
     12,
     "Refresh Button"},
    {2109,
     "StandardButton",
     {228, 210, 307, 233},
     kPictures + "ButtonMax.png",
     4,
     4,
     "My Storage",
     {0, 6},
     "244,245,247",
     0x00F7F5F4,
     12,
     "My Storage Button"},
};

CtrlInfoRecord ExpectedCtrl(const CtrlRow& row) {
    CtrlInfoRecord ctrl;
    ctrl.CtrlID = row.id;
    ctrl.CtrlBGPath = row.bgPath;
    ctrl.CtrlBGStatusCount = row.statusCount;
    ctrl.CtrlBGColor = "255,255,255";
    ctrl.CtrlBGColorValue = 0x00FFFFFF;
    ctrl.CtrlBorderColor = "126,157,185";
    ctrl.CtrlBorderColorValue = 0x00B99D7E;
    ctrl.CtrlPaintMode = row.paintMode;
    ctrl.CtrlClass = row.ctrlClass;
    ctrl.CtrlStyle = row.id == 2105 ? 0x50000001 : 0x50000000;
    ctrl.CtrlDiscrip = row.discrip;
    ctrl.CtrlText = QString::fromUtf8(row.text);
    ctrl.CtrlTextColor = row.textColor;
    ctrl.CtrlTextColorValue = row.textColorValue;
    ctrl.CtrlTextOffSet = row.textOffset;
    ctrl.CtrlFont = "Tahoma";
    ctrl.CtrlFontSize = row.fontSize;
    ctrl.CtrlPosType = 3;
    ctrl.CtrlPos = row.pos;
    ctrl.CtrlShow = 5;
    return ctrl;
}

DialogInfoRecord ExpectedEnglish() {
    DialogInfoRecord record;
    record.DialogID = 201;
    record.DialogBGPath = kPictures + "SearchDevice_BlackGround.png";
    record.DialogBGColor = "255,255,255";
    record.DialogBGColorValue = 0x00FFFFFF;
    record.DlgPaintMode = 8;
    record.DialogText = "Lumisca";
    record.DialogDiscrip = "Search Device Windows";
    record.DialogPos = {0, 0, 328, 245};
    record.DlgTextColor = "244,245,247";
    record.DlgTextColorValue = 0x00F7F5F4;
    record.DialogFont = "Tahoma";
    record.DialogFontSize = 12;
    for (const CtrlRow& row : kEnglishCtrls) {
        record.Ctrls.emplace(row.id, ExpectedCtrl(row));
    }
    record.Strings = {
        {"SEARCH_DEVICE_LIST_ITEM_NAME", "Host Name"},
        {"SEARCH_DEVICE_LIST_ITEM_IP", "IP Address"},
        {"SEARCH_DEVICE_LIST_ITEM_TYPE", "Device Type"},
        {"SEARCH_DEVICE_LIST_HEADER_FONT_NAME", "Tahoma"},
        {"SEARCH_DEVICE_LIST_HEADER_FONT_SIZE", "12"},
        {"SEARCH_DEVICE_LIST_HEADER_FONT_COLOR", "244,245,247"},
        {"SEARCH_DEVICE_WATI_TIME_WARNING", "Searching new devices, please wait"},
    };
    return record;
}

TEST_F(ShippedLayoutTest, EnglishControlsMatchTheirRows) {
    const DialogInfoRecord record = Read("WndLayoutInfo_en.xml");
    ASSERT_EQ(record.Ctrls.size(), std::size(kEnglishCtrls));
    auto it = record.Ctrls.begin();
    for (const CtrlRow& row : kEnglishCtrls) {
        EXPECT_EQ(it->first, row.id);
        EXPECT_EQ(it->second, ExpectedCtrl(row)) << "control " << row.id;
        EXPECT_EQ(it->second.CtrlPos, row.pos) << "control " << row.id;
        EXPECT_EQ(it->second.CtrlBGPath, row.bgPath) << "control " << row.id;
        ++it;
    }
}

TEST_F(ShippedLayoutTest, EnglishRecordIsTheWholeExample) {
    EXPECT_EQ(Read("WndLayoutInfo_en.xml"), ExpectedEnglish());
}

// The other variants differ from English in texts, fonts and a few positions only.
struct VariantTexts {
    const char* file;
    QString font;
    std::vector<int32_t> fontCtrls;
    const char* dlgTextColor;
    LayoutColor dlgTextColorValue;
    LayoutRect pos2102;
    LayoutRect pos2106;
    const char* listText;
    const char* waitText;
    const char* logIn;
    const char* refresh;
    const char* myStorage;
    const char* itemName;
    const char* itemIp;
    const char* itemType;
    const char* headerFontSize;
    const char* waitWarning;
};

const std::vector<int32_t> kFontCtrls{2101, 2103, 2104, 2106, 2107, 2108, 2109};
const std::vector<int32_t> kMinchoCtrls{2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2109};
constexpr LayoutRect kEnglish2102{30, 4, 300, 29};
constexpr LayoutRect kEnglish2106{10, 194, 290, 209};

const VariantTexts kVariants[] = {
    {"WndLayoutInfo_zh_CN.xml",
     QString::fromUtf8("宋体"),
     kFontCtrls,
     "6,65,105",
     0x00694106,
     {30, 4, 230, 29},
     {10, 194, 234, 209},
     "设备列表",
     "正在刷新设备列表,请等待...",
     "登 录",
     "刷 新",
     "我的存储",
     "主机名称",
     "IP地址",
     "设备类型",
     "12",
     "正在刷新设备列表,请等待"},
    {"WndLayoutInfo_zh_TW.xml",
     QString::fromUtf8("宋体"),
     kFontCtrls,
     "244,245,247",
     0x00F7F5F4,
     {30, 4, 230, 29},
     kEnglish2106,
     "設備明細",
     "正在重新整理設備明細,請等待...",
     "登 錄",
     "重新整理",
     "我的儲存",
     "主機名稱",
     "IP地址",
     "設備型號",
     "12",
     "正在重新整理設備明細,請等待"},
    {"WndLayoutInfo_ja.xml",
     "MS Mincho",
     kMinchoCtrls,
     "244,245,247",
     0x00F7F5F4,
     kEnglish2102,
     {10, 194, 320, 209},
     "デバイス一覧",
     "を検索しています…",
     "ログイン",
     "更新",
     "ストレージ",
     "ホスト名",
     "IPアドレス",
     "デバイスタイプ",
     "11",
     "Ondrelを検索しています(秒):"},
};

DialogInfoRecord ExpectedVariant(const VariantTexts& v) {
    DialogInfoRecord record = ExpectedEnglish();
    record.DialogFont = v.font;
    record.Strings["SEARCH_DEVICE_LIST_HEADER_FONT_NAME"] = v.font;
    for (const int32_t id : v.fontCtrls) {
        record.Ctrls[id].CtrlFont = v.font;
    }
    record.DlgTextColor = v.dlgTextColor;
    record.DlgTextColorValue = v.dlgTextColorValue;
    record.Ctrls[2102].CtrlPos = v.pos2102;
    record.Ctrls[2106].CtrlPos = v.pos2106;
    record.Ctrls[2104].CtrlText = QString::fromUtf8(v.listText);
    record.Ctrls[2105].CtrlText = QString::fromUtf8(v.listText);
    record.Ctrls[2106].CtrlText = QString::fromUtf8(v.waitText);
    record.Ctrls[2107].CtrlText = QString::fromUtf8(v.logIn);
    record.Ctrls[2108].CtrlText = QString::fromUtf8(v.refresh);
    record.Ctrls[2109].CtrlText = QString::fromUtf8(v.myStorage);
    record.Strings["SEARCH_DEVICE_LIST_ITEM_NAME"] = QString::fromUtf8(v.itemName);
    record.Strings["SEARCH_DEVICE_LIST_ITEM_IP"] = QString::fromUtf8(v.itemIp);
    record.Strings["SEARCH_DEVICE_LIST_ITEM_TYPE"] = QString::fromUtf8(v.itemType);
    record.Strings["SEARCH_DEVICE_LIST_HEADER_FONT_SIZE"] = v.headerFontSize;
    record.Strings["SEARCH_DEVICE_WATI_TIME_WARNING"] = QString::fromUtf8(v.waitWarning);
    return record;
}

TEST_F(ShippedLayoutTest, VariantsDifferFromEnglishOnlyInTheirTexts) {
    for (const VariantTexts& variant : kVariants) {
        const DialogInfoRecord record = Read(variant.file);
        const DialogInfoRecord expected = ExpectedVariant(variant);
        EXPECT_EQ(record, expected) << variant.file;
        for (const auto& [id, ctrl] : expected.Ctrls) {
            EXPECT_EQ(record.Ctrls.at(id), ctrl) << variant.file << " control " << id;
        }
        EXPECT_EQ(record.Strings, expected.Strings) << variant.file;
    }
}

// The files keep the product's form: byte-order mark, declaration naming utf-8, CR LF lines.
TEST_F(ShippedLayoutTest, FilesAreUtf8WithBomAndCrLf) {
    for (const char* file : {"WndLayoutInfo_en.xml", "WndLayoutInfo_zh_CN.xml",
                             "WndLayoutInfo_zh_TW.xml", "WndLayoutInfo_ja.xml"}) {
        QFile layout(ShippedLayoutPath(file));
        ASSERT_TRUE(layout.open(QIODevice::ReadOnly)) << file;
        const QByteArray bytes = layout.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"))
            << file;
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << file;
    }
}

}  // namespace

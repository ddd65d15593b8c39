// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "skin/buttons/DriftButton.h"
#include "skin/buttons/StandardButton.h"
#include "skin/creation/LayoutCreationPasses.h"
#include "skin/frame/BasicLayoutFrame.h"
#include "skin/frame/DialogItems.h"
#include "skin/lists/StandardListCtrl.h"
#include "skin/statics/ShowImageCtrl.h"
#include "skin/tasklist/ShowTaskListCtrl.h"
#include "tests/gui/skin/SkinTestSupport.h"

namespace {

const QString kSources = QStringLiteral(LUMISCA_SOURCE_DIR);

// A layout frame whose records a test may change after loading.
class CTestFrame : public CBasicLayoutFrame {
public:
    CtrlInfoRecord& Record(int32_t ctrlId) { return m_dialogInfo.Ctrls[ctrlId]; }
    size_t FontCount() const { return m_layoutFonts.size(); }
};

// Identifiers of the controls among the children of `parent`, in the order they were made.
std::vector<int32_t> ChildIds(const QWidget& parent) {
    std::vector<int32_t> ids;
    for (QObject* child : parent.children()) {
        const int32_t id = child->isWidgetType() ? GetDlgCtrlID(static_cast<QWidget*>(child)) : 0;
        if (id != 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

class CreationPassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shipped pictures in a working folder of our own.
        qputenv("LUMISCA_BASE_DIR", m_dir.path().toLocal8Bit());
        const QString pictures = m_dir.filePath(QStringLiteral("KavemSearchTools/Picture"));
        ASSERT_TRUE(CopyShippedPictures(pictures));
        m_frame.InitLayout(kSources + QStringLiteral("/resources/layouts/WndLayoutInfo_en.xml"),
                           201, QStringLiteral("Standard"));
        ASSERT_EQ(m_frame.Record(2107).CtrlClass, QStringLiteral("StandardButton"));
    }
    void TearDown() override { qunsetenv("LUMISCA_BASE_DIR"); }

    CTestAppGuard m_app;
    QTemporaryDir m_dir;
    QWidget m_parent;
    CTestFrame m_frame;
};

TEST_F(CreationPassesTest, ShippedLayoutMakesItsNineControlsInPassOrder) {
    RunCreationPasses(m_frame, &m_parent);
    EXPECT_EQ(ChildIds(m_parent),
              std::vector<int32_t>({2103, 2107, 2108, 2109, 2102, 2101, 2104, 2106, 2105}));
    for (const int32_t id : {2103, 2107, 2108, 2109}) {
        EXPECT_NE(dynamic_cast<CStandardButton*>(m_frame.FindButtonCtrl(id)), nullptr) << id;
    }
    EXPECT_NE(dynamic_cast<CShowTextCtrl*>(m_frame.FindStaticCtrl(2102)), nullptr);
    EXPECT_NE(dynamic_cast<CShowImageCtrl*>(m_frame.FindStaticCtrl(2101)), nullptr);
    EXPECT_EQ(m_frame.FindStaticCtrl(2105), nullptr);
    EXPECT_EQ(m_frame.FindButtonCtrl(2105), nullptr);
    EXPECT_EQ(m_frame.FontCount(), 1u);
}

TEST_F(CreationPassesTest, LogInButtonGetsEveryValueOfItsRecord) {
    RunCreationPasses(m_frame, &m_parent);
    auto* button = dynamic_cast<CStandardButton*>(m_frame.FindButtonCtrl(2107));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_bgColor, 0xFFFFFFFFu);
    EXPECT_EQ(button->m_borderColor, 0xFF7E9DB9u);
    EXPECT_EQ(button->m_nPaintMode, 4);
    EXPECT_EQ(GetDlgCtrlID(button), 2107);
    EXPECT_EQ(GetCtrlStyle(button), 0x50000000u);
    EXPECT_EQ(button->parentWidget(), &m_parent);
    ASSERT_NE(button->m_pBgImage, nullptr);
    EXPECT_FALSE(button->m_pBgImage->isNull());
    EXPECT_EQ(button->m_nImageWidth, 316);
    EXPECT_EQ(button->m_nImageHeight, 23);
    EXPECT_EQ(button->m_nStatusCount, 4);
    EXPECT_EQ(button->m_nSliceWidth, 79);
    EXPECT_EQ(button->m_nImageX, 0);
    EXPECT_EQ(button->m_nImageY, 0);
    EXPECT_EQ(button->m_pszText, QStringLiteral("Log In"));
    EXPECT_EQ(button->m_nTextOffsetX, 0);
    EXPECT_EQ(button->m_nTextOffsetY, 6);
    ASSERT_NE(button->m_pFont, nullptr);
    EXPECT_EQ(button->m_pFont->family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(button->m_pFont->pixelSize(), 12);
    EXPECT_EQ(button->m_textColor, 0xFFF4F5F7u);
    EXPECT_EQ(button->geometry(), QRect(18, 210, 79, 23));
    EXPECT_TRUE(button->isVisibleTo(&m_parent));
    EXPECT_TRUE(button->m_hToolTip.isNull());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Log In"));
    // The record's description is its authors' English note, never given to assistive tools.
    EXPECT_TRUE(button->accessibleDescription().isEmpty());
}

TEST_F(CreationPassesTest, DeviceListGetsItsStyleFontAndRowColourOnly) {
    RunCreationPasses(m_frame, &m_parent);
    auto* list = dynamic_cast<CStandardListCtrl*>(m_frame.FindListCtrl(2105));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetCtrlStyle(list), 0x50000001u);
    EXPECT_EQ(list->geometry(), QRect(10, 50, 308, 141));
    EXPECT_EQ(list->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(list->font().pixelSize(), 13);
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(6, 65, 105));
    EXPECT_EQ(list->m_nPaintMode, 1);
    EXPECT_EQ(list->m_borderColor, 0xFF7E9DB9u);
    EXPECT_EQ(list->m_bgColor, 0xFFFFFFFFu);
    EXPECT_EQ(list->m_pBgImage, nullptr);
    EXPECT_FALSE(list->m_pszText.has_value());
    EXPECT_EQ(list->header(), &list->m_header);
    EXPECT_TRUE(list->isVisibleTo(&m_parent));
}

TEST_F(CreationPassesTest, TextControlsTakeTheStepsOfTheirClass) {
    RunCreationPasses(m_frame, &m_parent);
    const struct {
        int32_t id;
        bool picture;
        int imageWidth;
        const char* text;
        int offsetX;
        int offsetY;
        int fontSize;
    } cases[] = {
        {2102, false, 0, "Lumisca", 0, 0, 21},
        {2104, true, 0, "Device List", 13, 2, 12},
        {2106, true, 224, "Searching new devices, please wait\u2026", 15, 1, 12},
        {2103, true, 44, "", 0, 0, 12},
    };
    for (const auto& c : cases) {
        CBasicPropertyFrame* ctrl = m_frame.FindStaticCtrl(c.id);
        if (ctrl == nullptr) {
            ctrl = m_frame.FindButtonCtrl(c.id);
        }
        ASSERT_NE(ctrl, nullptr) << c.id;
        EXPECT_EQ(ctrl->m_pBgImage != nullptr, c.picture) << c.id;
        EXPECT_EQ(ctrl->m_nImageWidth, c.imageWidth) << c.id;
        EXPECT_EQ(ctrl->m_pszText, QString::fromUtf8(c.text)) << c.id;
        EXPECT_EQ(ctrl->m_nTextOffsetX, c.offsetX) << c.id;
        EXPECT_EQ(ctrl->m_nTextOffsetY, c.offsetY) << c.id;
        ASSERT_NE(ctrl->m_pFont, nullptr) << c.id;
        EXPECT_EQ(ctrl->m_pFont->family(), QStringLiteral("Tahoma")) << c.id;
        EXPECT_EQ(ctrl->m_pFont->pixelSize(), c.fontSize) << c.id;
        EXPECT_EQ(ctrl->m_textColor, 0xFFF4F5F7u) << c.id;
        EXPECT_EQ(ctrl->m_nPaintMode, 4) << c.id;
    }
}

TEST_F(CreationPassesTest, ImageControlTakesNoTextFontOrTextColour) {
    RunCreationPasses(m_frame, &m_parent);
    CBasicCtrl* logo = m_frame.FindStaticCtrl(2101);
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->m_pszText.has_value());
    EXPECT_EQ(logo->m_textColor, 0xFF000000u);
    ASSERT_NE(logo->m_pFont, nullptr);
    EXPECT_EQ(logo->m_pFont->family(), QString::fromUtf8("宋体")) << "the default face";
    EXPECT_EQ(logo->m_nImageWidth, 16);
}

TEST_F(CreationPassesTest, ClassNamesAreComparedWithTheirCase) {
    m_frame.Record(2107).CtrlClass = QStringLiteral("standardbutton");
    m_frame.Record(2105).CtrlClass = QStringLiteral("StandardListCTRL");
    RunCreationPasses(m_frame, &m_parent);
    m_frame.CreateCtrlsOfClass(&m_parent, QStringLiteral("standardbutton"));
    EXPECT_EQ(m_frame.FindButtonCtrl(2107), nullptr);
    EXPECT_EQ(m_frame.FindListCtrl(2105), nullptr);
    EXPECT_EQ(ChildIds(m_parent), std::vector<int32_t>({2103, 2108, 2109, 2102, 2101, 2104, 2106}));
}

TEST_F(CreationPassesTest, ShowCommandZeroMakesAHiddenControlThatIsStillStored) {
    m_frame.Record(2109).CtrlShow = 0;
    m_parent.show();
    RunCreationPasses(m_frame, &m_parent);
    CBasicButton* storage = m_frame.FindButtonCtrl(2109);
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(storage->isHidden());
    EXPECT_TRUE(m_frame.FindButtonCtrl(2108)->isVisible());
}

TEST_F(CreationPassesTest, AnIdentifierAlreadyStoredKeepsItsFirstControl) {
    m_frame.CreateCtrlsOfClass(&m_parent, QStringLiteral("StandardButton"));
    CBasicButton* first = m_frame.FindButtonCtrl(2107);
    m_frame.CreateCtrlsOfClass(&m_parent, QStringLiteral("StandardButton"));
    EXPECT_EQ(m_frame.FindButtonCtrl(2107), first);
    EXPECT_EQ(ChildIds(m_parent), std::vector<int32_t>({2103, 2107, 2108, 2109}));
}

TEST_F(CreationPassesTest, DriftButtonAndTaskListPasses) {
    CtrlInfoRecord& drift = m_frame.Record(2107);
    drift.CtrlClass = QStringLiteral("DriftButton");
    drift.CtrlDiscrip.clear();
    CtrlInfoRecord& tasks = m_frame.Record(2105);
    tasks.CtrlClass = QStringLiteral("ShowTaskListCtrl");
    tasks.CtrlBGPath = m_dir.filePath(QStringLiteral("KavemSearchTools/Picture/ButtonMax.png"));
    tasks.CtrlBGStatusCount = 4;
    RunCreationPasses(m_frame, &m_parent);
    auto* button = dynamic_cast<CDriftButton*>(m_frame.FindButtonCtrl(2107));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_hToolTip.data(), button);  // a tip with empty text
    auto* list = dynamic_cast<CShowTaskListCtrl*>(m_frame.FindListCtrl(2105));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_nSliceWidth, 79);
    EXPECT_EQ(list->font().pixelSize(), m_parent.font().pixelSize());  // no list font
    EXPECT_EQ(m_frame.FontCount(), 0u);
}

TEST_F(CreationPassesTest, WithoutAParentTheControlsAreStoredButNoWindowAppears) {
    RunCreationPasses(m_frame, nullptr);
    CBasicButton* button = m_frame.FindButtonCtrl(2107);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    ASSERT_NE(m_frame.FindListCtrl(2105), nullptr);
    EXPECT_FALSE(m_frame.FindListCtrl(2105)->isVisible());
}

}  // namespace

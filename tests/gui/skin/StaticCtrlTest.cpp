// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "skin/statics/ShowImageCtrl.h"
#include "skin/statics/ShowTextCtrl.h"
#include "skin/statics/ShowTextImageCtrl.h"
#include "tests/gui/skin/SkinTestSupport.h"

namespace {

constexpr QRgb kBlack = 0xFF000000;

// A text control on black with white text.
void MakeTextLook(CBasicCtrl& ctrl, const QString& text, int offsetX, int offsetY) {
    ctrl.m_nPaintMode = PAINT_BGCOLOR;
    ctrl.m_bgColor = kBlack;
    ctrl.m_textColor = 0xFFFFFFFF;
    ctrl.SetTextFont(QStringLiteral("Tahoma"), 12);
    ctrl.SetText(text, offsetX, offsetY);
}

class StaticCtrlTest : public ::testing::Test {
protected:
    CTestAppGuard m_app;
    QTemporaryDir m_dir;
};

TEST_F(StaticCtrlTest, CalcTextSizeAddsTheOffsetsToTheMeasuredText) {
    // With Wine's Tahoma, 14 pixels measure "Task in progress" 100.7 x 14.0 (a line is one em
    // high in that face: at 12 pixels it is 12.0, where the original face gives about 14.5).
    const struct {
        int size;
        const char* text;
        int offsetX;
        int offsetY;
        QSize expected;
    } cases[] = {
        {14, "Task in progress", 5, 3, QSize(111, 17)},
        {12, "Log In", 0, 0, QSize(34, 12)},
        {12, "", 5, 3, QSize(11, 3)},
    };
    for (const auto& c : cases) {
        CShowTextCtrl ctrl;
        ctrl.SetTextFont(QStringLiteral("Tahoma"), c.size);
        ctrl.SetText(QString::fromUtf8(c.text), c.offsetX, c.offsetY);
        EXPECT_EQ(ctrl.CalcTextSize(), c.expected) << c.text;
    }
}

TEST_F(StaticCtrlTest, OffsetMinusOneCountsAsOneAndZeroStaysZero) {
    CShowTextCtrl ctrl;
    ctrl.resize(120, 30);
    MakeTextLook(ctrl, QStringLiteral("Lumisca"), 1, 1);
    const QImage atOne = Grab(ctrl);
    ctrl.SetText(QStringLiteral("Lumisca"), -1, -1);
    EXPECT_EQ(Grab(ctrl), atOne);
    ctrl.SetText(QStringLiteral("Lumisca"), 0, 0);
    const QRect atZero = InkBounds(Grab(ctrl), kBlack);
    ASSERT_FALSE(atZero.isEmpty());
    EXPECT_EQ(atZero, InkBounds(atOne, kBlack).translated(-1, -1));
}

TEST_F(StaticCtrlTest, LongTextWrapsAtTheWidthLessBothOffsets) {
    CShowTextImageCtrl ctrl;
    ctrl.resize(90, 60);
    MakeTextLook(ctrl, QStringLiteral("Searching new devices, please wait"), 15, 1);
    const QRect ink = InkBounds(Grab(ctrl), kBlack);
    EXPECT_GE(ink.left(), 15);
    EXPECT_LE(ink.right(), 90 - 15);
    EXPECT_GT(ink.height(), 20) << "more than one line";
}

TEST_F(StaticCtrlTest, ChineseCaptionInTheSongFaceFitsItsFifteenPixels) {
    // The list caption of the Chinese layouts: 宋体 12 at offset (13, 2) in a control 15 high.
    CShowTextImageCtrl ctrl;
    ctrl.resize(200, 15);
    MakeTextLook(ctrl, QString::fromUtf8("设备列表"), 13, 2);
    ctrl.SetTextFont(QString::fromUtf8("宋体"), 12);
    const QRect ink = InkBounds(Grab(ctrl), kBlack);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.top(), 1) << "clear of the top edge";
    CShowTextImageCtrl tall;
    tall.resize(200, 60);
    MakeTextLook(tall, QString::fromUtf8("设备列表"), 13, 2);
    tall.SetTextFont(QString::fromUtf8("宋体"), 12);
    EXPECT_EQ(ink, InkBounds(Grab(tall), kBlack)) << "nothing cut off at the bottom";
}

TEST_F(StaticCtrlTest, TextIsPlainAndAmpersandsAreDrawn) {
    CShowTextCtrl ctrl;
    ctrl.resize(200, 20);
    MakeTextLook(ctrl, QStringLiteral("<b>A</b>"), 0, 0);
    const int markup = InkBounds(Grab(ctrl), kBlack).width();
    ctrl.SetText(QStringLiteral("A"), 0, 0);
    EXPECT_GT(markup, 3 * InkBounds(Grab(ctrl), kBlack).width());
    ctrl.SetText(QStringLiteral("A&B"), 0, 0);
    const int withAmpersand = InkBounds(Grab(ctrl), kBlack).width();
    ctrl.SetText(QStringLiteral("AB"), 0, 0);
    EXPECT_GT(withAmpersand, InkBounds(Grab(ctrl), kBlack).width() + 4);
}

TEST_F(StaticCtrlTest, PictureControlShowsOnlyTheFirstSlice) {
    CShowImageCtrl ctrl;
    ctrl.resize(40, 10);
    ctrl.SetBgImage(WriteStrip(m_dir, "four.png", 4, 10, 10), 4, 0, 0);
    const QImage image = Grab(ctrl);
    EXPECT_EQ(image.pixel(5, 5), kSliceColors[0]);
    EXPECT_EQ(image.pixel(15, 5), kBlack);
    EXPECT_EQ(image.pixel(35, 5), kBlack);
}

TEST_F(StaticCtrlTest, PictureSetBeforeItWasMeasuredIsMeasuredAtPaint) {
    CShowTextImageCtrl ctrl;
    ctrl.resize(40, 10);
    ctrl.m_pBgImage = std::make_unique<QImage>(WriteStrip(m_dir, "two.png", 2, 10, 10));
    ctrl.m_nStatusCount = 2;
    ctrl.m_nPaintMode = 0;
    const QImage image = Grab(ctrl);
    EXPECT_EQ(ctrl.m_nSliceWidth, 10);
    EXPECT_EQ(image.pixel(5, 5), kSliceColors[0]);
    EXPECT_EQ(image.pixel(15, 5), kBlack);
}

TEST_F(StaticCtrlTest, VerticalScrollCodes) {
    CShowTextCtrl ctrl;
    ctrl.m_scrollBar.setRange(0, 100);
    ctrl.m_scrollBar.setPageStep(10);
    ctrl.VScroll(SB_CODE_PAGEDOWN, 0);
    EXPECT_EQ(ctrl.m_scrollBar.value(), 10);
    ctrl.VScroll(SB_CODE_LINEUP, 0);
    EXPECT_EQ(ctrl.m_scrollBar.value(), 9);
    ctrl.VScroll(SB_CODE_BOTTOM, 0);
    EXPECT_EQ(ctrl.m_scrollBar.value(), 100);
    ctrl.VScroll(SB_CODE_THUMBTRACK, 42);
    EXPECT_EQ(ctrl.m_scrollBar.value(), 42);
    ctrl.VScroll(SB_CODE_TOP, 0);
    ctrl.VScroll(SB_CODE_LINEUP, 0);
    EXPECT_EQ(ctrl.m_scrollBar.value(), 0);
}

TEST_F(StaticCtrlTest, TextFollowsTheScrollBarOnlyWhileItIsInUse) {
    CShowTextCtrl ctrl;
    ctrl.resize(120, 40);
    MakeTextLook(ctrl, QStringLiteral("Lumisca"), 0, 20);
    const QRect still = InkBounds(Grab(ctrl), kBlack);
    ctrl.m_scrollBar.setRange(0, 100);
    ctrl.m_scrollBar.setValue(5);
    EXPECT_EQ(InkBounds(Grab(ctrl), kBlack), still) << "m_bScrollBar off";
    ctrl.m_bScrollBar = true;
    ctrl.m_scrollBar.show();
    const QImage scrolled = Grab(ctrl);
    // The visible scroll bar covers the right edge; the text moved 5 pixels up.
    EXPECT_EQ(InkBounds(scrolled.copy(0, 0, 60, 40), kBlack), still.translated(0, -5));
}

TEST_F(StaticCtrlTest, ScrollBarInUseTakesSeventeenPixelsOffTheWrapWidth) {
    CShowTextCtrl ctrl;
    const QString text = QStringLiteral("Device List Title");
    MakeTextLook(ctrl, text, 0, 0);
    ASSERT_NE(ctrl.m_pFont, nullptr);
    const int width = QFontMetrics(*ctrl.m_pFont).horizontalAdvance(text) + 10;
    ctrl.resize(width, 60);
    const QRect oneLine = InkBounds(Grab(ctrl), kBlack);
    ASSERT_FALSE(oneLine.isEmpty());
    ctrl.m_scrollBar.setRange(0, 100);
    ctrl.m_bScrollBar = true;
    EXPECT_EQ(InkBounds(Grab(ctrl), kBlack), oneLine) << "the bar is not shown yet";
    ctrl.m_scrollBar.show();
    const QRect wrapped = InkBounds(Grab(ctrl).copy(0, 0, width - 17, 60), kBlack);
    EXPECT_GT(wrapped.height(), oneLine.height() + 5) << "the text wraps left of the bar";
}

TEST_F(StaticCtrlTest, DisplayControlsHaveTheArrowCursor) {
    CShowTextCtrl text;
    CShowImageCtrl image;
    CShowTextImageCtrl textImage;
    for (QWidget* ctrl : std::initializer_list<QWidget*>{&text, &image, &textImage}) {
        EXPECT_EQ(ctrl->cursor().shape(), Qt::ArrowCursor);
    }
}

}  // namespace

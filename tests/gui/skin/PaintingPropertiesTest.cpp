// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include "skin/frame/BasicPropertyFrame.h"
#include "skin/statics/ShowImageCtrl.h"
#include "skin/statics/ShowTextCtrl.h"
#include "tests/gui/skin/SkinTestSupport.h"

namespace {

constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;

// A parent that paints itself in one colour.
class CSolidParent : public QWidget {
public:
    QRgb m_color = kRed;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor::fromRgba(m_color));
    }
};

class PaintingPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_parent.resize(60, 40);
        m_ctrl = new CShowImageCtrl(&m_parent);
        m_ctrl->setGeometry(4, 2, 20, 10);
    }

    // PaintBackground of the control into a buffer prefilled with blue.
    QImage Paint(int mode, bool withParent = false) {
        QImage buffer(m_ctrl->size(), QImage::Format_RGB32);
        buffer.fill(kBlue);
        m_ctrl->m_nPaintMode = mode;
        QPainter painter(&buffer);
        m_ctrl->PaintBackground(withParent ? &m_parent : nullptr, m_ctrl, painter);
        painter.end();
        return buffer;
    }

    CTestAppGuard m_app;
    QTemporaryDir m_dir;
    CSolidParent m_parent;
    CShowImageCtrl* m_ctrl = nullptr;
};

bool AllPixels(const QImage& image, QRgb color) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != color) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(PaintingPropertiesTest, ModeZeroAndBitsAboveImagePaintNothing) {
    EXPECT_TRUE(AllPixels(Paint(0, true), kBlue));
    EXPECT_TRUE(AllPixels(Paint(0x10, true), kBlue));
    EXPECT_TRUE(AllPixels(Paint(0x7FFFFFF0, true), kBlue));
    m_ctrl->m_bgColor = kGreen;
    EXPECT_EQ(Paint(0x12), Paint(PAINT_BGCOLOR));
}

TEST_F(PaintingPropertiesTest, ModeThreeFillsThenDrawsTheBorderOverTheOuterRing) {
    m_ctrl->m_bgColor = kGreen;
    m_ctrl->m_borderColor = kRed;
    const QImage image = Paint(PAINT_BGCOLOR | PAINT_BORDER);
    for (const QPoint ring : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 9), QPoint(19, 9),
                              QPoint(10, 0), QPoint(10, 9), QPoint(0, 5), QPoint(19, 5)}) {
        EXPECT_EQ(image.pixel(ring), kRed) << ring.x() << "," << ring.y();
    }
    for (const QPoint inside : {QPoint(1, 1), QPoint(18, 8), QPoint(10, 5)}) {
        EXPECT_EQ(image.pixel(inside), kGreen) << inside.x() << "," << inside.y();
    }
}

TEST_F(PaintingPropertiesTest, ModeTwelvePaintsTheParentThenTheWholePicture) {
    m_ctrl->SetBgImage(WriteStrip(m_dir, "two.png", 2, 3, 4), 2, 0, 0);
    const QImage image = Paint(PAINT_PARENT | PAINT_IMAGE, true);
    EXPECT_EQ(image.pixel(1, 1), kSliceColors[0]);
    EXPECT_EQ(image.pixel(4, 3), kSliceColors[1]);  // all slices, not one
    EXPECT_EQ(image.pixel(6, 1), kRed);             // right of the picture: the parent
    EXPECT_EQ(image.pixel(2, 5), kRed);             // below it
    EXPECT_EQ(image.pixel(19, 9), kRed);
}

TEST_F(PaintingPropertiesTest, ParentLayerNeedsBothWindows) {
    EXPECT_TRUE(AllPixels(Paint(PAINT_PARENT, false), kBlue));
}

TEST_F(PaintingPropertiesTest, PictureLiesOverTheBorder) {
    m_ctrl->SetBgImage(WriteStrip(m_dir, "one.png", 1, 3, 3), 1, 0, 0);
    m_ctrl->m_borderColor = kRed;
    const QImage image = Paint(PAINT_BORDER | PAINT_IMAGE);
    EXPECT_EQ(image.pixel(0, 0), kSliceColors[0]);
    EXPECT_EQ(image.pixel(19, 9), kRed);
}

TEST_F(PaintingPropertiesTest, FirstParentPaintIsKeptUntilTheParentCapturesAgain) {
    m_ctrl->m_nPaintMode = PAINT_PARENT;
    EXPECT_TRUE(AllPixels(Grab(*m_ctrl), kRed));
    m_parent.m_color = kGreen;
    EXPECT_TRUE(AllPixels(Grab(*m_ctrl), kRed)) << "the cache, not a new paint of the parent";

    // The parent's freshly painted buffer: each pixel a colour of its own.
    QImage buffer(m_parent.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < buffer.height(); ++y) {
        for (int x = 0; x < buffer.width(); ++x) {
            buffer.setPixel(x, y, qRgb(x * 4, y * 6, 7));
        }
    }
    QPainter painter(&buffer);
    m_ctrl->CaptureBackground(painter, m_ctrl, &m_parent);
    painter.end();
    const QImage piece = buffer.copy(4, 2, 20, 10).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(m_ctrl->m_bkCache.convertToFormat(QImage::Format_RGB32), piece);
    EXPECT_EQ(Grab(*m_ctrl), piece);
}

TEST(ColorConversion, RedMovesFromTheLowByteAndAlphaBecomesOpaque) {
    const struct {
        uint32_t value;
        QRgb argb;
    } cases[] = {{0x00B99D7E, 0xFF7E9DB9},
                 {0x00694106, 0xFF064169},
                 {0xAB0000FF, 0xFFFF0000},
                 {0, 0xFF000000}};
    for (const auto& c : cases) {
        EXPECT_EQ(CBasicPropertyFrame::ArgbFromColorValue(c.value), c.argb) << std::hex << c.value;
    }
    CBasicPropertyFrame frame;
    frame.SetBgColor(0x00694106);
    frame.SetTextColor(0x00B99D7E);
    EXPECT_EQ(frame.m_bgColor, 0xFF064169u);
    EXPECT_EQ(frame.m_textColor, 0xFF7E9DB9u);
}

TEST_F(PaintingPropertiesTest, PictureSlicing) {
    CBasicPropertyFrame frame;
    const struct {
        int width;
        int count;
        int storedCount;
        int sliceWidth;
    } cases[] = {{316, 4, 4, 79}, {44, 4, 4, 11}, {316, 5, 5, 63}, {316, 0, 1, 316}};
    for (const auto& c : cases) {
        QImage picture(c.width, 2, QImage::Format_ARGB32);
        picture.fill(kRed);
        const QString path = m_dir.filePath(QStringLiteral("w%1.png").arg(c.width));
        ASSERT_TRUE(picture.save(path));
        frame.SetBgImage(path, c.count, 3, 4);
        EXPECT_EQ(frame.m_nImageWidth, c.width);
        EXPECT_EQ(frame.m_nImageHeight, 2);
        EXPECT_EQ(frame.m_nStatusCount, c.storedCount);
        EXPECT_EQ(frame.m_nSliceWidth, c.sliceWidth);
        EXPECT_EQ(frame.m_nImageX, 3);
        EXPECT_EQ(frame.m_nImageY, 4);
    }
    frame.SetBgImage(m_dir.filePath("missing.png"), 4, 0, 0);
    EXPECT_EQ(frame.m_nImageWidth, 0);
    EXPECT_EQ(frame.m_nImageHeight, 0);
    EXPECT_EQ(frame.m_nSliceWidth, 0);
}

TEST(TextProperties, EmptyTextIsKeptAndTheDefaultFontIsTheSongFace) {
    EnsureTestApp();
    CBasicPropertyFrame frame;
    ASSERT_NE(frame.m_pFont, nullptr);
    EXPECT_EQ(frame.m_pFont->pixelSize(), 12);
    EXPECT_FALSE(frame.m_pszText.has_value());
    frame.SetText(QString(), -1, 6);
    ASSERT_TRUE(frame.m_pszText.has_value());
    EXPECT_TRUE(frame.m_pszText->isEmpty());
    EXPECT_EQ(frame.m_nTextOffsetX, -1);
    EXPECT_EQ(frame.m_nTextOffsetY, 6);
}

TEST(TextProperties, AFaceThatIsNotInstalledDrawsNoText) {
    EnsureTestApp();
    CShowTextCtrl ctrl;
    ctrl.resize(80, 20);
    ctrl.m_nPaintMode = PAINT_BGCOLOR;
    ctrl.m_bgColor = 0xFF000000;
    ctrl.m_textColor = 0xFFFFFFFF;
    ctrl.SetText(QStringLiteral("Lumisca"), 0, 0);
    for (const char* face : {"Tahoma", "宋体", "MS Mincho"}) {
        ctrl.SetTextFont(QString::fromUtf8(face), 12);
        EXPECT_FALSE(InkBounds(Grab(ctrl), 0xFF000000).isEmpty()) << face;
    }
    ctrl.SetTextFont(QStringLiteral("No Such Face Anywhere"), 12);
    EXPECT_EQ(ctrl.m_pFont, nullptr);
    EXPECT_TRUE(InkBounds(Grab(ctrl), 0xFF000000).isEmpty());
}

TEST(TextProperties, SongFaceIsARegularSongWithProportionalLatin) {
    EnsureTestApp();
    CBasicPropertyFrame properties;
    properties.SetTextFont(QString::fromUtf8("宋体"), 12);
    ASSERT_NE(properties.m_pFont, nullptr);
    const QFontInfo drawn(*properties.m_pFont);
    EXPECT_TRUE(drawn.family().startsWith(QStringLiteral("Noto Serif CJK")))
        << drawn.family().toStdString();
    EXPECT_EQ(drawn.weight(), QFont::Normal);
    // "IP" and "7s..." inside Chinese texts are set in proportional letters.
    const QFontMetrics metrics(*properties.m_pFont);
    EXPECT_LT(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
}

TEST_F(PaintingPropertiesTest, FollowParentResizeByAnchors) {
    m_ctrl->FollowParentResize(m_ctrl, 10, 20, 2, 3);
    EXPECT_EQ(m_ctrl->geometry(), QRect(14, 2, 20, 30));
    m_ctrl->FollowParentResize(m_ctrl, 10, 20, 3, 2);
    EXPECT_EQ(m_ctrl->geometry(), QRect(14, 22, 30, 30));
    m_ctrl->FollowParentResize(m_ctrl, 10, 20, 4, 1);
    EXPECT_EQ(m_ctrl->geometry(), QRect(14, 22, 30, 30));
}

TEST_F(PaintingPropertiesTest, ToolTipShowsItsTextAsPlainText) {
    m_ctrl->CreateToolTip(m_ctrl, QStringLiteral("<b>Close</b> & go"));
    EXPECT_EQ(m_ctrl->m_hToolTip, m_ctrl);
    EXPECT_TRUE(m_ctrl->toolTip().contains(QStringLiteral("&lt;b&gt;Close&lt;/b&gt; &amp; go")));
}

}  // namespace

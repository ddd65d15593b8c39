// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include "skin/lists/BasicListCtrl.h"
#include "skin/lists/ListMetrics.h"
#include "skin/lists/StandardListCtrl.h"
#include "tests/gui/skin/SkinTestSupport.h"

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;

QString WritePicture(const QTemporaryDir& dir, const QString& name, const QImage& image) {
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

// Pixels of `rect` that are neither `background` nor `other`.
int CountInk(const QImage& image, const QRect& rect, QRgb background, QRgb other) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            count += pixel != background && pixel != other ? 1 : 0;
        }
    }
    return count;
}

bool HasColumnInk(const QImage& image, int x, QRgb color) {
    for (int y = 0; y < image.height(); ++y) {
        if ((image.pixel(x, y) | 0xFF000000u) == color) {
            return true;
        }
    }
    return false;
}

class ListHeaderTest : public ::testing::Test {
protected:
    // A header on black with white titles and a red one-pixel divider 12 high.
    void MakeHeaderLook(CStandardListCtrl& list) {
        QImage divider(1, 12, QImage::Format_ARGB32);
        divider.fill(kRed);
        CStandardHeaderCtrl& header = list.m_header;
        header.m_nPaintMode = PAINT_BGCOLOR;
        header.m_bgColor = kBlack;
        header.SetClipImage(WritePicture(m_dir, QStringLiteral("clip.png"), divider));
        header.SetTextFont(QStringLiteral("Tahoma"), 12);
        header.m_textColor = kWhite;
    }

    CTestAppGuard m_app;
    QTemporaryDir m_dir;
};

TEST_F(ListHeaderTest, ScaledHeightTruncatesTheProductOfTheSinglePrecisionFactor) {
    const struct {
        int defaultHeight;
        float factor;
        int expected;
    } cases[] = {{20, 0.9f, 17}, {21, 0.9f, 18}, {19, 0.9f, 17}, {20, 1.0f, 20}, {0, 0.9f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScaledHeaderHeight(c.defaultHeight, c.factor), c.expected)
            << c.defaultHeight << " x " << c.factor;
    }
}

TEST_F(ListHeaderTest, ListLaysItsHeaderOutAtTheScaledDefaultHeightOfTheListsFont) {
    // The default comes from the list's font, not from the titles or the header's own font.
    const struct {
        int listFontSize;
        float factor;
        int expected;
    } cases[] = {{13, 1.0f, 20}, {13, 0.9f, 17}, {16, 1.0f, 23}, {16, 0.9f, 20}};
    for (const auto& c : cases) {
        CStandardListCtrl list;
        ASSERT_EQ(list.header(), &list.m_header);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(c.listFontSize);
        list.setFont(font);
        list.resize(320, 140);
        list.m_header.m_fHeightScale = c.factor;
        list.SetHeaderFont(QStringLiteral("Tahoma"), 30);
        list.InsertColumn(0, QStringLiteral("主机名称 Host"), Qt::AlignLeft, 96);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        EXPECT_EQ(list.m_header.height(), c.expected) << c.listFontSize << " x " << c.factor;
        EXPECT_EQ(list.m_header.height(),
                  ScaledHeaderHeight(ListHeaderDefaultHeight(font), c.factor));
    }
}

TEST_F(ListHeaderTest, DividerAtEachColumnsRightEdgeAndNoneForAZeroWidthColumn) {
    CStandardListCtrl list;
    list.resize(200, 80);
    MakeHeaderLook(list);
    list.InsertColumn(0, QStringLiteral("A"), Qt::AlignLeft, 40);
    list.InsertColumn(1, QStringLiteral("WWWWWWWW"), Qt::AlignLeft, 0);
    list.InsertColumn(2, QStringLiteral("C"), Qt::AlignLeft, 40);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    const QImage image = Grab(list.m_header);
    ASSERT_GE(image.height(), 16);
    for (int x = 0; x < image.width(); ++x) {
        EXPECT_EQ(HasColumnInk(image, x, kRed), x == 40 || x == 80) << "x " << x;
    }
    // The divider lies 4 pixels below the top, at its natural size.
    EXPECT_EQ(image.pixel(40, 3) | 0xFF000000u, kBlack);
    EXPECT_EQ(image.pixel(40, 4) | 0xFF000000u, kRed);
    EXPECT_EQ(image.pixel(40, 15) | 0xFF000000u, kRed);
    // The zero-width column's wide title, centred on x 40, would reach well into both
    // neighbours; the titles "A" and "C" stay near 20 and 60.
    const QRect middle(27, 0, 27, image.height());
    EXPECT_EQ(CountInk(image, middle, kBlack, kRed), 0);
    EXPECT_GT(CountInk(image, QRect(0, 0, 27, image.height()), kBlack, kRed), 0);

    list.m_header.resizeSection(1, 10);
    EXPECT_GT(CountInk(Grab(list.m_header), middle, kBlack, kRed), 0);
}

TEST_F(ListHeaderTest, TitleWiderThanItsColumnIsCentredAndOverflowsBothSides) {
    CStandardListCtrl list;
    list.resize(200, 80);
    MakeHeaderLook(list);
    list.m_header.SetClipImage(QString());
    list.InsertColumn(0, QString(), Qt::AlignLeft, 60);
    list.InsertColumn(1, QStringLiteral("Overflowing title"), Qt::AlignLeft, 20);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QImage image = Grab(list.m_header);
    const QRect ink = InkBounds(image, kBlack);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.left(), 60);
    EXPECT_GT(ink.right(), 80);
    EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 70, 3);

    // Centred both ways in the column's rectangle less its top 3 pixels.
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(kBlack);
    {
        QPainter painter(&expected);
        painter.setFont(*list.m_header.m_pFont);
        painter.setPen(QColor::fromRgba(kWhite));
        painter.drawText(QRect(60, 3, 20, image.height() - 3), Qt::AlignCenter | Qt::TextDontClip,
                         QStringLiteral("Overflowing title"));
    }
    EXPECT_EQ(ink, InkBounds(expected, kBlack));
}

TEST_F(ListHeaderTest, HeaderPictureRegionLeavesOutTheRightFiftyAndBottomFivePixels) {
    // 249 x 17 like the shipped picture: blue where it is shown, green in the cut-off edges.
    QImage picture(249, 17, QImage::Format_ARGB32);
    picture.fill(0xFF00FF00);
    QPainter(&picture).fillRect(0, 0, 199, 12, QColor(0, 0, 255));
    CStandardListCtrl list;
    list.resize(300, 80);
    list.m_header.SetBgImage(WritePicture(m_dir, QStringLiteral("bg.png"), picture), 1, 0, 0);
    list.InsertColumn(0, QString(), Qt::AlignLeft, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QImage image = Grab(list.m_header);
    EXPECT_EQ(InkBounds(image, 0xFF0000FF), QRect());
}

TEST_F(ListHeaderTest, BorderLineAndOnePixelInsetOnlyWithPaintBorder) {
    for (const int paintMode : {0, PAINT_BORDER}) {
        QWidget parent;
        parent.resize(200, 150);
        CStandardListCtrl list;
        list.m_nPaintMode = paintMode;
        list.m_borderColor = kRed;
        list.CreateListWindow(0x50000001, {10, 10, 110, 90}, &parent, 2105);
        list.InsertColumn(0, QStringLiteral("Name"), Qt::AlignLeft, 50);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

        const int inset = paintMode == PAINT_BORDER ? 1 : 0;
        EXPECT_EQ(list.m_header.geometry().topLeft(), QPoint(inset, inset)) << paintMode;
        EXPECT_EQ(list.viewport()->geometry().left(), inset);
        EXPECT_EQ(list.viewport()->geometry().right(), 99 - inset);
        EXPECT_EQ(list.viewport()->geometry().bottom(), 79 - inset);

        const QImage image = Grab(list);
        int redPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool edge = x == 0 || y == 0 || x == 99 || y == 79;
                const bool isRed = (image.pixel(x, y) | 0xFF000000u) == kRed;
                redPixels += isRed ? 1 : 0;
                if (paintMode == PAINT_BORDER) {
                    EXPECT_EQ(isRed, edge) << x << "," << y;
                }
            }
        }
        if (paintMode == 0) {
            EXPECT_EQ(redPixels, 0);
        }
    }
}

// Counts the paints a widget receives.
class CPaintCounter : public QObject {
public:
    int m_nPaints = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        m_nPaints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

TEST_F(ListHeaderTest, PointerLeavingTheHeaderEndsTrackingAndRepaintsItOnce) {
    CStandardListCtrl list;
    list.resize(200, 80);
    list.InsertColumn(0, QStringLiteral("Name"), Qt::AlignLeft, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QWidget* headerClient = list.m_header.viewport();
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 5), headerClient->mapToGlobal(QPointF(30, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(headerClient, &move);
    EXPECT_TRUE(list.m_header.m_bMouseTracking);

    QApplication::processEvents();
    CPaintCounter counter;
    headerClient->installEventFilter(&counter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&list.m_header, &leave);
    EXPECT_FALSE(list.m_header.m_bMouseTracking);
    QApplication::processEvents();
    EXPECT_EQ(counter.m_nPaints, 1);
}

TEST_F(ListHeaderTest, HeaderTextColorTakesOnlyAnRgbText) {
    CStandardListCtrl list;
    const struct {
        const char* text;
        QRgb expected;
    } cases[] = {
        {"244,245,247", 0xFFF4F5F7}, {"white", 0xFFF4F5F7},    {"", 0xFFF4F5F7},
        {"1,2", 0xFFF4F5F7},         {"6,65,105", 0xFF064169},
    };
    for (const auto& c : cases) {
        list.SetHeaderTextColor(QString::fromUtf8(c.text));
        EXPECT_EQ(list.m_header.m_textColor, c.expected) << c.text;
    }
}

TEST_F(ListHeaderTest, HeaderTextColorWhiteLeavesTheDefaultBlack) {
    CStandardListCtrl list;
    list.SetHeaderTextColor(QStringLiteral("white"));
    EXPECT_EQ(list.m_header.m_textColor, kBlack);
}

}  // namespace

// SPDX-License-Identifier: MIT
// Row and header heights of the device list, built by the creation passes from each shipped
// layout variant and filled with Latin, Chinese and Japanese rows. CTest runs this program once
// per locale: the heights must not depend on the locale, the rows' content, or which fallback
// face the desktop picks for a script the list's own face lacks.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

#include "skin/creation/LayoutCreationPasses.h"
#include "skin/frame/BasicLayoutFrame.h"
#include "skin/lists/StandardListCtrl.h"
#include "tests/gui/skin/SkinTestSupport.h"

namespace {

const QString kSources = QStringLiteral(LUMISCA_SOURCE_DIR);

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
// Every shipped variant gives its list a 13-pixel font. In Tahoma (English, Chinese) a row is
// one clear pixel, 13 pixels up and 4 down from the baseline, and the grid line's pixel row, and
// the header a default of 20 times 0.9. The Japanese layout's MS Mincho is drawn in the Noto
// Mincho, whose line reaches 15 pixels up: rows of 21, a header of 22 times 0.9.
struct VariantHeights {
    int row;
    int header;
};
VariantHeights HeightsOf(const std::string& variant) {
    return variant == "ja" ? VariantHeights{21, 19} : VariantHeights{19, 17};
}

// Rows as the main dialog inserts them, the top row first.
using Rows = std::vector<std::array<const char*, 3>>;

const Rows kLatin = {{"nas-office", "198.18.0.21", "HomeNas"},
                     {"Backup jpg", "198.18.0.37", "HomeNas Pro"}};
const Rows kChineseOnTop = {{"存储服务器", "198.18.0.22", "HomeNas"},
                            {"nas-office", "198.18.0.21", "HomeNas"}};
const Rows kJapaneseOnTop = {{"ストレージ箱", "198.18.0.23", "ホームNAS"},
                             {"nas-office", "198.18.0.21", "HomeNas"}};
const Rows kMixed = {{"Ágüé存储ストg", "198.18.0.24", "設備jÉ"},
                     {"存储服务器", "198.18.0.22", "ホームNAS"},
                     {"nas-office", "198.18.0.21", "HomeNas"}};

// Whether a pixel is ink of a text: clearly darker than the white rows and their grey lines.
bool IsInk(QRgb pixel) {
    return qRed(pixel) < 0xE0 || qGreen(pixel) < 0xE0 || qBlue(pixel) < 0xE0;
}

QRect InkIn(const QImage& image, const QRect& area, bool (*ink)(QRgb)) {
    QRect bounds;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (ink(image.pixel(x, y))) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Height of the ink of `text` drawn in `font` with nothing to clip it.
int UnclippedInkHeight(const QFont& font, const QString& text) {
    QImage canvas(400, 120, QImage::Format_RGB32);
    canvas.fill(kWhite);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(kBlack));
        painter.drawText(QPointF(10, 60), text);
    }
    return InkIn(canvas, canvas.rect(), IsInk).height();
}

bool IsWhiteTitleInk(QRgb pixel) {
    return qRed(pixel) > 0x20 || qGreen(pixel) > 0x20 || qBlue(pixel) > 0x20;
}

class CTestFrame : public CBasicLayoutFrame {};

class ListMetricsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        m_frame.InitLayout(
            kSources + QStringLiteral("/resources/layouts/WndLayoutInfo_%1.xml").arg(GetParam()),
            201, QStringLiteral("Standard"));
        RunCreationPasses(m_frame, &m_parent);
        m_list = dynamic_cast<CStandardListCtrl*>(m_frame.FindListCtrl(2105));
        ASSERT_NE(m_list, nullptr);
        // The header as the main dialog sets it, on plain black so that its titles are easy to
        // find; pictures do not change its height.
        CStandardHeaderCtrl& header = m_list->m_header;
        header.m_nPaintMode = PAINT_BGCOLOR;
        header.m_bgColor = kBlack;
        m_list->SetHeaderFont(Text("SEARCH_DEVICE_LIST_HEADER_FONT_NAME"),
                              Text("SEARCH_DEVICE_LIST_HEADER_FONT_SIZE").toInt());
        m_list->SetHeaderTextColor(QStringLiteral("255,255,255"));
        header.m_fHeightScale = 0.9f;
        m_list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
        m_list->InsertColumn(0, Text("SEARCH_DEVICE_LIST_ITEM_NAME"), Qt::AlignLeft, 96);
        m_list->InsertColumn(1, Text("SEARCH_DEVICE_LIST_ITEM_IP"), Qt::AlignHCenter, 122);
        m_list->InsertColumn(2, Text("SEARCH_DEVICE_LIST_ITEM_TYPE"), Qt::AlignHCenter, 88);
        m_parent.resize(328, 245);
        m_parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }

    QString Text(const char* key) const {
        return m_frame.GetLayoutString(QString::fromLatin1(key));
    }

    void Fill(const Rows& rows) {
        m_list->DeleteAllItems();
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            m_list->InsertItem(0, QString());
            for (int column = 0; column < 3; ++column) {
                m_list->SetItemText(0, column, QString::fromUtf8((*row)[column]));
            }
        }
        QApplication::processEvents();
    }

    int RowHeight(int row) const {
        return m_list->visualItemRect(m_list->topLevelItem(row)).height();
    }

    // No ink on a row's first or last pixel row (the grid line's), and every cell's ink as tall
    // as its text drawn unclipped.
    void ExpectRowsClearOfTheirEdges(const Rows& rows) {
        const QImage image = Grab(*m_list->viewport());
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            const QRect item = m_list->visualItemRect(m_list->topLevelItem(row));
            for (int column = 0; column < 3; ++column) {
                const int left = m_list->columnViewportPosition(column);
                // The cell less its grid line on the right.
                const QRect cell(left, item.top(), m_list->columnWidth(column) - 1, item.height());
                const QRect ink = InkIn(image, cell, IsInk);
                const QString text = QString::fromUtf8(rows[row][column]);
                ASSERT_FALSE(ink.isEmpty()) << text.toStdString();
                EXPECT_GT(ink.top(), item.top()) << text.toStdString();
                EXPECT_LT(ink.bottom(), item.bottom()) << text.toStdString();
                EXPECT_EQ(ink.height(), UnclippedInkHeight(m_list->font(), text))
                    << text.toStdString();
            }
        }
    }

    CTestAppGuard m_app;
    QWidget m_parent;
    CTestFrame m_frame;
    CStandardListCtrl* m_list = nullptr;
};

TEST_P(ListMetricsTest, RowsKeepOneHeightWhateverTheirContentAndClearTheirEdges) {
    for (const Rows* rows : {&kLatin, &kChineseOnTop, &kJapaneseOnTop, &kMixed}) {
        Fill(*rows);
        const std::string top = (*rows)[0][0];
        for (int row = 0; row < static_cast<int>(rows->size()); ++row) {
            EXPECT_EQ(RowHeight(row), HeightsOf(GetParam()).row)
                << GetParam() << ", top row " << top;
        }
        ExpectRowsClearOfTheirEdges(*rows);
    }
}

TEST_P(ListMetricsTest, HeaderIsAsHighAsTheListsFontAsksAndNoTitleIsClipped) {
    Fill(kMixed);
    CStandardHeaderCtrl& header = m_list->m_header;
    EXPECT_EQ(header.height(), HeightsOf(GetParam()).header) << GetParam();
    const QImage image = Grab(*header.viewport());
    ASSERT_NE(header.m_pFont, nullptr);
    for (int column = 0; column < 3; ++column) {
        const QString title = m_list->headerItem()->text(column);
        const QRect cell(header.sectionViewportPosition(column), 0, header.sectionSize(column),
                         image.height());
        const QRect ink = InkIn(image, cell, IsWhiteTitleInk);
        ASSERT_FALSE(ink.isEmpty()) << title.toStdString();
        QImage canvas(400, 120, QImage::Format_RGB32);
        canvas.fill(kBlack);
        {
            QPainter painter(&canvas);
            painter.setFont(*header.m_pFont);
            painter.setPen(QColor::fromRgba(kWhite));
            painter.drawText(QPointF(10, 60), title);
        }
        EXPECT_EQ(ink.height(), InkIn(canvas, canvas.rect(), IsWhiteTitleInk).height())
            << title.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedVariants, ListMetricsTest,
                         ::testing::Values("en", "zh_CN", "zh_TW", "ja"));

}  // namespace

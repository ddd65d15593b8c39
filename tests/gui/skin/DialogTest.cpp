// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include "skin/buttons/StandardButton.h"
#include "skin/dialogs/BasicNoneBorderDlg.h"
#include "skin/dialogs/CaptionDrag.h"
#include "skin/frame/DialogItems.h"
#include "skin/statics/ShowImageCtrl.h"
#include "tests/gui/skin/SkinTestSupport.h"

namespace {

constexpr QRgb kKey = REGION_KEY_COLOR;
constexpr QRgb kWhite = 0xFFFFFFFF;

// The dialog with its window drag observed and its layout state open to the test.
class CProbeDialog : public CBasicNoneBorderDlg {
public:
    int m_nDrags = 0;
    int m_nInits = 0;

    bool StartWindowDrag() override {
        ++m_nDrags;
        return true;
    }
    bool OnInitDialog() override {
        ++m_nInits;
        return true;
    }
    size_t FontCount() const { return m_layoutFonts.size(); }
    const DialogInfoRecord& Info() const { return m_dialogInfo; }
    template <class T>
    bool Store(int id, std::unique_ptr<T> ctrl);
    void PaintAndCapture(QImage& buffer) {
        QPainter painter(&buffer);
        CaptureStaticBackgrounds(this, painter);
        CaptureButtonBackgrounds(this, painter);
    }
};

template <>
bool CProbeDialog::Store(int id, std::unique_ptr<CBasicCtrl> ctrl) {
    return StoreCtrl(m_staticCtrls, id, std::move(ctrl));
}

template <>
bool CProbeDialog::Store(int id, std::unique_ptr<CBasicButton> ctrl) {
    return StoreCtrl(m_buttonCtrls, id, std::move(ctrl));
}

// A plain skinned dialog that records its size deltas.
class CTrackingDialog : public CBasicDialog {
public:
    std::vector<QSize> m_deltas;
    void OnSizeDelta(int dx, int dy) override { m_deltas.emplace_back(dx, dy); }
};

// A 30 x 40 bitmap, white but for key-coloured runs.
QImage RegionFixture() {
    QImage bitmap(30, 40, QImage::Format_RGB32);
    bitmap.fill(kWhite);
    auto run = [&bitmap](int y, int from, int to) {
        for (int x = from; x <= to; ++x) {
            bitmap.setPixel(x, y, kKey);
        }
    };
    run(0, 0, 4);    // upper left corner
    run(0, 25, 29);  // a run to the right edge
    run(1, 0, 2);
    run(2, 10, 10);  // one pixel inside
    run(5, 0, 29);   // a whole row
    run(34, 7, 8);   // last scanned row
    run(35, 0, 9);   // not scanned
    return bitmap;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString WriteLayout(const QString& name, const QByteArray& xml) {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        return file.fileName();
    }

    CTestAppGuard m_app;
    QTemporaryDir m_dir;
};

TEST_F(DialogTest, RegionIsTheClientLessKeyPixelsOfTheFirst35Rows) {
    const QRegion region =
        CBasicNoneBorderDlg::RegionFromBitmap(RegionFixture(), QRect(0, 0, 30, 40));
    const struct {
        int x;
        int y;
        bool inside;
    } cases[] = {{0, 0, false},  {4, 0, false}, {5, 0, true},   {24, 0, true},  {25, 0, false},
                 {29, 0, false}, {2, 1, false}, {3, 1, true},   {29, 1, true},  {9, 2, true},
                 {10, 2, false}, {11, 2, true}, {0, 5, false},  {15, 5, false}, {29, 5, false},
                 {0, 4, true},   {0, 6, true},  {7, 34, false}, {8, 34, false}, {9, 34, true},
                 {0, 35, true},  {9, 35, true}, {29, 39, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(region.contains(QPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
    }
    EXPECT_FALSE(region.contains(QPoint(30, 0))) << "nothing outside the client";
}

TEST_F(DialogTest, RegionWithoutKeyColourIsTheWholeClient) {
    QImage plain(30, 40, QImage::Format_RGB32);
    plain.fill(kWhite);
    plain.setPixel(3, 36, kKey);
    EXPECT_EQ(CBasicNoneBorderDlg::RegionFromBitmap(plain, QRect(0, 0, 30, 40)),
              QRegion(0, 0, 30, 40));
}

TEST_F(DialogTest, WindowRegionIsRebuiltAtEverySizeChange) {
    const QString path = m_dir.filePath("shape.bmp");
    ASSERT_TRUE(RegionFixture().save(path, "BMP"));
    CProbeDialog dialog;
    dialog.resize(30, 40);
    dialog.SetRegionBitmap(path);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(50, 60);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return dialog.mask() ==
               CBasicNoneBorderDlg::RegionFromBitmap(RegionFixture(), QRect(0, 0, 50, 60));
    }));
    EXPECT_TRUE(dialog.mask().contains(QPoint(45, 55)));
    EXPECT_FALSE(dialog.mask().contains(QPoint(0, 0)));

    dialog.SetRegionBitmap(m_dir.filePath("missing.bmp"));
    dialog.resize(60, 60);
    QTest::qWait(20);
    EXPECT_FALSE(dialog.mask().contains(QPoint(55, 55))) << "an unreadable bitmap keeps the region";
}

TEST_F(DialogTest, WithoutRegionBitmapTheDialogStaysRectangular) {
    CProbeDialog dialog;
    dialog.resize(30, 40);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.mask().isEmpty());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(DialogTest, RoundRegionCutsTheCorners) {
    CProbeDialog dialog;
    dialog.resize(40, 30);
    dialog.ApplyRoundRegion();
    EXPECT_FALSE(dialog.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(dialog.mask().contains(QPoint(5, 5)));
    EXPECT_TRUE(dialog.mask().contains(QPoint(39, 15)));
}

TEST_F(DialogTest, LeftPressInTheTopBandDragsTheDialog) {
    CProbeDialog dialog;
    dialog.resize(100, 80);
    auto* logo = new CShowImageCtrl(&dialog);
    logo->setGeometry(30, 20, 16, 16);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const struct {
        QWidget* target;
        Qt::MouseButton button;
        int y;
        int drags;
    } cases[] = {
        {&dialog, Qt::LeftButton, 27, 1}, {&dialog, Qt::LeftButton, 28, 0},
        {&dialog, Qt::LeftButton, 0, 1},  {&dialog, Qt::RightButton, 5, 0},
        {logo, Qt::LeftButton, 5, 1},     {logo, Qt::LeftButton, 7, 1},
        {logo, Qt::LeftButton, 8, 0},     {logo, Qt::RightButton, 2, 0},
    };
    const QPoint away(QApplication::startDragDistance(), 0);
    for (const auto& c : cases) {
        const QPoint press(3, c.y);
        const char* where = c.target == logo ? "logo " : "dialog ";
        // A tap, as a touchpad gives it, never starts a move.
        dialog.m_nDrags = 0;
        QTest::mousePress(c.target, c.button, {}, press);
        QTest::mouseRelease(c.target, c.button, {}, press);
        EXPECT_EQ(dialog.m_nDrags, 0) << where << c.y;
        // A drag does, once, when the pointer has gone the drag distance.
        QTest::mousePress(c.target, c.button, {}, press);
        QTest::mouseMove(c.target, press + away / 2);
        EXPECT_EQ(dialog.m_nDrags, 0) << where << c.y;
        QTest::mouseMove(c.target, press + away);
        QTest::mouseMove(c.target, press + 2 * away);
        QTest::mouseRelease(c.target, c.button, {}, press + 2 * away);
        EXPECT_EQ(dialog.m_nDrags, c.drags) << where << c.y;
    }
}

TEST_F(DialogTest, CaptionDragReachesTheWindowSystemOnlyThroughTheDialog) {
    CProbeDialog dialog;
    const QPoint far(3 + QApplication::startDragDistance(), 4);
    using Phase = CCaptionDragEvent::Phase;
    const struct {
        Phase phase;
        QPoint point;
        int drags;
    } steps[] = {
        {Phase::Move, far, 0},              // no press: nothing to follow
        {Phase::Press, QPoint(3, 4), 0},    // armed only
        {Phase::Release, QPoint(3, 4), 0},  // a tap
        {Phase::Move, far, 0},              // after the release: nothing
        {Phase::Press, QPoint(3, 4), 0},
        {Phase::Move, far, 1},        // the drag distance: the move starts
        {Phase::Move, far + far, 1},  // once
    };
    for (const auto& step : steps) {
        CCaptionDragEvent drag(step.phase, step.point);
        QCoreApplication::sendEvent(&dialog, &drag);
        EXPECT_EQ(dialog.m_nDrags, step.drags);
        EXPECT_EQ(drag.GlobalPoint(), step.point);
    }
}

TEST_F(DialogTest, InitialisationRunsOnceBeforeTheFirstShow) {
    CProbeDialog dialog;
    EXPECT_EQ(dialog.m_nInits, 0);
    dialog.show();
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.m_nInits, 1);
}

const char kFixtureLayout[] = R"(<?xml version="1.0" encoding="utf-8"?>
<WindowInformation>
  <DialogInfo DialogID="201" DialogText="Fixture &amp; Co" DialogDiscrip="Fixture">
    <Standard DialogBGPath="" DialogBGColor="10,20,30" DlgPaintMode="8" DlgTextOffSet="0,0"
              DlgTextColor="244,245,247" DialogFont="Tahoma" DialogFontSize="12"
              DialogPos="0,0,200,150">
      <CtrlInfo CtrlID="2110" CtrlClass="Template" CtrlStyle="WS_CHILD|WS_VISIBLE"
                CtrlPos="12,14,80,20" CtrlShow="5" CtrlText="&lt;b&gt;Name&lt;/b&gt;"
                CtrlTextColor="6,65,105" CtrlFont="Tahoma" CtrlFontSize="13" />
      <CtrlInfo CtrlID="2111" CtrlClass="Template" CtrlPos="12,40,80,20" CtrlShow="0"
                CtrlText="Hidden" CtrlTextColor="1,2,3" CtrlFont="Tahoma" CtrlFontSize="12" />
      <CtrlInfo CtrlID="2112" CtrlClass="Template" CtrlPos="1,1,5,5" CtrlShow="5"
                CtrlText="No window" CtrlTextColor="1,2,3" CtrlFont="Tahoma" CtrlFontSize="12" />
    </Standard>
    <StringInfo StringID="SEARCH_DEVICE_LIST_ITEM_IP" StringValue="IP Address" />
  </DialogInfo>
</WindowInformation>
)";

QLabel* AddTemplateLabel(QWidget& dialog, int ctrlId) {
    auto* label = new QLabel(QStringLiteral("template"), &dialog);
    SetDlgCtrlID(*label, ctrlId);
    return label;
}

TEST_F(DialogTest, LayoutFileBuildsTheDialogAndFitsItsTemplateControls) {
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("Fixture"));
    WriteLayout("Fixture/Layout.xml", kFixtureLayout);
    qputenv("LUMISCA_BASE_DIR", m_dir.path().toLocal8Bit());
    CProbeDialog dialog;
    QLabel* shown = AddTemplateLabel(dialog, 2110);
    QLabel* hidden = AddTemplateLabel(dialog, 2111);
    QLabel* other = AddTemplateLabel(dialog, 2199);
    other->setGeometry(1, 2, 3, 4);
    dialog.move(40, 30);
    EXPECT_FALSE(dialog.m_bTrackSize);

    dialog.LoadLayoutFile(QStringLiteral("\\Fixture\\Layout.xml"), 201, QStringLiteral("Standard"));

    EXPECT_TRUE(dialog.m_bTrackSize);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Fixture & Co"));
    EXPECT_EQ(dialog.pos(), QPoint(40, 30));
    EXPECT_EQ(dialog.size(), QSize(200, 150));
    EXPECT_EQ(dialog.Info().DialogPos, (LayoutRect{40, 30, 240, 180}));
    EXPECT_EQ(dialog.m_nPaintMode, 8);
    EXPECT_EQ(dialog.m_bgColor, 0xFF0A141Eu);
    EXPECT_EQ(Grab(dialog).pixel(100, 100), 0xFF0A141Eu) << "DrawBackground fills the colour";
    EXPECT_EQ(dialog.palette().color(QPalette::Window).rgba(), 0xFF0A141Eu);

    EXPECT_EQ(shown->geometry(), QRect(12, 14, 80, 20));
    EXPECT_EQ(shown->text(), QStringLiteral("<b>Name</b>"));
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    EXPECT_TRUE(shown->isVisibleTo(&dialog));
    EXPECT_EQ(shown->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(shown->font().pixelSize(), 13);
    EXPECT_EQ(shown->palette().color(QPalette::WindowText).rgba(), 0xFF064169u);
    EXPECT_FALSE(hidden->isVisibleTo(&dialog));
    EXPECT_EQ(other->geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(other->text(), QStringLiteral("template"));
    EXPECT_EQ(dialog.FontCount(), 2u);

    EXPECT_EQ(dialog.GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_ITEM_IP")),
              QStringLiteral("IP Address"));
    EXPECT_EQ(dialog.GetLayoutString(QStringLiteral("search_device_list_item_ip")), QString());
    CtrlInfoRecord record;
    EXPECT_EQ(dialog.GetCtrlInfo(2110, record), 0);
    EXPECT_EQ(record.CtrlText, QStringLiteral("<b>Name</b>"));
    record.CtrlID = 77;
    EXPECT_EQ(dialog.GetCtrlInfo(2999, record), 1);
    EXPECT_EQ(record.CtrlID, 77);

    QLabel* later = AddTemplateLabel(dialog, 2112);
    later->ensurePolished();
    EXPECT_EQ(later->palette().color(QPalette::WindowText).rgba(), 0xFF010203u)
        << "a child made after the layout takes its record's text colour too";

    dialog.CreateLayoutCtrls();
    EXPECT_EQ(dialog.FontCount(), 3u) << "one font per fitted control of the last build only";
    qunsetenv("LUMISCA_BASE_DIR");
}

TEST_F(DialogTest, ShippedEnglishLayoutAnswersItsLookups) {
    CProbeDialog dialog;
    dialog.InitLayout(QStringLiteral(LUMISCA_SOURCE_DIR "/resources/layouts/WndLayoutInfo_en.xml"),
                      201, QStringLiteral("Standard"));
    EXPECT_EQ(dialog.size(), QSize(328, 245));
    EXPECT_EQ(dialog.GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_ITEM_IP")),
              QStringLiteral("IP Address"));
    CtrlInfoRecord record;
    EXPECT_EQ(dialog.GetCtrlInfo(2105, record), 0);
    EXPECT_EQ(record.CtrlClass, QStringLiteral("StandardListCtrl"));
    EXPECT_EQ(dialog.GetCtrlInfo(2110, record), 1);
    EXPECT_EQ(record.CtrlClass, QStringLiteral("StandardListCtrl"));
}

TEST_F(DialogTest, MissingLayoutLeavesTheDialogWithoutLayout) {
    CProbeDialog dialog;
    dialog.resize(50, 40);
    const QColor window = dialog.palette().color(QPalette::Window);
    dialog.InitLayout(m_dir.filePath("missing.xml"), 201, QStringLiteral("Standard"));
    EXPECT_TRUE(dialog.Info().Ctrls.empty());
    EXPECT_EQ(dialog.palette().color(QPalette::Window), window) << "no DialogBGColor, no brush";
    EXPECT_TRUE(dialog.GetLayoutString(QStringLiteral("SEARCH_DEVICE_LIST_ITEM_IP")).isEmpty());
    EXPECT_TRUE(dialog.IsLayoutReady());
}

TEST_F(DialogTest, SizeTrackingReportsDeltasOnceLoaded) {
    // A framed window, wider than Windows' least width of one (its title bar's buttons).
    CTrackingDialog dialog;
    dialog.resize(200, 80);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.m_deltas.empty());
    EXPECT_EQ(dialog.m_rcLastClient, QRect(0, 0, 200, 80));
    dialog.m_bTrackSize = true;
    dialog.resize(210, 75);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.m_deltas.size() == 1u; }));
    EXPECT_EQ(dialog.m_deltas[0], QSize(10, -5));
}

TEST_F(DialogTest, LayoutFontsAreCutTo31CharactersAndSizedInPixels) {
    CProbeDialog dialog;
    QFont* font = dialog.CreateLayoutFont(QStringLiteral("Tahoma"), 13);
    EXPECT_EQ(font->family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(font->pixelSize(), 13);
    EXPECT_EQ(font->weight(), QFont::Normal);
    EXPECT_FALSE(font->italic());
    const QString longFace(40, QLatin1Char('F'));
    EXPECT_EQ(dialog.CreateLayoutFont(longFace, 12)->family(), longFace.left(31));
    EXPECT_EQ(dialog.FontCount(), 2u);
    dialog.DestroyLayoutFonts();
    EXPECT_EQ(dialog.FontCount(), 0u);
}

TEST_F(DialogTest, TablesOwnTheirControlsAndKeepTheFirstOfAnIdentifier) {
    CProbeDialog dialog;
    auto first = std::make_unique<CStandardButton>(&dialog);
    auto second = std::make_unique<CStandardButton>(&dialog);
    QPointer<QWidget> firstWindow = first.get();
    QPointer<QWidget> secondWindow = second.get();
    EXPECT_TRUE(dialog.Store<CBasicButton>(2107, std::move(first)));
    EXPECT_FALSE(dialog.Store<CBasicButton>(2107, std::move(second)));
    EXPECT_TRUE(secondWindow.isNull());
    EXPECT_EQ(dialog.FindButtonCtrl(2107), firstWindow.data());
    EXPECT_EQ(dialog.FindButtonCtrl(2108), nullptr);
    EXPECT_EQ(dialog.FindStaticCtrl(2107), nullptr);
    dialog.DestroyLayoutCtrls();
    EXPECT_TRUE(firstWindow.isNull());
    EXPECT_EQ(dialog.FindButtonCtrl(2107), nullptr);
}

TEST_F(DialogTest, CapturesHandEachControlThePieceOfTheDialogUnderIt) {
    CProbeDialog dialog;
    dialog.resize(60, 40);
    auto logo = std::make_unique<CShowImageCtrl>(&dialog);
    logo->setGeometry(10, 5, 20, 10);
    logo->m_nPaintMode = PAINT_PARENT;
    CBasicCtrl* ctrl = logo.get();
    dialog.Store<CBasicCtrl>(2101, std::move(logo));
    QImage buffer(60, 40, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            buffer.setPixel(x, y, qRgb(x * 4, y * 6, 9));
        }
    }
    dialog.PaintAndCapture(buffer);
    EXPECT_EQ(Grab(*ctrl), buffer.copy(10, 5, 20, 10).convertToFormat(QImage::Format_RGB32));
}

}  // namespace

// SPDX-License-Identifier: MIT
// A borderless skinned window built from a fixture layout with one control of each display and
// button kind, on the shipped pictures. Run under a real X server: it shows itself for a while
// (for a screenshot), or with --check grabs the screen and checks its region, slices and texts.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "skin/buttons/CheckBoxButton.h"
#include "skin/dialogs/BasicNoneBorderDlg.h"
#include "skin/frame/LayoutFonts.h"

namespace {

const char kLayout[] = R"(<?xml version="1.0" encoding="utf-8"?>
<WindowInformation>
  <DialogInfo DialogID="201" DialogText="Skin showcase" DialogDiscrip="Showcase">
    <Standard DialogBGPath="\Pic\SearchDevice_BlackGround.png" DialogBGColor="255,255,255"
              DlgPaintMode="8" DlgTextOffSet="0,0" DlgTextColor="244,245,247" DialogFont="Tahoma"
              DialogFontSize="12" DialogPos="0,0,328,245">
      <CtrlInfo CtrlID="2101" CtrlBGPath="\Pic\logo.png" CtrlBGStatusCount="1" CtrlPaintMode="4"
                CtrlClass="ShowImageCtrl" CtrlStyle="WS_CHILD|WS_VISIBLE" CtrlPos="7,7,16,16"
                CtrlShow="5" />
      <CtrlInfo CtrlID="2102" CtrlPaintMode="4" CtrlClass="ShowTextCtrl"
                CtrlStyle="WS_CHILD|WS_VISIBLE" CtrlPos="30,4,270,25" CtrlShow="5"
                CtrlText="Skin showcase &amp; co" CtrlTextOffSet="0,0" CtrlTextColor="244,245,247"
                CtrlFont="Tahoma" CtrlFontSize="21" />
      <CtrlInfo CtrlID="2103" CtrlBGPath="\Pic\close.png" CtrlBGStatusCount="4" CtrlPaintMode="4"
                CtrlClass="StandardButton" CtrlStyle="WS_CHILD|WS_VISIBLE" CtrlPos="300,10,11,11"
                CtrlShow="5" CtrlText="" CtrlFont="Tahoma" CtrlFontSize="12" />
      <CtrlInfo CtrlID="2104" CtrlBGPath="\Pic\Brush.png" CtrlBGStatusCount="1" CtrlPaintMode="4"
                CtrlClass="ShowTextImageCtrl" CtrlStyle="WS_CHILD|WS_VISIBLE"
                CtrlPos="10,60,280,15" CtrlShow="5" CtrlText="Text over a picture slice"
                CtrlTextOffSet="15,1" CtrlTextColor="244,245,247" CtrlFont="Tahoma"
                CtrlFontSize="12" />
      <CtrlInfo CtrlID="2105" CtrlBGPath="\Pic\radio.png" CtrlBGStatusCount="2" CtrlPaintMode="4"
                CtrlClass="RadioBoxButton" CtrlStyle="WS_CHILD|WS_VISIBLE|WS_GROUP"
                CtrlPos="20,100,120,16" CtrlShow="5" CtrlText="Radio one" CtrlTextOffSet="22,0"
                CtrlTextColor="6,65,105" CtrlFont="Tahoma" CtrlFontSize="12" />
      <CtrlInfo CtrlID="2106" CtrlBGPath="\Pic\radio.png" CtrlBGStatusCount="2" CtrlPaintMode="4"
                CtrlClass="RadioBoxButton" CtrlStyle="WS_CHILD|WS_VISIBLE" CtrlPos="20,122,120,16"
                CtrlShow="5" CtrlText="Radio two" CtrlTextOffSet="22,0" CtrlTextColor="6,65,105"
                CtrlFont="Tahoma" CtrlFontSize="12" />
      <CtrlInfo CtrlID="2107" CtrlBGPath="\Pic\ButtonMax.png" CtrlBGStatusCount="4"
                CtrlPaintMode="4" CtrlClass="StandardButton" CtrlStyle="WS_CHILD|WS_VISIBLE"
                CtrlPos="18,210,79,23" CtrlShow="5" CtrlText="Log In" CtrlTextOffSet="0,6"
                CtrlTextColor="244,245,247" CtrlFont="Tahoma" CtrlFontSize="12" />
      <CtrlInfo CtrlID="2108" CtrlBGPath="\Pic\ButtonMax.png" CtrlBGStatusCount="4"
                CtrlPaintMode="4" CtrlClass="DriftButton" CtrlStyle="WS_CHILD|WS_VISIBLE"
                CtrlPos="127,210,79,23" CtrlShow="5" CtrlText="Drift" CtrlTextOffSet="0,6"
                CtrlTextColor="244,245,247" CtrlFont="Tahoma" CtrlFontSize="12"
                CtrlDiscrip="A drift button's tip" />
      <CtrlInfo CtrlID="2109" CtrlBGPath="\Pic\check.png" CtrlBGStatusCount="8" CtrlPaintMode="4"
                CtrlClass="CheckBoxButton" CtrlStyle="WS_CHILD|WS_VISIBLE" CtrlPos="170,100,120,16"
                CtrlShow="5" CtrlText="Check box" CtrlTextOffSet="22,0" CtrlTextColor="6,65,105"
                CtrlFont="Tahoma" CtrlFontSize="12" />
    </Standard>
  </DialogInfo>
</WindowInformation>
)";

const char* const kShippedPictures[] = {"SearchDevice_BlackGround.png",
                                        "SearchDevice_BlackGround.bmp",
                                        "logo.png",
                                        "close.png",
                                        "Brush.png",
                                        "ButtonMax.png"};

// Check box (8 states) and radio (2 states) strips of 16 x 16 slices.
const QRgb kStripColors[] = {0xFFC00000, 0xFF00C000, 0xFF0000C0, 0xFF808000,
                             0xFF800080, 0xFF008080, 0xFF404040, 0xFFC06000};

void WriteStrip(const QString& path, int count) {
    QImage strip(16 * count, 16, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < count; ++i) {
        painter.fillRect(i * 16 + 1, 1, 14, 14, QColor::fromRgba(kStripColors[i]));
    }
    painter.end();
    strip.save(path, "PNG");
}

// The main dialog's way of painting: picture, then each control keeps what lies under it.
class CShowcaseDlg : public CBasicNoneBorderDlg {
public:
    void CreateLayoutCtrls() override {
        CBasicLayoutFrame::CreateLayoutCtrls();
        for (const char* className :
             {"StandardButton", "RadioBoxButton", "CheckBoxButton", "DriftButton", "ShowTextCtrl",
              "ShowImageCtrl", "ShowTextImageCtrl"}) {
            CreateCtrlsOfClass(this, QString::fromLatin1(className));
        }
    }

    void DrawBackground(QPainter& paintContext) override {
        PaintBackground(nullptr, this, paintContext);
        CaptureButtonBackgrounds(this, paintContext);
        CaptureStaticBackgrounds(this, paintContext);
    }

    CBasicButton* Button(int ctrlId) const { return FindButtonCtrl(ctrlId); }
};

bool PrepareBaseFolder(const QString& base) {
    const QString pictures = base + "/Pic";
    if (!QDir().mkpath(pictures)) {
        return false;
    }
    for (const char* name : kShippedPictures) {
        const QString from = QStringLiteral(LUMISCA_SOURCE_DIR "/resources/pictures/") + name;
        if (!QFile::copy(from, pictures + "/" + name)) {
            return false;
        }
    }
    WriteStrip(pictures + "/check.png", 8);
    WriteStrip(pictures + "/radio.png", 2);
    QFile layout(base + "/Layout.xml");
    return layout.open(QIODevice::WriteOnly) && layout.write(kLayout) > 0;
}

int g_failures = 0;

void Expect(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    g_failures += ok ? 0 : 1;
}

int CountNear(const QImage& image, const QRect& area, QRgb color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += (qAbs(qRed(p) - qRed(color)) + qAbs(qGreen(p) - qGreen(color)) +
                      qAbs(qBlue(p) - qBlue(color))) < 30;
        }
    }
    return count;
}

// What the screen shows of the window, against the pictures it was built from.
void Check(CShowcaseDlg& dialog, const QString& base) {
    const QImage screen = dialog.screen()->grabWindow(0).toImage();
    const QPoint at = dialog.geometry().topLeft();
    const auto shown = [&](int x, int y) { return screen.pixel(at + QPoint(x, y)) | 0xFF000000; };
    const QImage picture =
        QImage(base + "/Pic/SearchDevice_BlackGround.png").convertToFormat(QImage::Format_RGB32);
    const QRgb root = screen.pixel(at - QPoint(10, 10));
    Expect(shown(0, 0) == root && shown(327, 0) == root, "upper corners cut out");
    Expect(shown(0, 244) == picture.pixel(0, 244), "lower corners square");
    Expect(shown(160, 160) == picture.pixel(160, 160), "dialog picture");
    Expect(shown(200, 190) == picture.pixel(200, 190), "dialog picture, lower right");
    Expect(CountNear(screen, QRect(at + QPoint(30, 4), QSize(270, 25)), 0xFFF4F5F7) > 30,
           "title text drawn");
    Expect(CountNear(screen, QRect(at + QPoint(25, 60), QSize(200, 15)), 0xFFF4F5F7) > 30,
           "text over the picture slice drawn");
    Expect(CountNear(screen, QRect(at + QPoint(18, 210), QSize(79, 23)), 0xFFF4F5F7) > 10,
           "button text drawn");
    Expect(shown(178, 108) == kStripColors[0], "check box: unchecked normal slice");
    Expect(shown(28, 108) == kStripColors[0], "radio: unchecked slice");
    // Layouts cannot mark dialog groups, so the radio group spans every later button: the radio
    // click comes first, or it would clear the check box again.
    dialog.Button(2105)->click();
    dialog.Button(2109)->click();
    QApplication::processEvents();
    dialog.repaint();
    const QImage after = dialog.screen()->grabWindow(0).toImage();
    Expect((after.pixel(at + QPoint(178, 108)) | 0xFF000000) == kStripColors[4],
           "check box: checked slice after a click");
    Expect((after.pixel(at + QPoint(28, 108)) | 0xFF000000) == kStripColors[1],
           "radio: checked slice after a click");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallLayoutFonts();
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    QTemporaryDir base;
    if (!base.isValid() || !PrepareBaseFolder(base.path())) {
        std::fprintf(stderr, "cannot prepare the base folder\n");
        return 2;
    }
    qputenv("LUMISCA_BASE_DIR", base.path().toLocal8Bit());
    CShowcaseDlg dialog;
    dialog.SetRegionBitmap(base.path() + "/Pic/SearchDevice_BlackGround.bmp");
    dialog.move(40, 40);
    dialog.LoadLayoutFile(QStringLiteral("\\Layout.xml"), 201, QStringLiteral("Standard"));
    dialog.show();
    QTimer::singleShot(check ? 1500 : 60000, &app, [&] {
        if (check) {
            Check(dialog, base.path());
        }
        app.quit();
    });
    app.exec();
    return g_failures == 0 ? 0 : 1;
}

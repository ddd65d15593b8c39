// SPDX-License-Identifier: MIT
#include "tests/gui/skin/SkinTestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include "skin/creation/LayoutCreationPasses.h"
#include "skin/frame/LayoutFonts.h"

const std::vector<QRgb> kSliceColors = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                        0xFFFF00FF, 0xFF00FFFF, 0xFF808080, 0xFFFF8000};

void EnsureTestApp() {
    static int argc = 1;
    static char name[] = "skin-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        InstallLayoutFonts();
        return made;
    }();
    (void)app;
}

QString WriteStrip(const QTemporaryDir& dir, const QString& name, int count, int sliceWidth,
                   int height) {
    QImage strip(count * sliceWidth, height, QImage::Format_ARGB32);
    QPainter painter(&strip);
    for (int i = 0; i < count; ++i) {
        painter.fillRect(i * sliceWidth, 0, sliceWidth, height, QColor::fromRgba(kSliceColors[i]));
    }
    painter.end();
    const QString path = dir.filePath(name);
    strip.save(path, "PNG");
    return path;
}

QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect InkBounds(const QImage& image, QRgb background) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) | 0xFF000000u) != (background | 0xFF000000u)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

bool CopyShippedPictures(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        return false;
    }
    const QDir shipped(QStringLiteral(LUMISCA_SOURCE_DIR "/resources/pictures"));
    for (const QString& name : shipped.entryList(QDir::Files)) {
        QFile::copy(shipped.filePath(name), folder + u'/' + name);
    }
    return true;
}

void CCreatedLayoutWindow::CreateLayoutCtrls() {
    DestroyLayoutFonts();
    DestroyLayoutCtrls();
    RunCreationPasses(*this, this);
}

void CCreatedLayoutWindow::DrawBackground(QPainter& paintContext) {
    PaintBackground(nullptr, this, paintContext);
    CaptureButtonBackgrounds(this, paintContext);
    CaptureStaticBackgrounds(this, paintContext);
}

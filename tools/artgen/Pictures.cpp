// SPDX-License-Identifier: MIT
#include "tools/artgen/Pictures.h"

#include <algorithm>

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "tools/artgen/Palette.h"

namespace {

constexpr int kWidth = 328;
constexpr int kHeight = 245;
constexpr int kTitleHeight = 28;
constexpr QRect kListArea{10, 50, 308, 141};
constexpr int kFooterTop = 209;  // below the waiting text, above the buttons

// Pixels cut from each end of the top rows: they round the two upper corners of the window.
constexpr int kCornerCut[] = {5, 3, 2, 1};

// The shape bitmap's key colour; no other pixel of it may carry this colour.
const QColor kRegionKey{210, 10, 10};

QImage Transparent(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QLinearGradient Vertical(qreal top, qreal bottom, const QColor& from, const QColor& to) {
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

QColor WithAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

void PaintTitleBand(QPainter& p) {
    p.fillRect(0, 0, kWidth, kTitleHeight,
               Vertical(0, kTitleHeight, palette::kTitleTop, palette::kTitleBottom));
    // A soft glow behind the logo, fading before the title text ends.
    QRadialGradient glow(QPointF(15, 14), 90);
    glow.setColorAt(0, WithAlpha(palette::kAccent, 70));
    glow.setColorAt(1, WithAlpha(palette::kAccent, 0));
    p.fillRect(0, 0, kWidth, kTitleHeight, glow);
    p.fillRect(0, 0, kWidth, kTitleHeight / 2, QColor(255, 255, 255, 10));
    p.fillRect(0, kTitleHeight, kWidth, 1, palette::kTitleRule);
    p.fillRect(0, kTitleHeight + 1, kWidth, 1, QColor(0, 0, 0, 70));
}

void PaintBody(QPainter& p) {
    p.fillRect(0, kTitleHeight, kWidth, kHeight - kTitleHeight,
               Vertical(kTitleHeight, kHeight, palette::kBodyTop, palette::kBodyBottom));
    // Caption marker left of the "Device List" text.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kAccent);
    p.drawRoundedRect(QRectF(19, 35, 3, 10), 1.5, 1.5);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The list well: a dark rim, then white.
    p.fillRect(kListArea.adjusted(-1, -1, 1, 1), palette::kListShadow);
    p.fillRect(kListArea, palette::kListFill);
    // The button footer, a shade darker, under a faint rule.
    p.fillRect(0, kFooterTop, kWidth, kHeight - kFooterTop, QColor(0, 0, 0, 40));
    p.fillRect(8, kFooterTop, kWidth - 16, 1, QColor(255, 255, 255, 22));
}

// The outline, stepping round the cut corners pixel by pixel.
void PaintOutline(QImage& image) {
    const QRgb outline = palette::kOutline.rgba();
    for (int x = 0; x < kWidth; ++x) {
        image.setPixel(x, 0, outline);
        image.setPixel(x, kHeight - 1, outline);
    }
    for (int y = 0; y < kHeight; ++y) {
        const int cut = y < 4 ? kCornerCut[y] : 0;
        const int previous = y == 0 ? cut : (y - 1 < 4 ? kCornerCut[y - 1] : 0);
        for (int x = cut; x <= std::max(cut, previous - 1); ++x) {
            image.setPixel(x, y, outline);
            image.setPixel(kWidth - 1 - x, y, outline);
        }
    }
}

void CutCorners(QImage& image, const QRgb cut) {
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < kCornerCut[y]; ++x) {
            image.setPixel(x, y, cut);
            image.setPixel(kWidth - 1 - x, y, cut);
        }
    }
}

void PaintButtonFace(QPainter& p, const QRectF& box, const palette::Face& face, qreal radius) {
    p.setPen(face.frame);
    p.setBrush(Vertical(box.top(), box.bottom(), face.top, face.bottom));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    const qreal y = box.top() + 1.5;
    if (face.highlightAlpha > 0) {
        p.setPen(QPen(QColor(255, 255, 255, face.highlightAlpha), 1));
    } else {
        p.setPen(QPen(QColor(0, 0, 0, 80), 1));  // pressed: a shadow under the top edge
    }
    p.drawLine(QPointF(box.left() + radius, y), QPointF(box.right() - radius, y));
}

const palette::Face* const kButtonFaces[] = {&palette::kButtonNormal, &palette::kButtonHover,
                                             &palette::kButtonPressed, &palette::kButtonDisabled};

}  // namespace

QImage MakeBackground() {
    QImage image = Transparent(kWidth, kHeight);
    {
        QPainter p(&image);
        PaintBody(p);
        PaintTitleBand(p);
    }
    PaintOutline(image);
    CutCorners(image, qRgba(0, 0, 0, 0));
    return image;
}

QImage MakeRegionBitmap() {
    QImage image = MakeBackground().convertToFormat(QImage::Format_RGB888);
    const QColor nudged(211, 10, 10);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == kRegionKey) {
                image.setPixelColor(x, y, nudged);
            }
        }
    }
    CutCorners(image, kRegionKey.rgb());
    return image;
}

QImage MakeBrush() {
    QImage image = Transparent(224, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(0, 0, 224, 0);
    fade.setColorAt(0, QColor(4, 26, 46, 210));
    fade.setColorAt(0.55, QColor(4, 26, 46, 150));
    fade.setColorAt(1, QColor(4, 26, 46, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fade);
    p.drawRoundedRect(QRectF(0, 0, 224, 14), 7, 7);
    // A search ping in front of the text.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette::kAccent, 1.2));
    p.drawEllipse(QPointF(7.5, 7), 3.6, 3.6);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kLed);
    p.drawEllipse(QPointF(7.5, 7), 1.4, 1.4);
    return image;
}

namespace {

// The logo on any paint device of size x size: a picture or the scalable icon.
void PaintLogo(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing);
    const qreal scale = size / 16.0;
    p.scale(scale, scale);
    // The storage box; its frame stays thin in large icons.
    const qreal frame = std::max(1.0, size / 40.0) / scale;
    p.setPen(QPen(palette::kOutline, frame));
    p.setBrush(Vertical(0, 16, palette::kAccent, palette::kAccentDeep));
    p.drawRoundedRect(QRectF(frame / 2, frame / 2, 16 - frame, 16 - frame), 3.5, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 36));
    p.drawRoundedRect(QRectF(frame, frame, 16 - 2 * frame, 7 - frame), 3, 3);
    // Two drive bays with their lights; pixel-sharp at 16, rounded when there is room.
    const qreal bayRadius = size >= 32 ? 0.6 : 0;
    for (const qreal top : {4.0, 9.0}) {
        p.setBrush(QColor(248, 250, 252));
        p.drawRoundedRect(QRectF(3, top, 10, 3), bayRadius, bayRadius);
        p.setBrush(palette::kLed);
        p.drawRoundedRect(QRectF(10, top + 1, 2, 1), bayRadius / 2, bayRadius / 2);
    }
}

}  // namespace

QImage MakeLogo(int size) {
    QImage image = Transparent(size, size);
    QPainter p(&image);
    PaintLogo(p, size);
    return image;
}

QByteArray MakeLogoSvg() {
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(kSvgLogoSize, kSvgLogoSize));
    svg.setViewBox(QRect(0, 0, kSvgLogoSize, kSvgLogoSize));
    svg.setTitle(QStringLiteral("Lumisca"));
    svg.setDescription(QStringLiteral("A storage box with two drive bays"));
    QPainter p(&svg);
    PaintLogo(p, kSvgLogoSize);
    p.end();
    // The generator writes the painter's font into every group, an unset one as size -1 that
    // renderers warn about; the logo has no text.
    return QString::fromUtf8(buffer.data())
        .remove(QRegularExpression(QStringLiteral(R"(\s*font-(family|size|weight|style)="[^"]*")")))
        .toUtf8();
}

QImage MakeHeaderBackground() {
    // Only the top-left 199 x 12 is ever shown, stretched over the header.
    QImage image = Transparent(249, 17);
    QPainter p(&image);
    p.fillRect(0, 0, 249, 11, Vertical(0, 11, QColor(66, 138, 192), QColor(38, 102, 154)));
    p.fillRect(0, 0, 249, 1, QColor(110, 170, 214));
    p.fillRect(0, 11, 249, 6, QColor(22, 72, 112));
    return image;
}

QImage MakeHeaderClip() {
    QImage image = Transparent(1, 12);
    for (int y = 2; y < 10; ++y) {
        image.setPixelColor(0, y, QColor(206, 228, 246, 190));
    }
    return image;
}

QImage MakeCloseStrip() {
    QImage image = Transparent(44, 11);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor plates[] = {Qt::transparent, QColor(224, 82, 74), QColor(168, 48, 42),
                             Qt::transparent};
    const QColor crosses[] = {QColor(214, 226, 238), palette::kText, QColor(236, 214, 212),
                              QColor(98, 128, 156)};
    for (int state = 0; state < 4; ++state) {
        const qreal x = state * 11;
        const qreal shift = state == 2 ? 0.5 : 0;  // pressed sinks a little
        p.setPen(Qt::NoPen);
        p.setBrush(plates[state]);
        p.drawRoundedRect(QRectF(x, 0, 11, 11), 2.5, 2.5);
        p.setPen(QPen(crosses[state], 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x + 3 + shift, 3 + shift), QPointF(x + 8 + shift, 8 + shift));
        p.drawLine(QPointF(x + 8 + shift, 3 + shift), QPointF(x + 3 + shift, 8 + shift));
    }
    return image;
}

QImage MakeButtonStrip() {
    QImage image = Transparent(316, 23);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int state = 0; state < 4; ++state) {
        PaintButtonFace(p, QRectF(state * 79, 0, 79, 23), *kButtonFaces[state], 3.5);
    }
    return image;
}

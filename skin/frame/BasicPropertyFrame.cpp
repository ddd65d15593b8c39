// SPDX-License-Identifier: MIT
#include "skin/frame/BasicPropertyFrame.h"

#include <QPainter>
#include <QPen>

#include "skin/frame/LayoutFonts.h"

namespace {

constexpr char16_t kDefaultFace[] = u"宋体";
constexpr int kDefaultFontSize = 12;

// The owner's window rectangle in the parent's client coordinates.
QRect RectInParent(const QWidget& owner, const QWidget& parent) {
    return QRect(parent.mapFromGlobal(owner.mapToGlobal(QPoint(0, 0))), owner.size());
}

// An opaque buffer of `size` in the window's pixels (more than one per unit on a dense screen);
// opaque like the window's backing store, so the final copy needs no conversion.
QImage MakeBuffer(const QSize& size, qreal pixelRatio) {
    QImage buffer(size * pixelRatio, QImage::Format_RGB32);
    buffer.setDevicePixelRatio(pixelRatio);
    buffer.fill(Qt::black);
    return buffer;
}

// The parent's own pixels (without its children) under `rect`, as it paints them now.
QImage RenderParentPiece(QWidget& parent, const QRect& rect) {
    QImage piece = MakeBuffer(rect.size(), parent.devicePixelRatioF());
    parent.render(&piece, QPoint(0, 0), QRegion(rect), QWidget::DrawWindowBackground);
    return piece;
}

const QImage* BufferOf(QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    return static_cast<const QImage*>(device);
}

int MovedEdge(int edge, int delta, int anchor, bool farEdge) {
    if (anchor == 2 || (anchor == 3 && farEdge)) {
        return edge + delta;
    }
    return edge;
}

bool IsAnchor(int anchor) {
    return anchor >= 1 && anchor <= 3;
}

}  // namespace

CBasicPropertyFrame::CBasicPropertyFrame() {
    SetTextFont(QString::fromUtf16(kDefaultFace), kDefaultFontSize);
}

CBasicPropertyFrame::~CBasicPropertyFrame() = default;

void CBasicPropertyFrame::PaintBackground(QWidget* parentWindow, QWidget* ownerWindow,
                                          QPainter& painter) {
    if ((m_nPaintMode & PAINT_PARENT) != 0 && parentWindow != nullptr && ownerWindow != nullptr) {
        PaintParentLayer(parentWindow, ownerWindow, painter);
    }
    const QRect client = ownerWindow != nullptr ? ownerWindow->rect() : QRect();
    if ((m_nPaintMode & PAINT_BGCOLOR) != 0 && !client.isEmpty()) {
        painter.fillRect(client, QColor::fromRgba(m_bgColor));
    }
    if ((m_nPaintMode & PAINT_BORDER) != 0 && !client.isEmpty()) {
        painter.setPen(QPen(QColor::fromRgba(m_borderColor), 1.0));
        painter.setBrush(Qt::NoBrush);
        // Qt's outline of a w x h rectangle covers w + 1 x h + 1 pixels: the outermost ring.
        painter.drawRect(
            QRect(client.left(), client.top(), client.width() - 1, client.height() - 1));
    }
    if ((m_nPaintMode & PAINT_IMAGE) != 0 && m_pBgImage != nullptr) {
        const QRect whole(0, 0, m_nImageWidth, m_nImageHeight);
        painter.drawImage(whole, *m_pBgImage, whole);
    }
}

void CBasicPropertyFrame::PaintParentLayer(QWidget* parentWindow, QWidget* ownerWindow,
                                           QPainter& painter) {
    if (m_bkCache.isNull()) {
        m_bkCache = RenderParentPiece(*parentWindow, RectInParent(*ownerWindow, *parentWindow));
    }
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_bkCache);
    painter.setCompositionMode(mode);
}

void CBasicPropertyFrame::FollowParentResize(QWidget* ctrlWindow, int dx, int dy, int horzAnchor,
                                             int vertAnchor) {
    if (ctrlWindow == nullptr) {
        return;
    }
    QRect r = ctrlWindow->geometry();
    if (IsAnchor(horzAnchor) && IsAnchor(vertAnchor)) {
        r.setCoords(MovedEdge(r.left(), dx, horzAnchor, false),
                    MovedEdge(r.top(), dy, vertAnchor, false),
                    MovedEdge(r.right(), dx, horzAnchor, true),
                    MovedEdge(r.bottom(), dy, vertAnchor, true));
    }
    ctrlWindow->setGeometry(r);
    ctrlWindow->update();
}

void CBasicPropertyFrame::OnSizeDelta(int /*dx*/, int /*dy*/) {}

void CBasicPropertyFrame::SetBgImage(const QString& path, int statusCount, int imageX, int imageY) {
    m_nImageX = imageX;
    m_nImageY = imageY;
    m_pBgImage = std::make_unique<QImage>();
    if (!path.isEmpty() && m_pBgImage->load(path)) {
        // The back buffers' own format: drawing it needs no conversion at each paint.
        m_pBgImage->convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    MeasureBgImage(statusCount);
}

void CBasicPropertyFrame::MeasureBgImage(int statusCount) {
    if (m_pBgImage == nullptr) {
        return;
    }
    m_nImageWidth = m_pBgImage->width();
    m_nImageHeight = m_pBgImage->height();
    if (statusCount == 0) {
        statusCount = 1;
    }
    m_nStatusCount = statusCount;
    m_nSliceWidth = m_nImageWidth / statusCount;
}

void CBasicPropertyFrame::SetBgColor(uint32_t colorValue) {
    m_bgColor = ArgbFromColorValue(colorValue);
}

void CBasicPropertyFrame::SetTextColor(uint32_t colorValue) {
    m_textColor = ArgbFromColorValue(colorValue);
}

void CBasicPropertyFrame::SetText(const QString& text, int offsetX, int offsetY) {
    m_pszText = text;
    m_nTextOffsetX = offsetX;
    m_nTextOffsetY = offsetY;
}

void CBasicPropertyFrame::SetTextFont(const QString& faceName, int size) {
    m_pFont.reset();
    if (size <= 0 || !IsFontFaceInstalled(faceName)) {
        return;
    }
    m_pFont = std::make_unique<QFont>(faceName);
    m_pFont->setPixelSize(size);
    m_pFont->setWeight(QFont::Normal);
    m_pFont->setStyle(QFont::StyleNormal);
    ApplyLayoutFontRendering(*m_pFont);
}

void CBasicPropertyFrame::CreateToolTip(QWidget* ownerWindow, const QString& text) {
    if (ownerWindow == nullptr) {
        return;
    }
    // Qt guesses rich text in tooltips; escaping keeps the tip the plain text it was given.
    ownerWindow->setToolTip(
        text.isEmpty()
            ? QString()
            : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped()));
    m_hToolTip = ownerWindow;
}

void CBasicPropertyFrame::CaptureBackground(QPainter& paintContext, QWidget* ctrlWindow,
                                            QWidget* parentWindow) {
    if (ctrlWindow == nullptr || parentWindow == nullptr) {
        return;
    }
    const QImage* buffer = BufferOf(paintContext);
    if (buffer == nullptr) {
        return;
    }
    const qreal ratio = buffer->devicePixelRatio();
    const QRect rect = RectInParent(*ctrlWindow, *parentWindow);
    m_bkCache = buffer->copy(QRect(rect.topLeft() * ratio, rect.size() * ratio));
    m_bkCache.setDevicePixelRatio(ratio);
}

void CBasicPropertyFrame::DrawImageSlice(QPainter& painter, int index, int x, int y) const {
    if (m_pBgImage == nullptr || m_pBgImage->isNull()) {
        return;
    }
    const QRect source(index * m_nSliceWidth, 0, m_nSliceWidth, m_nImageHeight);
    painter.drawImage(QRect(x, y, m_nSliceWidth, m_nImageHeight), *m_pBgImage, source);
}

void CBasicPropertyFrame::TrackClientSize(const QRect& client) {
    if (m_bTrackSize) {
        OnSizeDelta(client.width() - m_rcLastClient.width(),
                    client.height() - m_rcLastClient.height());
    }
    m_rcLastClient = client;
}

QRgb CBasicPropertyFrame::ArgbFromColorValue(uint32_t colorValue) {
    const uint32_t red = colorValue & 0xFF;
    const uint32_t green = (colorValue >> 8) & 0xFF;
    const uint32_t blue = (colorValue >> 16) & 0xFF;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

void CBasicPropertyFrame::PaintBuffered(QWidget& window,
                                        const std::function<void(QPainter&)>& drawWindow) {
    const QSize size = window.size();
    if (size.isEmpty()) {
        return;
    }
    QImage buffer = MakeBuffer(size, window.devicePixelRatioF());
    {
        QPainter painter(&buffer);
        drawWindow(painter);
    }
    QPainter screen(&window);
    screen.setCompositionMode(QPainter::CompositionMode_Source);
    screen.drawImage(0, 0, buffer);
}

void CBasicPropertyFrame::SuppressBackgroundErase(QWidget& window) {
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.setAttribute(Qt::WA_NoSystemBackground);
    window.setAutoFillBackground(false);
}

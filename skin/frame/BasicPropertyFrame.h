// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

// Paint mode bits: the background layers PaintBackground paints, in the order listed there.
inline constexpr int32_t PAINT_BORDER = 0x1;
inline constexpr int32_t PAINT_BGCOLOR = 0x2;
inline constexpr int32_t PAINT_PARENT = 0x4;
inline constexpr int32_t PAINT_IMAGE = 0x8;

// The look of one skinned window and the painting of its background layers. Mixed into every
// skinned window after its Qt widget class; the window's own drawing calls PaintBackground first
// and then draws its content on top. Colours are ARGB (0xAARRGGBB). Pictures and fonts are made
// when they are set, never per paint, and owned here.
class CBasicPropertyFrame {
public:
    CBasicPropertyFrame();
    virtual ~CBasicPropertyFrame();

    CBasicPropertyFrame(const CBasicPropertyFrame&) = delete;
    CBasicPropertyFrame& operator=(const CBasicPropertyFrame&) = delete;

    // Layers of m_nPaintMode into `painter`, which paints the owner's client area. The parent
    // layer needs both windows; the colour and border layers need the owner.
    virtual void PaintBackground(QWidget* parentWindow, QWidget* ownerWindow, QPainter& painter);

    // Moves or stretches ctrlWindow by a size delta of its parent: per direction, anchor 1 keeps
    // it, 2 moves it with the far edge, 3 stretches it; other anchors leave it where it is.
    virtual void FollowParentResize(QWidget* ctrlWindow, int dx, int dy, int horzAnchor,
                                    int vertAnchor);

    // Size-change notification while m_bTrackSize is on; does nothing here.
    virtual void OnSizeDelta(int dx, int dy);

    // The picture at `path`, a row of statusCount equally wide state slices. A file that cannot
    // be read leaves a null picture of size 0.
    void SetBgImage(const QString& path, int statusCount, int imageX, int imageY);
    void MeasureBgImage(int statusCount);

    // colorValue has red in its low byte, as the layout gives it.
    void SetBgColor(uint32_t colorValue);
    void SetTextColor(uint32_t colorValue);
    void SetText(const QString& text, int offsetX, int offsetY);
    // A face in pixels. A face that is not installed (see LayoutFonts.h) leaves no font, so the
    // text does not appear; it does not fall back to the default face.
    void SetTextFont(const QString& faceName, int size);
    // Plain-text tooltip of the owner's window.
    void CreateToolTip(QWidget* ownerWindow, const QString& text);

    // Keeps the piece of the parent's freshly painted buffer (`paintContext` paints it) that lies
    // under ctrlWindow, for the parent layer of ctrlWindow's later paints.
    void CaptureBackground(QPainter& paintContext, QWidget* ctrlWindow, QWidget* parentWindow);

    // Slice `index` of the picture, unscaled, with its top-left corner at (x, y).
    void DrawImageSlice(QPainter& painter, int index, int x, int y) const;

    // Size tracking of the owner's client rectangle: OnSizeDelta while m_bTrackSize is on, and
    // the rectangle kept for the next change.
    void TrackClientSize(const QRect& client);

    // ARGB of a layout colour value (red in the low byte): "126,157,185" gives 0xFF7E9DB9.
    static QRgb ArgbFromColorValue(uint32_t colorValue);

    // The buffered painting every skinned window runs from its paintEvent: `drawWindow` paints
    // the whole client area into one back buffer, which then reaches the screen in one copy.
    static void PaintBuffered(QWidget& window, const std::function<void(QPainter&)>& drawWindow);
    // What a skinned window sets at construction: no background erase before its paints.
    static void SuppressBackgroundErase(QWidget& window);

    QImage m_bkCache;  // null until captured or first needed
    int32_t m_nPaintMode = 0;
    QRgb m_borderColor = 0xFFFFFFFF;
    QRgb m_bgColor = 0xFFFFFFFF;
    std::unique_ptr<QImage> m_pBgImage;
    int32_t m_nImageX = 0;
    int32_t m_nImageY = 0;
    int32_t m_nImageWidth = 0;
    int32_t m_nImageHeight = 0;
    int32_t m_nSliceWidth = 0;
    int32_t m_nStatusCount = 1;
    int32_t m_nCurStatus = 0;
    std::unique_ptr<QFont> m_pFont;  // none when the face is not installed
    QRgb m_textColor = 0xFF000000;
    std::optional<QString> m_pszText;
    int32_t m_nTextOffsetX = 0;
    int32_t m_nTextOffsetY = 0;
    QRect m_rcLastClient;
    bool m_bTrackSize = false;
    QPointer<QWidget> m_hToolTip;  // the window that carries the tooltip

private:
    void PaintParentLayer(QWidget* parentWindow, QWidget* ownerWindow, QPainter& painter);
};

// SPDX-License-Identifier: MIT
#include "skin/lists/StandardListCtrl.h"

#include "layout/AttributeParsers.h"

namespace {

// ParseColor never writes the top byte, so a value that still has it was not accepted.
constexpr LayoutColor kNotParsed = 0xFF000000;

}  // namespace

CStandardListCtrl::CStandardListCtrl(QWidget* parent) : CBasicListCtrl(parent) {
    TakeOverHeader(m_header);
}

CStandardListCtrl::~CStandardListCtrl() {
    ReleaseHeader(m_header);
}

void CStandardListCtrl::SetHeaderFont(const QString& faceName, int size) {
    m_header.SetTextFont(faceName, size);
    m_header.viewport()->update();
}

void CStandardListCtrl::SetHeaderTextColor(const QString& text) {
    LayoutColor color = kNotParsed;
    ParseColor(text, color);
    if (color != kNotParsed) {
        m_header.SetTextColor(color);
        m_header.viewport()->update();
    }
}

// SPDX-License-Identifier: MIT
#include "skin/frame/SkinPalette.h"

namespace {

struct RoleColor {
    QPalette::ColorRole role;
    QRgb active;
    QRgb disabled;
};

// The classic light desktop colours that the skin's pictures were drawn against.
constexpr RoleColor kRoleColors[] = {
    {QPalette::Window, 0xFFF0F0F0, 0xFFF0F0F0},
    {QPalette::WindowText, 0xFF000000, 0xFF6D6D6D},
    {QPalette::Base, 0xFFFFFFFF, 0xFFF0F0F0},
    {QPalette::AlternateBase, 0xFFFFFFFF, 0xFFF0F0F0},
    {QPalette::Text, 0xFF000000, 0xFF6D6D6D},
    {QPalette::PlaceholderText, 0xFF808080, 0xFF808080},
    {QPalette::Button, 0xFFF0F0F0, 0xFFF0F0F0},
    {QPalette::ButtonText, 0xFF000000, 0xFF6D6D6D},
    {QPalette::BrightText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Light, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Midlight, 0xFFE3E3E3, 0xFFE3E3E3},
    {QPalette::Mid, 0xFFA0A0A0, 0xFFA0A0A0},
    {QPalette::Dark, 0xFFA0A0A0, 0xFFA0A0A0},
    {QPalette::Shadow, 0xFF696969, 0xFF696969},
    {QPalette::Highlight, 0xFF3399FF, 0xFFCCCCCC},
    {QPalette::HighlightedText, 0xFFFFFFFF, 0xFF6D6D6D},
    {QPalette::Link, 0xFF0066CC, 0xFF0066CC},
    {QPalette::LinkVisited, 0xFF800080, 0xFF800080},
    {QPalette::ToolTipBase, 0xFFFFFFE1, 0xFFFFFFE1},
    {QPalette::ToolTipText, 0xFF000000, 0xFF000000},
};

}  // namespace

QPalette SkinPalette() {
    QPalette palette;
    // Each role set in each group, so that none is taken from the desktop's palette. A selection
    // keeps its colour when the list loses the focus to a button.
    for (const RoleColor& entry : kRoleColors) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, entry.role, QColor::fromRgba(entry.active));
        }
        palette.setColor(QPalette::Disabled, entry.role, QColor::fromRgba(entry.disabled));
    }
    return palette;
}

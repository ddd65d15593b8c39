// SPDX-License-Identifier: MIT
#pragma once

class QFont;

// The vertical measures of a report list's rows and header, taken from the list's own font and
// nothing else: not from the rows' texts, and not from the fallback faces that draw the scripts
// the list's face lacks. So every row is as high as every other, in every language and every run.
struct CListTextBox {
    int nAscent = 0;   // pixels from the box's top to the baseline
    int nDescent = 0;  // pixels from the baseline to the box's bottom
    int Height() const { return nAscent + nDescent; }
};

// The box one line of row text is set in. Faces claim ascents and descents that their own
// accented capitals and descenders overrun (Wine's Tahoma says 10 and 3 at 13 pixels and inks
// 12 and 3), and the fallback faces of Chinese and Japanese text ink up to one em above the
// baseline; so the box reaches at least one em up and a quarter em down.
CListTextBox ListTextBox(const QFont& font);

// A row: one clear pixel, the text box, and the pixel row that carries the grid line.
int ListRowHeight(const QFont& font);
// The baseline of a row's text, in pixels below the row's top edge.
int ListRowBaseline(const QFont& font);

// The height a list's header asks for before its height factor: the text box and the 3 pixels
// that its titles are set down from its top edge (20 for a 13-pixel font, 17 after the factor
// 0.9).
int ListHeaderDefaultHeight(const QFont& font);

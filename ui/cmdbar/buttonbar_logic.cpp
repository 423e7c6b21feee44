/*
 * Turns a caption into button texts and bold flags, and measured text widths into one rectangle
 * per button, all in arrays the caller supplies.
 */
#include "ui/cmdbar/buttonbar_logic.h"

#include <algorithm>

#include "base/tokenizer.h"

int SplitButtonBarCaption(const CString& caption, CString* texts, BOOL* bold)
{
    CTokenizer t(caption.GetString(), "|");
    int n = std::min(t.m_nCount, kMaxBarButtons);
    for (int i = 0; i < n; i++) {
        CString piece = t.GetItem(i);
        bold[i] = piece.GetLength() >= 3 && piece.Left(3).CompareNoCase("<b>") == 0;
        texts[i] = bold[i] ? piece.Mid(3) : piece;
    }
    return n;
}

void LayoutButtonBar(const RECT& client, const int* textWidths, const BOOL* hasMenu, int count, int widthOfA,
                     int align, RECT* rects)
{
    int x = client.left;
    for (int i = 0; i < count; i++) {
        int w = textWidths[i] + 4 * widthOfA + (hasMenu[i] ? 16 : 0);
        rects[i] = RECT{x, client.top, x + w, client.bottom};
        x += w + 1;
    }
    if (align == 2 && count > 0) {
        // With the client's right at 300 and the last button ending at 200, the shift is 99 and
        // the row ends at 299. A row that does not fit stays at the left edge.
        int shift = client.right - 1 - rects[count - 1].right;
        if (shift > 0) {
            for (int i = 0; i < count; i++) {
                rects[i].left += shift;
                rects[i].right += shift;
            }
        }
    }
}

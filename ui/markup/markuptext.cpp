/*
 * Takes the caption prefixes off in one fixed sequence, without going back: "<b><big>x" turns bold
 * on and leaves "<big>x" as the text.
 */
#include "ui/markup/markuptext.h"

MarkupTextPrefixes ParseMarkupTextPrefixes(const CString& text)
{
    MarkupTextPrefixes p;
    p.m_Text = text;
    if (p.m_Text.Left(5) == "<big>") {
        p.m_bBig = TRUE;
        p.m_Text = p.m_Text.Mid(5);
    }
    if (p.m_Text.Left(3) == "<b>") {
        p.m_bBold = TRUE;
        p.m_Text = p.m_Text.Mid(3);
    }
    if (p.m_Text.Left(3) == "<c>") {
        p.m_nAlign = 1;
        p.m_Text = p.m_Text.Mid(3);
    } else if (p.m_Text.Left(3) == "<r>") {
        p.m_nAlign = 2;
        p.m_Text = p.m_Text.Mid(3);
    }
    return p;
}

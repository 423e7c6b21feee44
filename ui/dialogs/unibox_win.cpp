/*
 * Runs the message box as a modal dialog, with each front end reaching RunBox by way of its own
 * text and caption preparation. RunBox fills the dialog's fields before DoModal, and OnInitDialog
 * turns them into captions, button places, view text, window height and timer, in that order
 * because each step measures what the one before has set. The answer is the result stored for the
 * pressed button. The count-down takes the same path: when it runs out it posts the default
 * button's command.
 */
#include "ui/dialogs/unibox.h"

#include "base/dpi.h"
#include "base/fileerror.h"
#include "base/language.h"
#include "base/xfont.h"
#include "fw/msgbox.h"
#include "fw/winapp.h"
#include "ui/controls/htmlctrl.h"
#include "ui/controls/htmltextctrl.h"
#include "ui/core/theme.h"

namespace {

const UINT kButtonIds[3] = {IDC_UNIBOX_BUTTON1, IDC_UNIBOX_BUTTON2, IDC_UNIBOX_BUTTON3};

// The rectangle is mapped as two points, from screen to the dialog's client area, the coordinates
// in which MoveChild places a child.
RECT ChildRect(CWnd* dialog, HWND child)
{
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, dialog->m_hWnd, (POINT*)&r, 2);
    return r;
}

void MoveChild(HWND child, const RECT& r)
{
    ::SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// Width of text in the window's font on the window's device context.
int MeasureText(HWND wnd, const CString& text)
{
    HDC dc = ::GetDC(wnd);
    SIZE size = {0, 0};
    {
        // The inner block ends the lifetime of the font selection before the device context is
        // released.
        CDCSelect font(dc, (HFONT)::SendMessageA(wnd, WM_GETFONT, 0, 0));
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    }
    ::ReleaseDC(wnd, dc);
    return size.cx;
}

int RunBox(const CString& text, const CString* captions, UINT style, int seconds)
{
    CUniBoxDlg box;
    box.m_strText = text;
    box.m_nStyle = style;
    box.m_nSeconds = seconds > 0 ? seconds : 0;
    // Without captions the dialog's three strings stay empty, and ApplyOwnCaptions then skips them
    // all.
    if (captions) {
        for (int i = 0; i < 3; ++i)
            box.m_strCaptions[i] = captions[i];
    }
    return (int)box.DoModal();
}

}  // namespace

BEGIN_MESSAGE_MAP(CUniBoxDlg, CNewDialog)
    ON_COMMAND(IDC_UNIBOX_BUTTON1, OnButton1)
    ON_COMMAND(IDC_UNIBOX_BUTTON2, OnButton2)
    ON_COMMAND(IDC_UNIBOX_BUTTON3, OnButton3)
    ON_COMMAND(IDC_UNIBOX_COUNTDOWN, OnCountdownClick)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CUniBoxDlg::CUniBoxDlg() : CNewDialog(IDD_UNIBOX, nullptr)
{
}

CUniBoxDlg::~CUniBoxDlg() = default;

// Own captions come after the standard ones so that they win, and before LayoutButtons because
// they can widen a button. The view needs its text before GrowToText can measure it.
BOOL CUniBoxDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();

    const CUniBoxButtonSet set = DecodeBoxButtons(m_nStyle);
    for (int i = 0; i < 3; ++i) {
        m_nResult[i] = set.m_nResult[i];
        if (set.m_nCaptionId[i])
            SetDlgItemText(kButtonIds[i], GetTranslatedString(set.m_nCaptionId[i]));
    }
    ApplyOwnCaptions();
    // The loop starts at the second button because every style gives the first one a result.
    for (int i = 1; i < 3; ++i) {
        if (CWnd* button = GetDlgItem(kButtonIds[i]))
            button->ShowWindow(m_nResult[i] ? SW_SHOW : SW_HIDE);
    }
    LayoutButtons();

    SetViewText();
    GrowToText();
    if (m_nSeconds > 0) {
        UpdateCountdownLine();
        if (CWnd* line = GetDlgItem(IDC_UNIBOX_COUNTDOWN))
            line->ShowWindow(SW_SHOW);
        // The returned value is nonzero on success and serves as the flag for a running
        // count-down. The timer itself is addressed by its id.
        m_nTimer = SetTimer(IDT_UNIBOX_COUNTDOWN, 1000);
    }

    const UINT defaultId = GetBoxDefaultButtonId(m_nStyle);
    SetDefID(defaultId);
    // Posted: the dialog manager gives the focus to the first tab stop once
    // this returns, and the default button must have it afterwards.
    if (HWND button = ::GetDlgItem(m_hWnd, defaultId))
        PostMessage(WM_NEXTDLGCTL, (WPARAM)button, TRUE);
    return TRUE;
}

// Widens a button to the right only and leaves its left edge alone, so neighbours can overlap
// until LayoutButtons places the row again. The text is measured in the dialog's font.
void CUniBoxDlg::ApplyOwnCaptions()
{
    for (int i = 0; i < 3; ++i) {
        if (m_strCaptions[i].IsEmpty())
            continue;
        HWND button = ::GetDlgItem(m_hWnd, kButtonIds[i]);
        if (!button)
            continue;
        ::SetWindowTextA(button, m_strCaptions[i]);
        RECT r = ChildRect(this, button);
        const int width = r.right - r.left;
        const int wanted = WidenBoxButton(width, MeasureText(m_hWnd, m_strCaptions[i]), m_nAveCharWidth);
        if (wanted > width) {
            r.right = r.left + wanted;
            MoveChild(button, r);
        }
    }
}

// Shown buttons are packed into the front of the arrays, so a hidden one leaves no gap in the row.
// For Yes and No the count is 2 and the third entries are never read.
void CUniBoxDlg::LayoutButtons()
{
    HWND shown[3];
    int widths[3], lefts[3];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        HWND button = ::GetDlgItem(m_hWnd, kButtonIds[i]);
        if (!button || !m_nResult[i])
            continue;
        RECT r = ChildRect(this, button);
        shown[count] = button;
        widths[count] = r.right - r.left;
        ++count;
    }
    RECT client;
    GetClientRect(&client);
    LayoutBoxButtons(client.left, client.right, count, widths, lefts);
    for (int i = 0; i < count; ++i) {
        RECT r = ChildRect(this, shown[i]);
        ::SetWindowPos(shown[i], nullptr, lefts[i], r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The image strip is set before the text that refers to one of its images. A control that isn't a
// CNewHtmlCtrl gets the text only.
void CUniBoxDlg::SetViewText()
{
    HWND viewWnd = ::GetDlgItem(m_hWnd, IDC_UNIBOX_TEXT);
    CNewHtmlCtrl* view = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(viewWnd));
    if (view) {
        const int theme = GetThemeStyle(THEME_STYLE_LOOK);
        if (theme == 0 || m_crPanelBack == 0xFFFFFF)
            view->LoadImageStrip(theme == 2 ? 24697 : 24676);
        else
            view->CreateImageStrip(theme == 2 ? 24696 : 24671);
    }
    if (viewWnd)
        ::SetWindowTextA(viewWnd, MakeBoxViewText(GetBoxIconImage(m_nStyle), m_strText));
}

// Makes room twice: first for a text taller than the view, then for the count-down line. Both
// amounts are added to the bottom of the window rectangle, of which only the size is used at the
// end, so the box keeps its top left corner and grows downwards.
void CUniBoxDlg::GrowToText()
{
    HWND viewWnd = ::GetDlgItem(m_hWnd, IDC_UNIBOX_TEXT);
    CNewHtmlCtrl* view = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(viewWnd));
    int growth = 0;
    if (view) {
        TEXTMETRICA tm;
        GetFontTextMetrics(&tm, 90, GetUIFontName());
        RECT client;
        view->GetClientRect(&client);
        growth = GetBoxGrowth(view->GetTextHeight(), tm.tmHeight, client.bottom - client.top,
                              ScaleSizeForDpi(40, 40).cy, ScaleSizeForDpi(250, 250).cy);
    }
    RECT window;
    GetWindowRect(&window);
    if (growth > 0) {
        window.bottom += growth;
        RECT r = ChildRect(this, viewWnd);
        r.bottom += growth;
        MoveChild(viewWnd, r);
        if (!::IsRectEmpty(&m_rcPanel))
            m_rcPanel.bottom += growth;
        // Hidden buttons move along too, which keeps all three on one row.
        for (UINT id : kButtonIds) {
            HWND button = ::GetDlgItem(m_hWnd, id);
            if (!button)
                continue;
            RECT b = ChildRect(this, button);
            ::OffsetRect(&b, 0, growth);
            MoveChild(button, b);
        }
    }
    HWND line = ::GetDlgItem(m_hWnd, IDC_UNIBOX_COUNTDOWN);
    HWND first = ::GetDlgItem(m_hWnd, IDC_UNIBOX_BUTTON1);
    // This must follow the moves above, because the line hangs on the first button's new bottom
    // edge. With that edge at 150 and a line height of 16, the line runs from 151 to 167 and the
    // window gains 16.
    if (m_nSeconds > 0 && line && first) {
        RECT l = ChildRect(this, line);
        RECT b = ChildRect(this, first);
        const int height = l.bottom - l.top;
        window.bottom += height;
        l.left += 45;
        l.top = b.bottom + 1;
        l.bottom = l.top + height;
        MoveChild(line, l);
    }
    SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CUniBoxDlg::UpdateCountdownLine()
{
    SetDlgItemText(IDC_UNIBOX_COUNTDOWN, MakeCountdownText(m_nSeconds));
    if (CWnd* line = GetDlgItem(IDC_UNIBOX_COUNTDOWN))
        line->Invalidate(FALSE);
}

// Can be called repeatedly: the click, the last tick and the destruction of the window all come
// here, and after the first call the cleared field makes the others do nothing.
void CUniBoxDlg::StopCountdown()
{
    if (m_nTimer) {
        KillTimer(IDT_UNIBOX_COUNTDOWN);
        m_nTimer = 0;
    }
}

// The box stays open after this and waits for an answer without a time limit.
void CUniBoxDlg::OnCountdownClick()
{
    StopCountdown();
    if (CWnd* line = GetDlgItem(IDC_UNIBOX_COUNTDOWN))
        line->ShowWindow(SW_HIDE);
}

void CUniBoxDlg::OnTimer(UINT_PTR id)
{
    // KillTimer doesn't remove a tick that is already queued, so the second test drops one that
    // arrives after the count-down was stopped.
    if (id != IDT_UNIBOX_COUNTDOWN || !m_nTimer)
        return;
    // Starting from 3, the first two ticks show 2 and 1, and the third reaches 0 and presses the
    // button.
    --m_nSeconds;
    if (m_nSeconds > 0) {
        UpdateCountdownLine();
        return;
    }
    // Stopped before the command is posted, so that no further tick can count below 0 or post a
    // second command.
    StopCountdown();
    const DWORD defId = GetDefID();
    // The low word is the button's id; the high word only says that a default exists. Notification
    // code 0 is a click, so the message map calls the same handler as for the mouse.
    PostMessage(WM_COMMAND, MAKEWPARAM(LOWORD(defId), 0), 0);
}

void CUniBoxDlg::OnDestroy()
{
    // Ends the count-down when the box is closed by a button or Escape while the timer still runs.
    StopCountdown();
    CNewDialog::OnDestroy();
}

int UniMessageBox(const CString& text, UINT style, int seconds)
{
    return RunBox(PrepareBoxText(text), nullptr, style, seconds);
}

int UniMessageBoxId(UINT id, UINT style, int seconds)
{
    CString text;
    LoadTranslatedString(text, id);
    return UniMessageBox(text, style, seconds);
}

// The text goes to RunBox without PrepareBoxText, so a "<strong>" title stays as it is and doesn't
// become a heading.
int UniMessageBoxEx(const CString& text, const CString& captions, UINT style, int seconds)
{
    CString own[3];
    SplitBoxCaptions(captions, own);
    return RunBox(text, own, style, seconds);
}

int UniMessageBoxExId(const CString& text, UINT captionsId, UINT style, int seconds)
{
    CString captions;
    // With id 0 the string stays empty, the split yields three empty captions and the standard
    // ones remain.
    if (captionsId)
        LoadTranslatedString(captions, captionsId);
    return UniMessageBoxEx(text, captions, style, seconds);
}

int CKitBaseServices::ShowMessage(const CString& text, UINT style)
{
    // The system box doesn't read mark-up, so the text is reduced to plain text first. The style
    // word passes unchanged because both boxes use the same bits.
    if (!FwIsUiThread())
        return AfxMessageBox(MarkupToPlainText(text), style);
    return UniMessageBox(text, style, 0);
}

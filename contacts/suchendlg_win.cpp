/*
 * Runs the search popup on the shared text of SearchPopupText, which follows each edit, so the
 * text outlasts the dialog. The caller sets the position and m_bSearchActive before opening, and
 * reads m_bEndSearch and m_bAllGroups afterwards. A timer takes the mouse capture while the
 * pointer is outside the client area, so that an outside click reaches OnLButtonDown and cancels
 * the popup. The capture is given back as soon as the pointer is seen inside.
 */
#include "contacts/suchendlg.h"

#include "base/language.h"
#include "base/textconv.h"
#include "contacts/gruppen.h"
#include "contacts/pagestate.h"
#include "fw/ddx.h"

BEGIN_MESSAGE_MAP(CSuchenDlg, CNewDialog)
    ON_EN_CHANGE(IDC_SEARCH_TEXT, OnTextChanged)
    ON_BN_CLICKED(IDC_SEARCH_END, OnEndSearch)
    ON_BN_CLICKED(IDC_SEARCH_ALL_GROUPS, OnAllGroups)
    // void OnTimer(UINT_PTR)
    ON_WM_TIMER()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
    // void OnMouseMove(UINT, CPoint)
    ON_WM_MOUSEMOVE()
    // void OnDestroy()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSuchenDlg::CSuchenDlg(CWnd* parent) : CNewDialog(IDD_SEARCH_POPUP, parent) {}

void CSuchenDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_SEARCH_TEXT, SearchPopupText());
}

BOOL CSuchenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The style belongs to the window class, not to this window, so the old value is kept for
    // OnDestroy to restore.
    m_nOldClassStyle = ::GetClassLongPtrA(m_hWnd, GCL_STYLE);
    ::SetClassLongPtrA(m_hWnd, GCL_STYLE, m_nOldClassStyle | CS_DROPSHADOW);
    ::SetWindowPos(m_hWnd, nullptr, m_nX, m_nY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_nTimer = ::SetTimer(m_hWnd, SEARCH_POPUP_TIMER, SEARCH_POPUP_PERIOD, nullptr);
    UpdateSearchButton();
    if (m_bSearchActive)
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SEARCH_END), SW_SHOW);
    const int filter = GetGroupFilter();
    // A negative filter means all contacts, which leaves no wider search to offer.
    if (filter < 0) {
        HideGroupNote();
    } else {
        // The group's name is outside text: it enters the mark-up escaped.
        const CString name = EscapeMarkupText(CKundengruppen::GetInstance().GetName((UINT)filter));
        CString note;
        FormatTranslatedString(note, IDS_SEARCH_IN_GROUP, name.GetString());
        ::SetDlgItemTextA(m_hWnd, IDC_SEARCH_ALL_GROUPS, note);
        ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_SEARCH_ALL_GROUPS), nullptr, TRUE);
    }
    return TRUE;
}

void CSuchenDlg::HideGroupNote()
{
    HWND note = ::GetDlgItem(m_hWnd, IDC_SEARCH_ALL_GROUPS);
    if (!note)
        return;
    ::ShowWindow(note, SW_HIDE);
    RECT noteRect;
    ::GetWindowRect(note, &noteRect);
    // The popup is cut off at the note's upper edge: with the note at screen row 300 and the
    // popup's top at 200, the new height is 100.
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, noteRect.top - window.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSuchenDlg::UpdateSearchButton()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !SearchPopupText().IsEmpty());
}

void CSuchenDlg::OnTextChanged()
{
    char text[1024] = "";
    ::GetDlgItemTextA(m_hWnd, IDC_SEARCH_TEXT, text, sizeof(text));
    SearchPopupText() = text;
    UpdateSearchButton();
}

void CSuchenDlg::OnEndSearch()
{
    m_bEndSearch = 1;
    // Closes with IDOK like a search does; m_bEndSearch lets the caller tell the two apart.
    SearchPopupText().Empty();
    EndDialog(IDOK);
}

void CSuchenDlg::OnAllGroups()
{
    // Only notes the choice; the popup stays open for the text.
    m_bAllGroups = 1;
    HideGroupNote();
}

bool CSuchenDlg::IsInside(POINT screen) const
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ::ScreenToClient(m_hWnd, &screen);
    return ::PtInRect(&client, screen) != 0;
}

void CSuchenDlg::OnTimer(UINT_PTR id)
{
    if (id != SEARCH_POPUP_TIMER) {
        Default();
        return;
    }
    // The position is polled because, without the capture, no mouse messages arrive from outside
    // the window.
    POINT cursor;
    ::GetCursorPos(&cursor);
    if (IsInside(cursor)) {
        if (m_bCaptured) {
            m_bCaptured = 0;
            ::ReleaseCapture();
        }
    } else if (!m_bCaptured) {
        ::SetCapture(m_hWnd);
        m_bCaptured = 1;
    }
}

void CSuchenDlg::OnLButtonDown(UINT, CPoint point)
{
    // Under capture the point can lie outside the client, even at negative coordinates. IsInside
    // expects screen coordinates, as the timer has them.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    if (!IsInside(screen)) {
        // Posted, so this handler finishes before the popup closes.
        PostMessage(WM_COMMAND, IDCANCEL);
        return;
    }
    if (m_bCaptured) {
        m_bCaptured = 0;
        ::ReleaseCapture();
    }
    Default();
}

void CSuchenDlg::OnMouseMove(UINT, CPoint point)
{
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    // Does not wait for the next timer tick: while the capture is held, the edit field and buttons
    // get no mouse input of their own.
    if (m_bCaptured && IsInside(screen)) {
        m_bCaptured = 0;
        ::ReleaseCapture();
    }
    Default();
}

void CSuchenDlg::OnDestroy()
{
    if (m_nTimer)
        ::KillTimer(m_hWnd, m_nTimer);
    m_nTimer = 0;
    // Zero means no style was saved, so there is nothing to restore.
    if (m_nOldClassStyle)
        ::SetClassLongPtrA(m_hWnd, GCL_STYLE, m_nOldClassStyle);
    if (m_bCaptured)
        ::ReleaseCapture();
    m_bCaptured = 0;
    Default();
}

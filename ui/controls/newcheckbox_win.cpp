/*
 * Draws and runs a check box whose state lives in m_nState, since an owner-drawn button keeps none
 * itself. ConvertCheckBox puts an object on an existing button; DrawItem parses the caption,
 * builds the font and paints; OnClicked moves the state on and tells the parent; DDX_NewCheck
 * copies the state to or from a variable. The first paint fills m_Font and m_BoxImages, which
 * later paints reuse.
 */
#include "ui/controls/newcheckbox.h"

#include "base/basetexts.h"
#include "base/xfont.h"
#include "ui/core/bitmapx.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/core/kitmessages.h"
#include "ui/markup/dlgmarkup_logic.h"
#include "ui/core/theme.h"

#include <algorithm>
#include <new>

namespace {

const UINT kBoxStrip = 24694;

CWnd* ConvertCheckBox(CMarkupItem& item)
{
    CNewCheckBox* box = new (std::nothrow) CNewCheckBox;
    if (!box)
        return nullptr;
    // Until the subclassing succeeds the object is freed by hand; m_bAutoDelete is set after that.
    if (!box->SubclassWindow(item.m_hWnd)) {
        delete box;
        return nullptr;
    }
    box->m_bAutoDelete = true;
    // The type must be read before SetButtonStyle replaces it with BS_OWNERDRAW.
    const UINT type = box->GetStyle() & 0xF;
    box->m_bThreeState = type == BS_3STATE || type == BS_AUTO3STATE;
    box->m_crText = item.m_Text;
    box->m_crBack = item.m_Back;
    box->SetButtonStyle(BS_OWNERDRAW, TRUE);
    return box;
}

}  // namespace

void RegisterCheckBoxMarkup()
{
    SetMarkupConverter(MK_CHECKBOX, ConvertCheckBox);
}

BEGIN_MESSAGE_MAP(CNewCheckBox, CButton)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED_REFLECT(OnClicked)
    ON_MESSAGE(WM_KIT_CHECKBOX_QUERY, OnQuery)
END_MESSAGE_MAP()

CNewCheckBox::CNewCheckBox()
    : m_crText(GetThemeColor(THEME_PANEL_TEXT)), m_crBlue(GetThemeColor(THEME_BLUE_TEXT)), m_crBack(GetThemeColor(THEME_PANEL_BACK)),
      m_nHeadingSize(GetThemeStyle(THEME_STYLE_LARGE_FONT))
{
}

CNewCheckBox::~CNewCheckBox() = default;

void CNewCheckBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    const CString face = GetUIFontName();
    if (m_Font.lfFaceName[0] == 0)
        GetPointFontLogFont(&m_Font, m_nFontSize, face);

    const CheckCaption caption = ParseCheckCaption(GetWindowText());
    const int size = caption.m_bHeading ? m_nHeadingSize : m_nFontSize;
    if (caption.m_bHeading) {
        LOGFONT heading{};
        GetPointFontLogFont(&heading, m_nHeadingSize, face);
        m_Font.lfHeight = heading.lfHeight;
    }
    if (caption.m_bBold)
        m_Font.lfWeight = FW_BOLD;
    COLORREF textColor = caption.m_bBlue ? m_crBlue : m_crText;
    if (dis->itemState & ODS_DISABLED)
        textColor = GetThemeColor(THEME_DISABLED_TEXT);

    // A copy, so the character set does not stay in m_Font.
    LOGFONT lf = m_Font;
    if (GetLanguageIndex() == 6)
        lf.lfCharSet = 238;
    CXFont font;
    font.CreateFontIndirect(&lf);
    // Declared after font, so it is destroyed first, while the font still exists.
    CDCState state(dc);
    if (font.GetSafeHandle())
        dc->SelectObject((HGDIOBJ)(HFONT)font);

    TEXTMETRICA tm{};
    GetFontTextMetrics(&tm, size, face);
    // The box takes its size from the text height when the list is made and keeps it. If the strip
    // cannot be loaded, the text is still drawn and the next paint tries again.
    if (!m_BoxImages.GetSafeHandle()) {
        m_nBoxSize = std::max<int>(1, tm.tmHeight);
        CNewBitmapX strip;
        if (strip.LoadBitmap(kBoxStrip) && strip.Resize(kKitMaskColor, -1, m_nBoxSize) && m_BoxImages.Create(m_nBoxSize, m_nBoxSize, ILC_COLOR24 | ILC_MASK, 9, 0))
            m_BoxImages.Add(&strip, kKitMaskColor);
    }

    RECT client = dis->rcItem;
    const int height = client.bottom - client.top;
    const bool enabled = !(dis->itemState & ODS_DISABLED);
    // m_nState can hold any number DDX_NewCheck was given, so it is clamped here. Checked gives
    // picture 7 when enabled and 4 when disabled.
    const int state3 = std::min(2, std::max(0, m_nState));
    const int image = state3 + (enabled ? 6 : 3);
    if (m_BoxImages.GetSafeHandle())
        m_BoxImages.Draw(dc, image, POINT{0, client.top + std::max(0, (height - m_nBoxSize) / 2)}, ILD_NORMAL);

    RECT text = client;
    text.left = client.left + m_nBoxSize + tm.tmAveCharWidth;
    dc->FillSolidRect(&text, m_crBack);
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(m_crBack);
    dc->SetTextColor(textColor);
    dc->DrawText(caption.m_Text, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CNewCheckBox::OnClicked()
{
    m_nState = NextCheckState(m_nState, m_bThreeState);
    Invalidate(TRUE);
    UpdateWindow();
    // Posted, not sent, so the click is finished before the parent reacts and the new state is
    // already in place.
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
}

void CNewCheckBox::OnDestroy()
{
    m_BoxImages.DeleteImageList();
    Default();
}

void DDX_NewCheck(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (!h || !::SendMessageA(h, WM_KIT_CHECKBOX_QUERY, 0, 0))
        return;
    // The cast backs up the query, since another control class may use the same WM_USER number for
    // its own message.
    CNewCheckBox* box = dynamic_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(h));
    if (!box)
        return;
    if (dx->m_bSaveAndValidate) {
        value = box->m_nState;
    } else if (box->m_nState != value) {
        // Loading a value repaints the box but posts no WM_COMMAND, so the parent does not take it
        // for a click.
        box->m_nState = value;
        box->Invalidate(TRUE);
        box->UpdateWindow();
    }
}

#pragma once
// Message maps: each class that handles messages has a static table of
// entries; a lookup walks the table of the class, then of its base, and so
// on. An entry holds the message, the notification code, the id range and a
// thunk that cracks the parameters and calls the handler with its own
// signature (checked by the compiler, not cast through a generic pointer).
//
//   class CMyDlg : public CDialog {
//       ...
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(IDC_GO, OnGo)
//   END_MESSAGE_MAP()
//
// The signature each entry macro expects is written above the macro.

#include "fw/platform.h"

class CCmdTarget;
class CCmdUI;

// What one handler call sees: the message, its parameters and, for
// commands and notifications, the command id (in wParam) and the extra data.
struct FwMsgCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    void* extra;
};

// A thunk returns true when the message counts as handled ("consumed").
typedef bool (*FwMsgThunk)(CCmdTarget* target, FwMsgCall& call);

struct FwMsgMapEntry {
    UINT message;
    UINT code;
    UINT idFirst;
    UINT idLast;
    FwMsgThunk thunk;
};

struct FwMsgMap {
    const FwMsgMap* (*base)();
    const FwMsgMapEntry* entries;
};

// Extra data of a WM_NOTIFY handler call.
struct FwNotifyInfo {
    NMHDR* header;
    LRESULT* result;
};

// Filled by OnCmdMsg instead of calling when only the existence of a handler
// is asked (CCmdUI::DoUpdate).
struct FwHandlerInfo {
    CCmdTarget* target;
    const FwMsgMapEntry* entry;
};

// Command codes for OnCmdMsg. A notification passes MAKELONG(code, WM_NOTIFY).
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)
// Reflected messages: the parent's message number plus this base, looked up
// in the child's map.
#define WM_REFLECT_BASE 0xBC00
// Sent by the idle loop to windows that refresh their command state.
#define WM_IDLEUPDATECMDUI 0x0363
// Sent by a modal loop to its dialog when the queue has run empty.
#define WM_KICKIDLE 0x036A

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Routes a command (nCode = notification code or CN_UPDATE_COMMAND_UI,
    // MAKELONG(code, WM_NOTIFY) for notifications) to this object's map.
    // pExtra: CCmdUI* for updates, FwNotifyInfo* for notifications.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, FwHandlerInfo* pHandlerInfo);

    static const FwMsgMap* GetThisMessageMap();
    virtual const FwMsgMap* GetMessageMap() const { return GetThisMessageMap(); }

    // First entry of the map chain that matches; null when none does.
    const FwMsgMapEntry* FindMessageEntry(UINT message, UINT code, UINT id) const;
};

#define DECLARE_MESSAGE_MAP()                                       \
public:                                                             \
    static const FwMsgMap* GetThisMessageMap();                     \
    const FwMsgMap* GetMessageMap() const override { return GetThisMessageMap(); } \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                      \
    const FwMsgMap* theClass::GetThisMessageMap()                   \
    {                                                               \
        typedef theClass ThisClass;                                 \
        typedef baseClass TheBaseClass;                             \
        static const FwMsgMapEntry entries[] = {

#define END_MESSAGE_MAP()                                           \
            { 0, 0, 0, 0, nullptr } };                              \
        static const FwMsgMap map = { &TheBaseClass::GetThisMessageMap, entries }; \
        return &map;                                                \
    }

// Building blocks. p_ is the object, c_ the call.
#define FW_ENTRY(msg, code, first, last, ...)                       \
    { (UINT)(msg), (UINT)(code), (UINT)(first), (UINT)(last),       \
      [](CCmdTarget* t_, FwMsgCall& c_) -> bool {                   \
          ThisClass* p_ = static_cast<ThisClass*>(t_); (void)p_; (void)c_; \
          __VA_ARGS__ } },
#define FW_MSG(msg, ...) FW_ENTRY(msg, 0, 0, 0, __VA_ARGS__ return true;)

#define FW_PT(lp) CPoint((LPARAM)(lp))

// ---- window messages ----
// LRESULT OnMessage(WPARAM, LPARAM)
#define ON_MESSAGE(msg, fn) FW_MSG(msg, c_.result = p_->fn(c_.wParam, c_.lParam);)
// int OnCreate(LPCREATESTRUCT)
#define ON_WM_CREATE() FW_MSG(WM_CREATE, c_.result = p_->OnCreate((LPCREATESTRUCT)c_.lParam);)
// void OnDestroy()
#define ON_WM_DESTROY() FW_MSG(WM_DESTROY, p_->OnDestroy();)
// void OnPaint()
#define ON_WM_PAINT() FW_MSG(WM_PAINT, p_->OnPaint();)
// BOOL OnEraseBkgnd(CDC*)
#define ON_WM_ERASEBKGND() FW_MSG(WM_ERASEBKGND, c_.result = p_->OnEraseBkgnd(CDC::FromHandle((HDC)c_.wParam));)
// void OnSize(UINT type, int cx, int cy)
#define ON_WM_SIZE() FW_MSG(WM_SIZE, p_->OnSize((UINT)c_.wParam, (short)LOWORD(c_.lParam), (short)HIWORD(c_.lParam));)
// void OnMove(int x, int y)
#define ON_WM_MOVE() FW_MSG(WM_MOVE, p_->OnMove((short)LOWORD(c_.lParam), (short)HIWORD(c_.lParam));)
// void OnTimer(UINT_PTR id)
#define ON_WM_TIMER() FW_MSG(WM_TIMER, p_->OnTimer((UINT_PTR)c_.wParam);)
// void OnLButtonDown(UINT flags, CPoint)   (same for the other buttons)
#define ON_WM_LBUTTONDOWN() FW_MSG(WM_LBUTTONDOWN, p_->OnLButtonDown((UINT)c_.wParam, FW_PT(c_.lParam));)
#define ON_WM_LBUTTONUP() FW_MSG(WM_LBUTTONUP, p_->OnLButtonUp((UINT)c_.wParam, FW_PT(c_.lParam));)
#define ON_WM_LBUTTONDBLCLK() FW_MSG(WM_LBUTTONDBLCLK, p_->OnLButtonDblClk((UINT)c_.wParam, FW_PT(c_.lParam));)
#define ON_WM_RBUTTONDOWN() FW_MSG(WM_RBUTTONDOWN, p_->OnRButtonDown((UINT)c_.wParam, FW_PT(c_.lParam));)
#define ON_WM_RBUTTONUP() FW_MSG(WM_RBUTTONUP, p_->OnRButtonUp((UINT)c_.wParam, FW_PT(c_.lParam));)
// void OnMouseMove(UINT flags, CPoint)
#define ON_WM_MOUSEMOVE() FW_MSG(WM_MOUSEMOVE, p_->OnMouseMove((UINT)c_.wParam, FW_PT(c_.lParam));)
// BOOL OnMouseWheel(UINT flags, short delta, CPoint screen)
#define ON_WM_MOUSEWHEEL() FW_MSG(WM_MOUSEWHEEL, c_.result = p_->OnMouseWheel(LOWORD(c_.wParam), (short)HIWORD(c_.wParam), FW_PT(c_.lParam));)
// void OnMouseLeave()
#define ON_WM_MOUSELEAVE() FW_MSG(WM_MOUSELEAVE, p_->OnMouseLeave();)
// BOOL OnSetCursor(CWnd*, UINT hitTest, UINT message)
#define ON_WM_SETCURSOR() FW_MSG(WM_SETCURSOR, c_.result = p_->OnSetCursor(CWnd::FromHandle((HWND)c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam));)
// void OnKeyDown(UINT key, UINT repeat, UINT flags)   (also OnKeyUp, OnChar)
#define ON_WM_KEYDOWN() FW_MSG(WM_KEYDOWN, p_->OnKeyDown((UINT)c_.wParam, LOWORD(c_.lParam), HIWORD(c_.lParam));)
#define ON_WM_KEYUP() FW_MSG(WM_KEYUP, p_->OnKeyUp((UINT)c_.wParam, LOWORD(c_.lParam), HIWORD(c_.lParam));)
#define ON_WM_CHAR() FW_MSG(WM_CHAR, p_->OnChar((UINT)c_.wParam, LOWORD(c_.lParam), HIWORD(c_.lParam));)
// void OnVScroll(UINT code, UINT pos, CScrollBar*)   (also OnHScroll)
#define ON_WM_VSCROLL() FW_MSG(WM_VSCROLL, p_->OnVScroll(LOWORD(c_.wParam), HIWORD(c_.wParam), (CScrollBar*)CWnd::FromHandle((HWND)c_.lParam));)
#define ON_WM_HSCROLL() FW_MSG(WM_HSCROLL, p_->OnHScroll(LOWORD(c_.wParam), HIWORD(c_.wParam), (CScrollBar*)CWnd::FromHandle((HWND)c_.lParam));)
// void OnSetFocus(CWnd* old)   void OnKillFocus(CWnd* next)
#define ON_WM_SETFOCUS() FW_MSG(WM_SETFOCUS, p_->OnSetFocus(CWnd::FromHandle((HWND)c_.wParam));)
#define ON_WM_KILLFOCUS() FW_MSG(WM_KILLFOCUS, p_->OnKillFocus(CWnd::FromHandle((HWND)c_.wParam));)
// UINT OnGetDlgCode()
#define ON_WM_GETDLGCODE() FW_MSG(WM_GETDLGCODE, c_.result = p_->OnGetDlgCode();)
// void OnContextMenu(CWnd*, CPoint screen)
#define ON_WM_CONTEXTMENU() FW_MSG(WM_CONTEXTMENU, p_->OnContextMenu(CWnd::FromHandle((HWND)c_.wParam), FW_PT(c_.lParam));)
// void OnClose()
#define ON_WM_CLOSE() FW_MSG(WM_CLOSE, p_->OnClose();)
// void OnShowWindow(BOOL show, UINT status)
#define ON_WM_SHOWWINDOW() FW_MSG(WM_SHOWWINDOW, p_->OnShowWindow((BOOL)c_.wParam, (UINT)c_.lParam);)
// void OnEnable(BOOL enable)
#define ON_WM_ENABLE() FW_MSG(WM_ENABLE, p_->OnEnable((BOOL)c_.wParam);)
// void OnGetMinMaxInfo(MINMAXINFO*)
#define ON_WM_GETMINMAXINFO() FW_MSG(WM_GETMINMAXINFO, p_->OnGetMinMaxInfo((MINMAXINFO*)c_.lParam);)
// void OnWindowPosChanged(WINDOWPOS*)
#define ON_WM_WINDOWPOSCHANGED() FW_MSG(WM_WINDOWPOSCHANGED, p_->OnWindowPosChanged((WINDOWPOS*)c_.lParam);)
// void OnCaptureChanged(CWnd*)
#define ON_WM_CAPTURECHANGED() FW_MSG(WM_CAPTURECHANGED, p_->OnCaptureChanged(CWnd::FromHandle((HWND)c_.lParam));)
// void OnActivate(UINT state, CWnd* other, BOOL minimized)
#define ON_WM_ACTIVATE() FW_MSG(WM_ACTIVATE, p_->OnActivate(LOWORD(c_.wParam), CWnd::FromHandle((HWND)c_.lParam), HIWORD(c_.wParam));)
// void OnSysCommand(UINT id, LPARAM)
#define ON_WM_SYSCOMMAND() FW_MSG(WM_SYSCOMMAND, p_->OnSysCommand((UINT)c_.wParam, c_.lParam);)
// void OnInitMenuPopup(CMenu*, UINT index, BOOL sysMenu)
#define ON_WM_INITMENUPOPUP() FW_MSG(WM_INITMENUPOPUP, p_->OnInitMenuPopup(CMenu::FromHandle((HMENU)c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam));)
// LRESULT OnNcHitTest(CPoint screen)
#define ON_WM_NCHITTEST() FW_MSG(WM_NCHITTEST, c_.result = p_->OnNcHitTest(FW_PT(c_.lParam));)
// int OnMouseActivate(CWnd* top, UINT hitTest, UINT message)
#define ON_WM_MOUSEACTIVATE() FW_MSG(WM_MOUSEACTIVATE, c_.result = p_->OnMouseActivate(CWnd::FromHandle((HWND)c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam));)
// HBRUSH OnCtlColor(CDC*, CWnd* control, UINT ctlType)   (all WM_CTLCOLOR* messages)
#define FW_CTLCOLOR(m) FW_MSG(m, c_.result = (LRESULT)p_->OnCtlColor(CDC::FromHandle((HDC)c_.wParam), CWnd::FromHandle((HWND)c_.lParam), (UINT)(m - WM_CTLCOLORMSGBOX));)
#define ON_WM_CTLCOLOR() FW_CTLCOLOR(WM_CTLCOLORMSGBOX) FW_CTLCOLOR(WM_CTLCOLOREDIT) FW_CTLCOLOR(WM_CTLCOLORLISTBOX) \
    FW_CTLCOLOR(WM_CTLCOLORBTN) FW_CTLCOLOR(WM_CTLCOLORDLG) FW_CTLCOLOR(WM_CTLCOLORSCROLLBAR) FW_CTLCOLOR(WM_CTLCOLORSTATIC)
// void OnDrawItem(int id, LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM() FW_MSG(WM_DRAWITEM, p_->OnDrawItem((int)c_.wParam, (LPDRAWITEMSTRUCT)c_.lParam); c_.result = TRUE;)
// void OnMeasureItem(int id, LPMEASUREITEMSTRUCT)
#define ON_WM_MEASUREITEM() FW_MSG(WM_MEASUREITEM, p_->OnMeasureItem((int)c_.wParam, (LPMEASUREITEMSTRUCT)c_.lParam); c_.result = TRUE;)

// ---- reflected to the control (looked up in the child's own map) ----
// HBRUSH CtlColor(CDC*, UINT ctlType): a null brush leaves the message to the parent.
#define FW_CTLCOLOR_REFLECT(m) FW_ENTRY(WM_REFLECT_BASE + m, 0, 0, 0, \
    HBRUSH b_ = p_->CtlColor(CDC::FromHandle((HDC)c_.wParam), (UINT)(m - WM_CTLCOLORMSGBOX)); \
    c_.result = (LRESULT)b_; return b_ != nullptr;)
#define ON_WM_CTLCOLOR_REFLECT() FW_CTLCOLOR_REFLECT(WM_CTLCOLOREDIT) FW_CTLCOLOR_REFLECT(WM_CTLCOLORLISTBOX) \
    FW_CTLCOLOR_REFLECT(WM_CTLCOLORBTN) FW_CTLCOLOR_REFLECT(WM_CTLCOLORSCROLLBAR) FW_CTLCOLOR_REFLECT(WM_CTLCOLORSTATIC)
// void DrawItem(LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT() FW_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, p_->DrawItem((LPDRAWITEMSTRUCT)c_.lParam); c_.result = TRUE; return true;)
// void MeasureItem(LPMEASUREITEMSTRUCT)
#define ON_WM_MEASUREITEM_REFLECT() FW_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, p_->MeasureItem((LPMEASUREITEMSTRUCT)c_.lParam); c_.result = TRUE; return true;)
// void OnReflectedCommand()   (always consumed)
#define ON_CONTROL_REFLECT(code, fn) FW_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, p_->fn(); return true;)
// BOOL OnReflectedCommand()   (FALSE passes the command on to the parent)
#define ON_CONTROL_REFLECT_EX(code, fn) FW_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return p_->fn() != FALSE;)
#define ON_BN_CLICKED_REFLECT(fn) ON_CONTROL_REFLECT(BN_CLICKED, fn)
// void OnReflectedNotify(NMHDR*, LRESULT*)   (always consumed)
#define ON_NOTIFY_REFLECT(code, fn) FW_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0, \
    FwNotifyInfo* n_ = (FwNotifyInfo*)c_.extra; p_->fn(n_->header, n_->result); return true;)
// BOOL OnReflectedNotify(NMHDR*, LRESULT*)   (FALSE passes it on to the parent)
#define ON_NOTIFY_REFLECT_EX(code, fn) FW_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0, \
    FwNotifyInfo* n_ = (FwNotifyInfo*)c_.extra; return p_->fn(n_->header, n_->result) != FALSE;)

// ---- commands and notifications (routed through OnCmdMsg) ----
// void OnCommand()
#define ON_COMMAND(id, fn) FW_ENTRY(WM_COMMAND, CN_COMMAND, id, id, p_->fn(); return true;)
// BOOL OnCommand(UINT id)   (FALSE lets the routing go on)
#define ON_COMMAND_EX(id, fn) FW_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return p_->fn((UINT)c_.wParam) != FALSE;)
// void OnCommandRange(UINT id)
#define ON_COMMAND_RANGE(first, last, fn) FW_ENTRY(WM_COMMAND, CN_COMMAND, first, last, p_->fn((UINT)c_.wParam); return true;)
// void OnUpdate(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, fn) FW_ENTRY(WM_COMMAND, 0xFFFFFFFFu, id, id, p_->fn((CCmdUI*)c_.extra); return true;)
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn) FW_ENTRY(WM_COMMAND, 0xFFFFFFFFu, first, last, p_->fn((CCmdUI*)c_.extra); return true;)
// void OnControl()   (a control's WM_COMMAND notification)
#define ON_CONTROL(code, id, fn) FW_ENTRY(WM_COMMAND, code, id, id, p_->fn(); return true;)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
// void OnNotify(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, fn) FW_ENTRY(WM_NOTIFY, (WORD)(code), id, id, \
    FwNotifyInfo* n_ = (FwNotifyInfo*)c_.extra; p_->fn(n_->header, n_->result); return true;)
// void OnNotifyRange(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(code, first, last, fn) FW_ENTRY(WM_NOTIFY, (WORD)(code), first, last, \
    FwNotifyInfo* n_ = (FwNotifyInfo*)c_.extra; p_->fn((UINT)c_.wParam, n_->header, n_->result); return true;)

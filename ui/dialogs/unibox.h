#pragma once
// The kit's message box: the program's one channel for failures, notices
// and questions. The text is mark-up shown in a mark-up view beside an icon;
// up to three buttons sit in a row from the right; a count-down, when asked
// for, presses the default button when it runs out. The style word takes the
// platform's message-box bits: button set (0x0F), icon (0xF0) and default
// button (0xF00); the result is the platform's answer id (1 OK, 2 Cancel,
// 6 Yes, 7 No), 2 for Escape and the close box.
//
// Texts are mark-up: a caller that shows text from outside (a file name, a
// server's reply, anything the user typed) escapes it with EscapeMarkupText
// (ui/markup/markuplayout.h) first, so that it never becomes a tag, a link or a
// button of the view. Callers that pass such text today: the file error box
// of the base library (a path and the system's error text, formatted there
// into string 29022 before the services below see the text).

#include "base/baseservices.h"
#include "fw/cstring.h"
#include "ui/dialogs/newdialog.h"
#include "ui/dialogs/unibox_logic.h"

class CUniBoxDlg : public CNewDialog {
public:
    CUniBoxDlg();
    ~CUniBoxDlg() override;

    BOOL OnInitDialog() override;

    CString m_strText;  // mark-up as handed in
    UINT m_nStyle = 0;
    int m_nResult[3] = {0, 0, 0};  // per button; 0 = not shown
    CString m_strCaptions[3];      // the callers' own captions; empty = standard
    int m_nSeconds = 0;            // count-down seconds left; 0 = none
    UINT_PTR m_nTimer = 0;         // the running count-down timer; 0 = none

    void OnButton1() { EndDialog(m_nResult[0]); }
    void OnButton2() { EndDialog(m_nResult[1]); }
    void OnButton3() { EndDialog(m_nResult[2]); }
    void OnCountdownClick();
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void ApplyOwnCaptions();
    void LayoutButtons();
    void SetViewText();
    void GrowToText();
    void UpdateCountdownLine();
    void StopCountdown();
};

// The front ends; seconds 0 means no count-down.
// A ready text; a title in "<strong>" before the first "<br>" becomes a
// heading. Callers passing text from outside escape it first (see above).
int UniMessageBox(const CString& text, UINT style, int seconds = 0);
// A string-table text, translated.
int UniMessageBoxId(UINT id, UINT style, int seconds = 0);
// A text shown as it is, with the buttons' own captions "first|second|third".
int UniMessageBoxEx(const CString& text, const CString& captions, UINT style, int seconds = 0);
// The same with the captions from the string table (0 = standard captions).
int UniMessageBoxExId(const CString& text, UINT captionsId, UINT style, int seconds = 0);

// The kit's box as the base library's message box, the file error box
// among its uses (installed at start-up, after the theme is set). On a
// thread other than the UI thread the plain system box shows the text
// instead.
class CKitBaseServices : public IBaseServices {
public:
    int ShowMessage(const CString& text, UINT style) override;
};

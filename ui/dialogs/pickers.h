#pragma once
// The kit's two small pickers. CUniSymbolWaehlenDlg: one symbol out of the
// kit's strip of 32-pixel symbols (ChooseSymbol runs it).
// CUniSpracheWaehlenDlg: the program language and the date format
// (ChooseLanguage runs it, stores the answer in the profile and reloads the
// language).

#include "fw/cstring.h"
#include "ui/dialogs/newdialog.h"
#include "ui/lists/newlistctrl3.h"
#include "ui/dialogs/pickers_logic.h"

class CUniSymbolWaehlenDlg : public CNewDialog {
public:
    explicit CUniSymbolWaehlenDlg(CWnd* parent);

    int m_nSymbol = -1;    // 0-based image index, -1 = none; in and out
    CNewListCtrl3 m_List;  // on control 49223
    UINT m_nBitmapId;      // the strip: theme bitmap table entry 8
    int m_nCount = 0;      // symbols in the strip, set when the dialog opens
    int m_bOfferNone = 0;  // show the "Kein Symbol" link

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnNoSymbol();

    DECLARE_MESSAGE_MAP()
};

class CUniSpracheWaehlenDlg : public CNewDialog {
public:
    explicit CUniSpracheWaehlenDlg(CWnd* parent);

    int m_bOffered[7] = {1, 1, 1, 1, 1, 1, 1};  // the caller copies its offer in
    int m_nLanguage = 0;                        // 0-6
    int m_nDateFormat = 0;                      // 0-5

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    void FillLanguages();
    void FillDateFormats();
};

// The symbol picker on index; on OK the chosen symbol (which may be -1) is
// written back and the result is true; otherwise index is untouched.
bool ChooseSymbol(int& index, CWnd* parent);

// The language picker over the language table's offer; on OK the language
// and date format are stored ("Language", "DateFormat") and InitLanguage
// reloads fileName. False on Cancel, with nothing changed.
bool ChooseLanguage(const CString& fileName, CWnd* parent);

#pragma once
// CAdressenDlg: the contacts page (page kind 0). The contacts of the group
// filter, narrowed by the search text the page took over, as cards in the
// gallery beside the index tabs, and the contact commands of its command
// bar, menus and the gallery's context menu. The page keeps no contacts:
// the gallery holds the card texts and each command reads the selected
// contact from the store by its record id.

#include "contacts/adressctrl.h"
#include "contacts/basicdlg.h"
#include "contacts/cardfill.h"
#include "contacts/registerctrl.h"
#include "store/stammdaten.h"

class CAdress;

enum : UINT {
    IDD_CONTACTS_PAGE = 131,
    IDC_CARD_GALLERY = 1004,
    IDC_INDEX_TABS = 1016,
    IDM_OUTPUT_CONTACTS = 275,
    IDM_OPTIONS_CONTACTS = 243,
    IDM_CARD_CONTEXT = 186,
    CMD_FONT_NORMAL = 32873,
    CMD_FONT_BIGGER = 32874,
    CMD_SELECT_PENDING = 32901,
    CMD_TAKE_PENDING_CARDS = 32902,
    IDS_ENVELOPE_PRINT = 240,
    IDS_LABEL_PRINT = 241,
};

class CAdressenDlg : public CBasicDlg {
public:
    CAdressenDlg();

    BOOL OnInitDialog() override;
    void Refresh() override;
    // While the start-up's read of the cards goes on, the frame's first
    // paint leaves the gallery out (it draws nothing and is not shown); the
    // gallery then takes the cards and paints once, with its scroll bar.
    void PrepareFirstPaint() override;
    void FinishFirstPaint() override;

    void FillCards();
    // The cards a start-up prefill was still reading when the page was made
    // in the hidden frame; nothing when none wait.
    void TakePendingCards();
    int AddOrUpdateCard(const CAdress& record, int index);

    CCtrlFields m_Fields;
    CAdressCtrl m_Gallery;
    CRegisterCtrl m_Register;
    CString m_strSearch;
    CCardLabels m_Labels;
    int m_bBiggerFont = 0;
    COLORREF m_crPage = 0xFFFFFF;

protected:
    void OnNewContact();
    void OnEditContact();
    void OnDeleteContact();
    void OnPasteContact();
    void OnCopyContact();
    void OnShowDetails();
    void OnPrint();
    void OnPrintIndex();
    void OnCustomizeView();
    void OnCall();
    void OnAppointment();
    void OnWordProcessor();
    void OnPrintLabel();
    void OnFontNormal();
    void OnFontBigger();
    void OnSelectPending();
    // The cards and the scroll bar of the layout they need.
    void ShowCards();
    BOOL m_bCardsPending = FALSE;
    BOOL m_bGalleryHeld = FALSE;  // out of the frame's first paint
    void OnCardDoubleClick();
    void OnIndexTab();
    void OnUpdateNeedsSelection(CCmdUI* ui);
    void OnUpdateNeedsCall(CCmdUI* ui);
    void OnUpdatePaste(CCmdUI* ui);
    void OnUpdatePrintLabel(CCmdUI* ui);
    void OnUpdatePrint(CCmdUI* ui);
    void OnUpdateFontNormal(CCmdUI* ui);
    void OnUpdateFontBigger(CCmdUI* ui);
    void OnUpdateAlways(CCmdUI* ui);

    void SetBiggerFont(int on);
    void PrintCards(int kind);
    void AddNewContact(CAdress& record);
    bool HasSelection() const;

    int m_nPrintMedium = 0;

    DECLARE_MESSAGE_MAP()
};

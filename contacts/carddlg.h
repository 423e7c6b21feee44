#pragma once
// CAdressShowDlg: the contact card (template 167). One contact shown read
// only with its photo and the tabs "Kontakt", "Memo" and "Gruppen"; from it
// the user dials, copies, prints, makes an appointment, hands the contact
// to the word processor or goes on to edit. The card never changes the
// record.
//
// CAnrufenDlg: the dial dialog (template 178): one of the contact's numbers
// handed to the system's telephony.

#include "contacts/cardtext.h"
#include "ui/controls/imagectrl.h"
#include "ui/dialogs/newdialog.h"

class CAdress;

enum : UINT {
    IDD_ADRESS_SHOW = 167,
    IDD_ANRUFEN = 178,
    IDM_CARD_EDIT = 246,
    IDM_CARD_EDIT_ENVELOPE = 247,
    IDC_CARD_HEADING = 1002,
    IDC_CARD_TABS = 1067,
    IDC_CARD_LINE = 1287,
    IDC_CARD_TEXT = 49158,
    IDC_CARD_PHOTO = 1038,
    IDC_CARD_PLACEHOLDER = 1041,
    IDC_CARD_PLACEHOLDER_EN = 1042,
    IDC_CARD_GROUPS = 1007,
    IDC_CARD_PRINT = 1140,
    IDC_CARD_EDIT = 1141,
    IDC_DIAL_TEXT = 49158,
    IDC_DIAL_PHOTO = 1038,
    IDC_DIAL_NUMBERS = 1029,
    ID_CARD_EDIT = 32920,
    ID_CARD_COPY = 32794,
    ID_CARD_PRINT = 32804,
    ID_CARD_CALL = 32826,
    ID_CARD_APPOINTMENT = 32828,
    ID_CARD_WORD_PROCESSOR = 32867,
    ID_CARD_LABEL = 32865,
    CARD_TAB_CONTACT = 0,
    CARD_TAB_MEMO = 1,
    CARD_TAB_GROUPS = 2,
};

class CAdressShowDlg : public CNewDialog {
public:
    CAdressShowDlg(CAdress& contact, CWnd* parent);

    BOOL OnInitDialog() override;
    void DrawBackground(CDC* dc, RECT clip) override;

    CAdress& m_Contact;
    CImageControl m_PhotoBox;
    CCardText m_Card;
    int m_nEditorPage = 0;
    int m_nTab = CARD_TAB_CONTACT;

protected:
    void ShowTab(int tab);
    void GrowForText();
    void FillGroups();
    void OnTabClicked();
    void OnTextClicked();
    void OnTextDoubleClicked();
    void OnPhotoDoubleClicked();
    void OnGroupsDoubleClick(NMHDR* nmhdr, LRESULT* result);
    void OnEditMenu();
    void OnEdit();
    void OnCopy();
    void OnPrint();
    void OnCall();
    void OnAppointment();
    void OnWordProcessor();
    void OnLabel();

    DECLARE_MESSAGE_MAP()
};

class CAnrufenDlg : public CNewDialog {
public:
    CAnrufenDlg(CAdress& contact, CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CAdress& m_Contact;
    CDialEntries m_Dial;
    CString m_strPreset;
    CImageControl m_PhotoBox;
    int m_nSelection = 0;
};

// The system's tapi32.dll, by its full path in the system folder, so that
// no copy in the program or current folder is loaded in its place.
CString GetTapiLibraryPath();
// tapiRequestMakeCallA through that library; -1 when it or the function is
// missing.
LONG CallTapiRequestMakeCall(const CString& destination, const CString& appName, const CString& calledParty,
                             const CString& comment);

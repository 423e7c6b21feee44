#pragma once
// The two dialogs behind the settings accessors' Edit: the card fields
// ("Anzeige anpassen", template 164) and the list fields ("Felder",
// template 272). The application hands them to the store's services.

#include "fw/cstring.h"
#include "store/adressfields.h"
#include "store/stammdaten.h"
#include "ui/dialogs/newdialog.h"

class CNewListCtrl2;

enum : UINT {
    IDD_ADRESS_FIELDS = 164,
    IDD_LIST_OPTIONS = 272,
    IDC_FIELDS_NUMBER = 1028,
    IDC_FIELDS_COUNTRY = 1031,
    IDC_FIELDS_PHOTO = 1038,
    IDC_FIELDS_PHONE = 1029,
    IDC_FIELDS_EMAIL = 1020,
    IDC_FIELDS_INTERNET = 1022,
    IDC_FIELDS_BIRTHDAY = 1024,
    IDC_FIELDS_COLUMNS = 1062,
    IDC_FIELDS_FAX = 1030,
    IDC_FIELDS_EXTRA = 1023,
    IDC_FIELDS_SALUTATION = 1017,
    IDC_LIST_FIELDS = 1007,
    IDC_LIST_FIRST_LAST = 1260,
    IDC_LIST_LAST_FIRST = 1261,
    IDS_CARD_COLUMNS = 190,
};

class CAdressFieldsDlg : public CNewDialog {
public:
    explicit CAdressFieldsDlg(CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_bNumber = 0;
    int m_bCountry = 0;
    int m_bPhoto = 0;
    int m_bPhone = 0;
    int m_bEmail = 0;
    int m_bInternet = 0;
    int m_bBirthday = 0;
    int m_nColumnIndex = 0;
    int m_nColumns = 0;
    int m_bFax = 0;
    int m_bExtraFields = 0;
    int m_bSalutation = 0;
};

class CListenOptionDlg : public CNewDialog {
public:
    explicit CListenOptionDlg(CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    AdressColumnFlags m_nFields = {};
    int m_nNameOrder = 0;

protected:
    CNewListCtrl2* List();
    void OnFirstLast();
    void OnLastFirst();
    void SetOrder(int order);

    int m_bFirstLast = 0;
    int m_bLastFirst = 0;

    DECLARE_MESSAGE_MAP()
};

// The dialogs on the settings' values; TRUE (the values changed) after OK.
BOOL RunCtrlFieldsDialog(CCtrlFields& fields, CWnd* parent);
BOOL RunListOptionsDialog(CListOptions& options, CWnd* parent);

#pragma once
// The contact editor: a kit property sheet with the pages "Adresse",
// "Kontakt", "Gruppen", "Foto" and "Memo". The sheet copies the record's
// values into the pages before it runs and back after OK; the pages never
// touch the record being edited. The "Gruppen" page also runs alone for the
// group edit of several contacts.

#include "contacts/editorchecks.h"
#include "ui/controls/combos.h"
#include "ui/controls/imagectrl.h"
#include "ui/dialogs/bgproppage.h"

class CAdress;
struct ContactSheetValues;

enum : UINT {
    IDD_ADRESS_NAME = 150,
    IDD_ADRESS_MEMO = 151,
    IDD_ADRESS_GRUPPEN = 152,
    IDD_ADRESS_FOTO = 153,
    IDD_ADRESS_KONTAKT = 247,

    IDC_NAME_NAME = 1003,
    IDC_NAME_SALUTATION = 1017,
    IDC_NAME_COMPANY = 1018,
    IDC_NAME_STREET = 1021,
    IDC_NAME_BIRTHDAY = 1024,
    IDC_NAME_COMPANY2 = 1026,
    IDC_NAME_CITY = 1027,
    IDC_NAME_NUMBER = 1028,
    IDC_NAME_COUNTRY = 1031,
    IDC_NAME_HOME = 1206,
    IDC_NAME_SHOW_LINE2 = 1209,
    IDC_NAME_HIDE_LINE2 = 1210,
    IDC_NAME_LABEL_FIRST = 1211,  // 1211..1215: name, street, city, country, birth date

    IDC_KONTAKT_PHONE = 1029,
    IDC_KONTAKT_MOBILE = 1019,
    IDC_KONTAKT_FAX = 1030,
    IDC_KONTAKT_EMAIL = 1020,
    IDC_KONTAKT_WEB = 1022,
    IDC_KONTAKT_OFFICE = 1032,
    IDC_KONTAKT_EXTRA1 = 1207,
    IDC_KONTAKT_EXTRA2 = 1208,
    IDC_KONTAKT_EXTRA3 = 1034,
    IDC_KONTAKT_CAPTION_FIRST = 1035,  // 1035..1037

    IDC_MEMO_TEXT = 1029,
    IDC_MEMO_PRINT = 1140,

    IDC_GRUPPEN_LIST = 1007,
    IDC_GRUPPEN_CHANGE = 1034,

    IDC_FOTO_PHOTO = 1038,
    IDC_FOTO_BROWSE = 1014,
    IDC_FOTO_REMOVE = 1040,
    IDC_FOTO_PLACEHOLDER = 1041,
    IDC_FOTO_PLACEHOLDER_EN = 1042,
    IDC_FOTO_SYMBOL = 1011,
    IDC_FOTO_CHOOSE_SYMBOL = 1015,
    IDC_FOTO_REMOVE_SYMBOL = 1043,

    IDS_PHOTO_FILES = 263,
    IDS_ALL_FILES = 29081,
    IDB_SYMBOLS_48 = 139,
    EDITOR_PAGE_ADRESSE = 0,
    EDITOR_PAGE_KONTAKT = 1,
    EDITOR_PAGE_GRUPPEN = 2,
    EDITOR_PAGE_FOTO = 3,
    EDITOR_PAGE_MEMO = 4,
};

class CAdressNamePage : public CBgPropertyPage {
public:
    CAdressNamePage();

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

    CAutoComboBox m_CityCombo;
    CAutoComboBox m_CountryCombo;
    int m_bNewRecord = 0;
    DWORD m_dwRecordId = 0;
    int m_nRowStep = 0;
    int m_bSalutationByHand = 0;
    DWORD m_dwDuplicate = 0;
    int m_bAskDuplicate = 1;
    int m_bAskBirthYear = 1;
    // The opening walk's findings, kept for the lists until they are filled.
    CEditorScan m_Scan;
    int m_bScanned = 0;
    int m_bListsFilled = 0;

    CString m_strNumber;
    CString m_strCompany;
    CString m_strCompany2;
    int m_nSalutation = 0;
    CString m_strName;
    CString m_strStreet;
    CString m_strCity;
    CString m_strCountry;
    CDate m_Birthday;
    int m_bHome = 0;

    CString m_strNumberAtOpening;

protected:
    // The store's cities and countries into their lists, once: called when
    // either list is first needed.
    void FillStoreLists();
    void OnShowLine2();
    void OnHideLine2();
    void ShowLine2(BOOL show);
    void OnNameKillFocus();
    void OnSalutationChange();
    void OnBirthdayKillFocus();
    // FALSE keeps the page (and may end the editor as cancelled).
    BOOL CheckNumberAndDuplicate();

    DECLARE_MESSAGE_MAP()
};

class CAdressKontaktPage : public CBgPropertyPage {
public:
    CAdressKontaktPage();

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    CString m_strPhone;
    CString m_strMobile;
    CString m_strFax;
    CString m_strEmail;
    CString m_strWeb;
    CString m_strOffice;
    CString m_strExtra1;
    CString m_strExtra2;
    CString m_strExtra3;
};

class CAdressMemoPage : public CBgPropertyPage {
public:
    CAdressMemoPage();

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    CString m_strMemo;

protected:
    void OnPrint();

    DECLARE_MESSAGE_MAP()
};

class CAdressGruppenPage : public CBgPropertyPage {
public:
    CAdressGruppenPage();

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;

    void AddRecord(const CAdress& record) { m_States.AddRecord(record); }
    BOOL ApplyToRecord(CAdress& record) const { return m_States.ApplyToRecord(record); }

    CGroupStates m_States;

protected:
    void FillList();
    void ReadChecks();
    void OnChangeGroups();

    DECLARE_MESSAGE_MAP()
};

class CAdressFotoPage : public CBgPropertyPage {
public:
    CAdressFotoPage();

    BOOL OnInitDialog() override;

    CImageControl m_PhotoBox;
    CString m_strPhotoPath;
    int m_nSymbol = -1;

protected:
    void UpdatePhoto();
    void ShowSymbol();
    void OnBrowse();
    void OnRemovePhoto();
    void OnChooseSymbol();
    void OnRemoveSymbol();

    DECLARE_MESSAGE_MAP()
};

// The editor sheet on the record's values (the contact operations' hook);
// TRUE for OK, the record and values then changed.
BOOL RunContactEditorSheet(CAdress& record, ContactSheetValues& values, int startPage, CWnd* parent);
// The "Gruppen" page alone for count contacts, its tab titled with the count.
BOOL RunGroupEditSheet(int count, int* states, CWnd* parent);

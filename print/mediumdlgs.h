#pragma once
// The dialogs of a print medium: sheet options with the catalogue of
// standard sheets, the label design with its font box, the Dymo options,
// the envelope options and the envelope format. CDruckMedium's EditSettings,
// EditDesign and SelectStandardSheet open them on a copy of the medium and
// copy back only on OK.

#include "print/etikettvorschau.h"
#include "print/mediumdesign.h"
#include "print/newdcpreview.h"
#include "print/printdoc.h"
#include "ui/controls/combos.h"
#include "ui/dialogs/newdialog.h"

#include <cstddef>

class CMyPopupMenu;

enum : UINT {
    IDD_ETIKETTEN_OPTION = 182,
    IDD_ETIKETT_DESIGN = 228,
    IDD_UMSCHLAG_OPTION = 262,
    IDD_UMSCHLAG_WAEHLEN = 265,
    IDD_DYMO_OPTION = 270,
    IDD_SELECT_ETIKETTEN = 271,

    IDC_MEDIUM_TITLE_1003 = 1003,
    IDC_MEDIUM_LIST = 1007,
    IDC_MEDIUM_PREVIEW = 1015,
    IDC_MEDIUM_PREVIEW2 = 1016,
    IDC_MEDIUM_COLUMNS = 1062,
    IDC_MEDIUM_ROWS = 1086,
    IDC_MEDIUM_BOX0 = 1087,        // margin left, address box x
    IDC_MEDIUM_BOX1 = 1088,        // margin top, address box y
    IDC_MEDIUM_BOX2 = 1089,        // margin right
    IDC_MEDIUM_BOX3 = 1090,        // margin bottom
    IDC_MEDIUM_SIZE_COMBO = 1139,  // sender size; envelope: address position
    IDC_MEDIUM_FONT_SIZE = 1140,
    IDC_MEDIUM_FONT_FACE = 1141,
    IDC_MEDIUM_ENVELOPE_LINK = 1148,
    IDC_MEDIUM_DESIGN = 1157,
    IDC_MEDIUM_PRINT_SENDER = 1160,
    IDC_MEDIUM_SENDER = 1161,
    IDC_MEDIUM_PREVIEW_TITLE = 1164,
    IDC_MEDIUM_SIZE_LINE = 1165,
    IDC_MEDIUM_SEPARATOR = 1167,
    IDC_MEDIUM_SENDER_SIZE_TEXT = 1168,
    IDC_MEDIUM_C6_LINK = 1225,
    IDC_MEDIUM_C6_PICTURE = 1226,
    IDC_MEDIUM_DINLANG_PICTURE = 1227,
    IDC_MEDIUM_DINLANG_LINK = 1228,
    IDC_MEDIUM_WIDTH = 1231,   // also the address box width
    IDC_MEDIUM_HEIGHT = 1232,  // also the address box height
    IDC_MEDIUM_HINT = 1233,
    IDC_MEDIUM_POSITION_PICTURE = 1235,
    IDC_MEDIUM_POSITION_TEXT0 = 1236,  // .. 1239
    IDC_MEDIUM_DYMO_TYPE = 1245,
    IDC_MEDIUM_SHEET_TITLE = 1254,
    IDC_MEDIUM_FACE_TITLE = 1267,
    IDC_MEDIUM_FONT_SIZE_TITLE = 1268,
    IDC_MEDIUM_CAPITALS = 1286,
    IDC_MEDIUM_SHOW_SHEET = 1257,  // posted command: select the preset sheet
};

// Menus of the links (sheet title, Dymo type): the chosen item's id, or
// false when none. Tests replace it; by default the kit's menu is shown.
typedef bool (*MediumMenuHook)(CMyPopupMenu& menu, CWnd* owner, int x, int y, int& chosen);
void SetMediumMenuHook(MediumMenuHook hook);

// Owner-drawn combo of the installed font families (no vertical "@" faces).
class CAutoFontBox : public CBitmapCombo {
public:
    // Item height: SM_CYEDGE + 4/3 of the 9-point UI font's character
    // height; set on the selection field and kept for the items.
    void SetItemHeightFromFont();
    void FillFonts();
    // Adds one face unless it is a vertical one; TRUE when added.
    BOOL AddFace(const char* face);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

    int m_nFontItemHeight = 18;
};

class CEtikettDesignDlg : public CNewDialog {
public:
    explicit CEtikettDesignDlg(CWnd* parent);

    CLabelDesign m_Design;
    CNewDCPreview m_Preview;
    CPrintDocument m_Document;
    CAutoFontBox m_FontBox;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawBackground(CDC* dc, RECT clip) override;
    void DrawPreview();

private:
    void EnableSender();
    void ReadFields();
};

// The option dialogs of a medium (sheet, Dymo, envelope) on the medium
// they edit in place. Their shared command dispatch: one of the edits
// losing the focus reads the fields and shows them again as taken (the
// medium clamped by DoDataExchange), then OnFieldsChanged redraws; a
// button's click goes to OnClicked; OK closes only with valid fields.
class CMediumOptionDlg : public CNewDialog {
public:
    CDruckMedium& m_Medium;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

protected:
    // edits: the ids of the edits whose leaving redraws; static storage.
    CMediumOptionDlg(UINT templateId, CDruckMedium& medium, CWnd* parent, const UINT* edits, size_t editCount);
    virtual void OnFieldsChanged() = 0;
    // A click on the button id; false when it is none of the dialog's own.
    virtual bool OnClicked(UINT id) = 0;

private:
    const UINT* m_pEdits;
    size_t m_nEdits;
};

class CEtikettenOptionDlg : public CMediumOptionDlg {
public:
    CEtikettenOptionDlg(CDruckMedium& medium, CWnd* parent);

    CEtikettVorschau m_SheetPreview;
    CNewDCPreview m_LabelPreview;
    CPrintDocument m_Document;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void UpdateSheetTitle();
    void DrawLabelPreview();

protected:
    void OnFieldsChanged() override;
    bool OnClicked(UINT id) override;

private:
    void ShowSheet();
    void OnTitleLink();
    void OnDesign();
};

class CSelectEtikettenDlg : public CNewDialog {
public:
    CSelectEtikettenDlg(int makerId, CWnd* parent);

    int m_nMaker;
    int m_nSheet = 0;  // chosen sheet number, 0 none
    CSheetMargins m_Result = {0, 0, 0, 0, 0, 0};

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    // The selected row's sheet number, 0 without a selection.
    int GetSelectedSheet();

private:
    void UpdateOkButton();
    void ShowPresetSheet();
};

class CDymoOptionDlg : public CMediumOptionDlg {
public:
    CDymoOptionDlg(CDruckMedium& medium, CWnd* parent);

    CNewDCPreview m_Preview;
    CPrintDocument m_Document;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void UpdateTypeLink();
    void DrawPreview();

protected:
    void OnFieldsChanged() override;
    bool OnClicked(UINT id) override;

private:
    void EnableEdits();
    void OnTypeLink();
    void OnDesign();
};

class CUmschlagOptionDlg : public CMediumOptionDlg {
public:
    CUmschlagOptionDlg(CDruckMedium& medium, CWnd* parent);

    int m_nPosition = kAddressRight;
    CNewDCPreview m_EnvelopePreview;
    CNewDCPreview m_AddressPreview;
    CPrintDocument m_EnvelopeDocument;
    CPrintDocument m_AddressDocument;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // The address position's choice, then the shared dispatch.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void UpdateEnvelopePreview();
    void UpdateAddressPreview();

protected:
    void OnFieldsChanged() override;
    bool OnClicked(UINT id) override;

private:
    void ShowPositionFields();
    void OnPositionChanged();
    void OnChooseEnvelope();
    void OnDesign();
};

class CUmschlagWaehlenDlg : public CNewDialog {
public:
    explicit CUmschlagWaehlenDlg(CWnd* parent);

    int m_nFormat = CDruckMedium::kEnvelopeUser;
    int m_nWidth = 220;
    int m_nHeight = 110;
    CNewDCPreview m_PreviewC6;
    CNewDCPreview m_PreviewDinLang;
    CPrintDocument m_DocumentC6;
    CPrintDocument m_DocumentDinLang;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void Choose(int format, int width, int height);
};

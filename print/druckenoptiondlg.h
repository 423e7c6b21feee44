#pragma once
// CDruckenOptionDlg: the print options dialog. The caller sets the values,
// runs it modally and reads them on OK; RunPrintOptionsDialog does that
// with the stored settings.

#include "print/printoptions.h"
#include "ui/dialogs/newdialog.h"

enum : UINT {
    IDD_DRUCKEN_OPTIONS = 188,
    IDC_MARGIN_LEFT = 1087,
    IDC_MARGIN_TOP = 1088,
    IDC_MARGIN_RIGHT = 1089,
    IDC_MARGIN_BOTTOM = 1090,
    IDC_LIST_FONT_SIZE = 1105,
    IDC_GALLERY_COLUMNS = 1062,
};

class CDruckenOptionDlg : public CNewDialog {
public:
    explicit CDruckenOptionDlg(CWnd* parent);

    CPrintOptions m_Options;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillChoices();
    // A margin edit left: the values are taken over and shown again with
    // their unit; the focus stays where it went.
    void OnMarginKillFocus();
};

// The dialog on the stored print options, which are stored again on OK.
// TRUE after OK when every value was stored. The settings page's print
// options tile calls it.
BOOL RunPrintOptionsDialog(CWnd* parent);

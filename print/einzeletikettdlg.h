#pragma once
// CEinzelEtikettDlg: asked before sheet labels are printed: how many
// labels (when the count is shown) and, on the sheet preview, the label to
// start with. The start position is one value for the whole run.

#include "print/etikettvorschau.h"
#include "ui/dialogs/newdialog.h"

class CDruckMedium;

enum : UINT {
    IDD_EINZEL_ETIKETT = 219,
    IDC_LABEL_TITLE = 1002,
    IDC_LABEL_PREVIEW = 1147,
    IDC_LABEL_SETTINGS = 1148,
    IDC_LABEL_COUNT = 1251,
    IDC_LABEL_COUNT_TEXT = 1252,
    IDC_LABEL_START_TEXT = 1253,
};

// The label (row by row from 0) the next sheet printout starts at.
extern int g_nLabelStart;
// The start position, 0 when it lies outside the medium's sheet.
int CheckedLabelStart(const CDruckMedium& medium);

class CEinzelEtikettDlg : public CNewDialog {
public:
    CEinzelEtikettDlg(CDruckMedium& medium, CWnd* parent);

    CDruckMedium& m_Medium;
    int m_nCount = 1;
    bool m_bSettingsChanged = false;
    bool m_bMultiLabel = false;
    bool m_bCountShown = false;
    CEtikettVorschau m_Preview;
    // The medium's settings dialog behind the settings link; without one
    // the link is hidden.
    bool (*m_pEditSettings)(CDruckMedium& medium, CWnd* parent) = nullptr;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void ShowGrid();
    void OnSettings();
};

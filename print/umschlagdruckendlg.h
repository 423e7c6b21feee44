#pragma once
// CUmschlagDruckenDlg: asked before envelopes print: how the envelope is
// fed, lying ("Normal", the portrait page) or standing ("Hochkant", the
// landscape page). It ends only through one of the two pictures or links,
// or Cancel.

#include "print/newdcpreview.h"
#include "print/printdoc.h"
#include "ui/dialogs/newdialog.h"

class CDruckMedium;

enum : UINT {
    IDD_UMSCHLAG_DRUCKEN = 269,
    IDC_ENVELOPE_TITLE = 1002,
    IDC_ENVELOPE_LYING = 1240,
    IDC_ENVELOPE_STANDING = 1241,
    IDC_ENVELOPE_NORMAL_LINK = 1242,
    IDC_ENVELOPE_STANDING_LINK = 1243,
};

class CUmschlagDruckenDlg : public CNewDialog {
public:
    CUmschlagDruckenDlg(const CDruckMedium& medium, CWnd* parent);

    const CDruckMedium& m_Medium;
    int m_nFeed = 1;  // 1 "Normal", 0 "Hochkant"
    bool m_bSingle = false;
    CNewDCPreview m_PreviewLying;
    CNewDCPreview m_PreviewStanding;
    CPrintDocument m_DocLying;
    CPrintDocument m_DocStanding;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter picks nothing: only the pictures and links end the dialog.
    void OnOK() override {}
};

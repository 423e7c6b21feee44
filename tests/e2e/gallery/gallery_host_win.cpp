// The gallery host of the end-to-end tests: shows the kit's control gallery
// as a modal kit dialog. Clicks on its check boxes and its push button are
// reported in its "<text>" panel, so a driver in another process can read
// them. Not part of the program. With a mode on the command line it shows
// one of the kit's dialogs instead (tests/e2e/gallery/kitmodes.h).
#include "fw/ddx.h"
#include "res/resource.h"
#include "tests/e2e/gallery/kitmodes.h"
#include "ui/controls/newcheckbox.h"
#include "ui/dialogs/newdialog.h"
#include "ui/core/theme.h"

#include <commctrl.h>

namespace {

enum : UINT {
    IDC_REPORT = 30907,
    IDC_TWO_STATE = 30902,
    IDC_THREE_STATE = 30903,
    IDC_IN_FRAME = 30921,
    IDC_PUSH = 30930,
};

class CGalleryHostDlg : public CNewDialog {
public:
    CGalleryHostDlg() : CNewDialog(IDD_KIT_GALLERY, nullptr) {}

    int m_nTwoState = 0;
    int m_nThreeState = 2;
    int m_nInFrame = 1;
    int m_nPushes = 0;

    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_NewCheck(dx, IDC_TWO_STATE, m_nTwoState);
        DDX_NewCheck(dx, IDC_THREE_STATE, m_nThreeState);
        DDX_NewCheck(dx, IDC_IN_FRAME, m_nInFrame);
    }
    BOOL OnInitDialog() override
    {
        CNewDialog::OnInitDialog();
        Report();
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const UINT id = LOWORD(wParam);
        if (lParam == 0 && (id == IDC_TWO_STATE || id == IDC_THREE_STATE || id == IDC_IN_FRAME)) {
            UpdateData(TRUE);
            Report();
            return TRUE;
        }
        if (id == IDC_PUSH && HIWORD(wParam) == BN_CLICKED) {
            m_nPushes++;
            Report();
            return TRUE;
        }
        return CNewDialog::OnCommand(wParam, lParam);
    }

private:
    void Report()
    {
        CString text;
        text.Format("Zustand %d %d %d, Klicks %d", m_nTwoState, m_nThreeState, m_nInFrame, m_nPushes);
        SetDlgItemText(IDC_REPORT, text);
        if (CWnd* report = GetDlgItem(IDC_REPORT))
            report->Invalidate();
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    ApplyApplicationTheme(0);
    int modeResult = 0;
    if (commandLine && RunKitMode(commandLine, &modeResult))
        return modeResult;
    CGalleryHostDlg dlg;
    return dlg.DoModal() == IDOK ? 0 : 3;
}

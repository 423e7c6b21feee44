#pragma once
// CUniInfoDlg: the about box - the program's title, version and picture,
// the maker's logo and web address. The main frame runs it modally on
// command 57664.

#include "fw/imagelist.h"
#include "ui/core/bitmapx.h"
#include "ui/dialogs/newdialog.h"

class CUniInfoDlg : public CNewDialog {
public:
    explicit CUniInfoDlg(CWnd* parent);
    ~CUniInfoDlg() override;

    BOOL OnInitDialog() override;
    // The dialog's background with the maker's logo above the link.
    void DrawBackground(CDC* dc, RECT clip) override;
    void OnWebLink();

    DECLARE_MESSAGE_MAP()

private:
    void SetPicture();
    void BuildLogo();

    CNewBitmapX m_Picture;  // shown by the picture control, owned here
    CImageList m_Logo;      // made on the first paint
    SIZE m_szLogo = {0, 0};
    BOOL m_bLogoTried = FALSE;
};

// Reads the control's text, passes it through BrandText and writes it back.
void BrandDlgItemText(UINT id, CWnd* dialog);
// Opens the maker's web address for the current language when it is a
// plain http or https address; FALSE otherwise or when the shell fails.
BOOL OpenMakerWebAddress();

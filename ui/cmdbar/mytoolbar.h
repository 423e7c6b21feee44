#pragma once
// CMyToolbar: the page toolbar of the classic look (theme look 0). The
// child frame builds one from the page's command list when it shows the
// page: each command a button with its image from the kit's command strip
// (or from the page's own bitmap, one image per button in order) and its
// caption, tooltips from the command strings. Drop-down buttons show a menu
// of the kit's style when the frame passes TBN_DROPDOWN on.

#include <vector>

#include "fw/array.h"
#include "fw/imagelist.h"
#include "fw/toolbar.h"

class CMyToolbar : public CToolBar {
public:
    CMyToolbar() = default;
    ~CMyToolbar() override = default;

    // commands: 32-bit command ids, 0 a separator; bitmap: the page's own
    // button images (22 x 20 each, mask 0xFF00FF), 0 for the command strip.
    // FALSE when the toolbar window cannot be made.
    BOOL CreateBar(CWnd* parent, const CDWordArray& commands, UINT bitmap);
    // The command's button gets a drop-down arrow; menu is its menu resource.
    void SetDropDownMenu(UINT command, UINT menu);
    // Shows the command's drop-down menu below its button for owner; FALSE,
    // showing nothing, for a command without a button or a registered
    // menu, or registered with menu id 0.
    BOOL ShowDropDownMenu(UINT command, CWnd* owner);

    BOOL GetToolTipText(UINT command, CString& text) override;

    std::vector<UINT> m_dropDownCommands;
    std::vector<UINT> m_dropDownMenus;
    CImageList m_images;
    CString m_strTip;

protected:
    // The menu resource (a test may build one in memory).
    virtual HMENU LoadDropDownMenu(UINT menu);
    void OnDestroy();
    // A transparent toolbar asks its parent for the background, and the
    // frame paints none under its bars: the bar fills it itself.
    BOOL OnEraseBkgnd(CDC* dc);

    DECLARE_MESSAGE_MAP()

private:
    BOOL BuildStripImages(const CDWordArray& commands, int buttons);
    BOOL BuildPageImages(UINT bitmap, int buttons);
};

// The gallery host's dialog modes: the kit's message box, property sheet and
// auto-completing combo box, each shown alone. The outcome goes into the
// result file of the working folder as "key=value" lines, and the exit code
// is the dialog's result.
#include "tests/e2e/gallery/kitmodes.h"

#include "fw/cstring.h"
#include "fw/gdi.h"
#include "ui/dialogs/bgproppage.h"
#include "ui/controls/combos.h"
#include "ui/dialogs/newdialog.h"
#include "ui/dialogs/propsheetx.h"
#include "ui/dialogs/unibox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const UINT kSheetCaptionId = 136;  // "Adresse"

// Lines "key=value" in code page 1252.
void WriteResult(const CString& lines)
{
    if (FILE* f = std::fopen(HOST_RESULT_FILE, "wb")) {
        std::fwrite(lines.GetString(), 1, lines.GetLength(), f);
        std::fclose(f);
    }
}

int RunMessageBox(const char* args)
{
    char* end = nullptr;
    const UINT style = (UINT)std::strtoul(args, &end, 0);
    const int seconds = (int)std::strtol(end, nullptr, 10);
    const CString text = "<strong>Kontakt l\xF6schen</strong><br>"
                         "Soll <b>J\xFCrgen M\xFCller</b> aus dem Adressbuch gel\xF6scht werden?";
    const int result = UniMessageBox(text, style, seconds);
    CString lines;
    lines.Format("result=%d\n", result);
    WriteResult(lines);
    return result;
}

// A page that keeps the text of its edit when it is left or applied.
class CHostPage : public CBgPropertyPage {
public:
    CHostPage(UINT templateId, UINT editId) : CBgPropertyPage(templateId), m_nEditId(editId) {}

    BOOL OnKillActive() override
    {
        ReadEdit();
        return CBgPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        ReadEdit();
        return CBgPropertyPage::OnApply();
    }

    CString m_strText;

protected:
    void ReadEdit()
    {
        if (m_hWnd)
            GetDlgItemText(m_nEditId, m_strText);
    }

private:
    UINT m_nEditId;
};

// The first page cannot be left while its edit holds "nein".
class CRefusingPage : public CHostPage {
public:
    CRefusingPage() : CHostPage(IDD_HOST_PAGE_FIRST, IDC_HOST_FIRST_EDIT) {}

    BOOL OnKillActive() override
    {
        ReadEdit();
        if (m_strText == "nein") {
            // A refusal shows nothing on the screen; a driver reads the count.
            ::SetPropA(::GetAncestor(m_hWnd, GA_ROOT), HOST_REFUSALS_PROP, (HANDLE)(UINT_PTR)++m_nRefusals);
            return FALSE;
        }
        return CHostPage::OnKillActive();
    }

private:
    UINT_PTR m_nRefusals = 0;
};

// Publishes where the second tab sits, so a driver can click it.
class CHostSheet : public CNewPropertySheet {
public:
    CHostSheet() : CNewPropertySheet(kSheetCaptionId, nullptr, 0) {}

    BOOL OnInitDialog() override
    {
        const BOOL result = CNewPropertySheet::OnInitDialog();
        if (m_TabStrip.m_hWnd) {
            CClientDC dc(&m_TabStrip);
            m_TabStrip.Layout(&dc);
            const RECT& r = m_TabStrip.m_TabRects[1];
            ::SetPropA(m_hWnd, HOST_SECOND_TAB_PROP,
                       (HANDLE)(UINT_PTR)MAKELONG((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        }
        return result;
    }
};

int RunSheet()
{
    CRefusingPage first;
    CHostPage second(IDD_HOST_PAGE_SECOND, IDC_HOST_SECOND_EDIT);
    CHostSheet sheet;
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    const int result = (int)sheet.DoModal();
    CString lines;
    lines.Format("result=%d\nfirst=%s\nsecond=%s\n", result, first.m_strText.GetString(),
                 second.m_strText.GetString());
    WriteResult(lines);
    return result;
}

class CNameComboDlg : public CNewDialog {
public:
    CNameComboDlg() : CNewDialog(IDD_HOST_COMBO, nullptr) {}

    BOOL OnInitDialog() override
    {
        CNewDialog::OnInitDialog();
        m_Combo.SubclassDlgItem(IDC_HOST_NAME_COMBO, this);
        for (const char* name : {"Schneider", "M\xFCller", "Schmidt", "Fischer", "Wagner", "Schmidt"})
            m_Combo.AddUniqueString(name);
        return TRUE;
    }
    void OnOK() override
    {
        m_Combo.GetWindowText(m_strText);
        m_nCount = m_Combo.GetCount();
        CNewDialog::OnOK();
    }

    CAutoComboBox m_Combo;
    CString m_strText;
    int m_nCount = 0;
};

int RunCombo()
{
    CNameComboDlg dlg;
    const int result = (int)dlg.DoModal();
    CString lines;
    lines.Format("result=%d\ntext=%s\nitems=%d\n", result, dlg.m_strText.GetString(), dlg.m_nCount);
    WriteResult(lines);
    return result;
}

bool StartsWith(const char* text, const char* word)
{
    const size_t n = std::strlen(word);
    return std::strncmp(text, word, n) == 0 && (text[n] == 0 || text[n] == ' ');
}

}  // namespace

bool RunKitMode(const char* commandLine, int* exitCode)
{
    while (*commandLine == ' ')
        ++commandLine;
    if (StartsWith(commandLine, "/msgbox")) {
        *exitCode = RunMessageBox(commandLine + 7);
        return true;
    }
    if (StartsWith(commandLine, "/sheet")) {
        *exitCode = RunSheet();
        return true;
    }
    if (StartsWith(commandLine, "/bars")) {
        *exitCode = RunBarsMode();
        return true;
    }
    if (StartsWith(commandLine, "/combo")) {
        *exitCode = RunCombo();
        return true;
    }
    return false;
}

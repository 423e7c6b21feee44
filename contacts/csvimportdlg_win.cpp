/*
 * Lets the user prepare a CSV import and runs it on a worker thread. OnReadFile fills the columns
 * and their targets, OnAssign and OnGroup adjust them, and OnOK saves the mapping and hands
 * m_Import to the worker. Until JoinWorker clears m_bRunning, the handlers that would change that
 * object return early. The worker reports by posted messages: OnProgress moves the bar, and OnDone
 * joins the thread, shows the result and closes the dialog.
 */
#include "contacts/csvimportdlg.h"

#include <commctrl.h>

#include "base/fileerror.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "base/textconv.h"
#include "contacts/adressops.h"
#include "contacts/gruppen.h"
#include "fw/ddx.h"
#include "store/stammdaten.h"
#include "ui/dialogs/unibox.h"

namespace {

const UINT kNoGroupText = 258;
const UINT kUnknownFormat = 180;
const UINT kNoNameColumn = 194;
const UINT kTooLarge = 44007;
const char kFilter[] = "Textdateien (*.txt)|*.txt|CSV-Dateien (*.csv)|*.csv||";

// Raised in OnOK and lowered when the worker is joined or fails to start, along with m_bRunning,
// so other code can ask without knowing the dialog.
std::atomic<int> g_nRunning{0};

CString MappingPath() { return GetDataPath("import.txt"); }

void ShowText(const CString& text, UINT style) { UniMessageBox(text, style); }

}  // namespace

BOOL IsCsvImportRunning() { return g_nRunning.load() > 0; }

// CImportFeldDlg

CImportFeldDlg::CImportFeldDlg(CWnd* parent) : CNewDialog(IDD_CSV_IMPORT_FIELD, parent) {}

BOOL CImportFeldDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    ::SetDlgItemTextA(m_hWnd, IDC_IMPORT_FIELD_NAME, m_strColumn);
    HWND combo = ::GetDlgItem(m_hWnd, IDC_IMPORT_FIELD_TARGET);
    // The entries are added in target order and OnOK takes the selected index as the target, so
    // the box must not sort them.
    for (int t = 0; t < IMPORT_TARGET_COUNT; ++t)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetImportTargetText(t).GetString()));
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(m_nTarget), 0);
    return TRUE;
}

void CImportFeldDlg::OnOK()
{
    const LRESULT sel = ::SendDlgItemMessageA(m_hWnd, IDC_IMPORT_FIELD_TARGET, CB_GETCURSEL, 0, 0);
    m_nTarget = sel >= 0 && sel < IMPORT_TARGET_COUNT ? static_cast<int>(sel) : 0;
    CNewDialog::OnOK();
}

// CImportDlg

BEGIN_MESSAGE_MAP(CImportDlg, CNewDialog)
    ON_BN_CLICKED(IDC_IMPORT_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_IMPORT_READ, OnReadFile)
    ON_BN_CLICKED(IDC_IMPORT_ASSIGN, OnAssign)
    ON_BN_CLICKED(IDC_IMPORT_GROUP, OnGroup)
    ON_EN_CHANGE(IDC_IMPORT_PATH, OnPathChange)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_IMPORT_LIST, OnListNotify)
    ON_NOTIFY(NM_DBLCLK, IDC_IMPORT_LIST, OnListDoubleClick)
    ON_MESSAGE(WM_IMPORT_PROGRESS, OnProgress)
    ON_MESSAGE(WM_IMPORT_DONE, OnDone)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CImportDlg::CImportDlg(CWnd* parent) : CNewDialog(IDD_CSV_IMPORT, parent)
{
    CStammDaten settings;
    m_strPath = settings.GetGlobal("LastImport", "");
}

// The worker's function holds this object's address, so the thread must have ended before the
// members go.
CImportDlg::~CImportDlg() { JoinWorker(); }

BOOL CImportDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    HWND list = ::GetDlgItem(m_hWnd, IDC_IMPORT_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const UINT titles[2] = {44010, 44011};
    for (int c = 0; c < 2; ++c) {
        CString title = GetTranslatedString(titles[c]);
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.fmt = LVCFMT_LEFT;
        col.cx = 150;
        col.pszText = title.GetBuffer();
        ::SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
        title.ReleaseBuffer();
    }
    ::SetDlgItemTextA(m_hWnd, IDC_IMPORT_PATH, m_strPath);
    ::SetDlgItemTextA(m_hWnd, IDC_IMPORT_GROUP, GetTranslatedString(kNoGroupText));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    UpdateState();
    return TRUE;
}

// Derives the controls' state from the running flag, the columns, the path and the selected row,
// so a change to one of these needs a call while the dialog stays open. OK and Cancel are not
// covered; other handlers switch them.
void CImportDlg::UpdateState()
{
    const BOOL running = IsRunning();
    const BOOL columns = m_Import.m_Columns.GetSize() > 0;
    auto item = [this](UINT id) { return ::GetDlgItem(m_hWnd, id); };
    ::EnableWindow(item(IDC_IMPORT_READ), !running && !m_strPath.IsEmpty());
    ::EnableWindow(item(IDC_IMPORT_BROWSE), !running);
    ::EnableWindow(item(IDC_IMPORT_PATH), !running);
    ::EnableWindow(item(IDC_IMPORT_GROUP), !running);
    ::EnableWindow(item(IDC_IMPORT_LIST), !running);
    for (UINT id : {IDC_IMPORT_LABEL, IDC_IMPORT_LIST, IDC_IMPORT_ASSIGN})
        ::ShowWindow(item(id), columns ? SW_SHOW : SW_HIDE);
    ::EnableWindow(item(IDC_IMPORT_ASSIGN), !running && SelectedRow() >= 0);
    ::ShowWindow(item(IDC_IMPORT_PROGRESS), running ? SW_SHOW : SW_HIDE);
}

int CImportDlg::SelectedRow() const
{
    HWND list = ::GetDlgItem(m_hWnd, IDC_IMPORT_LIST);
    return list ? static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) : -1;
}

void CImportDlg::FillList()
{
    HWND list = ::GetDlgItem(m_hWnd, IDC_IMPORT_LIST);
    ::SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    // Each row goes in at its column's index, and OnAssign uses the selected row directly as that
    // index, so the list must stay unsorted.
    for (int c = 0; c < m_Import.m_Columns.GetSize(); ++c) {
        CString name = m_Import.m_Columns[c];
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = c;
        item.pszText = name.GetBuffer();
        item.lParam = c;
        const int row = static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        name.ReleaseBuffer();
        CString target = GetImportTargetText(m_Import.m_Targets[static_cast<size_t>(c)]);
        LVITEMA sub = {};
        sub.iSubItem = 1;
        sub.pszText = target.GetBuffer();
        ::SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
        target.ReleaseBuffer();
    }
}

void CImportDlg::OnPathChange()
{
    char text[1024] = {};
    ::GetDlgItemTextA(m_hWnd, IDC_IMPORT_PATH, text, sizeof text);
    m_strPath = text;
    UpdateState();
}

void CImportDlg::OnBrowse()
{
    if (IsRunning())
        return;
    CString name = "*.txt", full;
    if (!BrowseForOpenFile(kFilter, name, full))
        return;
    m_strPath = full;
    ::SetDlgItemTextA(m_hWnd, IDC_IMPORT_PATH, m_strPath);
    UpdateState();
    // Posted, not called, so the file is read after this handler has returned, by the same route
    // as a click on the button.
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_IMPORT_READ, BN_CLICKED), 0);
}

void CImportDlg::OnReadFile()
{
    if (IsRunning() || m_strPath.IsEmpty())
        return;
    switch (m_Import.ReadHeader(m_strPath)) {
    case CCsvImport::kHeaderOpenFailed:
        ShowFileError(m_strPath);
        return;
    case CCsvImport::kHeaderTooLarge:
        UniMessageBoxId(kTooLarge, MB_OK | MB_ICONINFORMATION);
        return;
    case CCsvImport::kHeaderUnknownFormat:
        UniMessageBoxId(kUnknownFormat, MB_OK | MB_ICONINFORMATION);
        FillList();
        UpdateState();
        return;
    case CCsvImport::kHeaderOk:
        break;
    }
    CStammDaten settings;
    // Remembered only once the header could be read, so a wrong path does not replace the last
    // good one.
    settings.SetGlobal("LastImport", m_strPath);
    CStringArray lines;
    // Without a mapping file all targets stay 0 and the user assigns them by hand; that is no
    // error.
    if (FileExists(MappingPath())) {
        if (ReadTextLines(MappingPath(), lines))
            m_Import.ApplyMapping(lines);
        else
            ShowFileError(MappingPath());
    }
    FillList();
    UpdateState();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
}

void CImportDlg::OnAssign()
{
    const int row = SelectedRow();
    if (IsRunning() || row < 0 || row >= m_Import.m_Columns.GetSize())
        return;
    CImportFeldDlg dlg(this);
    dlg.m_strColumn = m_Import.m_Columns[row];
    dlg.m_nTarget = m_Import.m_Targets[static_cast<size_t>(row)];
    if (dlg.DoModal() != IDOK)
        return;
    m_Import.m_Targets[static_cast<size_t>(row)] = dlg.m_nTarget;
    CString target = GetImportTargetText(dlg.m_nTarget);
    LVITEMA sub = {};
    sub.iSubItem = 1;
    sub.pszText = target.GetBuffer();
    ::SendDlgItemMessageA(m_hWnd, IDC_IMPORT_LIST, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    target.ReleaseBuffer();
}

void CImportDlg::OnGroup()
{
    if (IsRunning())
        return;
    RECT r = {};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_IMPORT_GROUP), &r);
    int group = m_Import.m_nGroup;
    // group starts as the present choice and is taken over only when the menu reports a pick; a
    // negative value stands for no group.
    if (!PickGroupFromMenu(kNoGroupText, this, TPM_LEFTALIGN, r.left, r.bottom + 1, group))
        return;
    m_Import.m_nGroup = group;
    CString text = GetTranslatedString(kNoGroupText);
    if (group >= 0)
        text = CKundengruppen::GetInstance().GetName(static_cast<UINT>(group));
    ::SetDlgItemTextA(m_hWnd, IDC_IMPORT_GROUP, text);
}

void CImportDlg::OnListNotify(NMHDR*, LRESULT* result)
{
    *result = 0;
    UpdateState();
}

void CImportDlg::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnAssign();
}

void CImportDlg::OnOK()
{
    if (IsRunning())
        return;
    if (m_Import.m_Columns.GetSize() == 0 || !m_Import.HasNameColumn()) {
        UniMessageBoxId(kNoNameColumn, MB_OK | MB_ICONINFORMATION);
        return;
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    CStringArray lines;
    m_Import.MakeMappingLines(lines);
    // A mapping that cannot be saved is reported, but the import goes on: the worker uses
    // m_Targets, not the file.
    if (!WriteTextLines(MappingPath(), lines))
        ShowFileError(MappingPath());
    // The flags are set before Start: the worker may finish before Start returns, and JoinWorker
    // does nothing while m_bRunning is false.
    m_bCancel = false;
    m_bRunning = true;
    ++g_nRunning;
    m_strRunPath = m_strPath;
    UpdateState();
    HWND self = m_hWnd;
    m_WorkerErrors.RemoveAll();
    const BOOL started = m_Worker.Start([this, self]() -> UINT {
        // The store's file errors wait for the UI thread (OnDone).
        CFileErrorCollector errors;
        // The messages are posted, not sent. The UI thread may be waiting in JoinWorker, and a
        // sent message would then wait for it in turn, so neither thread would go on.
        const CCsvImport::Outcome outcome = m_Import.Run(
            m_bCancel,
            [self](UINT done, UINT total) {
                ::PostMessageA(self, WM_IMPORT_PROGRESS, static_cast<WPARAM>(done), static_cast<LPARAM>(total));
            },
            m_strRunPath);
        // Outcome and errors are stored before WM_IMPORT_DONE is posted, because OnDone reads
        // them.
        m_nOutcome = outcome;
        m_WorkerErrors.Copy(errors.m_Texts);
        ::PostMessageA(self, WM_IMPORT_DONE, 0, 0);
        return 0;
    });
    // No thread means no WM_IMPORT_DONE, so the state is put back here.
    if (!started) {
        m_bRunning = false;
        --g_nRunning;
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
        UpdateState();
    }
}

LRESULT CImportDlg::OnProgress(WPARAM done, LPARAM total)
{
    HWND bar = ::GetDlgItem(m_hWnd, IDC_IMPORT_PROGRESS);
    // 32-bit range and position: files beyond 64 KB of text.
    ::SendMessageA(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(static_cast<UINT>(total)));
    ::SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(static_cast<UINT>(done)), 0);
    return 0;
}

// Called from OnDone, OnDestroy and the destructor; the first call clears m_bRunning and the later
// ones return at once, so g_nRunning drops once for each run. After the wait the worker's results
// can be read without a lock.
void CImportDlg::JoinWorker()
{
    if (!m_bRunning.load())
        return;
    m_Worker.Wait(INFINITE);
    m_bRunning = false;
    --g_nRunning;
}

LRESULT CImportDlg::OnDone(WPARAM, LPARAM)
{
    // The worker posts its end just before it returns, so this wait is short and ensures that it
    // no longer uses m_Import.
    JoinWorker();
    const CCsvImport::Outcome outcome = static_cast<CCsvImport::Outcome>(m_nOutcome.load());
    // The first of the worker's file errors (the later ones follow from it).
    if (m_WorkerErrors.GetSize() > 0)
        ShowText(m_WorkerErrors[0], MB_OK | MB_ICONWARNING);
    if (outcome == CCsvImport::kFileFailed) {
        ShowFileError(m_strRunPath);
    } else if (outcome != CCsvImport::kCancelled || m_Import.m_Counts.imported > 0) {
        // A cancelled run that stored nothing ends without this message.
        const UINT icon = outcome == CCsvImport::kStoreFailed ? MB_ICONERROR : MB_ICONINFORMATION;
        ShowText(FormatImportResult(outcome, m_Import.m_Counts), MB_OK | icon);
    }
    EndDialog(outcome == CCsvImport::kFinished ? IDOK : IDCANCEL);
    return 0;
}

void CImportDlg::OnCancel()
{
    // During a run the dialog stays open; OnDone closes it once the worker has stored what it had
    // read.
    if (IsRunning()) {
        // The worker stops before its next row and posts its end.
        m_bCancel = true;
        ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
        return;
    }
    CNewDialog::OnCancel();
}

void CImportDlg::OnClose() { OnCancel(); }

// For a window that goes away during a run. The flag must be set before the wait, or the wait
// would last until the whole file is imported.
void CImportDlg::OnDestroy()
{
    m_bCancel = true;
    JoinWorker();
    Default();
}

BOOL RunCsvImport(CWnd* parent)
{
    CImportDlg dlg(parent);
    dlg.DoModal();
    // Goes by the count, not by the dialog's result: a run cancelled after 256 stored contacts
    // ends with IDCANCEL, yet the store has changed.
    return dlg.m_Import.m_Counts.imported > 0;
}

#pragma once
// CImportDlg: the CSV import dialog (template 206). The user picks a file,
// reads its header, assigns columns to contact fields (CImportFeldDlg,
// template 214) and an optional group, and starts the import, which runs on a
// worker thread with progress and cancel (contacts/csvimport.h does the work).
//
// Threads: the worker uses only the import object, which the dialog leaves
// alone while it runs (every control that changes it is disabled), and the
// atomic flags; it posts its progress and its end to the dialog and never
// touches a window. The dialog joins the worker before it ends or is
// destroyed, and shows every message (file errors included) itself. While
// an import runs, IsCsvImportRunning() is TRUE: the main window then refuses
// to close and to let the session end.

#include <atomic>
#include <memory>

#include "contacts/csvimport.h"
#include "fw/thread.h"
#include "ui/dialogs/newdialog.h"

enum : UINT {
    IDD_CSV_IMPORT = 206,
    IDD_CSV_IMPORT_FIELD = 214,
    IDC_IMPORT_PATH = 1129,
    IDC_IMPORT_BROWSE = 1047,
    IDC_IMPORT_READ = 1134,
    IDC_IMPORT_LABEL = 1035,
    IDC_IMPORT_LIST = 1007,
    IDC_IMPORT_ASSIGN = 1142,
    IDC_IMPORT_GROUP = 1095,
    IDC_IMPORT_PROGRESS = 1145,
    IDC_IMPORT_FIELD_NAME = 1144,
    IDC_IMPORT_FIELD_TARGET = 1139,
    WM_IMPORT_PROGRESS = 0x8000 + 440,  // WM_APP + 440: wParam done, lParam total
    WM_IMPORT_DONE = 0x8000 + 441,
};

class CImportFeldDlg : public CNewDialog {
public:
    explicit CImportFeldDlg(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strColumn;
    int m_nTarget = 0;
};

class CImportDlg : public CNewDialog {
public:
    explicit CImportDlg(CWnd* parent);
    ~CImportDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnBrowse();
    void OnReadFile();
    void OnAssign();
    void OnGroup();
    void OnPathChange();
    void OnListNotify(NMHDR* nmhdr, LRESULT* result);
    void OnListDoubleClick(NMHDR* nmhdr, LRESULT* result);
    LRESULT OnProgress(WPARAM done, LPARAM total);
    LRESULT OnDone(WPARAM, LPARAM);
    void OnClose();
    void OnDestroy();

    BOOL IsRunning() const { return m_bRunning.load(); }

    CString m_strPath;
    CCsvImport m_Import;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bCancel{false};
    std::atomic<int> m_nOutcome{CCsvImport::kFinished};

    DECLARE_MESSAGE_MAP()

private:
    void UpdateState();
    void FillList();
    int SelectedRow() const;
    // Waits for the worker and takes its outcome.
    void JoinWorker();

    CWorkerThread m_Worker;
    CString m_strRunPath;
    // Written by the worker before it posts its end, read after the join.
    CStringArray m_WorkerErrors;
};

// Runs the import dialog modally; TRUE when contacts were imported.
BOOL RunCsvImport(CWnd* parent);
// TRUE while an import's worker runs.
BOOL IsCsvImportRunning();

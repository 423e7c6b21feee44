/*
 * Runs the dialogs for backup, restore, automatic backup and take-over with the messages around
 * them. The Run functions open a dialog or file picker, act on the answer and tell the caller
 * whether data were replaced and a restart is due. When the online store is logged in, its data
 * are fetched before a manual backup and the restored data sent to it after a restore. The
 * take-over works on a worker thread, which leaves its result in m_nResult and closes the dialog
 * by a posted command.
 */
#include "backup/backupdialogs.h"

#include "backup/backupcloud.h"
#include "backup/backupfile.h"
#include "backup/backupstartup.h"
#include "backup/takeover.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "base/textconv.h"
#include "fw/ddx.h"
#include "res/resource.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/controls/htmltextctrl.h"
#include "ui/dialogs/kitddx.h"
#include "ui/dialogs/unibox.h"

namespace {

const UINT IDS_RESTART = 167;
const UINT IDS_WRONG_BACKUP = 171;
const UINT IDS_BACKUP_DONE = 172;
const UINT IDS_RESTORE_ASK = 173;
const UINT IDS_TAKEOVER_ASK = 245;
const UINT IDS_VERSION2_MISSING = 246;
const UINT IDS_PROGRAM = 247;
const UINT IDS_BACKUP_NAME = 248;
const UINT IDS_BACKUPS = 249;
const UINT IDS_BACKUP_FILE = 250;
const UINT IDS_TAKEOVER_HEADER = 267;
const UINT IDS_TAKEOVER_VERSION = 268;
const UINT IDS_AUTOBACKUP_NAME = 269;
const UINT IDS_FOLDER_REFUSED = 270;
// The first of three consecutive texts for the intervals 0, 1 and 2; weekly, interval 1, is text
// 1325.
const UINT IDS_INTERVAL_FIRST = 1324;
const UINT IDS_BACKUP_DAMAGED = 31402;
const UINT IDS_RESTORE_FAILED = 31403;
const UINT IDS_BACKUP_UNREADABLE = 31404;
const UINT IDS_BACKUP_FAILED = 31405;
const UINT IDS_TAKEOVER_NO_BACKUP = 31406;
const UINT IDS_VERSION1_MISSING = 31407;
const UINT IDS_TAKEOVER_FAILED = 31408;

const UINT kInfoStyle = MB_OK | MB_ICONINFORMATION;                   // 0x40
const UINT kWarningStyle = MB_OK | MB_ICONWARNING;                    // 0x30
const UINT kAskStyle = MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2;  // 0x131
const UINT kLinkMenuFont = 10;
const UINT kMenuSeparatorId = CMyPopupMenu::kSeparator;

CString BackupFilter(UINT nameId)
{
    CString filter;
    filter.Format("%s (*.bk4)|*.bk4||", GetTranslatedString(nameId).GetString());
    return filter;
}

CHtmlTextCtrl* HtmlText(CWnd* dialog, int id)
{
    // Null when the control is missing or is no CHtmlTextCtrl, so callers must check.
    return dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog->m_hWnd, id)));
}

// The screen point 4 pixels below a link's text (its first link region, or
// the control's top-left when it has none).
POINT BelowLink(CWnd* dialog, int id)
{
    POINT at = {0, 0};
    HWND control = ::GetDlgItem(dialog->m_hWnd, id);
    if (!control)
        return at;
    CHtmlTextCtrl* text = HtmlText(dialog, id);
    if (text && text->m_linkRects.GetSize() > 0) {
        const RECT& link = text->m_linkRects.GetAt(0);
        at.x = link.left;
        // A link whose bottom is at 16 gives 20, still relative to the control; the conversion
        // below makes it the screen point the menu needs.
        at.y = link.bottom + 4;
    }
    ::ClientToScreen(control, &at);
    return at;
}

void EnableControl(CWnd* dialog, int id, BOOL enable)
{
    if (HWND control = ::GetDlgItem(dialog->m_hWnd, id))
        ::EnableWindow(control, enable);
}

void ShowCloudError()
{
    // The error is plain text, so it is escaped to keep its characters from being read as markup.
    UniMessageBox(EscapeMarkupText(GetBackupCloud().GetErrorText()), kInfoStyle);
}

// Online data into the local files before they are copied; FALSE (after
// the client's error text) when that fails.
BOOL FetchOnlineData(CWnd* owner)
{
    CBackupCloud& cloud = GetBackupCloud();
    // Not being logged in counts as success, since there is nothing to fetch and the local files
    // are used as they are.
    if (!cloud.IsLoggedIn())
        return TRUE;
    if (!cloud.TransferCloudToLocal(owner)) {
        ShowCloudError();
        return FALSE;
    }
    // The running account is in "data.ini" before the caller gathers the files.
    cloud.SaveAccount();
    return TRUE;
}

}  // namespace

// CBackupRestoreDlg

BEGIN_MESSAGE_MAP(CBackupRestoreDlg, CNewDialog)
    ON_BN_CLICKED(IDC_BACKUP_NOW, OnBackupNow)
    ON_BN_CLICKED(IDC_BACKUP_RESTORE, OnRestore)
    ON_BN_CLICKED(IDC_BACKUP_SCHEDULE, OnSchedule)
END_MESSAGE_MAP()

CBackupRestoreDlg::CBackupRestoreDlg(CWnd* parent) : CNewDialog(IDD_BACKUP_RESTORE, parent) {}

void CBackupRestoreDlg::OnBackupNow()
{
    // Both choices end the dialog with IDOK; m_nChoice tells RunBackupRestoreChoice which button
    // it was.
    m_nChoice = 1;
    EndDialog(IDOK);
}

void CBackupRestoreDlg::OnRestore()
{
    m_nChoice = 0;
    EndDialog(IDOK);
}

void CBackupRestoreDlg::OnSchedule()
{
    // The choice dialog stays open behind the settings and can still be used afterwards.
    RunAutoBackupSettings(this);
}

// AutoBackupDlg

BEGIN_MESSAGE_MAP(AutoBackupDlg, CNewDialog)
    ON_BN_CLICKED(IDC_AUTOBACKUP_ON, OnSwitch)
    ON_EN_KILLFOCUS(IDC_AUTOBACKUP_NEXT, OnDateKillFocus)
    ON_BN_CLICKED(IDC_AUTOBACKUP_INTERVAL, OnIntervalLink)
    ON_BN_CLICKED(IDC_AUTOBACKUP_CHOOSE, OnChooseFolder)
END_MESSAGE_MAP()

AutoBackupDlg::AutoBackupDlg(CWnd* parent) : CNewDialog(IDD_AUTO_BACKUP, parent)
{
    // Loaded before the window exists, so that UpdateData in OnInitDialog has the stored values to
    // show.
    const AutoBackupSettings settings = LoadAutoBackupSettings();
    m_strFolder = settings.folder;
    m_nOn = settings.on;
    m_Next = settings.next;
    m_nInterval = settings.interval;
}

BOOL AutoBackupDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // Subclassed first, so that the check state set by UpdateData already reaches the
    // CNewCheckBox.
    m_Switch.SubclassDlgItem(IDC_AUTOBACKUP_ON, this);
    UpdateData(FALSE);
    UpdateIntervalText();
    UpdateEnabled();
    return TRUE;
}

void AutoBackupDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_AUTOBACKUP_FOLDER, m_strFolder);
    DDX_NewCheck(dx, IDC_AUTOBACKUP_ON, m_nOn);
    DDX_DateEdit(dx, IDC_AUTOBACKUP_NEXT, m_Next);
}

void AutoBackupDlg::UpdateIntervalText()
{
    CString text;
    // An interval outside 0 to 2 leaves the link's text empty; the value itself stays until the
    // user picks another.
    if (m_nInterval >= 0 && m_nInterval <= 2)
        text = GetTranslatedString(IDS_INTERVAL_FIRST + static_cast<UINT>(m_nInterval));
    SetDlgItemText(IDC_AUTOBACKUP_INTERVAL, "<link>" + text + "</link>");
    if (CWnd* link = GetDlgItem(IDC_AUTOBACKUP_INTERVAL))
        link->Invalidate(TRUE);
}

void AutoBackupDlg::UpdateEnabled()
{
    // The switch itself is not in the list, as it must stay usable to turn the backup on again.
    static const int kControls[] = {IDC_AUTOBACKUP_NEXT_LABEL, IDC_AUTOBACKUP_FOLDER_LABEL, IDC_AUTOBACKUP_NEXT,
                                    IDC_AUTOBACKUP_INTERVAL, IDC_AUTOBACKUP_FOLDER, IDC_AUTOBACKUP_CHOOSE};
    for (int id : kControls)
        EnableControl(this, id, m_nOn != 0);
}

void AutoBackupDlg::FocusControl(int id)
{
    // Sent as a dialog message rather than setting the focus directly, so the dialog also keeps
    // its default button right. The 1 says that a window handle is passed.
    if (HWND control = ::GetDlgItem(m_hWnd, id))
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)control, 1);
}

void AutoBackupDlg::OnSwitch()
{
    // DoDataExchange reads the switch ahead of the date, so m_nOn is current for UpdateEnabled
    // even when the date is refused.
    UpdateData(TRUE);
    UpdateEnabled();
}

void AutoBackupDlg::OnDateKillFocus()
{
    // A mistyped date brings a message, which takes the focus again.
    static BOOL busy = FALSE;
    // The message's focus change can call this handler again while the outer UpdateData still
    // runs; the inner call must leave at once or the messages would repeat.
    if (busy)
        return;
    busy = TRUE;
    // Only a date that was read is written back; a mistyped one stays in the field for correction.
    if (UpdateData(TRUE))
        UpdateData(FALSE);
    busy = FALSE;
}

void AutoBackupDlg::OnIntervalLink()
{
    CMyPopupMenu menu;
    for (UINT i = 0; i < 3; ++i)
        menu.AddItem(GetTranslatedString(IDS_INTERVAL_FIRST + i), i);
    const POINT at = BelowLink(this, IDC_AUTOBACKUP_INTERVAL);
    // Goes in as the current entry and comes back as the picked one. The menu ids 0 to 2 are the
    // interval values themselves, so no translation is needed.
    int chosen = m_nInterval;
    if (!menu.Show(chosen, this, TPM_LEFTALIGN, 0xFFFF, kLinkMenuFont, at.x, at.y))
        return;
    m_nInterval = chosen;
    UpdateIntervalText();
}

void AutoBackupDlg::OnChooseFolder()
{
    // Takes over what was typed so far, since UpdateData(FALSE) below rewrites all the fields.
    UpdateData(TRUE);
    CString name = GetTranslatedString(IDS_AUTOBACKUP_NAME);
    CString path;
    if (!BrowseForSaveFile(BackupFilter(IDS_BACKUP_FILE), "bk4", name, path))
        return;
    // The save dialog only serves to choose a folder; the file name picked in it is dropped.
    m_strFolder = GetDirectoryFromPath(path);
    UpdateData(FALSE);
}

void AutoBackupDlg::OnOK()
{
    // Input that cannot be read keeps the dialog open and stores nothing.
    if (!UpdateData(TRUE))
        return;
    AutoBackupSettings settings;
    settings.on = m_nOn;
    settings.interval = m_nInterval;
    settings.next = m_Next;
    settings.folder = m_strFolder;
    // Both refusals leave the dialog open with the focus in the field to correct. A missing date
    // is shown by the focus alone, a refused folder also by a message.
    switch (CheckAutoBackupInput(settings)) {
    case autoBackupNeedsDate:
        FocusControl(IDC_AUTOBACKUP_NEXT);
        return;
    case autoBackupFolderRefused:
        UniMessageBoxId(IDS_FOLDER_REFUSED, kWarningStyle);
        FocusControl(IDC_AUTOBACKUP_FOLDER);
        return;
    case autoBackupInputOk:
        break;
    }
    SaveAutoBackupSettings(settings);
    EndDialog(IDOK);
}

// CUebernahmeDlg2

BEGIN_MESSAGE_MAP(CUebernahmeDlg2, CNewDialog)
    ON_BN_CLICKED(IDC_TAKEOVER_START, OnStart)
    ON_BN_CLICKED(IDC_TAKEOVER_VERSION, OnVersionLink)
    ON_EN_CHANGE(IDC_AUTOBACKUP_FOLDER, OnFolderChange)
    ON_BN_CLICKED(IDC_TAKEOVER_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CUebernahmeDlg2::CUebernahmeDlg2(CWnd* parent) : CNewDialog(IDD_TAKE_OVER, parent)
{
    // Fits the initial m_nVersion of 2.
    m_strFolder = GetVersion2Path();
}

CUebernahmeDlg2::~CUebernahmeDlg2()
{
    // The worker uses this object's members, so it must have ended before they go. The cancel flag
    // is set first to shorten the wait.
    m_bCancel = 1;
    m_Worker.Wait();
}

BOOL CUebernahmeDlg2::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    UpdateHeaders();
    UpdateStartButton();
    // Posted instead of called, so OnStart runs only after OnInitDialog has returned.
    if (m_bAutoStart)
        PostMessage(WM_COMMAND, IDC_TAKEOVER_START, 0);
    return TRUE;
}

void CUebernahmeDlg2::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_AUTOBACKUP_FOLDER, m_strFolder);
}

BOOL CUebernahmeDlg2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The help text on the right also chooses the first version.
    if (LOWORD(wParam) == IDC_HELP_PANEL && !m_bRunning) {
        OnPanel();
        return TRUE;
    }
    return CNewDialog::OnCommand(wParam, lParam);
}

void CUebernahmeDlg2::UpdateHeaders()
{
    // Makes a one-character text, so the version must be a single digit. For version 2 the "3" in
    // the translated header and the "1" in the link's text both become "2".
    char version[2] = {static_cast<char>('0' + m_nVersion), 0};
    CString header = GetTranslatedString(IDS_TAKEOVER_HEADER);
    header.Replace("3", version);
    SetDlgItemText(IDC_BACKUP_HEADER, "<h1><blue>" + header);
    CString link = GetTranslatedString(IDS_TAKEOVER_VERSION);
    link.Replace("1", version);
    SetDlgItemText(IDC_TAKEOVER_VERSION, "<link>" + link + "</link>");
    for (int id : {IDC_BACKUP_HEADER, IDC_TAKEOVER_VERSION}) {
        if (CWnd* control = GetDlgItem(id))
            control->Invalidate(TRUE);
    }
}

void CUebernahmeDlg2::UpdateStartButton()
{
    EnableControl(this, IDC_TAKEOVER_START, !m_strFolder.IsEmpty() && !m_bRunning);
}

void CUebernahmeDlg2::OnVersionLink()
{
    if (m_bRunning)
        return;
    const CString first = GetTranslatedString(IDS_TAKEOVER_VERSION);
    CString second = first;
    // One translated text serves both entries: its "1" is exchanged for the second version's.
    second.Replace("1", "2");
    CMyPopupMenu menu;
    menu.AddItem(first, 1);
    menu.AddItem(CString(), kMenuSeparatorId);
    menu.AddItem(second, 2);
    const POINT at = BelowLink(this, IDC_TAKEOVER_VERSION);
    int chosen = m_nVersion;
    if (!menu.Show(chosen, this, TPM_LEFTALIGN, 0xFFFF, kLinkMenuFont, at.x, at.y))
        return;
    // Any other id, such as the separator's, leaves the version as it was. Unlike OnPanel, this
    // handler does not touch the folder.
    if (chosen == 1 || chosen == 2)
        m_nVersion = chosen;
    UpdateHeaders();
}

void CUebernahmeDlg2::OnPanel()
{
    UpdateData(TRUE);
    m_nVersion = 1;
    // The panel can be chosen once; after that the dialog is set to version 1.
    EnableControl(this, IDC_HELP_PANEL, FALSE);
    CString header;
    GetDlgItemText(IDC_BACKUP_HEADER, header);
    // Works on the text now shown, so a header that already names version 1 stays unchanged.
    header.Replace("2", "1");
    SetDlgItemText(IDC_BACKUP_HEADER, header);
    if (CWnd* control = GetDlgItem(IDC_BACKUP_HEADER))
        control->Invalidate(TRUE);
    m_strFolder = GetOldProgramPath();
    UpdateData(FALSE);
    UpdateStartButton();
}

void CUebernahmeDlg2::OnFolderChange()
{
    // Reads just this field on each change, so the start button follows the typing and is disabled
    // as soon as the folder is empty.
    GetDlgItemText(IDC_AUTOBACKUP_FOLDER, m_strFolder);
    UpdateStartButton();
}

void CUebernahmeDlg2::OnBrowse()
{
    UpdateData(TRUE);
    // The user points at the program file of the chosen version, and its folder becomes the
    // source.
    CString name = m_nVersion == 1 ? "tabulo.exe" : "tabulo2.exe";
    CString filter;
    filter.Format("%s|%s||", GetTranslatedString(IDS_PROGRAM).GetString(), name.GetString());
    CString path;
    if (!BrowseForOpenFile(filter, name, path))
        return;
    m_strFolder = GetDirectoryFromPath(path);
    UpdateData(FALSE);
    UpdateStartButton();
}

void CUebernahmeDlg2::OnCancel()
{
    // A running take-over is only asked to stop. The dialog stays until the worker posts its
    // closing command, and the disabled button prevents a second request.
    if (m_bRunning) {
        m_bCancel = 1;
        EnableControl(this, IDCANCEL, FALSE);
        return;
    }
    EndDialog(IDCANCEL);
}

void CUebernahmeDlg2::OnStart()
{
    if (m_bRunning || !UpdateData(TRUE) || m_strFolder.IsEmpty())
        return;
    // The folder gets its trailing backslash before it is stored, checked and handed to the
    // worker, so all three see the same form.
    m_strFolder = AddTrailingBackslash(m_strFolder);
    SetTakeOverFolder(m_nVersion, m_strFolder);
    const BOOL found = m_nVersion == 2 ? IsVersion2Installation(m_strFolder) : IsVersion1Installation(m_strFolder);
    if (!found) {
        UniMessageBoxId(m_nVersion == 2 ? IDS_VERSION2_MISSING : IDS_VERSION1_MISSING, kInfoStyle);
        if (HWND folder = ::GetDlgItem(m_hWnd, IDC_AUTOBACKUP_FOLDER))
            ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)folder, 1);
        return;
    }
    // On an automatic start the user has already agreed to the offer in OfferTakeOverAtStart, so
    // the question is not repeated.
    if (!m_bAutoStart && UniMessageBoxId(IDS_TAKEOVER_ASK, kAskStyle) != IDOK)
        return;
    // The current data go into a new automatic backup first; without it the
    // user decides whether they may be overwritten.
    if (RunAutoBackup(this, CString()) != BACKUP_DONE &&
        UniMessageBoxId(IDS_TAKEOVER_NO_BACKUP, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return;

    if (CWnd* running = GetDlgItem(IDC_AUTOBACKUP_NEXT_LABEL))
        running->ShowWindow(SW_SHOW);
    // Set before the thread starts: a quick worker could otherwise clear the flag first, and it
    // would then stay set with nothing running.
    m_bRunning = 1;
    UpdateStartButton();
    // The worker gets copies, because the folder field and the version may change in the dialog's
    // thread while it runs.
    const CString folder = m_strFolder;
    const int version = m_nVersion;
    const HWND self = m_hWnd;
    const BOOL started = m_Worker.Start([this, folder, version, self]() -> UINT {
        // The pointer to m_bCancel lets OnCancel and the destructor ask a running take-over to
        // stop.
        const TakeOverResult result = version == 2 ? RunTakeOverVersion2(folder, &m_bCancel, this)
                                                   : RunTakeOverVersion1(folder, &m_bCancel);
        // The result must be stored before the command is posted, as RunTakeOver reads it once the
        // dialog has closed.
        m_nResult = result;
        // Cleared before posting, because OnCancel would take the posted IDCANCEL for another
        // request to stop and keep the dialog open.
        m_bRunning = 0;
        ::PostMessageA(self, WM_COMMAND, result == takeOverDone ? IDOK : IDCANCEL, 0);
        return 0;
    });
    // Without a worker no closing command would arrive, so the flag is reset and the dialog ended
    // here with a failure for RunTakeOver to report.
    if (!started) {
        m_bRunning = 0;
        m_nResult = takeOverFailed;
        EndDialog(IDCANCEL);
    }
}

// CCloudPasswordAgainDlg

CCloudPasswordAgainDlg::CCloudPasswordAgainDlg(CWnd* parent) : CNewDialog(IDD_CLOUD_PASSWORD_AGAIN, parent) {}

void CCloudPasswordAgainDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_CLOUD_PASSWORD, m_strPassword);
}

// The commands

BOOL RunBackupRestoreChoice(CWnd* parent)
{
    CBackupRestoreDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    if (dialog.m_nChoice == 1) {
        // The result is not passed on, since a backup replaces no data and needs no restart.
        RunManualBackup(parent);
        return FALSE;
    }
    return RunRestore(parent);
}

BOOL RunManualBackup(CWnd* parent)
{
    // The online data must be in the local files before they are collected below, or the backup
    // would hold an older state.
    if (!FetchOnlineData(parent))
        return FALSE;
    CString name = GetTranslatedString(IDS_BACKUP_NAME);
    // Removing the ending first makes sure it appears once: "Data" and "Data.bk4" both become
    // "Data.bk4".
    name.Replace(".bk4", "");
    CString fileName = name + ".bk4";
    CString path;
    if (!BrowseForSaveFile(BackupFilter(IDS_BACKUP_FILE), CString(), fileName, path))
        return FALSE;
    CBackupList list;
    list.AddAllFiles();
    if (!list.Write(path, TRUE)) {
        UniMessageBoxId(IDS_BACKUP_FAILED, kWarningStyle);
        return FALSE;
    }
    UniMessageBoxId(IDS_BACKUP_DONE, kInfoStyle);
    return TRUE;
}

BOOL RunRestore(CWnd* parent)
{
    CString name = "*.bk4";
    CString path;
    if (!BrowseForOpenFile(BackupFilter(IDS_BACKUPS), name, path))
        return FALSE;
    if (UniMessageBoxId(IDS_RESTORE_ASK, kAskStyle) != IDOK)
        return FALSE;
    // Each failure returns before the online store is touched, so its data are replaced only after
    // a successful restore.
    switch (RestoreBackupFile(path)) {
    case backupReadOk:
        break;
    case backupWrongProgram:
        UniMessageBoxId(IDS_WRONG_BACKUP, kInfoStyle);
        return FALSE;
    case backupCannotOpen:
        UniMessageBoxId(IDS_BACKUP_UNREADABLE, kWarningStyle);
        return FALSE;
    case backupWriteFailed:
        UniMessageBoxId(IDS_RESTORE_FAILED, kWarningStyle);
        return FALSE;
    // The remaining results are all reported as a damaged backup.
    default:
        UniMessageBoxId(IDS_BACKUP_DAMAGED, kWarningStyle);
        return FALSE;
    }
    CBackupCloud& cloud = GetBackupCloud();
    if (cloud.IsLoggedIn()) {
        // The caches still mirror the data from before the restore, so they are cleared before the
        // restored files are sent.
        cloud.ClearAllCaches();
        // A failed transfer is shown but does not change the result: the local files are already
        // replaced and the restart is still due.
        if (!cloud.TransferLocalToCloud(parent))
            ShowCloudError();
        // The restored "data.ini" may name another account, so the running one is written back.
        cloud.SaveAccount();
    } else {
        AskCloudPasswordAgain(parent);
    }
    return TRUE;
}

BOOL RunAutoBackupSettings(CWnd* parent)
{
    AutoBackupDlg dialog(parent);
    return dialog.DoModal() == IDOK;
}

BOOL RunTakeOver(CWnd* parent, BOOL autoStart)
{
    CUebernahmeDlg2 dialog(parent);
    // Must be set before DoModal, because OnInitDialog reads it.
    dialog.m_bAutoStart = autoStart;
    if (autoStart)
        dialog.m_strFolder = GetVersion2Path();
    const INT_PTR answer = dialog.DoModal();
    if (answer == IDOK && dialog.m_nResult == takeOverDone)
        return TRUE;
    // Only these failures bring a message. A dialog closed without a run leaves m_nResult at -1
    // and ends silently.
    if (dialog.m_nResult == takeOverFailed || dialog.m_nResult == takeOverNoSource ||
        dialog.m_nResult == takeOverUnavailable)
        UniMessageBoxId(IDS_TAKEOVER_FAILED, kWarningStyle);
    return FALSE;
}

void AskCloudPasswordAgain(CWnd* parent)
{
    // Asks until the stored password can be read or the user cancels. An empty entry is refused by
    // StoreCloudPassword, so the dialog comes again, each time with an empty field.
    while (IsCloudPasswordUnreadable()) {
        CCloudPasswordAgainDlg dialog(parent);
        if (dialog.DoModal() != IDOK)
            return;
        StoreCloudPassword(dialog.m_strPassword);
    }
}


int OfferTakeOverAtStart(CWnd* frame)
{
    // Both the version 2 folder and its contacts file must exist, otherwise no question is asked.
    // A refused offer and a take-over that did not finish give the caller the same BACKUP_FAILED.
    if (GetVersion2Path().IsEmpty() || !FileExists(GetVersion2DataPath("kontakte.vdt")))
        return BACKUP_NOT_IN_USE;
    if (UniMessageBoxId(252, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return BACKUP_FAILED;
    return RunTakeOver(frame, TRUE) ? BACKUP_DONE : BACKUP_FAILED;
}

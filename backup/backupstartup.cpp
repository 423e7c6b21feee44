#include "backup/backupstartup.h"

#include "backup/backupcloud.h"
#include "backup/backupfile.h"
#include "base/fileerror.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/textconv.h"
#include "fw/osenv.h"

namespace {

const char kAutoBackupName[] = "autobackup.bk4";
const UINT kCloudErrorStyle = 0x40;  // information icon

}  // namespace

CString GetAutoBackupPath(const CString& folder)
{
    if (folder.IsEmpty()) {
        const CString backupFolder = GetBackupPath("");
        CString bare = backupFolder;
        if (bare.GetLength() > 1 && (bare.Right(1) == "\\" || bare.Right(1) == "/"))
            bare = bare.Left(bare.GetLength() - 1);
        if (!fw::DirExists(bare))
            fw::CreateDir(bare);
        return MakeUniquePath(GetBackupPath(kAutoBackupName));
    }
    return MakeUniquePath(AddTrailingBackslash(folder) + kAutoBackupName);
}

int RunAutoBackup(CWnd* frame, const CString& folder)
{
    // Without the contacts' photo list a backup would silently lack every
    // photo; then nothing runs and the due date stays.
    if (!HasBackupPhotoLister())
        return BACKUP_NOT_IN_USE;
    // Online data are copied into the local files first.
    CBackupCloud& cloud = GetBackupCloud();
    if (cloud.IsLoggedIn()) {
        if (!cloud.TransferCloudToLocal(frame)) {
            ShowMessageText(EscapeMarkupText(cloud.GetErrorText()), kCloudErrorStyle);
            return BACKUP_FAILED;
        }
        cloud.SaveAccount();
    }
    const CString path = GetAutoBackupPath(folder);
    if (path.IsEmpty())
        return BACKUP_FAILED;
    CBackupList list;
    list.AddAllFiles();
    return list.Write(path, TRUE) ? BACKUP_DONE : BACKUP_FAILED;
}

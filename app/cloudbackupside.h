#pragma once
// The online store's side of the backup, restore and take-over
// (backup/backupcloud.h) over the cloud controller.

class CBackupCloud;

CBackupCloud& GetControllerBackupCloud();

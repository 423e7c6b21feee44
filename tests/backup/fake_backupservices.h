#pragma once
// Backup services for a test, installed while the object lives: the photo
// list and the online store as set, the defaults otherwise.

#include "backup/backupcloud.h"
#include "backup/backupservices.h"

class FakeBackupServices : public IBackupServices {
public:
    FakeBackupServices() { SetBackupServices(this); }
    ~FakeBackupServices() override { SetBackupServices(nullptr); }
    FakeBackupServices(const FakeBackupServices&) = delete;
    FakeBackupServices& operator=(const FakeBackupServices&) = delete;

    BOOL CanListPhotos() override { return photos != nullptr; }
    void ListContactPhotos(CStringArray& names) override
    {
        if (photos)
            photos(names);
    }
    CBackupCloud& GetBackupCloud() override { return cloud ? *cloud : IBackupServices::GetBackupCloud(); }

    void (*photos)(CStringArray& names) = nullptr;
    CBackupCloud* cloud = nullptr;
};

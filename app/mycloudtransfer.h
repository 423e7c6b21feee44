#pragma once
// The application's part of a full transfer (the cloud services give it):
// the record tables it copies (contacts and home tiles, one block file) and
// the files it uploads.

#include "cloud/cloudcontroller.h"

class CMyCloudTransfer : public CCloudTransfer {
public:
    bool CloudToLocal(CWnd* frame) override;
    bool LocalToCloud(CWnd* frame) override;
};

// Every photo a contact names and the outside files, each name once
// (ignoring case).
void ListCloudUploadFiles(std::vector<CString>& names, const CString& groupsFile);

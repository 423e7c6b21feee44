#pragma once
// The photo operations of the online file folder ("bilder"), as the contact
// operations use them. Until the online store is in use the local stand-in
// works on the pictures folder alone: fetch and upload do nothing.

#include "fw/cstring.h"
#include "fw/platform.h"

enum : ULONGLONG {
    MAX_CLOUD_PHOTO_SIZE = 0xC00000
};

class CPhotoFolder {
public:
    virtual ~CPhotoFolder() = default;
    // The full path of a file of the pictures folder.
    virtual CString GetFilesPath(const CString& name);
    // Removes the file locally (and online, with the online store in use).
    virtual BOOL DeleteCloudFile(const CString& name);
    virtual BOOL UploadCloudFile(const CString& name);
    // Brings a missing photo from the online store before it is read; TRUE
    // when there is nothing to fetch.
    virtual BOOL FetchCloudFile(const CString& name);
    virtual BOOL IsOnline();
};

CPhotoFolder& GetPhotoFolder();
// The path of a photo that is about to be read, fetched first when needed.
CString GetPhotoPathForReading(const CString& name);

// TRUE when another contact than exceptId names the photo (ignoring case).
BOOL IsPhotoUsedByOtherContact(const CString& name, DWORD exceptId);
// The name under which a chosen picture is stored: its own file name when
// it is free in the pictures folder, else a numbered one; a name that is
// not plain or too long becomes "foto" with its extension. Empty when no
// name is left.
CString MakeNewPhotoName(const CString& chosenPath);
// TRUE when path names a file directly in the pictures folder.
BOOL IsInPhotoFolder(const CString& path);

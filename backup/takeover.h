#pragma once
// The take-over of the data of the two earlier program versions.
//
// Version 2 kept its contacts in a block file of this program's kind
// ("kontakte.vdt") with an older contact layout, beside "data.ini" and
// "gruppen.txt". Version 1 kept them in the fixed-record file "adressen.dat"
// (backup/oldbase.h) with the group names in "adrgroup.txt".
//
// The old installation is only read: its files are copied or opened for
// reading, never written. Before anything of the current data is removed the
// old files are checked (the version-2 block file's header, the version-1
// address file opened for reading). Version 2 is converted into a new file
// beside the current one, which replaces it only when the conversion is
// done; a cancelled or failed conversion leaves the current data as they
// were. Photo names of old records pass the plain-name check before a
// file is copied under them.
//
// The contacts and groups belong to a higher layer, which installs
// CTakeOverContacts at start.

#include "backup/oldbase.h"
#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CWnd;

enum : int {
    TAKEOVER_PHOTO_WIDTH = 250,
    TAKEOVER_PHOTO_HEIGHT = 300,
    TAKEOVER_GROUP_SYMBOL = 7,
};

// Installation folders of the earlier versions. Each is cached after its
// first non-empty result; SetTakeOverFolder overwrites the cache.
CString GetOldProgramPath();                     // version 1
CString GetOldDataPath(const CString& name);     // <folder>\daten\<name>
CString GetOldPicturePath(const CString& name);  // <folder>\bilder\<name>
CString GetVersion2Path();                       // ends in a backslash when not empty
CString GetVersion2DataPath(const CString& name);
CString GetVersion2PicturePath(const CString& name);
void SetTakeOverFolder(int version, const CString& folder);
// The default folder name of version 2 by the program language.
CString GetVersion2DefaultName(const CString& languageCode);

// Where the folders are looked up; the win build reads the registry and
// the disk. Only for tests (nullptr restores the default).
typedef CString (*TakeOverRegistryReader)(const CString& keyPath, const CString& valueName);
void SetTakeOverRegistryReaderForTest(TakeOverRegistryReader reader);
void ResetTakeOverFoldersForTest();

// The group names of version 1: 100 slots by line position.
class COldGroupList {
public:
    COldGroupList() { Clear(); }
    void Clear();
    // A missing file is an empty list (TRUE); one that cannot be read FALSE.
    BOOL Load(const CString& path);
    CString GetName(int index) const;
    int GetId(int index) const;

private:
    int m_nIds[OLD_GROUP_COUNT];
    CString m_strNames[OLD_GROUP_COUNT];
};

// TRUE when the folder holds a version-2 block file whose header reads as
// one ("daten\kontakte.vdt").
BOOL IsVersion2Installation(const CString& folder);
// TRUE when the folder's "daten\adressen.dat" opens for reading.
BOOL IsVersion1Installation(const CString& folder);

// What a version-1 record becomes.
struct CTakeOverContact {
    int salutation = 0;  // 0..2
    CString name;        // text feld4
    CString company;     // text feld2
    CString street, city, phone, officePhone, mobile, fax, email;
    CDate birthday;
    BYTE groups[OLD_GROUP_COUNT] = {};
    CString photo;  // set only when the scaled photo was saved
};
// The mapping of one old record (without its photo).
void MapVersion1Record(const CAdresse1& old, CTakeOverContact& contact);

// The contacts and groups side of the take-over.
class CTakeOverContacts {
public:
    virtual ~CTakeOverContacts() = default;
    // Reads every contact of the version-2 block file source (the old
    // layout) and writes it in the current layout, with today as its
    // creation date, into the new block file target, keeping its id and the
    // source's next id. The photo names met are appended. Stops with FALSE
    // when cancel becomes non-zero or a write fails.
    virtual BOOL ConvertVersion2(const CString& source, const CString& target, volatile int* cancel,
                                 CStringArray& photos) = 0;
    // Removes every record of the store (local or online).
    virtual BOOL DeleteAllContacts() = 0;
    virtual BOOL InsertContact(const CTakeOverContact& contact) = 0;
    // The group table reset to its defaults, then each marked group named
    // from names (or "Gruppe %d"), symbol 7; saved when any was marked.
    virtual BOOL SaveVersion1Groups(const int* marks, const COldGroupList& names) = 0;
    // The picture shrunk to fit and saved under target (its format by the
    // name's extension).
    virtual BOOL SaveScaledPicture(const CString& source, const CString& target, int maxWidth,
                                   int maxHeight) = 0;
};
// The backup services' side; null without one.
CTakeOverContacts* GetTakeOverContacts();

enum TakeOverResult {
    takeOverDone,
    takeOverCancelled,
    takeOverNoSource,     // the old files are missing or unreadable; nothing changed
    takeOverFailed,       // converting or replacing failed; nothing changed
    takeOverUnavailable,  // no contacts side installed
};

// The workers; folder is the old installation folder with its trailing
// backslash. Both run on the worker thread of the take-over dialog or
// directly in tests. The owner (the take-over dialog) owns the progress
// dialog of the copy into the online store.
TakeOverResult RunTakeOverVersion2(const CString& folder, volatile int* cancel, CWnd* owner = nullptr);
TakeOverResult RunTakeOverVersion1(const CString& folder, volatile int* cancel);

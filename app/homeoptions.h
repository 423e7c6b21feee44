#pragma once
// What the home options dialog stores on OK, without windows: the group
// tiles wanted against the stored home-item rows, the own background
// picture brought into the picture folder, and the settings.

#include "fw/cstring.h"
#include "fw/platform.h"

enum : int {
    HOME_MARK_COUNT = 101,  // groups 0..99, 100 the all-contacts tile
    HOME_MARK_ALL = 100,
};

enum : UINT {
    IDS_HOME_PICTURE_NOT_COPIED = 25531
};

// The mark index of a row's group: 100 for the all-contacts tile, else
// the group clamped to 0..99.
int HomeMarkOfGroup(int gruppe);
// marks[i] set for every group that has a row (typ 0).
void ReadHomeGroupMarks(int marks[HOME_MARK_COUNT]);
// Keeps one row per wanted mark, deletes the others (and second rows of a
// group) and inserts a new, unplaced row per wanted mark without one.
// changed: any row added or deleted. FALSE when a write failed.
BOOL ApplyHomeGroupMarks(const int wanted[HOME_MARK_COUNT], BOOL& changed);

// The picture as a file of the picture folder: a path there is used as it
// stands, and so is a file there of the same name and the same bytes;
// another file is copied in under its own name, or a numbered one when
// that name is taken by another picture. storedName receives the file
// name to store. FALSE (nothing stored, a half-copied file removed) when
// the copy fails or the name cannot be made plain.
BOOL BringHomePictureIntoFolder(const CString& picturePath, CString& storedName);

struct CHomeOptionValues {
    int backgroundKind = 7;
    CString picturePath;  // kind 3 only
    int homeDisabled = 1;
    int toolbarColor = 0;
};
// The dialog's values as the constructor reads them from the settings.
CHomeOptionValues ReadHomeOptionValues();
// Stores the values (the picture brought into the folder first for kind
// 3); toolbarChanged when "ToolbarColor" took another value. FALSE when
// the picture could not be brought in (it is reported; nothing is stored).
BOOL StoreHomeOptionValues(const CHomeOptionValues& values, BOOL& toolbarChanged);

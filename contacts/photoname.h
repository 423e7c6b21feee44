#pragma once
// The one check for a contact's photo name (text "feld14"). The name comes
// from records, the online store, backups and older versions, so it is used
// as a file of the pictures folder only when it is a plain file name: no
// "\", "/", ":", "..", control or other reserved characters, not a device
// name, not ending in a dot or a blank (the name backups keep, too), and at
// most the column's 40 characters. Every place that reads, writes or deletes
// a photo file asks this first.

#include "fw/cstring.h"
#include "fw/platform.h"

BOOL IsPlainPhotoName(const CString& name);
// name when it is plain, else empty.
CString CleanPhotoName(const CString& name);

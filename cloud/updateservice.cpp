/*
 * Looks up the expected installer publisher in the settings, with a built-in name when blank.
 */
#include "cloud/updateflow.h"

#include "store/stammdaten.h"

const char kDefaultUpdatePublisher[] = "Brevanto";

CString GetUpdatePublisher()
{
    CStammDaten settings;
    CString publisher = settings.GetGlobal("UpdatePublisher", "");
    publisher.Trim();
    return publisher.IsEmpty() ? CString(kDefaultUpdatePublisher) : publisher;
}

#include "contacts/contactsstartup.h"

void RegisterContactTables()
{
}

int LoadContactGroups()
{
    return CONTACTS_NOT_IN_USE;
}

int CountContacts()
{
    return CONTACTS_NOT_IN_USE;
}

CString GetCalendarProgramPath(BOOL)
{
    return CString();
}

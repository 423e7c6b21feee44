/*
 * Keeps one contact id for a single handover: a new one replaces the old, and taking it resets it
 * to 0.
 */
#include "contacts/contactselection.h"

namespace {

DWORD g_pendingContact = 0;

}  // namespace

void SetPendingContactSelection(DWORD id)
{
    g_pendingContact = id;
}

DWORD TakePendingContactSelection()
{
    const DWORD id = g_pendingContact;
    g_pendingContact = 0;
    return id;
}

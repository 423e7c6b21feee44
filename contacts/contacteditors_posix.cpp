/*
 * Does nothing, so callers need no special case for this build.
 */
#include "contacts/contacteditors.h"

void InstallContactEditors()
{
}

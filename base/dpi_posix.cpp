/*
 * Answers 0, the value for no screen, without asking the system.
 */
#include "base/dpi_os.h"

int ReadScreenLogPixelsY()
{
    return 0;
}

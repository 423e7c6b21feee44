// Natively there is no screen: always the estimate.
#include "base/textextent.h"

void GetTextSizeMM10(SIZE* size, const char*, int points, BOOL, const char* text)
{
    *size = GetFallbackTextSizeMM10(points, text);
}

// Placeholder until the medium dialogs replace it.
#include "print/druckmedium.h"

bool CDruckMedium::EditSettings(CWnd*) { return false; }
bool CDruckMedium::EditDesign(CWnd*, int, int) { return false; }
bool CDruckMedium::SelectStandardSheet(int, CWnd*) { return false; }

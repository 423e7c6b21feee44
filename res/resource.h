#pragma once
// Resource ids shared by the resource script and the code.

#define IDS_APP_TITLE       128
#define IDS_VERSION         129
#define IDS_PROGRAM_NUMBER  130

#define IDR_MAINFRAME       128

// The kit's control gallery (tests and the gallery host only).
#define IDD_KIT_GALLERY     30900

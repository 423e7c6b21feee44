#pragma once
// Ids of the gallery host's dialog modes, shared by its templates, the host
// and the end-to-end tests. Values lie outside the program's resources.

#define IDD_HOST_PAGE_FIRST   30960
#define IDC_HOST_FIRST_EDIT   30961
#define IDD_HOST_PAGE_SECOND  30962
#define IDC_HOST_SECOND_EDIT  30963
#define IDD_HOST_COMBO        30964
#define IDC_HOST_NAME_COMBO   30965

// Window property of the sheet: centre of its second tab in the tab strip's
// client coordinates, MAKELONG(x, y); set once the strip is laid out.
#define HOST_SECOND_TAB_PROP  "KitGallerySecondTab"

// The file in the host's working folder that receives a mode's result.
#define HOST_RESULT_FILE      "result.txt"

#ifdef __cplusplus
// Runs the mode the command line names ("/msgbox <style> <seconds>",
// "/sheet", "/combo"); false when it names none. exitCode: the mode's result.
bool RunKitMode(const char* commandLine, int* exitCode);
#endif

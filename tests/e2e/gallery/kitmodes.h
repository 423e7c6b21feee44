#pragma once
// Ids of the gallery host's dialog modes, shared by its templates, the host
// and the end-to-end tests. Values lie outside the program's resources.

#define IDD_HOST_PAGE_FIRST 30960
#define IDC_HOST_FIRST_EDIT 30961
#define IDD_HOST_PAGE_SECOND 30962
#define IDC_HOST_SECOND_EDIT 30963
#define IDD_HOST_COMBO 30964
#define IDC_HOST_NAME_COMBO 30965

// Window property of the sheet: centre of its second tab in the tab strip's
// client coordinates, MAKELONG(x, y); set once the strip is laid out.
#define HOST_SECOND_TAB_PROP "KitGallerySecondTab"
// Window property of the sheet: how often the first page refused to be left.
#define HOST_REFUSALS_PROP "KitGalleryRefusals"

// The bars mode: a frame with the classic page toolbar, the side bar with
// its command groups and an owner-data list filling the rest. A hidden
// static reports what reached the frame and where things are, as
// "key=value;" pairs (see RunBarsMode); the report command renews it.
#define IDC_HOST_BARS_REPORT 48600
#define ID_HOST_BARS_REPORT 48601
#define IDM_HOST_DROPDOWN 48602
#define ID_HOST_DROP_FIRST 48610
#define ID_HOST_DROP_SECOND 48611
#define ID_HOST_DROP_THIRD 48612
#define HOST_BARS_TITLE "Kit-Leisten"

// The file in the host's working folder that receives a mode's result.
#define HOST_RESULT_FILE "result.txt"

#ifdef __cplusplus
// Runs the mode the command line names ("/msgbox <style> <seconds>",
// "/sheet", "/combo", "/bars"); false when it names none. exitCode: the
// mode's result.
bool RunKitMode(const char* commandLine, int* exitCode);
// The bars mode's frame until it is closed; 0 when it could be made.
int RunBarsMode();
#endif

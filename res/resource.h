#pragma once
// Resource ids shared by the resource script and the code.

#define IDS_APP_TITLE       128
#define IDS_VERSION         129
#define IDS_PROGRAM_NUMBER  130

#define IDR_MAINFRAME       128

// Frame, command bar and the pages of the shell (res/shell.rc).
#define IDD_COMMAND_BAR         24670
#define IDC_COMMAND_BAR_MAIN    49353
#define IDC_COMMAND_BAR_WINDOW  49354
#define IDD_PAGE_EMPTY_FIRST    24900
#define IDM_PAGE_EMPTY_OPTIONS  24910
#define IDC_PAGE_TITLE          1000
#define IDS_ONLINE_PANE         53318

// The kit's control gallery (tests and the gallery host only).
#define IDD_KIT_GALLERY     30900

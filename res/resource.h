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

// Dialogs of the shell (res/appdialogs.rc).
#define IDD_STAMM_OPTIONS       191
#define IDC_ZUSATZ1             1113
#define IDC_ZUSATZ2             1031
#define IDC_ZUSATZ3             1032
#define IDC_PASSWORD            1034
#define IDC_PASSWORD_REPEAT     1114
#define IDC_START_PAGE          1139
#define IDD_PASSWORD            200
#define IDC_PASSWORD_ENTRY      1124
#define IDD_ABOUT               24612
#define IDC_ABOUT_PICTURE       49194   // -16342 as a 16-bit id
#define IDC_ABOUT_TEXT          49170
#define IDC_ABOUT_LINK          49197
#define IDC_ABOUT_SITE_TEXT     49165
#define IDB_ABOUT_PICTURE       133
#define IDB_MAKER_LOGO          24613
#define IDS_PASSWORDS_DIFFER    166
#define IDS_PASSWORD_WRONG      177
#define IDS_VERSION_LINE        29060
#define ID_BASIC_SETTINGS       32848
#define ID_APP_ABOUT            57664

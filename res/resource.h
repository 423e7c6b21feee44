#pragma once
// Resource ids shared by the resource script and the code.

#define IDS_APP_TITLE       128
#define IDS_VERSION         129
#define IDS_PROGRAM_NUMBER  130

#define IDR_MAINFRAME       128
// The manifest of the common controls 6 (RT_MANIFEST, fw/commoncontrols.h).
#define IDR_CONTROLS_MANIFEST 100

// Frame, command bar and the pages of the shell (res/shell.rc).
#define IDD_COMMAND_BAR         24670
#define IDC_COMMAND_BAR_MAIN    49353
#define IDC_COMMAND_BAR_WINDOW  49354
#define IDD_PAGE_EMPTY_FIRST    24900
#define IDM_PAGE_EMPTY_OPTIONS  24910
#define IDC_PAGE_TITLE          1000
#define IDS_ONLINE_PANE         53318   // also the status bar pane id
#define IDD_OPTIONS_PAGE        142     // the settings page
#define IDC_OPTIONS_TILES       1005    // its tile list
#define IDB_OPTIONS_TILES       142     // the tiles' icon strip
#define IDM_OPTIONS_PAGE        276     // its "Optionen" drop-down

// The kit's control gallery (tests and the gallery host only).
#define IDD_KIT_GALLERY     30900
// The kit's side dialog bar (the program uses the command bar instead).
#define IDD_KIT_SIDE_BAR    24606
#define IDM_KIT_SIDE_GROUPS 42500   // its commands in the gallery: 42510-42515

// Command ids (WM_COMMAND) of the program and its pages; the framework's own
// (ID_APP_EXIT 57665, ID_APP_ABOUT 57664) are in fw/frame.h.
#define ID_VIEW_KONTAKTE   32772   // page: contacts
#define ID_VIEW_OPTIONEN   32775   // page: settings
#define ID_VIEW_DRUCKEN    32810   // page: printing
#define ID_VIEW_LISTE      32812   // page: list
#define ID_VIEW_ETIKETTEN  32830   // page: labels
#define ID_VIEW_HANDBUCH   53258   // the manual
#define ID_VIEW_HOME       32893   // page: home
#define ID_VIEW_CLOUD      32917   // page: online store
#define ID_BACK            53262   // "Zurück"
#define ID_SEARCH          32903
#define ID_CHOOSE_LANGUAGE 32861   // "Sprache wählen"
#define ID_OPTIONS_LANGUAGE 32913  // settings tile "Sprach-Einstellungen"
#define ID_OPTIONS_CLOUD   32877   // settings tile "Nimbora verbinden"
#define ID_OPTIONS_MANUAL  32924   // settings tile "Handbuch"
#define ID_EXIT_PROGRAM    53256   // "Beenden" of the options menu
#define ID_RESTART_PROGRAM 53333
#define ID_OPTIONS_MENU    32888   // "Optionen" drop-down
#define ID_VIEW_MENU       32883   // drop-down of the pages
#define ID_CUSTOMIZE_HOME  32895   // "Home anpassen..."
#define ID_NEW_CONTACT     32786
#define ID_EDIT_CONTACT    32788
#define ID_DELETE_CONTACT  32790
#define ID_PASTE_CONTACT   32792
#define ID_COPY_CONTACT    32794
#define ID_SHOW_DETAILS    32803
#define ID_CALL_CONTACT    32826
#define ID_ADD_APPOINTMENT 32828
#define ID_CONTACT_GROUPS  32782
#define ID_CUSTOMIZE_VIEW  32801   // "Anzeige anpassen..."
#define ID_LIST_OPTIONS    32821
#define ID_PRINT           32804
#define ID_PRINT_NORMAL    32780
#define ID_PRINT_REGISTER  32909
#define ID_OUTPUT_MENU     32819   // "Ausgabe" drop-down
#define ID_CREATE_PDF      32805
#define ID_PDF_MAIL        32922   // "Pdf-Mail" of the print preview
#define ID_EXPORT_CSV      32818
#define ID_EXPORT_HTML     32824
#define ID_WORD_PROCESSOR  32867
#define ID_PRINT_OPTIONS   32846
#define ID_PRINT_LABEL     32865
#define ID_LABEL_SETTINGS  32832
#define ID_LANDSCAPE       32863
#define ID_ZOOM            32807
#define ID_BASIC_SETTINGS  32848
#define ID_TAKE_OVER_DATA  32851   // "Daten übernehmen"
#define ID_IMPORT_CONTACTS 32859
#define ID_INTERNET_UPDATE 32869
#define ID_BACKUP          32854
#define ID_RESTORE         32856
#define ID_PERIOD_FIRST    53306   // period commands of the pages, first..last
#define ID_PERIOD_LAST     53316
#define ID_WINDOW_RESTORE  53325
#define ID_WINDOW_MINIMIZE 53327
#define ID_WINDOW_CLOSE    53329
#define ID_VIEW_EXTRA_PAGE 32844   // page switch of a page this program lacks

// Commands of the library's own bars: the program never sends them, but the
// library gives each its picture at start. Named after the pictures they
// carry in the flat look; the five tool commands in their order.
#define ID_LIB_PRINT       53288
#define ID_LIB_LIST        53290
#define ID_LIB_LABELS      53292
#define ID_LIB_ZOOM        53294
#define ID_LIB_LANDSCAPE   53296
#define ID_LIB_INFO        53301
#define ID_LIB_TOOL1       53342
#define ID_LIB_TOOL2       53343
#define ID_LIB_TOOL3       53345
#define ID_LIB_TOOL4       53347
#define ID_LIB_TOOL5       53349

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

// Dialogs of the backup and the take-over (res/backup.rc).
#define IDD_BACKUP_RESTORE          278
#define IDD_AUTO_BACKUP             283
#define IDD_TAKE_OVER               273
#define IDD_CLOUD_PASSWORD_AGAIN    31400
#define IDB_BACKUP_PICTURE          279
#define IDB_RESTORE_PICTURE         280
#define IDB_AUTOBACKUP_PICTURE      284
#define IDB_TAKEOVER_PICTURE        192
#define IDC_BACKUP_HEADER           1002
#define IDC_BACKUP_NOW              1282
#define IDC_BACKUP_RESTORE          1283
#define IDC_BACKUP_SCHEDULE         1284
#define IDC_BACKUP_LINE             1287
#define IDC_AUTOBACKUP_ON           1286
#define IDC_AUTOBACKUP_NEXT_LABEL   1035
#define IDC_AUTOBACKUP_NEXT         1122
#define IDC_AUTOBACKUP_INTERVAL     1295
#define IDC_AUTOBACKUP_FOLDER_LABEL 1036
#define IDC_AUTOBACKUP_FOLDER       1117
#define IDC_AUTOBACKUP_CHOOSE       3
#define IDC_TAKEOVER_VERSION        1291
#define IDC_TAKEOVER_BROWSE         1264
#define IDC_TAKEOVER_START          1118
#define IDC_HELP_PANEL              49321
#define IDC_CLOUD_PASSWORD          31401
#define ID_BACKUP_OR_RESTORE        32911   // settings tile "Sichern & Wiederherstellen"

// Internet update and downloads
#define IDD_DOWNLOAD                24600
#define IDD_UPDATE_SETTINGS         24682
#define IDC_DOWNLOAD_HEADING        49170
#define IDC_DOWNLOAD_TEXT           49158
#define IDC_DOWNLOAD_START          49173
#define IDC_DOWNLOAD_PROGRESS       49175
#define IDC_UPDATE_AUTO             49288
#define IDC_UPDATE_CHECK_NOW        49360
#define IDC_UPDATE_TEXT             42010
#define IDS_INSTALLER_REFUSED       42000
#define IDS_DOWNLOAD_BAD_NAME       42001
#define IDS_UPDATE_DOWNLOAD_FAILED  42002

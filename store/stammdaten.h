#pragma once
// CStammDaten: the application's settings object, a CSqlStammdaten with
// typed accessors for the settings that the application reads in more than
// one place. Built on the stack for one use, so every value comes fresh
// from "data.ini" or, while the online store is in use, from the online
// options. Integers are read as text and converted with atoi; an empty or
// missing value gives the accessor's default.
//
// The print medium's settings are read and written on the print side
// (print/druckmedium.h) over the accessors here.

#include "base/date.h"
#include "fw/cstring.h"
#include "fw/platform.h"
#include "store/adressfields.h"
#include "store/sqlstammdaten.h"

class CWnd;

// Layout of the contact cards.
struct CCtrlFields {
    int m_bNumber = 0;
    int m_bPhone = 1;  // phone and mobile
    int m_bFax = 0;
    int m_bEmail = 1;
    int m_bInternet = 0;
    int m_bBirthday = 0;
    int m_bPhoto = 1;
    int m_bCountry = 0;
    int m_bExtraFields = 0;
    int m_bSalutation = 0;
    int m_nColumns = 3;  // 1-6

    // Runs the contact-fields dialog on the flags and the column count
    // (IStoreServices::EditCtrlFields); TRUE after OK.
    BOOL Edit(CWnd* parent);
};

// Options of the contact list.
struct CListOptions {
    enum {
        kGroupCount = 100
    };
    int m_bAllGroups = 1;
    int m_nGroups[kGroupCount] = {0};
    AdressColumnFlags m_nFields = {0};  // by column
    int m_bNameOrder = 0;               // 1 = "Nachname, Vorname"

    // Runs the list-fields dialog on the fields and the name order
    // (IStoreServices::EditListOptions); on OK sets the all-groups flag and
    // returns TRUE.
    BOOL Edit(CWnd* parent);
};

class CStammDaten : public CSqlStammdaten {
public:
    int GetBackupWdh();        // "BackupWdh", computer, 1
    int GetAutoBackup();       // "AutoBackup", computer, 0
    int GetTerminAnpassen();   // "TerminAnpassen", computer, 0
    int GetLastChild();        // "LastChild", computer, 6
    int GetStartAtView();      // "StartAtView", computer, -1
    int GetHomeDisabled();     // "HomeDisabled", computer, 1
    int GetToolbarColor();     // "ToolbarColor", computer, 0
    int GetSchriftGroesser();  // "SchriftGroesser", computer, 0
    int GetPasteHinweis();     // "PasteHinweis", computer, 1
    int GetListSort();         // "ListSort1", computer, 0
    BOOL SetListSort(int column);
    int GetPrintMedium();     // "PrintMedium", global, 0
    int GetPrintColumn();     // "PrintColumn", global, 3
    int GetListFontsize();    // "ListFontsize", global, 6
    int GetAbsFontsize();     // "AbsFontsize", global, 7
    CString GetFontface();    // "Fontface", global, "Arial" when missing
    CString GetAbsender();    // "Absender", global, empty
    int GetHomeBgTyp();       // "HomeBgTyp", global, 7
    CString GetHomeBgFile();  // "HomeBgFile", global, empty
    int GetHomeAll();         // "HomeAll", global, 0

    // The start password ("Eingabe"): it can be set and checked, never read.
    BOOL HasPassword();
    BOOL SetPassword(const CString& password);
    BOOL CheckPassword(const CString& password);

    // "BackupNext", computer: today when missing or its day is below 1.
    CDate GetBackupNext();
    // The date with its day reduced to the month's length.
    BOOL SetBackupNext(const CDate& date);
    // "BackupPath", computer: by default the program's backup folder.
    CString GetBackupPath();

    // "Zusatz1".."Zusatz3", global; text 137 "Zusatzfeld %d" translated when
    // missing.
    CString GetZusatzCaption(int index);
    BOOL SetZusatzCaption(int index, const CString& text);

    // "CtrlFields", global: 11 numbers in the order phone, fax, e-mail,
    // internet, birth date, photo, number, country, columns, extra fields,
    // salutation.
    void GetCtrlFields(CCtrlFields& fields);
    BOOL SetCtrlFields(const CCtrlFields& fields);

    // "ListNameDrehen", "ListAllGroup", and unless headOnly "ListField" and
    // "ListGroup" over the defaults.
    void GetListOptions(CListOptions& options, BOOL headOnly);

    // "DruckenRand", global: left, top, right, bottom in mm; 10 each unless
    // at least four numbers are stored.
    void GetPrintMargins(int margins[4]);
    BOOL SetPrintMargins(int left, int top, int right, int bottom);

    // "EtikettField" (type 0 and below) or "PrintField<type>", global; by
    // default the columns of DEFAULT_MEDIUM.
    void LoadPrintFields(int type, AdressColumnFlags& flags);
    BOOL SavePrintFields(int type, const AdressColumnFlags& flags);

    // "Etiketten" (type 0 and below) or "DruckMedium<type>", global.
    static CString GetPrintMediumKey(int type);
    static CString GetPrintFieldsKey(int type);
};

// Card columns for the screen, computed once per run.
int GetDefaultCardColumns();
// screen width / max(5, average character width) / 50, limited to 3-5.
int ComputeDefaultCardColumns(int screenWidth, int averageCharWidth);

// "DateFormat" of the application's registry profile; when it is missing
// or not a format code (0-5), the code of the user locale (0 when it cannot
// be read), written back.
int GetDateFormatSetting();
// The screen width in pixels and the average character width of the UI
// font at 10 points reduced for the DPI (at least 9); both 0 natively.
void GetCardScreenMetrics(int& screenWidth, int& averageCharWidth);

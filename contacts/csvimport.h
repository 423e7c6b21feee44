#pragma once
// CCsvImport: the portable core of the CSV import. Reads a file's header
// into column names, assigns each column a target (the contact field it
// fills, remembered by column name in "import.txt"), and stores every data
// row that is not yet in the store as a new contact.
//
// Rows: values are cleaned of CR, TAB and other control characters except
// line feeds and trimmed; names built from first and last name are trimmed;
// "Last, First" in a full-name column is swapped; a birth date is taken only
// when its day exists in its month; a value longer than its column is cut to
// it. Rows whose cells are all empty are passed over; rows with neither name
// nor company are skipped; both are counted. The duplicate key is company,
// name, street and city, each lower-cased without blanks, joined with a
// separator no value holds; the keys of the stored contacts and of the rows
// imported so far are kept in one text, found through a table of hashes.
//
// Storing: in batches of the store in use (CVarInsertBatch). Only rows
// whose write succeeded are counted as imported; a failed write ends the
// run with kStoreFailed.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/csvreader.h"
#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CAdress;

enum : int {
    IMPORT_TARGET_COUNT = 22,  // 0 = not imported, 1..21
    IMPORT_NAME = 4,
    IMPORT_FIRST_NAME = 5,
    IMPORT_LAST_NAME = 6,
    IMPORT_ANREDE = 3,
    IMPORT_CITY_LINE = 8,
    IMPORT_POSTCODE = 9,
    IMPORT_CITY = 10,
    IMPORT_BIRTHDAY = 18,
    IMPORT_BATCH_RECORDS = 256,
};

// "-" for 0, else the translated target text (strings 1120..1140).
CString GetImportTargetText(int target);
// The salutation index 0..5 a text names: the salutation words, their
// letter forms (and "Hr.", "Fr.", "Familie") as whole words, ignoring case,
// longest first; 2 ("-") for none. The words are lower-cased once.
class CSalutationWords {
public:
    CSalutationWords();
    int Guess(const CString& text) const;

private:
    struct Word {
        std::string text;
        int value;
    };
    void Add(const CString& word, int value);
    std::vector<Word> m_Words;
};
int GuessSalutation(const CString& text);
// A date as day.month.year, day/month/year or year-month-day; FALSE for any
// other text and for a day its month lacks (31.02.).
BOOL ParseImportDate(const CString& text, int* day, int* month, int* year);

struct CImportCounts {
    int imported = 0;    // stored
    int duplicates = 0;  // already in the store or earlier in the file
    int skipped = 0;     // neither name nor company
    int empty = 0;       // every cell empty
    int badDates = 0;    // a birth date that is no date
    int cut = 0;         // values cut to their column
    int lossy = 0;       // characters replaced while decoding, fields dropped
};

// A set of keys without an allocation per key: the keys one after another
// in one text, found through an open-addressing table of their hashes.
class CImportKeys {
public:
    void Clear();
    // FALSE when the key is in the set already.
    bool Insert(const std::string& key);
    size_t GetCount() const { return m_nCount; }

private:
    struct Slot {
        size_t hash = 0;
        size_t offset = 0;
        size_t length = 0;
        bool used = false;
    };
    void Grow();

    std::vector<Slot> m_Slots;  // a power of two, at most half used
    std::string m_Text;
    size_t m_nCount = 0;
};

class CCsvImport {
public:
    enum HeaderResult {
        kHeaderOk,
        kHeaderOpenFailed,
        kHeaderTooLarge,
        kHeaderUnknownFormat
    };
    enum Outcome {
        kFinished,
        kCancelled,
        kStoreFailed,
        kFileFailed
    };

    CCsvImport();

    // Reads the file and its first record as the column names; every target
    // 0. Fewer than two columns, or an empty file, is kHeaderUnknownFormat.
    HeaderResult ReadHeader(const CString& path);
    // The same for bytes in memory (tests, benches).
    HeaderResult ReadHeaderFromBytes(const std::string& bytes);

    // Targets from the lines of "import.txt": each column gets the first
    // line 0..21 that is not empty and equals its name ignoring case.
    void ApplyMapping(const CStringArray& lines);
    // The 22 lines for "import.txt"; the later column wins a target.
    void MakeMappingLines(CStringArray& lines) const;
    // TRUE when a column has the target 4, 5 or 6.
    BOOL HasNameColumn() const;

    // One data row into rec (reset first). FALSE when every cell is empty.
    BOOL BuildContact(const CStringArray& cells, CAdress& rec);
    // The duplicate key of a contact; AppendKey puts it after key.
    static std::string MakeKey(const CAdress& rec);
    static void AppendKey(const CAdress& rec, std::string& key);

    // Imports the rows after the header. progress(done, total) is called at
    // most every 50 ms and once at the end; cancel is polled before each row.
    // With a path, the file is read again first (kFileFailed when that fails).
    Outcome Run(const std::atomic<bool>& cancel, const std::function<void(UINT, UINT)>& progress,
                const CString& path = CString());

    CStringArray m_Columns;
    std::vector<int> m_Targets;
    int m_nGroup = -1;  // 0..99: the group imported contacts join
    CImportCounts m_Counts;
    CCsvReader m_Reader;
    // Milliseconds for the progress throttle; tests may replace it.
    std::function<DWORD()> m_Ticks;

private:
    HeaderResult TakeHeader();
    BOOL CollectStoredKeys();

    BOOL m_bGuessSalutation = FALSE;
    std::unique_ptr<CSalutationWords> m_pSalutations;  // built once per import
    CImportKeys m_Keys;
    std::string m_Key;  // the row's key, its buffer kept from row to row
};

// The text of the end message for an outcome and its counts (mark-up).
CString FormatImportResult(CCsvImport::Outcome outcome, const CImportCounts& counts);

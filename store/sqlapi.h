#pragma once
// What the record store uses of the online store: the row type, row lists,
// and (store/sqltable.h) the online tables with their row mirrors, the
// statement interface they send through, and the table registry.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/arrays.h"
#include "base/date.h"
#include "base/timestamp.h"
#include "base/uniarray.h"
#include "fw/cstring.h"
#include "fw/platform.h"

// One row as named text fields, in the form the server sends. Each field
// keeps one cached number shared by the typed getters: the first typed read
// after a text change fills it, a typed setter writes it; -3 means not
// converted yet. A field holds one kind of value and is read with one getter.
//
// Packed forms in the cache: a date is year << 9 | month << 5 | day; a stamp
// is CTimeStamp::GetKey (months since January 2000 << 22 | day << 17 |
// hour << 12 | minute << 6 | second).
//
// Text forms:
//   row text   name:=value fields joined by tabs ("item" lines)
//   column     values joined by tabs, names given apart ("data" lines)
//              Both carry values escaped by EscapeString with "=" as
//              "&#61;".
//   key=value  one scrambled "name=value" line per field, "=" in the value
//              as "&#003d;" (the stored login reply)
//   values     the texts of given names, NUL-terminated, in a CVarBuffer
class CVarBuffer;

class CSqlItem {
public:
    enum : LONG {
        kNotConverted = -3
    };

    CSqlItem() = default;
    CSqlItem(const CSqlItem&) = default;
    CSqlItem(CSqlItem&&) = default;
    CSqlItem& operator=(const CSqlItem&) = default;
    CSqlItem& operator=(CSqlItem&&) = default;
    virtual ~CSqlItem() = default;

    virtual void Clear() { m_Fields.clear(); }
    void RemoveAll() { Clear(); }
    void Copy(const CSqlItem& other) { m_Fields = other.m_Fields; }
    // Copies every field of other except "id" and "stamp".
    void MergeFields(const CSqlItem& other);

    BOOL HasField(const char* name) const;
    const CString& GetText(const char* name) const;   // empty when absent
    const CString* FindText(const char* name) const;  // null when absent
    void SetText(const char* name, const CString& text);
    void SetText(const char* name, CString&& text);
    // Read over 64 bits and kept in 32 (so "4294967295" and "-1" both give
    // 0xFFFFFFFF); 0 when absent.
    LONG GetLong(const char* name) const;
    int GetInt(const char* name) const;
    // Converted on every call, never cached; 0 when absent.
    ULONGLONG GetULong(const char* name) const;
    void SetULong(const char* name, DWORD value);       // "%lu"
    void SetLong(const char* name, LONG value);         // "%ld"
    void SetInt(const char* name, int value);           // "%d"
    void GetDate(const char* name, CDate& date) const;  // empty when absent
    CDate GetDateValue(const char* name) const;
    void SetDate(const char* name, const CDate& date);  // "0000-00-00" when empty
    // The field "stamp".
    void GetDateTime(CTimeStamp& stamp) const;
    CTimeStamp GetStamp() const;
    void SetDateTime(const CTimeStamp& stamp);
    // Total length of all field names and values.
    int GetTextLength() const;
    int GetFieldCount() const { return static_cast<int>(m_Fields.size()); }
    // In field order (bytewise by name).
    void GetFieldNames(Uni::StringArray& names) const;
    // fn(name, text) for every field, in field order.
    template <class Fn>
    void ForEachField(Fn&& fn) const
    {
        for (const auto& field : m_Fields) fn(field.first.c_str(), field.second.text);
    }

    // TRUE when the row has a field afterwards.
    BOOL ParseText(const CString& text);
    BOOL ParseRow(const Uni::StringArray& names, const CString& text);
    // A missing file reads as no fields and TRUE; FALSE when it cannot be
    // opened or created.
    BOOL ReadKeyValueFile(const CString& path);
    BOOL WriteKeyValueFile(const CString& path) const;
    // Writes or reads the texts of names by the buffer's direction; reading
    // starts from a copy of templ (or no fields).
    void SerializeValues(const Uni::StringArray& names, CVarBuffer& buffer, const CSqlItem* templ);

    // The value of a row text or column piece.
    static CString DecodeValue(const CString& escaped);

private:
    struct Field {
        CString text;
        mutable LONG slot = kNotConverted;
    };
    const Field* FindField(const char* name) const;
    // The field of that name, added empty when the row has none.
    Field& FieldToSet(const char* name);
    void SetField(const char* name, const CString& text, LONG slot);
    void SetField(const char* name, CString&& text, LONG slot);
    // value in decimal as the text, slot as the cached number.
    void SetNumber(const char* name, LONGLONG value, LONG slot);

    // Bytewise (unsigned) like std::string's own order, written out: field
    // names mostly differ in their first bytes, where a call of memcmp would
    // cost more than the comparison.
    struct NameOrder {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const
        {
            const size_t n = a.size() < b.size() ? a.size() : b.size();
            for (size_t i = 0; i < n; ++i) {
                if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
            }
            return a.size() < b.size();
        }
    };

    // Looked up by name without making a key string.
    std::map<std::string, Field, NameOrder> m_Fields;
};

// The element type of filters; nothing here reads it.
struct SqlFilterItem {
    CString m_strField;
    CString m_strValue;
};

// Rows in order. An indexed list (a table's mirror) keeps the "id" of every
// row at the row's position and replaces a row whose id it already holds;
// a reply list just appends. Positions outside the list give an empty
// default row.
class CSqlItemList {
public:
    explicit CSqlItemList(BOOL indexed = FALSE) : m_bIndexed(indexed) {}
    CSqlItemList(const CSqlItemList&) = delete;
    CSqlItemList& operator=(const CSqlItemList&) = delete;

    // Position of the row, -1 (nothing added) when row is null or memory
    // runs out.
    int Add(std::unique_ptr<CSqlItem> row);
    int AddCopy(const CSqlItem& row);
    // Adds every row of other in order as Add does (a row that cannot be
    // added is dropped) and leaves other without rows.
    void TakeRows(CSqlItemList& other);
    int AddParsed(const CString& text);
    int AddRow(const Uni::StringArray& names, const CString& text);
    int GetSize() const { return m_Rows.GetSize(); }
    CSqlItem* GetAt(int index) { return m_Rows.GetAt(index); }
    const CSqlItem* GetAt(int index) const { return m_Rows.GetAt(index); }
    // Rows, id index and server time.
    void Clear();
    void RemoveAll() { Clear(); }
    BOOL IsIndexed() const { return m_bIndexed; }
    const CTimeStamp& GetServerTime() const { return m_ReplyStamp; }
    void SetServerTime(const CTimeStamp& time) { m_ReplyStamp = time; }
    const CMyDWordArray& GetIds() const { return m_Ids; }
    // Position of the row of that id in an indexed list, or -1.
    int FindId(DWORD id) const;
    // Destroys the row at index (nothing outside the list).
    void RemoveAt(int index);

    CMyDWordArray m_Ids;
    CTimeStamp m_ReplyStamp;  // the reply's "now"

private:
    BOOL m_bIndexed;
    DWORD m_dwIdBound = 0;  // no id held is above it
    Uni::BasicClassArrayT<CSqlItem> m_Rows;
};

// The online tables, their statement interface and the registry.
#include "store/sqltable.h"

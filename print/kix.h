#pragma once
// KIX: the sorting code of Dutch mail (postcode, house number, addition),
// made from a contact's street line and city line, and its four-state bars.
//
// The objects are reference counted in the manner of a small component
// model: each starts at 0 and is handed out with one AddRef; Release at 1
// destroys it, except an address, which goes back to the address pool.
//
// Risk file "riskkix.txt" (text, lines end with "\n", a "\r" before it is
// dropped): the first line is a header and skipped; each further line is
//   chars 1-6   postcode "1234AB"
//   char 7      separator, ignored
//   from 8      numbers in decimal, "/" between the numbers of a group,
//               "&" between groups; an empty number counts 0
// A later line of the same postcode replaces the earlier. A line shorter
// than 7 characters or with no valid postcode is skipped. The numbers of a
// street line that a postcode's groups list belong to the street's name,
// not its house number.

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

class ITPGUnknown {
public:
    virtual ~ITPGUnknown() = default;
    virtual long AddRef() { return ++m_nRefCount; }
    virtual long GetRefCount() const { return m_nRefCount; }
    virtual long Release();

protected:
    int32_t m_nRefCount = 0;
};

class tpg_string : public std::string {
public:
    tpg_string() = default;
    tpg_string(const std::string& text) : std::string(text) {}
    // Mode 1: the right end only; any other: both ends. Blanks and tabs.
    void Trim(int mode);
    // Keeps only letters and digits of the "C" locale.
    void RemoveNonAlnum();
    void ToUpper();
};

class CTPGException : public std::exception {
public:
    explicit CTPGException(const char* message, const char* detail = "", int code = 0, const void* object = nullptr)
        : m_strMessage(message), m_strDetail(detail), m_nCode(code), m_pObject(object) {}
    const char* what() const noexcept override { return m_strMessage.c_str(); }
    virtual void Raise() const { throw *this; }

private:
    std::string m_strMessage;
    std::string m_strDetail;
    int m_nCode;
    const void* m_pObject;
};

// A Dutch postcode packed into 32 bits: (digits * 32 + letter1) * 32 + letter2,
// letters counted from 'A'; 0 = none.
class CTPGPostalCode {
public:
    CTPGPostalCode() = default;
    explicit CTPGPostalCode(uint32_t value) : m_nValue(value) {}
    // Packs "1234AB" (four digits, two capitals); anything else gives 0.
    static CTPGPostalCode FromText(const std::string& text);
    // The postcode at the start of a city line ("1234 ab Stad", "1234AB"),
    // or 0 when it does not start with one.
    static CTPGPostalCode FromCityLine(const std::string& line);
    std::string ToText() const;
    uint32_t GetValue() const { return m_nValue; }

private:
    uint32_t m_nValue = 0;
};

// Address lines numbered from 1: line 1 the city line, line 5 the street.
class CTPGAddressBufferSimple : public ITPGUnknown {
public:
    static CTPGAddressBufferSimple* Create();
    void Reserve(int count);
    void Clear() { m_lines.clear(); }
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    int LineLength(int n) const { return static_cast<int>(GetLine(n).size()); }
    tpg_string GetLine(int n) const;
    void SetLine(int n, const std::string& text);
    tpg_string JoinLines() const;

private:
    std::vector<tpg_string> m_lines;
};

class CTPGAddress : public ITPGUnknown {
public:
    ~CTPGAddress() override;
    long Release() override;  // at 0 back to the pool
    tpg_string GetKixString() const;

    char m_szCountry[3] = {0, 0, 0};
    CTPGPostalCode m_postalCode;
    uint32_t m_nHouseNumber = 0;
    tpg_string m_strAddition;  // trimmed, letters and digits, capitals

private:
    friend class CTPGAddressFactory;
    void SetBuffer(CTPGAddressBufferSimple* buffer);
    CTPGAddressBufferSimple* m_pBuffer = nullptr;  // counted
};

class CTPGAddressFactory : public ITPGUnknown {
public:
    ~CTPGAddressFactory() override;
    // An empty address holding a counted reference to owner, from the pool.
    virtual CTPGAddress* CreateAddress(CTPGAddressBufferSimple* owner);
};

// House numbers above this are left out of a code.
const uint32_t kKixMaxHouseNumber = 99999;

class CTPGKIXOption3 : public CTPGAddressFactory {
public:
    typedef std::vector<std::vector<uint32_t>> RiskGroups;

    // The address of the buffer's line 1 (city) and line 5 (street).
    CTPGAddress* CreateAddress(CTPGAddressBufferSimple* buffer) override;
    const RiskGroups* FindRisk(CTPGPostalCode code) const;
    // False when the file cannot be read; the table is then unchanged.
    bool LoadRiskFile(const char* path);
    // The same from the file's bytes.
    void LoadRiskText(const char* data, size_t size);
    void AddRiskLine(const char* line, size_t length);
    void ClearRisk();
    size_t GetRiskCount() const { return m_risk.size(); }

private:
    std::map<uint32_t, RiskGroups> m_risk;
};

// The KIX code of a contact's street line and city line, or empty. The
// risk file is read from the program folder at the first call of the run.
CString GetKixCode(const CString& street, const CString& city);
// Tests and the benchmark: read this risk file instead, at the next call.
void SetKixRiskFile(const char* path);

// The "KIX Barcode" face (tools/gen-kix-font.py draws the same), in units of
// 1/1000 em: at 10 pt a bar is 0.50 mm wide, 1.154 mm from the next (22 per
// inch), a full bar 5.00 mm high and the tracker 1.25 mm. Bars stand on the
// baseline; the ascent is that of the font's metrics.
extern const char kKixFaceName[];  // "KIX Barcode"
enum : int {
    kKixUnitsPerEm = 1000,
    kKixPitch = 327,
    kKixBarWidth = 142,
    kKixFullHeight = 1417,
    kKixTrackerBottom = 531,
    kKixTrackerTop = 886,
    kKixAscent = 1450,
};
bool IsKixFace(const char* face);

// The bars of a code drawn in the "KIX Barcode" face, 4 per character of
// 0-9 and A-Z (others are left out): 'F' full, 'A' ascender, 'D'
// descender, 'T' tracker.
std::string GetKixBarStates(const char* code);
// The room the bars of a code take at size points, from the text's top left
// to the last bar's pitch and the baseline, in tenths of a millimetre
// (rounded up); (0, 0) for a code without bars.
SIZE GetKixCodeExtent(const char* code, int size);

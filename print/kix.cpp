/*
 * Turns a contact's street and city lines into a KIX code, and a code into bar states and the room
 * they take. GetKixCode puts both lines into a counted buffer, lets one shared factory parse them
 * into an address and takes the text from that address. The factory holds the risk table, which is
 * loaded at the first need and again after SetKixRiskFile. Released addresses wait in a pool from
 * which the factory serves itself first. Factory, table and pool are shared without locking, so
 * calls must come from one thread at a time.
 */
#include "print/kix.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/folders.h"
#include "fw/osenv.h"

namespace {

bool IsDigit(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= '0' && u <= '9';
}

// Compares against ASCII ranges instead of asking the locale, so bytes above 0x7F, such as
// accented letters, are not letters here and drop out of additions.
bool IsAsciiLetter(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool IsAlnum(char c)
{
    return IsDigit(c) || IsAsciiLetter(c);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char ToUpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

const uint32_t kSaturated = 0xFFFFFFFFu;

uint32_t AppendDigit(uint32_t value, char digit)
{
    // The 64-bit step makes the overflow visible: 429496729 followed by a 6 gives 4294967296,
    // which is stored as 4294967295. Further digits leave a saturated value saturated.
    const uint64_t next = uint64_t(value) * 10 + uint64_t(digit - '0');
    return next > kSaturated ? kSaturated : uint32_t(next);
}

// The decimal number of the digits from pos on, saturated at 2^32 - 1;
// *end gets the position after the digits.
uint32_t ReadNumber(const std::string& text, size_t pos, size_t* end)
{
    uint32_t value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = AppendDigit(value, text[pos]);
        ++pos;
    }
    if (end)
        *end = pos;
    return value;
}

// Released addresses waiting for reuse. The factory frees them; whatever
// is left at exit goes with the array.
struct AddressPool {
    std::vector<CTPGAddress*> items;
    ~AddressPool() { FreeAll(); }
    void FreeAll()
    {
        for (CTPGAddress* address : items)
            delete address;
        items.clear();
    }
};

AddressPool& Pool()
{
    static AddressPool pool;
    return pool;
}

// Recognises streets that describe a place opposite an address; CreateAddress then takes no house
// number from them. Expects capitals, which the caller provides.
bool IsOpposite(const std::string& street)
{
    // The blank at the end keeps "TORENSTRAAT 5" from matching "TO ".
    static const char* const starts[] = {"TO ", "T/O ", "T.O. ", "TEGENOVER "};
    for (const char* start : starts) {
        if (street.compare(0, std::char_traits<char>::length(start), start) == 0)
            return true;
    }
    static const char* const anywhere[] = {"T/O", "T.O.", " TEGENOVER"};
    for (const char* part : anywhere) {
        if (street.find(part) != std::string::npos)
            return true;
    }
    const size_t to = street.find(" TO");
    // " TO" counts only as a whole word: "KADE TO 5" matches, "OUDE TORENSTRAAT 5" does not.
    return to != std::string::npos && (to + 3 == street.size() || !IsAlnum(street[to + 3]));
}

// Position of the house number's digits in the street line, or npos.
size_t FindHouseNumber(const std::string& street, const CTPGKIXOption3::RiskGroups* groups)
{
    // Digits before the first other character are skipped, so "1E WEG 12" yields 12. After that,
    // each risk group can excuse one number as part of the street's name. With the group {1940},
    // "PLEIN 1940 12" passes over 1940 and returns the position of 12; in "PLEIN 1940 1940" the
    // group is used up and the second number is returned.
    std::vector<bool> taken(groups ? groups->size() : 0, false);
    bool textSeen = false;
    size_t remembered = std::string::npos;
    size_t i = 0;
    while (i < street.size()) {
        if (!IsDigit(street[i])) {
            textSeen = true;
            ++i;
            continue;
        }
        if (!textSeen) {
            ++i;
            continue;
        }
        size_t end;
        const uint32_t number = ReadNumber(street, i, &end);
        if (!groups)
            return i;
        size_t hit = taken.size();
        for (size_t g = 0; g < groups->size() && hit == taken.size(); ++g) {
            const std::vector<uint32_t>& group = (*groups)[g];
            if (!taken[g] && std::find(group.begin(), group.end(), number) != group.end())
                hit = g;
        }
        if (hit == taken.size())
            return i;
        taken[hit] = true;
        remembered = i;
        i = end;
    }
    // Reached when no number was left over. The last excused one then serves as house number, so
    // "PLEIN 1940" alone gives 1940; without any number this is npos.
    return remembered;
}

struct KixState {
    CTPGKIXOption3* factory = nullptr;
    bool riskRead = false;
    CString riskPath;
};

KixState& Kix()
{
    static KixState state;
    return state;
}

}  // namespace

// Returns the count that remains; after a 0 the pointer must not be used. An object still at count
// 0 is destroyed as well.
long ITPGUnknown::Release()
{
    if (m_nRefCount <= 1) {
        delete this;
        return 0;
    }
    return --m_nRefCount;
}

void tpg_string::Trim(int mode)
{
    // The right end goes first, so a text of blanks alone is already empty when the left end is
    // examined.
    size_t end = size();
    while (end > 0 && IsBlank((*this)[end - 1]))
        --end;
    size_t start = 0;
    if (mode != 1) {
        while (start < end && IsBlank((*this)[start]))
            ++start;
    }
    *this = tpg_string(substr(start, end - start));
}

void tpg_string::RemoveNonAlnum()
{
    erase(std::remove_if(begin(), end(), [](char c) { return !IsAlnum(c); }), end());
}

void tpg_string::ToUpper()
{
    for (char& c : *this)
        c = ToUpperAscii(c);
}

CTPGPostalCode CTPGPostalCode::FromText(const std::string& text)
{
    // Dutch postcodes run from 1000: a leading 0 would unpack shorter.
    if (text.size() != 6 || text[0] == '0')
        return CTPGPostalCode();
    for (int i = 0; i < 4; ++i) {
        if (!IsDigit(text[size_t(i)]))
            return CTPGPostalCode();
    }
    if (text[4] < 'A' || text[4] > 'Z' || text[5] < 'A' || text[5] > 'Z')
        return CTPGPostalCode();
    // The four characters are known to be digits by now, so stoul cannot throw.
    const uint32_t digits = uint32_t(std::stoul(text.substr(0, 4)));
    // Each letter takes five bits: "1234AB" becomes (1234 * 32 + 0) * 32 + 1 = 1263617.
    return CTPGPostalCode(((digits * 32) + uint32_t(text[4] - 'A')) * 32 + uint32_t(text[5] - 'A'));
}

CTPGPostalCode CTPGPostalCode::FromCityLine(const std::string& line)
{
    if (line.empty() || line[0] == '0')
        return CTPGPostalCode();
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first]))
        ++first;
    // Eight characters cover four digits, a blank, two letters and the one after them, which shows
    // whether the postcode ends there. "1234 ab Stad" is cut to "1234 ab ", loses its inner blank
    // and then the last one, and is packed as "1234AB". "1234ABStad" stays at eight characters and
    // gives none.
    std::string text = line.substr(first, 8);
    if (text.size() > 4 && IsBlank(text[4]))
        text.erase(4, 1);
    if (text.size() > 6 && IsBlank(text[6]))
        text.resize(6);
    if (text.size() != 6 || !IsAsciiLetter(text[4]) || !IsAsciiLetter(text[5]))
        return CTPGPostalCode();
    text[4] = ToUpperAscii(text[4]);
    text[5] = ToUpperAscii(text[5]);
    return FromText(text);
}

std::string CTPGPostalCode::ToText() const
{
    if (m_nValue == 0)
        return std::string();
    // Reverses the packing: 1263617 >> 10 is 1234, and the two five-bit fields 0 and 1 become 'A'
    // and 'B'.
    std::string text = std::to_string(m_nValue >> 10);
    text += static_cast<char>(((m_nValue >> 5) & 31) + 'A');
    text += static_cast<char>((m_nValue & 31) + 'A');
    return text;
}

// The caller receives the one reference and has to Release it.
CTPGAddressBufferSimple* CTPGAddressBufferSimple::Create()
{
    CTPGAddressBufferSimple* buffer = new CTPGAddressBufferSimple;
    buffer->AddRef();
    return buffer;
}

void CTPGAddressBufferSimple::Reserve(int count)
{
    if (count > LineCount())
        m_lines.resize(size_t(count));
}

tpg_string CTPGAddressBufferSimple::GetLine(int n) const
{
    return n >= 1 && n <= LineCount() ? m_lines[size_t(n) - 1] : tpg_string();
}

void CTPGAddressBufferSimple::SetLine(int n, const std::string& text)
{
    if (n < 1)
        return;
    Reserve(n);
    m_lines[size_t(n) - 1] = text;
}

tpg_string CTPGAddressBufferSimple::JoinLines() const
{
    tpg_string joined;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            joined += ';';
        joined += m_lines[i];
    }
    return joined;
}

CTPGAddress::~CTPGAddress()
{
    SetBuffer(nullptr);
}

void CTPGAddress::SetBuffer(CTPGAddressBufferSimple* buffer)
{
    // The new buffer is counted before the old one is released. Otherwise setting the same buffer
    // again could destroy it while it is still needed.
    if (buffer)
        buffer->AddRef();
    if (m_pBuffer)
        m_pBuffer->Release();
    m_pBuffer = buffer;
}

long CTPGAddress::Release()
{
    if (m_nRefCount > 1)
        return --m_nRefCount;
    // A pooled address must have count 0, so that the AddRef in CreateAddress makes it 1, and must
    // not keep its buffer alive while it waits.
    m_nRefCount = 0;
    SetBuffer(nullptr);
    try {
        Pool().items.push_back(this);
    } catch (const std::bad_alloc&) {
        // If the pool cannot grow, the address is deleted instead of kept, so Release lets no
        // exception out here.
        delete this;
    }
    return 0;
}

// Example: postcode 1234AB, number 56 and addition BIS give "1234AB56XBIS". A number of 0 or above
// the limit is left out while the addition still follows; without a postcode the code is empty.
tpg_string CTPGAddress::GetKixString() const
{
    tpg_string code;
    if (m_postalCode.GetValue() == 0)
        return code;
    code = m_postalCode.ToText();
    if (m_nHouseNumber >= 1 && m_nHouseNumber <= kKixMaxHouseNumber)
        code += std::to_string(m_nHouseNumber);
    if (!m_strAddition.empty())
        code += "X" + m_strAddition.substr(0, 6);
    return code;
}

CTPGAddressFactory::~CTPGAddressFactory()
{
    // The pool is common to all factories, so this also frees addresses that came from another
    // one. Addresses still in use are not in the pool and are unaffected.
    Pool().FreeAll();
}

CTPGAddress* CTPGAddressFactory::CreateAddress(CTPGAddressBufferSimple* owner)
{
    if (!owner)
        CTPGException("Invalid pointer").Raise();
    CTPGAddress* address;
    std::vector<CTPGAddress*>& pool = Pool().items;
    if (!pool.empty()) {
        address = pool.back();
        pool.pop_back();
    } else {
        address = new CTPGAddress;
    }
    // A pooled address still carries the values of its last use, so each field is reset before it
    // is handed out.
    address->m_szCountry[0] = 0;
    address->m_postalCode = CTPGPostalCode();
    address->m_nHouseNumber = 0;
    address->m_strAddition.clear();
    address->SetBuffer(owner);
    address->AddRef();
    return address;
}

CTPGAddress* CTPGKIXOption3::CreateAddress(CTPGAddressBufferSimple* buffer)
{
    // Must come first: the base method raises an exception for a null buffer, and the lines below
    // use the buffer unchecked.
    CTPGAddress* address = CTPGAddressFactory::CreateAddress(buffer);
    address->m_szCountry[0] = 'N';
    address->m_szCountry[1] = 'L';
    address->m_postalCode = CTPGPostalCode::FromCityLine(buffer->GetLine(1));
    tpg_string street = buffer->GetLine(5);
    street.ToUpper();
    if (IsOpposite(street))
        return address;
    const size_t pos = FindHouseNumber(street, FindRisk(address->m_postalCode));
    if (pos == std::string::npos)
        return address;
    size_t end;
    address->m_nHouseNumber = ReadNumber(street, pos, &end);
    // Whatever follows the house number is the addition: "Kerkstraat 12 a-2" leaves " A-2", which
    // is reduced to "A2".
    tpg_string addition(street.substr(end));
    addition.Trim(0);
    addition.RemoveNonAlnum();
    addition.ToUpper();
    address->m_strAddition = addition;
    return address;
}

// The pointer leads into m_risk, so it must not be kept across ClearRisk or a reload.
const CTPGKIXOption3::RiskGroups* CTPGKIXOption3::FindRisk(CTPGPostalCode code) const
{
    const auto found = m_risk.find(code.GetValue());
    return found == m_risk.end() ? nullptr : &found->second;
}

void CTPGKIXOption3::AddRiskLine(const char* line, size_t length)
{
    if (length > 0 && line[length - 1] == '\r')
        --length;
    if (length < 7)
        return;
    const CTPGPostalCode code = CTPGPostalCode::FromText(std::string(line, 6));
    if (code.GetValue() == 0)
        return;
    // Starts with one group, so that back() is valid for the first number. "1234AB 1940/45&7" ends
    // as the groups {1940, 45} and {7}.
    RiskGroups groups(1);
    uint32_t number = 0;
    for (size_t i = 7;; ++i) {
        // The end of the line reads as '\0', which stores the last number in the same way as a
        // separator and then ends the loop.
        const char c = i < length ? line[i] : '\0';
        if (IsDigit(c)) {
            number = AppendDigit(number, c);
            continue;
        }
        if (c == '/' || c == '&' || c == '\0') {
            groups.back().push_back(number);
            number = 0;
            if (c == '&')
                groups.emplace_back();
            if (c == '\0')
                break;
            continue;
        }
        // Past the leading digits of a number nothing counts until the
        // next separator.
        for (; i + 1 < length && line[i + 1] != '/' && line[i + 1] != '&'; ++i) {
        }
    }
    m_risk[code.GetValue()] = std::move(groups);
}

void CTPGKIXOption3::LoadRiskText(const char* data, size_t size)
{
    size_t start = 0;
    bool header = true;
    while (start < size) {
        // The search is bounded by size, so the data needs no terminating zero, and a last line
        // without a newline is still taken.
        const char* newline = static_cast<const char*>(std::memchr(data + start, '\n', size - start));
        const size_t end = newline ? size_t(newline - data) : size;
        if (!header)
            AddRiskLine(data + start, end - start);
        header = false;
        start = end + 1;
    }
}

bool CTPGKIXOption3::LoadRiskFile(const char* path)
{
    // Binary mode passes "\r" through unchanged; AddRiskLine removes it.
    FILE* file = std::fopen(fw::NativePath(path), "rb");
    if (!file)
        return false;
    std::string data;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        data.append(chunk, got);
    // The error state has to be read before fclose. Parsing waits until the whole file is in
    // memory, so a read that breaks off midway adds no entries.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return false;
    LoadRiskText(data.data(), data.size());
    return true;
}

void CTPGKIXOption3::ClearRisk()
{
    m_risk.clear();
}

void SetKixRiskFile(const char* path)
{
    KixState& state = Kix();
    state.riskPath = path ? path : "";
    state.riskRead = false;
    // Loading only adds or replaces postcodes, so entries of the previous file would survive
    // without this.
    if (state.factory)
        state.factory->ClearRisk();
}

CString GetKixCode(const CString& street, const CString& city)
{
    // This copy without blanks serves only to count the leading digits; the factory gets the line
    // as it was. Exactly four are required, so "12345 Berlin" ends here, before the risk file is
    // touched.
    std::string compact(city.GetString());
    compact.erase(std::remove_if(compact.begin(), compact.end(), IsBlank), compact.end());
    size_t digits = 0;
    while (digits < compact.size() && IsDigit(compact[digits]))
        ++digits;
    if (digits != 4)
        return CString();
    KixState& state = Kix();
    CTPGAddressBufferSimple* buffer = nullptr;
    CTPGAddress* address = nullptr;
    CString code;
    try {
        if (!state.factory) {
            state.factory = new CTPGKIXOption3;
            state.factory->AddRef();
        }
        if (!state.riskRead) {
            // Set before loading, so a missing file is not tried again at each call; codes are
            // then made without risk groups.
            state.riskRead = true;
            const CString path = state.riskPath.IsEmpty() ? GetProgramPath("riskkix.txt") : state.riskPath;
            state.factory->LoadRiskFile(path);
        }
        buffer = CTPGAddressBufferSimple::Create();
        buffer->SetLine(5, street.GetString());
        buffer->SetLine(1, city.GetString());
        address = state.factory->CreateAddress(buffer);
        code = address->GetKixString().c_str();
    } catch (const std::exception&) {
        code.Empty();
    }
    if (address)
        address->Release();
    if (buffer)
        buffer->Release();
    return code;
}

const char kKixFaceName[] = "KIX Barcode";

bool IsKixFace(const char* face)
{
    return face && CString(face).CompareNoCase(kKixFaceName) == 0;
}

std::string GetKixBarStates(const char* code)
{
    // Bar i of a pattern has its ascender (row) or descender (column) when
    // bit 3 - i is set.
    static const int kPatterns[6] = {0x3, 0x5, 0x6, 0x9, 0xA, 0xC};
    std::string bars;
    for (const char* p = code ? code : ""; *p; ++p) {
        int index;
        if (IsDigit(*p))
            index = *p - '0';
        else if (*p >= 'A' && *p <= 'Z')
            index = 10 + (*p - 'A');
        else
            continue;
        // The character's place in a 6 x 6 table selects two patterns. 'A' has index 10, so row 1
        // gives 0101 for the ascenders and column 4 gives 1010 for the descenders, together
        // "DADA".
        const int up = kPatterns[index / 6];
        const int down = kPatterns[index % 6];
        for (int bar = 0; bar < 4; ++bar) {
            const bool a = (up >> (3 - bar)) & 1;
            const bool d = (down >> (3 - bar)) & 1;
            bars += a && d ? 'F' : a ? 'A'
                               : d   ? 'D'
                                     : 'T';
        }
    }
    return bars;
}

SIZE GetKixCodeExtent(const char* code, int size)
{
    const long long bars = static_cast<long long>(GetKixBarStates(code).size());
    SIZE extent = {0, 0};
    if (bars == 0 || size <= 0)
        return extent;
    // Font units at size points in tenths of a millimetre: units x size x 254 / (72 x 1000).
    const long long divisor = 72LL * kKixUnitsPerEm;
    // Computed in 64 bits, as the product can outgrow an int. Adding divisor - 1 rounds up: one
    // character at 10 points has 4 bars, 4 * 327 * 10 * 254 / 72000 = 46.1, so 47 wide, and the
    // height of 51.2 becomes 52.
    extent.cx = static_cast<LONG>((bars * kKixPitch * size * 254 + divisor - 1) / divisor);
    extent.cy = static_cast<LONG>((static_cast<long long>(kKixAscent) * size * 254 + divisor - 1) / divisor);
    return extent;
}

/*
 * Turns contacts into the text lines of gallery cards and fills a gallery with them, either at
 * once or ahead of time on a worker thread. BuildCardLines is the one source of a card's text, for
 * a full fill as for a single card added or updated. A prefill works on its own copies of the
 * settings and its own gallery, held in g_prefill; TakeGalleryPrefill waits for the worker and
 * hands the cards over only if nothing that shapes them has changed. g_prefill has no lock, so
 * starting, taking, discarding and querying belong on one thread.
 */
#include "contacts/cardfill.h"

#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "base/fileerror.h"
#include "base/language.h"
#include "contacts/adress.h"

namespace {

// Writes a card's lines into the strings of an array, whose storage stays
// from the card before: a fill builds the lines of every contact, and
// escaped copies made anew would allocate for each longer line.
class CCardLineWriter {
public:
    explicit CCardLineWriter(CStringArray& lines) : m_lines(lines) {}
    // Cuts off lines left from a longer card before: with 9 strings in the array and 6 written,
    // the size becomes 6. The array is therefore right only once the writer is gone.
    ~CCardLineWriter() { m_lines.SetSize(m_count); }

    // text with its '<' and '>' replaced, so contact texts form no tags.
    void AddEscaped(const CString& text)
    {
        if (text.IsEmpty())
            return;
        CString& line = Next();
        line = text;
        Escape(line, 0);
    }
    void AddIfSet(const CString& text)
    {
        if (!text.IsEmpty())
            Next() = text;
    }
    void Add(const CString& text) { Next() = text; }
    // FormatCardLabel(label, EscapeMarkupText(value)).
    void AddLabelled(const CString& label, const CString& value)
    {
        if (value.IsEmpty())
            return;
        // With the label "Tel. %s priv." and the value "123", at is 5 and rest 6, which makes 14
        // characters: "Tel. 123 priv.". Only the value's range is escaped, so markup in the label
        // itself survives.
        const int at = label.Find("%s");
        CString& line = Next();
        if (at < 0) {
            line = label;
            return;
        }
        const int rest = label.GetLength() - at - 2;
        char* out = line.GetBufferSetLength(at + value.GetLength() + rest);
        std::memcpy(out, label.GetString(), (size_t)at);
        std::memcpy(out + at, value.GetString(), (size_t)value.GetLength());
        std::memcpy(out + at + value.GetLength(), label.GetString() + at + 2, (size_t)rest);
        line.ReleaseBuffer(at + value.GetLength() + rest);
        EscapeRange(line, at, value.GetLength());
    }
    // EscapeMarkupText(caption) + ":\t" + EscapeMarkupText(value).
    void AddCaptioned(const CString& caption, const CString& value)
    {
        CString& line = Next();
        line = caption;
        line += ":\t";
        line += value;
        Escape(line, 0);
    }

private:
    // Hands out the next string with its old content, so callers must overwrite it whole. The
    // reference holds only until the next call, as Add may move the array's storage.
    CString& Next()
    {
        if (m_count == m_lines.GetSize())
            m_lines.Add(CString());
        return m_lines[m_count++];
    }
    static void Escape(CString& line, int from) { EscapeRange(line, from, line.GetLength() - from); }
    // One character replaces one, so the length stays the same and the positions AddLabelled has
    // worked out remain valid.
    static void EscapeRange(CString& line, int from, int count)
    {
        char* p = line.GetBuffer();
        for (int i = from; i < from + count; ++i)
            p[i] = p[i] == '<' ? '\x8B' : p[i] == '>' ? '\x9B'
                                                      : p[i];
        line.ReleaseBuffer(line.GetLength());
    }

    CStringArray& m_lines;
    INT_PTR m_count = 0;
};

}  // namespace

// The full stop after a cut comes on top of the limit, so the result can be CARD_CAPTION_MAX + 1
// characters long.
CString ShortenCardCaption(const CString& caption)
{
    if (caption.GetLength() <= (int)CARD_CAPTION_MAX)
        return caption;
    return caption.Left(CARD_CAPTION_MAX) + ".";
}

// Replaces the first %s by plain joining, so percent signs in value are not read as format codes.
// A label without %s comes back without the value.
CString FormatCardLabel(const CString& label, const CString& value)
{
    const int at = label.Find("%s");
    if (at < 0)
        return label;
    return label.Left(at) + value + label.Mid(at + 2);
}

CCardLabels CCardLabels::LoadWithCaptions(const CString& c1, const CString& c2, const CString& c3)
{
    CCardLabels labels;
    labels.phone = GetTranslatedString(IDS_CARD_PHONE);
    labels.office = GetTranslatedString(IDS_CARD_OFFICE);
    labels.mobile = GetTranslatedString(IDS_CARD_MOBILE);
    labels.number = GetTranslatedString(IDS_CARD_NUMBER);
    labels.fax = GetTranslatedString(IDS_CARD_FAX);
    labels.email = GetTranslatedString(IDS_CARD_EMAIL);
    labels.internet = GetTranslatedString(IDS_CARD_INTERNET);
    labels.birthday = GetTranslatedString(IDS_CARD_BIRTHDAY);
    labels.captions[0] = ShortenCardCaption(c1);
    labels.captions[1] = ShortenCardCaption(c2);
    labels.captions[2] = ShortenCardCaption(c3);
    return labels;
}

CCardLabels CCardLabels::Load()
{
    CStammDaten settings;
    return LoadWithCaptions(settings.GetZusatzCaption(0), settings.GetZusatzCaption(1),
                            settings.GetZusatzCaption(2));
}

// The order of the calls is the order of the lines on the card. Empty fields give no line, so
// cards differ in length. Contact texts are escaped; the salutation word and the formatted
// birthday, made by the program, go in as they are.
void BuildCardLines(const CAdress& record, const CCtrlFields& fields, const CCardLabels& labels,
                    CStringArray& lines)
{
    CCardLineWriter out(lines);
    const CString* f = record.feld;
    out.AddEscaped(f[1]);
    out.AddEscaped(f[2]);
    if (fields.m_bSalutation)
        out.AddIfSet(GetAnredeWord(record.anrede));
    if (!f[3].IsEmpty())
        out.AddEscaped(record.GetNameLastFirst());
    out.AddEscaped(f[4]);
    out.AddEscaped(f[5]);
    if (fields.m_bCountry)
        out.AddEscaped(f[6]);
    if (fields.m_bNumber)
        out.AddLabelled(labels.number, f[0]);
    if (fields.m_bPhone) {
        out.AddLabelled(labels.phone, f[7]);
        out.AddLabelled(labels.office, f[8]);
        out.AddLabelled(labels.mobile, f[9]);
    }
    if (fields.m_bFax)
        out.AddLabelled(labels.fax, f[10]);
    if (fields.m_bEmail)
        out.AddLabelled(labels.email, f[11]);
    if (fields.m_bInternet)
        out.AddLabelled(labels.internet, f[12]);
    if (fields.m_bBirthday && record.gebdat.GetDay() >= 1)
        out.Add(FormatCardLabel(labels.birthday, record.gebdat.Format()));
    if (fields.m_bExtraFields) {
        for (int i = 0; i < 3; ++i) {
            if (!f[14 + i].IsEmpty())
                out.AddCaptioned(labels.captions[i], f[14 + i]);
        }
    }
}

// A negative index adds a card and returns what AddCard gives; otherwise the card at index is
// rewritten. If SetCardLines fails, -1 comes back and photo, id and symbol are left alone.
int AddOrUpdateCard(CCardGallery& gallery, const CAdress& record, const CCtrlFields& fields,
                    const CCardLabels& labels, int index)
{
    CStringArray lines;
    BuildCardLines(record, fields, labels, lines);
    // Only a plain file name of the pictures folder names a photo.
    const CString photo = record.GetPhotoName();
    if (index < 0)
        return gallery.AddCard(lines, record.GetRecordId(), photo, record.symbol);
    if (!gallery.SetCardLines(index, lines))
        return -1;
    gallery.SetCardPhoto(index, photo);
    gallery.SetCardIdAndSymbol(index, record.GetRecordId(), record.symbol);
    return index;
}

// A filter outside 0 to ADRESS_GROUP_COUNT - 1, such as -1, sets no limit by group. lowerSearch is
// expected in lower case, as Fill prepares it.
BOOL IsCardShown(const CAdress& record, int groupFilter, const CString& lowerSearch)
{
    if (groupFilter >= 0 && groupFilter < ADRESS_GROUP_COUNT && record.gruppen[groupFilter] != 1)
        return FALSE;
    return lowerSearch.IsEmpty() || record.ContainsText(lowerSearch);
}

namespace {

// FillGallery, reading the local store file only when localOnly.
int Fill(CCardGallery& gallery, const CCtrlFields& fields, const CCardLabels& labels, int groupFilter,
         const CString& searchText, bool localOnly)
{
    gallery.RemoveAllForRefill();
    CString lower = searchText;
    lower.MakeLower();
    CAdress record;
    // One array for the lines of every card, copied into the card.
    CStringArray lines;
    while (localOnly ? record.ReadNextLocal() : record.ReadNext()) {
        if (!IsCardShown(record, groupFilter, lower))
            continue;
        BuildCardLines(record, fields, labels, lines);
        gallery.AddCard(lines, record.GetRecordId(), record.GetPhotoName(), record.symbol);
    }
    gallery.ReleaseSpareCards();
    gallery.m_bNeedSort = 1;
    gallery.SortCards();
    return gallery.GetCount();
}

}  // namespace

int FillGallery(CCardGallery& gallery, const CCtrlFields& fields, const CCardLabels& labels, int groupFilter,
                const CString& searchText)
{
    return Fill(gallery, fields, labels, groupFilter, searchText, false);
}

namespace {

// The settings a card's lines depend on (columns and photos only place
// and size the cards).
bool SameLineFields(const CCtrlFields& a, const CCtrlFields& b)
{
    // Must list each setting that BuildCardLines tests: with one left out, a prefill whose lines
    // follow the old setting would be taken.
    return a.m_bNumber == b.m_bNumber && a.m_bPhone == b.m_bPhone && a.m_bFax == b.m_bFax &&
           a.m_bEmail == b.m_bEmail && a.m_bInternet == b.m_bInternet && a.m_bBirthday == b.m_bBirthday &&
           a.m_bCountry == b.m_bCountry && a.m_bExtraFields == b.m_bExtraFields &&
           a.m_bSalutation == b.m_bSalutation;
}

// The translated words are compared too, so a change of language after the start also rejects the
// prefill.
bool SameLabels(const CCardLabels& a, const CCardLabels& b)
{
    if (a.phone != b.phone || a.office != b.office || a.mobile != b.mobile || a.number != b.number ||
        a.fax != b.fax || a.email != b.email || a.internet != b.internet || a.birthday != b.birthday)
        return false;
    for (int i = 0; i < 3; ++i)
        if (a.captions[i] != b.captions[i])
            return false;
    return true;
}

struct CGalleryPrefill {
    CCtrlFields fields;
    CCardLabels labels;
    int groupFilter = -1;
    CCardGallery cards;
    CStringArray errors;
    std::thread worker;

    // Joining here keeps the worker from writing into members already destroyed; besides, a
    // std::thread destroyed while still joinable ends the program.
    ~CGalleryPrefill()
    {
        if (worker.joinable())
            worker.join();
    }
};

std::unique_ptr<CGalleryPrefill> g_prefill;

// The pending prefill, ended: the caller owns it.
std::unique_ptr<CGalleryPrefill> EndPrefill()
{
    // Moving out first leaves g_prefill null for the next start. The join blocks until the fill is
    // done, after which the cards can be read without a lock.
    std::unique_ptr<CGalleryPrefill> prefill = std::move(g_prefill);
    if (prefill && prefill->worker.joinable())
        prefill->worker.join();
    return prefill;
}

}  // namespace

// A start while a prefill is pending is ignored, even with other settings; the comparison in
// TakeGalleryPrefill catches the difference.
void StartGalleryPrefill(const CCtrlFields& fields, const CCardLabels& labels, int groupFilter)
{
    if (g_prefill)
        return;
    std::unique_ptr<CGalleryPrefill> prefill(new CGalleryPrefill);
    prefill->fields = fields;
    prefill->labels = labels;
    prefill->groupFilter = groupFilter;
    // The worker keeps this raw pointer. Moving the unique_ptr into g_prefill changes the owner,
    // not the object's address.
    CGalleryPrefill* p = prefill.get();
    // If no thread can be started, nothing is stored, and TakeGalleryPrefill answers FALSE as if
    // no prefill had been asked for.
    try {
        p->worker = std::thread([p] {
            // Errors wait for the UI thread, which shows them when it takes the cards.
            CFileErrorCollector collector;
            // The local file only: the online store's connection is made
            // on the UI thread meanwhile (a prefill is not made for it).
            Fill(p->cards, p->fields, p->labels, p->groupFilter, CString(), true);
            p->errors.Copy(collector.m_Texts);
        });
    } catch (const std::system_error&) {
        return;
    }
    g_prefill = std::move(prefill);
}

BOOL TakeGalleryPrefill(CCardGallery& gallery, const CCtrlFields& fields, const CCardLabels& labels,
                        int groupFilter, const CString& searchText)
{
    if (!g_prefill)
        return FALSE;
    // From here the prefill is used up: on a mismatch it is destroyed on return, and a later call
    // finds none. The search text must be empty because the worker fills without one.
    std::unique_ptr<CGalleryPrefill> prefill = EndPrefill();
    if (!searchText.IsEmpty() || groupFilter != prefill->groupFilter || !SameLineFields(fields, prefill->fields) ||
        !SameLabels(labels, prefill->labels))
        return FALSE;
    gallery.TakeCards(prefill->cards);
    for (INT_PTR i = 0; i < prefill->errors.GetSize(); ++i)
        ShowFileErrorText(prefill->errors[i]);
    return TRUE;
}

// Waits for a running fill to end; the returned pointer is not kept, so the prefill is destroyed
// at once.
void DiscardGalleryPrefill()
{
    EndPrefill();
}

BOOL HasGalleryPrefill()
{
    return g_prefill != nullptr;
}

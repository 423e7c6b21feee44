#include "contacts/cardfill.h"

#include <cstring>

#include "base/language.h"
#include "base/textconv.h"
#include "contacts/adress.h"

namespace {

void AddIfSet(CStringArray& lines, CString text)
{
    if (!text.IsEmpty())
        lines.Add(std::move(text));
}

// FormatCardLabel(label, EscapeMarkupText(value)) built in one allocation:
// the gallery makes several of these for every card.
void AddLabelled(CStringArray& lines, const CString& label, const CString& value)
{
    if (value.IsEmpty())
        return;
    const int at = label.Find("%s");
    if (at < 0) {
        lines.Add(label);
        return;
    }
    const int rest = label.GetLength() - at - 2;
    CString line;
    char* out = line.GetBufferSetLength(at + value.GetLength() + rest);
    std::memcpy(out, label.GetString(), (size_t)at);
    out += at;
    const char* text = value.GetString();
    for (int i = 0; i < value.GetLength(); ++i)
        *out++ = text[i] == '<' ? '\x8B' : text[i] == '>' ? '\x9B' : text[i];
    std::memcpy(out, label.GetString() + at + 2, (size_t)rest);
    line.ReleaseBuffer(at + value.GetLength() + rest);
    lines.Add(std::move(line));
}

}  // namespace

CString ShortenCardCaption(const CString& caption)
{
    if (caption.GetLength() <= (int)CARD_CAPTION_MAX)
        return caption;
    return caption.Left(CARD_CAPTION_MAX) + ".";
}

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

void BuildCardLines(const CAdress& record, const CCtrlFields& fields, const CCardLabels& labels,
                    CStringArray& lines)
{
    lines.RemoveAll();
    const CString* f = record.feld;
    AddIfSet(lines, EscapeMarkupText(f[1]));
    AddIfSet(lines, EscapeMarkupText(f[2]));
    if (fields.m_bSalutation)
        AddIfSet(lines, GetAnredeWord(record.anrede));
    if (!f[3].IsEmpty())
        AddIfSet(lines, EscapeMarkupText(record.GetNameLastFirst()));
    AddIfSet(lines, EscapeMarkupText(f[4]));
    AddIfSet(lines, EscapeMarkupText(f[5]));
    if (fields.m_bCountry)
        AddIfSet(lines, EscapeMarkupText(f[6]));
    if (fields.m_bNumber)
        AddLabelled(lines, labels.number, f[0]);
    if (fields.m_bPhone) {
        AddLabelled(lines, labels.phone, f[7]);
        AddLabelled(lines, labels.office, f[8]);
        AddLabelled(lines, labels.mobile, f[9]);
    }
    if (fields.m_bFax)
        AddLabelled(lines, labels.fax, f[10]);
    if (fields.m_bEmail)
        AddLabelled(lines, labels.email, f[11]);
    if (fields.m_bInternet)
        AddLabelled(lines, labels.internet, f[12]);
    if (fields.m_bBirthday && record.gebdat.GetDay() >= 1)
        lines.Add(FormatCardLabel(labels.birthday, record.gebdat.Format()));
    if (fields.m_bExtraFields) {
        for (int i = 0; i < 3; ++i) {
            if (f[14 + i].IsEmpty())
                continue;
            lines.Add(EscapeMarkupText(labels.captions[i]) + ":\t" + EscapeMarkupText(f[14 + i]));
        }
    }
}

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

BOOL IsCardShown(const CAdress& record, int groupFilter, const CString& lowerSearch)
{
    if (groupFilter >= 0 && groupFilter < ADRESS_GROUP_COUNT && record.gruppen[groupFilter] != 1)
        return FALSE;
    return lowerSearch.IsEmpty() || record.ContainsText(lowerSearch);
}

int FillGallery(CCardGallery& gallery, const CCtrlFields& fields, const CCardLabels& labels, int groupFilter,
                const CString& searchText)
{
    gallery.RemoveAllForRefill();
    CString lower = searchText;
    lower.MakeLower();
    CAdress record;
    // One array for the lines of every card, copied into the card.
    CStringArray lines;
    while (record.ReadNext()) {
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

/*
 * Moves the basic settings between the stored settings and the dialog's values and decides what
 * the password fields mean. Loading puts a placeholder into both fields when a password exists,
 * and saving compares against that same placeholder to tell an untouched field from a new
 * password. Start pages are held one higher than their number, so that 0 can stand for no fixed
 * page.
 */
#include "app/basicsettings.h"

#include "store/stammdaten.h"

namespace {

struct StartPageChoice {
    UINT text;
    int value;  // start page + 1
};

const StartPageChoice kStartPageChoices[START_PAGE_CHOICES] = {
    {1292, 0},  // "Letzte Ansicht wiederherstellen"
    {1293, 7},  // "Home"
    {1294, 1},  // "Kontakte"
    {1295, 4},  // "Liste"
    {1296, 5},  // "Etiketten"
};

bool ValidChoice(int index)
{
    return index >= 0 && index < START_PAGE_CHOICES;
}

}  // namespace

const char kPasswordPlaceholder[] = "\x01\x02\x03\x04\x05\x06\x07\x08";

UINT StartPageChoiceText(int index)
{
    return ValidChoice(index) ? kStartPageChoices[index].text : 0;
}

DWORD StartPageItemData(int index)
{
    // Page 0 has value 1 and gives 1 * 256 + 255 = 511; StartPageOfChoice divides 511 by 256, gets
    // 1 and returns page 0.
    return ValidChoice(index) ? (DWORD)kStartPageChoices[index].value * 256 + 255 : 0;
}

int FindStartPageChoice(int startPage)
{
    for (int i = 0; i < START_PAGE_CHOICES; ++i)
        if (kStartPageChoices[i].value == startPage + 1)
            return i;
    return -1;
}

int StartPageOfChoice(bool selected, DWORD itemData)
{
    // No selection counts as value 0 and so ends as -1, the same result as the first choice.
    const int value = selected ? (int)(itemData / 256) : 0;
    return value - 1;
}

PasswordEdit DecidePasswordEdit(BOOL stored, const CString& password, const CString& repetition)
{
    if (password != repetition)
        return PASSWORD_MISMATCH;
    if (password.IsEmpty())
        return stored ? PASSWORD_REMOVE : PASSWORD_KEEP;
    // The placeholder has its meaning only while a password is stored; this test must come before
    // the new-password case, or saving an untouched dialog would replace the password.
    if (stored && password == kPasswordPlaceholder)
        return PASSWORD_KEEP;
    return PASSWORD_SET;
}

void LoadBasicSettings(CStammDaten& settings, CBasicSettings& values)
{
    for (int i = 0; i < 3; ++i)
        values.m_strCaption[i] = settings.GetZusatzCaption(i);
    values.m_bPasswordStored = settings.HasPassword();
    values.m_strPassword = values.m_bPasswordStored ? CString(kPasswordPlaceholder) : CString();
    values.m_strRepetition = values.m_strPassword;
    values.m_nStartPage = settings.GetStartAtView();
}

BOOL SaveBasicSettings(CStammDaten& settings, const CBasicSettings& values)
{
    const PasswordEdit edit = DecidePasswordEdit(values.m_bPasswordStored, values.m_strPassword, values.m_strRepetition);
    if (edit == PASSWORD_MISMATCH)
        return FALSE;
    BOOL ok = TRUE;
    // The write stands before && ok, so a failed caption does not keep the later settings from
    // being written.
    for (int i = 0; i < 3; ++i)
        ok = settings.SetZusatzCaption(i, values.m_strCaption[i]) && ok;
    if (edit == PASSWORD_REMOVE)
        ok = settings.SetPassword("") && ok;
    else if (edit == PASSWORD_SET)
        ok = settings.SetPassword(values.m_strPassword) && ok;
    ok = settings.SetPerComputerInt("StartAtView", values.m_nStartPage) && ok;
    return ok;
}

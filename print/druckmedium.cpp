#include "print/druckmedium.h"

#include "base/numparse.h"
#include "base/tokenizer.h"
#include "store/stammdaten.h"

void CDruckMedium::SetMedium(int type)
{
    m_nType = type;
    m_nSubType = 0;
    for (int& n : m_nLayout) n = 0;
    for (int& f : m_nFields) f = 0;
    switch (type) {
    case kSheetLabels:
        m_nLayout[layoutColumns] = 3;
        m_nLayout[layoutRows] = 8;
        break;
    case kEnvelope:
        m_nSubType = 1;
        m_nLayout[layoutLeft] = 120;
        m_nLayout[layoutTop] = 50;
        m_nLayout[layoutRight] = 80;
        m_nLayout[layoutBottom] = 45;
        m_nLayout[layoutColumns] = 220;
        m_nLayout[layoutRows] = 110;
        break;
    case kDymo:
        m_nSubType = 2;
        break;
    default:
        break;
    }
    m_nLayout[layoutFontSize] = 10;
    m_nLayout[layoutExtra1] = 1;
    m_nLayout[layoutExtra2] = 0;
    m_strFontFace = "Arial";
    m_bPrintSender = FALSE;
    m_strSender.Empty();
    m_nSenderFontSize = 7;
    m_bCapitals = TRUE;
}

BOOL LoadPrintMedium(CStammDaten& settings, int type, CDruckMedium& medium)
{
    medium.SetMedium(type);
    const CTokenizer numbers(settings.GetGlobal(CStammDaten::GetPrintMediumKey(type), ""), ",");
    if (numbers.m_nCount >= CDruckMedium::kLayoutCount) {
        for (int i = 0; i < CDruckMedium::kLayoutCount; ++i) medium.m_nLayout[i] = ParseIntPrefix(numbers.GetItem(i));
        if (numbers.m_nCount >= 10) medium.m_nSubType = ParseIntPrefix(numbers.GetItem(9));
        if (numbers.m_nCount >= 11) medium.m_bCapitals = ParseIntPrefix(numbers.GetItem(10));
    }
    settings.LoadPrintFields(type, medium.m_nFields);
    medium.m_strSender = settings.GetAbsender();
    medium.m_bPrintSender = !medium.m_strSender.IsEmpty();
    medium.m_nSenderFontSize = settings.GetAbsFontsize();
    medium.m_strFontFace = settings.GetFontface();
    return TRUE;
}

BOOL SavePrintMedium(CStammDaten& settings, int type, const CDruckMedium& medium)
{
    const int* n = medium.m_nLayout;
    CString text;
    text.Format("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8],
                medium.m_nSubType, medium.m_bCapitals);
    BOOL ok = settings.SetGlobal(CStammDaten::GetPrintMediumKey(type), text);
    ok = settings.SavePrintFields(type, medium.m_nFields) && ok;
    ok = settings.SetGlobal("Absender", medium.m_bPrintSender ? medium.m_strSender : CString()) && ok;
    ok = settings.SetGlobalInt("AbsFontsize", medium.m_nSenderFontSize) && ok;
    ok = settings.SetGlobal("Fontface", medium.m_strFontFace) && ok;
    return ok;
}

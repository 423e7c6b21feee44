// 10,000 contacts laid out as 3 x 8 sheet labels and saved as PDF by the own
// writer, against Debian's glabels-3-batch merging the same contacts from a
// CSV file onto a 3 x 8 template. Target: ours at most 1.0 times glabels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/adresslabel.h"
#include "contacts/adress.h"
#include "print/addresslabel.h"
#include "print/druckmedium.h"
#include "print/printdoc.h"

namespace {

const int kContacts = 10000;
const char* const kCsv = "bench-labels.csv";
const char* const kTemplate = "bench-labels.glabels";

std::vector<std::unique_ptr<CAdress>> MakeContacts()
{
    std::vector<std::unique_ptr<CAdress>> contacts;
    char name[64];
    for (int i = 0; i < kContacts; ++i) {
        std::unique_ptr<CAdress> a(new CAdress);
        a->anrede = 1;
        std::snprintf(name, sizeof name, "Erika Mustermann %d", i);
        a->feld[3] = name;
        a->feld[4] = "Musterstrasse 12";
        a->feld[5] = "12345 Musterstadt";
        a->feld[6] = "Deutschland";
        contacts.push_back(std::move(a));
    }
    return contacts;
}

void BM_OwnLabels10000(benchmark::State& state)
{
    const std::vector<std::unique_ptr<CAdress>> contacts = MakeContacts();
    CDruckMedium medium;
    for (int f : {3, 4, 5, 6, 7}) medium.m_nFields[f] = 1;
    for (auto _ : state) {
        CPrintDocument doc;
        DrawSheetLabels(&doc, medium, 0, kContacts, [&](int i, const RECT& cell) {
            DrawContactLabel(&doc, *contacts[size_t(i)], medium.m_nFields, medium.m_strFontFace, 10, TRUE, "", 7,
                             true, cell);
        });
        CString error;
        if (!doc.WritePdfFile(FALSE, "bench-own-labels.pdf", &error))
            state.SkipWithError("the PDF was not written");
    }
    std::remove("bench-own-labels.pdf");
}
BENCHMARK(BM_OwnLabels10000)->Unit(benchmark::kMillisecond)->UseRealTime();

bool WriteGlabelsInput()
{
    FILE* csv = std::fopen(kCsv, "wb");
    if (!csv) return false;
    std::fputs("name,street,city,country\n", csv);
    for (int i = 0; i < kContacts; ++i)
        std::fprintf(csv, "Frau Erika Mustermann %d,Musterstrasse 12,12345 MUSTERSTADT,DEUTSCHLAND\n", i);
    std::fclose(csv);
    // A4, 3 x 8 labels of 70 x 35.875 mm from 5 mm down, 4 mm inset (points).
    FILE* t = std::fopen(kTemplate, "wb");
    if (!t) return false;
    std::fputs(
        "<?xml version=\"1.0\"?>\n"
        "<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
        " <Template brand=\"Bench\" part=\"3x8\" size=\"A4\" description=\"3 x 8\">\n"
        "  <Meta category=\"label\"/>\n"
        "  <Label-rectangle id=\"0\" width=\"198.425\" height=\"101.693\" round=\"0\">\n"
        "   <Markup-margin size=\"11.339\"/>\n"
        "   <Layout nx=\"3\" ny=\"8\" x0=\"0\" y0=\"14.173\" dx=\"198.425\" dy=\"101.693\"/>\n"
        "  </Label-rectangle>\n"
        " </Template>\n"
        " <Objects id=\"0\" rotate=\"False\">\n"
        "  <Object-text x=\"11.339\" y=\"11.339\" w=\"175.748\" h=\"79.016\" justify=\"Left\" valign=\"Top\""
        " auto_shrink=\"False\" a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\">\n"
        "   <Span font_family=\"Liberation Sans\" font_size=\"10\" font_weight=\"Regular\" font_italic=\"False\""
        " color=\"0x000000ff\" line_spacing=\"1\"><Field name=\"name\"/><NL/><Field name=\"street\"/><NL/>"
        "<Field name=\"city\"/><NL/><Field name=\"country\"/></Span>\n"
        "  </Object-text>\n"
        " </Objects>\n"
        " <Merge type=\"Text/Comma/Line1Keys\" src=\"bench-labels.csv\"/>\n"
        "</Glabels-document>\n",
        t);
    std::fclose(t);
    return true;
}

void BM_GlabelsLabels10000(benchmark::State& state)
{
    if (!WriteGlabelsInput()) {
        state.SkipWithError("input not written");
        return;
    }
    for (auto _ : state) {
        const int rc = std::system("glabels-3-batch -i bench-labels.csv -o bench-glabels.pdf bench-labels.glabels "
                                   ">/dev/null 2>&1");
        if (rc != 0) state.SkipWithError("glabels-3-batch failed (is the bench group of tools/deps.sh installed?)");
    }
    std::remove(kCsv);
    std::remove(kTemplate);
    std::remove("bench-glabels.pdf");
}
BENCHMARK(BM_GlabelsLabels10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

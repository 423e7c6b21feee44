// Address labels as a whole process (the peer of glabels-3-batch in the
// labels benchmark): the contacts of a CSV file (salutation, name, street,
// city, country; a header line first) laid out as 3 x 8 sheet labels and saved as
// PDF by the own writer.
//   labels_process <contacts.csv> <out.pdf>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/adresslabel.h"
#include "contacts/adress.h"
#include "print/addresslabel.h"
#include "print/druckmedium.h"
#include "print/printdoc.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    FILE* in = std::fopen(argv[1], "rb");
    if (!in)
        return 1;
    std::vector<std::unique_ptr<CAdress>> contacts;
    char line[512];
    bool header = true;
    while (std::fgets(line, sizeof line, in)) {
        if (header) {
            header = false;
            continue;
        }
        std::unique_ptr<CAdress> a(new CAdress);
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        std::vector<std::string> cells;
        for (size_t start = 0;;) {
            const size_t comma = text.find(',', start);
            cells.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        if (cells.size() != 5)
            return 1;
        a->anrede = cells[0] == "Herr" ? 0 : 1;
        for (int i = 0; i < 4; ++i)
            a->feld[3 + i] = cells[size_t(1 + i)].c_str();
        contacts.push_back(std::move(a));
    }
    std::fclose(in);
    CDruckMedium medium;
    for (int f : {3, 4, 5, 6, 7})
        medium.m_nFields[f] = 1;
    CPrintDocument doc;
    DrawSheetLabels(&doc, medium, 0, static_cast<int>(contacts.size()), [&](int i, const RECT& cell) {
        DrawContactLabel(&doc, *contacts[size_t(i)], medium.m_nFields, medium.m_strFontFace, 10, TRUE, "", 7, true,
                         cell);
    });
    CString error;
    return doc.WritePdfFile(FALSE, argv[2], &error) ? 0 : 1;
}

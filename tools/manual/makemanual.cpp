// makemanual <manual text> <pdf>: lays the manual text out and writes it
// as a PDF with an outline, through the program's own PDF writer.
#include <cstdio>

#include "print/manuallayout.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makemanual <manual text> <pdf>\n");
        return 2;
    }
    CString error;
    if (!BuildManualPdf(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "makemanual: %s\n", error.GetString());
        return 1;
    }
    return 0;
}

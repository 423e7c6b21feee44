// Prints the page count of a PDF file as the program's reader sees it (the
// peer of qpdf --show-npages in the PDF benchmark).
#include <cstdio>

#include "print/pdfreader.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    CPdfReader reader;
    if (!reader.LoadFile(argv[1]))
        return 1;
    std::printf("%d\n", reader.GetPageCount());
    return 0;
}

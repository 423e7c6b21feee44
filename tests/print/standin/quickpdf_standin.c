// A stand-in for QuickPDF.dll that the tests build: it exports the entry
// names and writes every call with its arguments to the file named by
// TABULO_QUICKPDF_LOG, one line each. It makes no PDF. Built with
// -DTABULO_STANDIN_OMIT_DRAWIMAGE it lacks DPLDrawImage.
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

// Exports functions that log their name and arguments and hand back a fixed or counted result, so
// a test can read a caller's sequence of calls from a text file. Every entry writes its line
// through Log, with wide strings first turned into bytes by Narrow. Entries that hand out
// documents, fonts, images or opened files draw on the one counter s_nextId. Nothing else is
// remembered between calls, so no entry checks that another was called before it.
#define EXPORT __declspec(dllexport)

// Looks up the path at each call and opens and closes the file around each line, so the log is
// complete after every call and can be read while the library is still loaded. Append mode keeps
// earlier lines, and binary mode writes a bare \n. Without the variable, or when the file does not
// open, the line is dropped silently and the calling entry still returns its usual result.
static void Log(const char* format, ...)
{
    const char* path = getenv("TABULO_QUICKPDF_LOG");
    if (!path)
        return;
    FILE* f = fopen(path, "ab");
    if (!f)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(f, format, args);
    va_end(args);
    fputc('\n', f);
    fclose(f);
}

// Hands out four static buffers in turn (0, 1, 2, 3, 0), so one Log call can hold up to four
// results at once; a fifth call overwrites the first. The caller must not free or keep the
// pointer. Null gives an empty string, and a text of 511 characters still fits with its
// terminator.
static const char* Narrow(const WCHAR* text)
{
    static char buffers[4][512];
    static int next;
    char* b = buffers[next++ & 3];
    WideCharToMultiByte(1252, 0, text ? text : L"", -1, b, sizeof buffers[0], NULL, NULL);
    return b;
}

// Shared by all kinds of ids, so a document and a font never get the same number: a new document
// gets 100 and a font added next 101. SaveToFile and SelectedDocument advance it too, which shifts
// the ids that follow. Starting at 100 keeps ids apart from the plain result 1.
static int s_nextId = 100;

EXPORT int WINAPI DPLCreateLibrary(void)
{
    Log("CreateLibrary");
    return 1;
}
// The one entry that logs the library id; the others take it but leave it out of their line.
EXPORT int WINAPI DPLReleaseLibrary(int id)
{
    Log("ReleaseLibrary %d", id);
    return 1;
}

EXPORT int WINAPI DPLNewDocument(int id)
{
    Log("NewDocument");
    return s_nextId++;
}
EXPORT int WINAPI DPLSetPageSize(int id, const WCHAR* a0)
{
    Log("SetPageSize %s", Narrow(a0));
    return 1;
}
// %g keeps six significant digits and drops trailing zeros: 210.0 is logged as 210 and 841.8898 as
// 841.89. Expected log lines have to be written that way.
EXPORT int WINAPI DPLSetPageDimensions(int id, double a0, double a1)
{
    Log("SetPageDimensions %g %g", a0, a1);
    return 1;
}
EXPORT int WINAPI DPLSetMeasurementUnits(int id, int a0)
{
    Log("SetMeasurementUnits %d", a0);
    return 1;
}
EXPORT int WINAPI DPLSetOrigin(int id, int a0)
{
    Log("SetOrigin %d", a0);
    return 1;
}
EXPORT int WINAPI DPLNewPage(int id)
{
    Log("NewPage");
    return 1;
}
EXPORT int WINAPI DPLSaveToFile(int id, const WCHAR* a0)
{
    Log("SaveToFile %s", Narrow(a0));
    return s_nextId++;
}
EXPORT int WINAPI DPLSelectedDocument(int id)
{
    Log("SelectedDocument");
    return s_nextId++;
}
EXPORT int WINAPI DPLRemoveDocument(int id, int a0)
{
    Log("RemoveDocument %d", a0);
    return 1;
}
// Opens nothing, so any path gives an id. A null second argument is logged as empty, which leaves
// a space at the end of the line.
EXPORT int WINAPI DPLLoadFromFile(int id, const WCHAR* a0, const WCHAR* a1)
{
    Log("LoadFromFile %s %s", Narrow(a0), Narrow(a1));
    return s_nextId++;
}
// One page whatever was loaded or added; NewPage does not raise it.
EXPORT int WINAPI DPLPageCount(int id)
{
    Log("PageCount");
    return 1;
}
EXPORT int WINAPI DPLSelectPage(int id, int a0)
{
    Log("SelectPage %d", a0);
    return 1;
}
EXPORT int WINAPI DPLSelectedPage(int id)
{
    Log("SelectedPage");
    return 1;
}
// No page stands behind the call, so width and height are 0.0, and a caller that divides by them
// has to cope with zero.
EXPORT double WINAPI DPLPageWidth(int id)
{
    Log("PageWidth");
    return 0.0;
}
EXPORT double WINAPI DPLPageHeight(int id)
{
    Log("PageHeight");
    return 0.0;
}
EXPORT int WINAPI DPLSetLineColor(int id, double a0, double a1, double a2)
{
    Log("SetLineColor %g %g %g", a0, a1, a2);
    return 1;
}
EXPORT int WINAPI DPLSetFillColor(int id, double a0, double a1, double a2)
{
    Log("SetFillColor %g %g %g", a0, a1, a2);
    return 1;
}
EXPORT int WINAPI DPLSetTextColor(int id, double a0, double a1, double a2)
{
    Log("SetTextColor %g %g %g", a0, a1, a2);
    return 1;
}
EXPORT int WINAPI DPLSetLineWidth(int id, double a0)
{
    Log("SetLineWidth %g", a0);
    return 1;
}
EXPORT int WINAPI DPLDrawLine(int id, double a0, double a1, double a2, double a3)
{
    Log("DrawLine %g %g %g %g", a0, a1, a2, a3);
    return 1;
}
EXPORT int WINAPI DPLDrawBox(int id, double a0, double a1, double a2, double a3, int a4)
{
    Log("DrawBox %g %g %g %g %d", a0, a1, a2, a3, a4);
    return 1;
}
EXPORT int WINAPI DPLSetTextUnderline(int id, int a0)
{
    Log("SetTextUnderline %d", a0);
    return 1;
}
EXPORT int WINAPI DPLDrawText(int id, double a0, double a1, const WCHAR* a2)
{
    Log("DrawText %g %g %s", a0, a1, Narrow(a2));
    return 1;
}
// Five units for each WCHAR, whatever font and size are selected, so layouts can be worked out by
// hand: "Hallo" is 25.
EXPORT double WINAPI DPLGetTextWidth(int id, const WCHAR* a0)
{
    Log("GetTextWidth %s", Narrow(a0));
    return 5.0 * (double)wcslen(a0);
}
EXPORT int WINAPI DPLAddStandardFont(int id, int a0)
{
    Log("AddStandardFont %d", a0);
    return s_nextId++;
}
EXPORT int WINAPI DPLAddTrueTypeFont(int id, const WCHAR* a0, int a1)
{
    Log("AddTrueTypeFont %s %d", Narrow(a0), a1);
    return s_nextId++;
}
EXPORT int WINAPI DPLCompressFonts(int id, int a0)
{
    Log("CompressFonts %d", a0);
    return 1;
}
EXPORT int WINAPI DPLSelectFont(int id, int a0)
{
    Log("SelectFont %d", a0);
    return 1;
}
EXPORT int WINAPI DPLSetTextSize(int id, double a0)
{
    Log("SetTextSize %g", a0);
    return 1;
}
EXPORT int WINAPI DPLAddImageFromFile(int id, const WCHAR* a0, int a1)
{
    Log("AddImageFromFile %s %d", Narrow(a0), a1);
    return s_nextId++;
}
EXPORT int WINAPI DPLSelectImage(int id, int a0)
{
    Log("SelectImage %d", a0);
    return 1;
}
#ifndef TABULO_STANDIN_OMIT_DRAWIMAGE
// When this is compiled out, GetProcAddress finds no such name while the other entries still
// resolve.
EXPORT int WINAPI DPLDrawImage(int id, double a0, double a1, double a2, double a3)
{
    Log("DrawImage %g %g %g %g", a0, a1, a2, a3);
    return 1;
}
#endif
// Draws nothing on the device context. The logged pointer can differ from run to run, so it is no
// fixed text to compare with.
EXPORT int WINAPI DPLRenderPageToDC(int id, int a0, int a1, void* a2)
{
    Log("RenderPageToDC %d %d %p", a0, a1, a2);
    return 1;
}
EXPORT int WINAPI DPLOutlineCount(int id)
{
    Log("OutlineCount");
    return 1;
}
EXPORT int WINAPI DPLGetOutlineID(int id, int a0)
{
    Log("GetOutlineID %d", a0);
    return 1;
}
// The literal lives as long as the library is loaded; the caller does not free it.
EXPORT const WCHAR* WINAPI DPLOutlineTitle(int id, int a0)
{
    Log("OutlineTitle %d", a0);
    return L"";
}
EXPORT int WINAPI DPLStringResultLength(int id)
{
    Log("StringResultLength");
    return 1;
}
EXPORT int WINAPI DPLGetOutlinePage(int id, int a0)
{
    Log("GetOutlinePage %d", a0);
    return 1;
}
EXPORT int WINAPI DPLDAOpenFile(int id, const WCHAR* a0, const WCHAR* a1)
{
    Log("DAOpenFile %s %s", Narrow(a0), Narrow(a1));
    return s_nextId++;
}
EXPORT int WINAPI DPLDAFindPage(int id, int a0, int a1)
{
    Log("DAFindPage %d %d", a0, a1);
    return 1;
}
EXPORT int WINAPI DPLDAGetPageCount(int id, int a0)
{
    Log("DAGetPageCount %d", a0);
    return 1;
}
EXPORT double WINAPI DPLDAGetPageWidth(int id, int a0, int a1)
{
    Log("DAGetPageWidth %d %d", a0, a1);
    return 0.0;
}
EXPORT double WINAPI DPLDAGetPageHeight(int id, int a0, int a1)
{
    Log("DAGetPageHeight %d %d", a0, a1);
    return 0.0;
}
EXPORT int WINAPI DPLDARenderPageToDC(int id, int a0, int a1, int a2, void* a3)
{
    Log("DARenderPageToDC %d %d %d %p", a0, a1, a2, a3);
    return 1;
}
EXPORT int WINAPI DPLDACloseFile(int id, int a0)
{
    Log("DACloseFile %d", a0);
    return 1;
}

#pragma once
// The optional QuickPDF library: one object for the run holding the module,
// the instance id (0 = none), the error flag and the entry points, all bound
// in BindQuickPdf under the names "DPL" + entry. Usable = error flag clear
// and instance id >= 1.
//
// States: unbound (no module, id 0) -> bound (every entry found, id from
// DPLCreateLibrary) or failed (error flag set, module freed, no id). A run
// tries the program folder's QuickPDF.dll once.
//
// The module is reached through QuickPdfModules so tests can offer a fake
// module natively and a recording stand-in DLL under Wine.

#include "fw/cstring.h"
#include "fw/platform.h"

#ifdef _WIN32
#define DPL_CALL WINAPI
#else
#define DPL_CALL
#endif

// name, result, parameters after the instance id
#define QUICKPDF_ENTRIES(X) \
    X(NewDocument, int) \
    X(SetPageSize, int, const WCHAR*) \
    X(SetPageDimensions, int, double, double) \
    X(SetMeasurementUnits, int, int) \
    X(SetOrigin, int, int) \
    X(NewPage, int) \
    X(SaveToFile, int, const WCHAR*) \
    X(SelectedDocument, int) \
    X(RemoveDocument, int, int) \
    X(LoadFromFile, int, const WCHAR*, const WCHAR*) \
    X(PageCount, int) \
    X(SelectPage, int, int) \
    X(SelectedPage, int) \
    X(PageWidth, double) \
    X(PageHeight, double) \
    X(SetLineColor, int, double, double, double) \
    X(SetFillColor, int, double, double, double) \
    X(SetTextColor, int, double, double, double) \
    X(SetLineWidth, int, double) \
    X(DrawLine, int, double, double, double, double) \
    X(DrawBox, int, double, double, double, double, int) \
    X(SetTextUnderline, int, int) \
    X(DrawText, int, double, double, const WCHAR*) \
    X(GetTextWidth, double, const WCHAR*) \
    X(AddStandardFont, int, int) \
    X(AddTrueTypeFont, int, const WCHAR*, int) \
    X(CompressFonts, int, int) \
    X(SelectFont, int, int) \
    X(SetTextSize, int, double) \
    X(AddImageFromFile, int, const WCHAR*, int) \
    X(SelectImage, int, int) \
    X(DrawImage, int, double, double, double, double) \
    X(RenderPageToDC, int, int, int, void*) \
    X(OutlineCount, int) \
    X(GetOutlineID, int, int) \
    X(OutlineTitle, const WCHAR*, int) \
    X(StringResultLength, int) \
    X(GetOutlinePage, int, int) \
    X(DAOpenFile, int, const WCHAR*, const WCHAR*) \
    X(DAFindPage, int, int, int) \
    X(DAGetPageCount, int, int) \
    X(DAGetPageWidth, double, int, int) \
    X(DAGetPageHeight, double, int, int) \
    X(DARenderPageToDC, int, int, int, int, void*) \
    X(DACloseFile, int, int)

template <class R, class... A>
using DplFn = R(DPL_CALL*)(int, A...);

class QuickPdfModules {
public:
    virtual ~QuickPdfModules() = default;
    virtual void* Load(const char* path) = 0;
    virtual void* Symbol(void* module, const char* name) = 0;
    virtual void Free(void* module) = 0;
};
// The platform's loader (LoadLibraryEx by full path; natively none).
QuickPdfModules& SystemQuickPdfModules();

class CQuickPdf {
public:
    typedef int(DPL_CALL* CreateLibraryFn)();
    typedef int(DPL_CALL* ReleaseLibraryFn)(int);

    explicit CQuickPdf(QuickPdfModules* modules = nullptr);
    ~CQuickPdf();
    CQuickPdf(const CQuickPdf&) = delete;
    CQuickPdf& operator=(const CQuickPdf&) = delete;

    // Clears flag and id, loads the module, binds every entry; the library
    // instance is created only when all bound. A failure frees the module.
    bool Bind(const char* path);
    void Release();
    bool IsUsable() const { return !m_bError && m_nInstance >= 1; }
    bool HasError() const { return m_bError; }
    int GetInstance() const { return m_nInstance; }
    // The program folder's library, tried once per run.
    void LoadOnce(const char* path);

    // Calls with the instance id and wide texts.
    int NewDocument();
    int SetPageSize(const char* name);
    int SetPageDimensions(double w, double h);
    int SetMeasurementUnits(int units);
    int SetOrigin(int origin);
    int NewPage();
    int SaveToFile(const char* path);
    int SelectedDocument();
    int RemoveDocument(int id);
    int SetLineColor(double r, double g, double b);
    int SetFillColor(double r, double g, double b);
    int SetTextColor(double r, double g, double b);
    int SetLineWidth(double width);
    int DrawLine(double x1, double y1, double x2, double y2);
    int DrawBox(double x, double y, double w, double h, int options);
    int SetTextUnderline(int on);
    int DrawText(double x, double y, const char* text);
    double GetTextWidth(const char* text);
    int AddStandardFont(int font);
    int AddTrueTypeFont(const char* name, int embed);
    int CompressFonts(int on);
    int SelectFont(int id);
    int SetTextSize(double size);
    int AddImageFromFile(const char* path, int options);
    int SelectImage(int id);
    int DrawImage(double x, double y, double w, double h);

private:
    QuickPdfModules* m_pModules;
    void* m_hModule;
    int m_nInstance;
    bool m_bError;
    bool m_bTried;
    CreateLibraryFn m_pCreateLibrary;
    ReleaseLibraryFn m_pReleaseLibrary;
#define QUICKPDF_MEMBER(name, ...) DplFn<__VA_ARGS__> m_p##name;
    QUICKPDF_ENTRIES(QUICKPDF_MEMBER)
#undef QUICKPDF_MEMBER
};

// The one library object of the run; loads QuickPDF.dll from the program
// folder on the first call when that file exists.
CQuickPdf& GetQuickPdf();
bool BindQuickPdf(const char* path);

/*
 * Loads the PDF library at run time and forwards calls to it through function pointers.
 * GetQuickPdf hands out one static object, on which LoadOnce makes a single try at the program
 * folder's DLL; Bind loads a module, resolves the entries of QUICKPDF_ENTRIES and creates the
 * instance. The wrappers pass the instance id first and widen texts, but test nothing, so IsUsable
 * must be true before one is called: until a Bind succeeds the pointers may be null.
 */
#include "print/quickpdf.h"

#include "base/codepage.h"
#include "base/folders.h"
#include "fw/osenv.h"

namespace {

// Fn is deduced from the member passed in, so the untyped address is cast to exactly that entry's
// signature. The flag is set but not cleared here, so one variable gathers the result of a whole
// series of lookups.
template <class Fn>
void BindEntry(QuickPdfModules& modules, void* module, const char* name, Fn& entry, bool& missing)
{
    entry = reinterpret_cast<Fn>(modules.Symbol(module, name));
    if (!entry)
        missing = true;
}

}  // namespace

CQuickPdf::CQuickPdf(QuickPdfModules* modules)
    : m_pModules(modules ? modules : &SystemQuickPdfModules()),
      m_hModule(nullptr), m_nInstance(0), m_bError(false), m_bTried(false),
      m_pCreateLibrary(nullptr), m_pReleaseLibrary(nullptr)
#define QUICKPDF_INIT(name, ...) , m_p##name(nullptr)
                                     QUICKPDF_ENTRIES(QUICKPDF_INIT)
#undef QUICKPDF_INIT
{
}

CQuickPdf::~CQuickPdf()
{
    Release();
}

void CQuickPdf::Release()
{
    // The instance goes before the module, because m_pReleaseLibrary points into the module's
    // code. Resetting both fields makes a second call do nothing, such as the destructor's after a
    // failed Bind.
    if (m_nInstance > 0 && m_pReleaseLibrary)
        m_pReleaseLibrary(m_nInstance);
    m_nInstance = 0;
    if (m_hModule)
        m_pModules->Free(m_hModule);
    m_hModule = nullptr;
}

bool CQuickPdf::Bind(const char* path)
{
    // The former library is dropped before the new one is tried, so a failed Bind leaves none at
    // all, not the old one.
    Release();
    m_bError = false;
    m_hModule = m_pModules->Load(path);
    if (!m_hModule) {
        m_bError = true;
        return false;
    }
    bool missing = false;
    BindEntry(*m_pModules, m_hModule, "DPLCreateLibrary", m_pCreateLibrary, missing);
    BindEntry(*m_pModules, m_hModule, "DPLReleaseLibrary", m_pReleaseLibrary, missing);
#define QUICKPDF_BIND(name, ...) BindEntry(*m_pModules, m_hModule, "DPL" #name, m_p##name, missing);
    QUICKPDF_ENTRIES(QUICKPDF_BIND)
#undef QUICKPDF_BIND
    // A library missing any entry is never created: its calls would jump
    // through a null pointer.
    if (!missing)
        m_nInstance = m_pCreateLibrary();
    // An id of 0 or below counts as a failure like a missing entry. The id is zeroed so that a
    // later Release calls neither the library nor Free again.
    if (missing || m_nInstance < 1) {
        m_nInstance = 0;
        m_bError = true;
        m_pModules->Free(m_hModule);
        m_hModule = nullptr;
        return false;
    }
    return true;
}

void CQuickPdf::LoadOnce(const char* path)
{
    if (m_bTried)
        return;
    // Set before the try, so a failure is not repeated on each GetQuickPdf call. A missing file
    // leaves the error flag clear: the library is then unusable, yet HasError is false.
    m_bTried = true;
    if (fw::FileExists(path))
        Bind(path);
}

// For use directly as a call argument: the temporary wide string lives until the end of the full
// expression, hence through the library call, and its pointer must not be stored.
#define QUICKPDF_WIDE(text) AnsiToWide(text).GetString()

int CQuickPdf::NewDocument()
{
    return m_pNewDocument(m_nInstance);
}
int CQuickPdf::SetPageSize(const char* name) { return m_pSetPageSize(m_nInstance, QUICKPDF_WIDE(name)); }
int CQuickPdf::SetPageDimensions(double w, double h) { return m_pSetPageDimensions(m_nInstance, w, h); }
int CQuickPdf::SetMeasurementUnits(int units) { return m_pSetMeasurementUnits(m_nInstance, units); }
int CQuickPdf::SetOrigin(int origin) { return m_pSetOrigin(m_nInstance, origin); }
int CQuickPdf::NewPage() { return m_pNewPage(m_nInstance); }
int CQuickPdf::SaveToFile(const char* path) { return m_pSaveToFile(m_nInstance, QUICKPDF_WIDE(path)); }
int CQuickPdf::SelectedDocument() { return m_pSelectedDocument(m_nInstance); }
int CQuickPdf::RemoveDocument(int id) { return m_pRemoveDocument(m_nInstance, id); }
int CQuickPdf::SetLineColor(double r, double g, double b) { return m_pSetLineColor(m_nInstance, r, g, b); }
int CQuickPdf::SetFillColor(double r, double g, double b) { return m_pSetFillColor(m_nInstance, r, g, b); }
int CQuickPdf::SetTextColor(double r, double g, double b) { return m_pSetTextColor(m_nInstance, r, g, b); }
int CQuickPdf::SetLineWidth(double width) { return m_pSetLineWidth(m_nInstance, width); }
int CQuickPdf::DrawLine(double x1, double y1, double x2, double y2) { return m_pDrawLine(m_nInstance, x1, y1, x2, y2); }
int CQuickPdf::DrawBox(double x, double y, double w, double h, int options) { return m_pDrawBox(m_nInstance, x, y, w, h, options); }
int CQuickPdf::SetTextUnderline(int on) { return m_pSetTextUnderline(m_nInstance, on); }
int CQuickPdf::DrawText(double x, double y, const char* text) { return m_pDrawText(m_nInstance, x, y, QUICKPDF_WIDE(text)); }
double CQuickPdf::GetTextWidth(const char* text) { return m_pGetTextWidth(m_nInstance, QUICKPDF_WIDE(text)); }
int CQuickPdf::AddStandardFont(int font) { return m_pAddStandardFont(m_nInstance, font); }
int CQuickPdf::AddTrueTypeFont(const char* name, int embed) { return m_pAddTrueTypeFont(m_nInstance, QUICKPDF_WIDE(name), embed); }
int CQuickPdf::CompressFonts(int on) { return m_pCompressFonts(m_nInstance, on); }
int CQuickPdf::SelectFont(int id) { return m_pSelectFont(m_nInstance, id); }
int CQuickPdf::SetTextSize(double size) { return m_pSetTextSize(m_nInstance, size); }
int CQuickPdf::AddImageFromFile(const char* path, int options) { return m_pAddImageFromFile(m_nInstance, QUICKPDF_WIDE(path), options); }
int CQuickPdf::SelectImage(int id) { return m_pSelectImage(m_nInstance, id); }
int CQuickPdf::DrawImage(double x, double y, double w, double h) { return m_pDrawImage(m_nInstance, x, y, w, h); }

CQuickPdf& GetQuickPdf()
{
    // Constructed on the first call; its destructor releases instance and module at program end.
    static CQuickPdf library;
    library.LoadOnce(GetProgramPath("QuickPDF.dll"));
    return library;
}

bool BindQuickPdf(const char* path)
{
    // GetQuickPdf first makes its one try at the program folder's DLL; Bind then replaces that
    // result, whatever it was.
    return GetQuickPdf().Bind(path);
}

// The GETs through libcurl, trusting only the CA file given to
// SetHttpGetTrustedCaFile and speaking TLS 1.2 only, like the win build.

#include <curl/curl.h>

#include <mutex>

#include "cloud/httpget.h"

namespace {

// The static inside the function is built at first use, independent of the order in which files
// are initialised.
CString& TrustedCaFile()
{
    static CString path;
    return path;
}

struct Transfer {
    HttpGetSink* sink = nullptr;
    CURL* curl = nullptr;
    const std::atomic<int>* cancel = nullptr;
    bool begun = false;
    bool stopped = false;
};

// Called by libcurl for each piece of the body. Returning fewer bytes than given makes
// curl_easy_perform fail, which is how a cancel or a refusing sink ends the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user)
{
    Transfer* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->cancel && t->cancel->load()) {
        t->stopped = true;
        return 0;
    }
    // The headers are complete when the first piece arrives, so status and length can be asked
    // now; the length stays -1 when the server named none.
    if (!t->begun) {
        t->begun = true;
        long code = 0;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code);
        curl_off_t length = -1;
        curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (!t->sink->Begin(static_cast<DWORD>(code), length)) {
            t->stopped = true;
            return 0;
        }
    }
    if (!t->sink->Write(data, static_cast<DWORD>(n))) {
        t->stopped = true;
        return 0;
    }
    return n;
}

}  // namespace

BOOL HttpGetStream(const HttpTarget& target, const CString& path, HttpGetSink& sink, DWORD& status,
                   const std::atomic<int>* cancel)
{
    // curl_global_init has to run once before other libcurl calls, even if several threads start a
    // GET together.
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    status = 0;
    CURL* h = curl_easy_init();
    if (!h) return FALSE;
    CString url;
    url.Format("%s://%s:%u%s%s", target.secure ? "https" : "http", target.host.GetString(), target.port,
               target.prefix.GetString(), path.GetString());
    Transfer t;
    t.sink = &sink;
    t.curl = h;
    t.cancel = cancel;
    curl_easy_setopt(h, CURLOPT_URL, url.GetString());
    curl_easy_setopt(h, CURLOPT_USERAGENT, "brevanto/1.0");
    // The star switches off proxies for every host, including those from environment variables.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2 | CURL_SSLVERSION_MAX_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const CString& ca = TrustedCaFile();
    // Without a CA file a path that does not exist is set, so HTTPS fails instead of falling back
    // to libcurl's default certificates.
    curl_easy_setopt(h, CURLOPT_CAINFO, ca.IsEmpty() ? "/nonexistent/tabulo-no-ca" : ca.GetString());
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 60L);
    // Gives up after 30 seconds below one byte per second; a slow but moving download goes on.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 30L);
    // Keeps libcurl from using signals for timeouts, which do not suit a program with threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A redirect is not followed; the sink gets its 3xx status.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    CURLcode code = curl_easy_perform(h);
    long http = 0;
    // Read also after a failure: status is 0 if no reply arrived.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &http);
    status = static_cast<DWORD>(http);
    // libcurl does not copy the list, so it may be freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(h);
    if (code != CURLE_OK || t.stopped) return FALSE;
    // An empty body calls no write: the sink still hears the status.
    if (!t.begun && !sink.Begin(status, 0)) return FALSE;
    return TRUE;
}

void SetHttpGetTrustedCaFile(const CString& path) { TrustedCaFile() = path; }

/*
 * Runs one blocking libcurl exchange per call, after checking the URL's scheme and authority and
 * before any connection is made. While curl works, one callback appends the answer to the response
 * up to the size cap and another polls the caller's abort function; both reach the request and
 * response through one Transfer on fetch's stack. A failed exchange comes back with error set and
 * an empty body. fetch itself does not compare the URL with an expected origin: isPermitted does
 * that, and callers ask it separately.
 */
#include "platform/HttpFetcher.h"

#include <curl/curl.h>

#include <mutex>

std::atomic<bool> HttpFetcher::allowPlainHttpToLoopback { false };

namespace
{
struct Origin
{
    juce::String scheme, authority;
    bool valid = false;
};

/** Splits "scheme://authority/rest" and refuses anything a browser might read another way. */
Origin originOf (const juce::String& url)
{
    Origin o;
    // A space, control character, DEL or backslash anywhere in the URL, not just in its authority,
    // leaves valid false.
    for (auto c : url)
        if (c <= 0x20 || c == 0x7f || c == '\\')
            return o;

    const int schemeEnd = url.indexOf ("://");
    // Refuses both a missing separator (-1) and an empty scheme (0).
    if (schemeEnd <= 0)
        return o;
    o.scheme = url.substring (0, schemeEnd).toLowerCase();
    const auto rest = url.substring (schemeEnd + 3);
    const int authorityEnd = rest.indexOfAnyOf ("/?#");
    o.authority = (authorityEnd < 0 ? rest : rest.substring (0, authorityEnd)).toLowerCase();
    o.valid = o.authority.isNotEmpty() && ! o.authority.containsChar ('@')
              && (o.scheme == "https" || o.scheme == "http");
    return o;
}

bool isLoopback (const juce::String& authority)
{
    // The colon in the prefix matters: without it a host name that merely begins with these digits
    // would count as loopback.
    return authority == "127.0.0.1" || authority.startsWith ("127.0.0.1:");
}

size_t appendBody (char* data, size_t size, size_t count, void* user);
int checkAbort (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

// What the curl callbacks get as their user pointer. It refers to the request and response without
// owning them, so both must outlive curl_easy_perform.
struct Transfer
{
    const HttpRequest& request;
    HttpResponse& response;
    bool overflowed = false;
};

size_t appendBody (char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*> (user);
    const size_t n = size * count;
    // Tested before appending, so the body stays within maxBytes. With a cap of 100 and 90 bytes
    // held, a chunk of 10 is kept and one of 11 ends the transfer.
    if (t.response.body.getSize() + n > t.request.maxBytes)
    {
        t.overflowed = true;
        return 0; // ends the transfer with a write error
    }
    t.response.body.append (data, n);
    return n;
}

int checkAbort (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& t = *static_cast<Transfer*> (user);
    // A non-zero result makes curl stop; an empty shouldAbort lets the transfer run.
    return (t.request.shouldAbort && t.request.shouldAbort()) ? 1 : 0;
}

// Keys and values are escaped one by one, so a separator inside them stays data: field "a" with
// value "x&y" becomes "a=x%26y".
juce::String formBody (CURL* curl, const juce::StringPairArray& fields)
{
    juce::String body;
    for (int i = 0; i < fields.size(); ++i)
    {
        const auto encode = [curl] (const juce::String& text) {
            char* escaped = curl_easy_escape (curl, text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
            juce::String result = escaped != nullptr ? juce::String::fromUTF8 (escaped) : juce::String();
            // curl allocated the text, so it goes back through curl_free, which accepts null.
            curl_free (escaped);
            return result;
        };
        if (i > 0)
            body << "&";
        body << encode (fields.getAllKeys()[i]) << "=" << encode (fields.getAllValues()[i]);
    }
    return body;
}
} // namespace

bool HttpFetcher::isPermitted (const juce::String& url, const juce::String& origin)
{
    const auto target = originOf (url);
    // Both sides go through the same split, so letter case and any path play no part in the
    // comparison.
    const auto allowed = originOf (origin + "/");
    if (! target.valid || ! allowed.valid || target.scheme != allowed.scheme || target.authority != allowed.authority)
        return false;
    if (target.scheme == "https")
        return true;
    // originOf accepts only https and http, so what gets here is plain http.
    return allowPlainHttpToLoopback.load() && isLoopback (target.authority);
}

HttpResponse CurlHttpFetcher::fetch (const HttpRequest& request)
{
    static std::once_flag initialised;
    // The global set-up has to come before the first handle; call_once makes concurrent first
    // fetches wait for it.
    std::call_once (initialised, [] { curl_global_init (CURL_GLOBAL_DEFAULT); });

    HttpResponse response;
    const auto origin = originOf (request.url);
    // The switch is read once, so the check below and the protocol list given to curl agree even
    // if it changes meanwhile.
    const bool plainAllowed = allowPlainHttpToLoopback.load() && origin.valid && isLoopback (origin.authority);
    if (! origin.valid || (origin.scheme != "https" && ! plainAllowed))
    {
        response.error = "refused: not an https address";
        return response;
    }

    std::unique_ptr<CURL, void (*) (CURL*)> curl (curl_easy_init(), curl_easy_cleanup);
    if (curl == nullptr)
    {
        response.error = "no connection handle";
        return response;
    }

    Transfer transfer { request, response };
    auto* c = curl.get();
    curl_easy_setopt (c, CURLOPT_URL, request.url.toRawUTF8());
    curl_easy_setopt (c, CURLOPT_PROTOCOLS_STR, plainAllowed ? "http,https" : "https");
    // A redirect answer is therefore returned as a failure carrying its 3xx status.
    curl_easy_setopt (c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt (c, CURLOPT_NOPROXY, "*");
    // Keeps curl from using signals for its time-outs, which matters when fetches run on several
    // threads.
    curl_easy_setopt (c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt (c, CURLOPT_CONNECTTIMEOUT_MS, (long) request.connectTimeoutMs);
    curl_easy_setopt (c, CURLOPT_TIMEOUT_MS, (long) request.totalTimeoutMs);
    // Ends the transfer early when the server announces a larger length; appendBody covers answers
    // that announce none.
    curl_easy_setopt (c, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) request.maxBytes);
    curl_easy_setopt (c, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt (c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt (c, CURLOPT_XFERINFOFUNCTION, checkAbort);
    curl_easy_setopt (c, CURLOPT_XFERINFODATA, &transfer);
    // curl leaves progress reports off by default, and without them checkAbort would not be
    // called.
    curl_easy_setopt (c, CURLOPT_NOPROGRESS, 0L);

    // Declared out here because curl keeps only a pointer to the POST data: the string must live
    // until curl_easy_perform returns.
    juce::String body;
    if (request.formFields.size() > 0)
    {
        body = formBody (c, request.formFields);
        curl_easy_setopt (c, CURLOPT_POSTFIELDSIZE, (long) body.getNumBytesAsUTF8());
        curl_easy_setopt (c, CURLOPT_POSTFIELDS, body.toRawUTF8());
    }

    const auto result = curl_easy_perform (c);
    // Read before the result is checked, so a failed transfer still reports the status if one had
    // arrived.
    curl_easy_getinfo (c, CURLINFO_RESPONSE_CODE, &response.status);
    if (result != CURLE_OK)
    {
        response.error = transfer.overflowed || result == CURLE_FILESIZE_EXCEEDED ? juce::String ("answer too large")
                                                                                 : juce::String (curl_easy_strerror (result));
        // Drops a partly received body.
        response.body.reset();
        return response;
    }
    response.ok = response.status >= 200 && response.status < 300;
    if (! response.ok)
    {
        response.error = "status " + juce::String (response.status);
        response.body.reset();
    }
    return response;
}

HttpFetcher& CurlHttpFetcher::shared()
{
    static CurlHttpFetcher fetcher;
    return fetcher;
}

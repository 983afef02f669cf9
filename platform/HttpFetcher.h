#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

/** One request to the maker's web service. */
struct HttpRequest
{
    juce::String url {};
    /** Form fields: sent as an application/x-www-form-urlencoded POST body when not empty,
        otherwise the request is a GET. */
    juce::StringPairArray formFields {};
    int connectTimeoutMs = 5000;
    /** The whole exchange, connection included. */
    int totalTimeoutMs = 15000;
    /** A longer answer is dropped and the request fails. */
    size_t maxBytes = 1 << 20;
    /** Polled while the request runs; true ends it at once as a failure. */
    std::function<bool()> shouldAbort {};
};

struct HttpResponse
{
    /** True only for a complete 2xx answer within the limits. */
    bool ok = false;
    long status = 0;
    juce::MemoryBlock body;
    juce::String error;
};

/** Fetches a URL. The program reaches the network only through this interface, so tests can
    put another one in its place; calls block and must never run on the message thread.
*/
class HttpFetcher
{
public:
    virtual ~HttpFetcher() = default;
    virtual HttpResponse fetch (const HttpRequest& request) = 0;

    /** Only https to the given origin ("https://host[:port]") may be fetched: the scheme, host
        and port must match, no user name or password is allowed, and the origin itself must be
        https. While allowPlainHttpToLoopback is set (tests' own servers), http to 127.0.0.1 is
        accepted too.
    */
    static bool isPermitted (const juce::String& url, const juce::String& origin);

    static std::atomic<bool> allowPlainHttpToLoopback;
};

/** The system's libcurl: no redirects, no proxies from the environment, certificates checked,
    the time-outs and size cap of the request enforced.
*/
class CurlHttpFetcher : public HttpFetcher
{
public:
    HttpResponse fetch (const HttpRequest& request) override;

    /** The one fetcher of the program. */
    static HttpFetcher& shared();
};

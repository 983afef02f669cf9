/*
 * Checks which addresses may be fetched and how the curl fetcher treats answers, using a local
 * server in place of the network. Permission is decided by comparing a URL with one configured
 * origin, and plain HTTP to loopback passes only while a static switch is on. Tests that talk to
 * the server therefore create the LoopbackAllowed guard before they fetch.
 */
#include "platform/HttpFetcher.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

namespace
{
// Holds the process-wide switch on for its own lifetime, so a test that returns early still turns
// it off. The destructor sets false and does not restore an earlier value, so guards must not be
// nested.
struct LoopbackAllowed
{
    LoopbackAllowed() { HttpFetcher::allowPlainHttpToLoopback = true; }
    ~LoopbackAllowed() { HttpFetcher::allowPlainHttpToLoopback = false; }
};
} // namespace

TEST (HttpFetcher, PermitsOnlyHttpsToTheConfiguredOrigin)
{
    const juce::String origin ("https://news.example.com");
    struct Case
    {
        const char* url;
        bool permitted;
    };
    // Scheme and host compare without regard to case, but the whole host, the port and the absence
    // of a user name must match. A host that merely begins with the origin fails, and so does one
    // that has it only in the path.
    const Case cases[] = {
        { "https://news.example.com/notify/a", true },
        { "HTTPS://NEWS.example.com/x?y=1", true },
        { "https://news.example.com", true },
        { "http://news.example.com/notify/a", false },
        { "https://news.example.com.evil.org/a", false },
        { "https://news.example.com:444/a", false },
        { "https://user@news.example.com/a", false },
        { "https://evil.org/@news.example.com/", false },
        { "https://news.example.com/a b", false },
        { "file:///etc/passwd", false },
        { "ftp://news.example.com/a", false },
        { "//news.example.com/a", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (HttpFetcher::isPermitted (c.url, origin), c.permitted) << c.url;

    // An empty origin permits nothing, and without the switch even an exact plain HTTP match is
    // refused.
    EXPECT_FALSE (HttpFetcher::isPermitted ("https://news.example.com/a", ""));
    EXPECT_FALSE (HttpFetcher::isPermitted ("http://127.0.0.1:8080/a", "http://127.0.0.1:8080"));
    LoopbackAllowed hook;
    EXPECT_TRUE (HttpFetcher::isPermitted ("http://127.0.0.1:8080/a", "http://127.0.0.1:8080"));
    // The switch does not loosen the origin check: port 8081 is not 8080. The name localhost is
    // refused even when the origin is spelled the same way.
    EXPECT_FALSE (HttpFetcher::isPermitted ("http://127.0.0.1:8081/a", "http://127.0.0.1:8080"));
    EXPECT_FALSE (HttpFetcher::isPermitted ("http://localhost:8080/a", "http://localhost:8080"));
}

TEST (HttpFetcher, RefusesPlainHttpWithoutTheTestHook)
{
    testsupport::LocalHttpServer server;
    server.serve ("/a", "answer");
    CurlHttpFetcher fetcher;
    const auto response = fetcher.fetch ({ server.origin() + "/a" });
    EXPECT_FALSE (response.ok);
    // The empty request list shows that the refusal came before anything was sent.
    EXPECT_TRUE (server.requests().empty());
}

TEST (HttpFetcher, GetsAndPostsThroughALocalServer)
{
    LoopbackAllowed hook;
    testsupport::LocalHttpServer server;
    server.serve ("/a", "answer");
    server.serve ("/missing", "gone", 404);
    CurlHttpFetcher fetcher;

    auto response = fetcher.fetch ({ server.origin() + "/a" });
    EXPECT_TRUE (response.ok);
    EXPECT_EQ (response.body.toString(), "answer");

    // No method is set anywhere: the presence of form fields turns the request into a POST.
    HttpRequest post { server.origin() + "/a" };
    post.formFields.set ("email", "a+b@example.com");
    post.formFields.set ("message", "x & y");
    EXPECT_TRUE (fetcher.fetch (post).ok);

    response = fetcher.fetch ({ server.origin() + "/missing" });
    EXPECT_FALSE (response.ok);
    EXPECT_EQ (response.status, 404);
    // The server did send "gone", but a failed response carries its status and no body.
    EXPECT_EQ (response.body.getSize(), 0u);

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 3u);
    EXPECT_EQ (requests[0].method, "GET");
    EXPECT_EQ (requests[1].method, "POST");
    EXPECT_EQ (requests[1].body, "email=a%2Bb%40example.com&message=x%20%26%20y");
}

TEST (HttpFetcher, SlowOversizedAndAbortedAnswersFail)
{
    LoopbackAllowed hook;
    testsupport::LocalHttpServer server;
    server.serve ("/slow", "late", 200, 8000);
    testsupport::LocalHttpServer::Answer big;
    big.body.setSize (300000, true);
    server.serve ("/big", big);
    CurlHttpFetcher fetcher;

    HttpRequest slow { server.origin() + "/slow" };
    slow.totalTimeoutMs = 300;
    auto started = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (fetcher.fetch (slow).ok);
    // The bound is far above the 300 ms timeout to tolerate a busy machine. The subtraction is
    // unsigned, so it stays right if the counter wraps.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 6000u);

    HttpRequest oversized { server.origin() + "/big" };
    oversized.maxBytes = 100000;
    auto response = fetcher.fetch (oversized);
    EXPECT_FALSE (response.ok);
    EXPECT_EQ (response.body.getSize(), 0u);
    // The limit is inclusive: 300000 bytes pass at a limit of exactly 300000.
    oversized.maxBytes = 300000;
    response = fetcher.fetch (oversized);
    EXPECT_TRUE (response.ok) << response.error;

    HttpRequest aborted { server.origin() + "/slow" };
    // No timeout is set here, so the quick return has to come from the abort callback.
    aborted.shouldAbort = [] { return true; };
    started = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (fetcher.fetch (aborted).ok);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 6000u);
}

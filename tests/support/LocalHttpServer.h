/*
 * Answers HTTP requests from canned replies, so that web-service tests need no network. The
 * server's own thread accepts connections and gives each one a worker thread, which reads the
 * request, records it, looks up the answer by path and sends it. Tests register answers with
 * serve() and inspect requests() from their own thread, so both tables are guarded by one mutex.
 * Destruction stops the accepting thread first and then joins the workers.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport
{
/** A small HTTP/1.0 server on 127.0.0.1 for the web-service tests: each path answers with a
    fixed status and body, optionally only after a delay. It records every request it sees.
*/
class LocalHttpServer : private juce::Thread
{
public:
    struct Answer
    {
        int status = 200;
        juce::MemoryBlock body;
        // The wait falls between header and body, so a client sees the status at once and then has
        // to wait for the content.
        int delayMs = 0;
    };

    struct Request
    {
        // The path keeps its query string, so tests can check the parameters that were sent.
        juce::String method, path, body;
    };

    LocalHttpServer() : juce::Thread ("LocalHttpServer")
    {
        // A client that gives up mid-answer must not end the test program.
        std::signal (SIGPIPE, SIG_IGN);
        // Port 0 lets the system choose a free one, so test programs can run side by side;
        // origin() reports which it was.
        listener.createListener (0, "127.0.0.1");
        startThread();
    }

    // The order matters: closing the listener wakes the accepting thread from its wait, and once
    // that thread has stopped no worker can be added while the list is being joined.
    ~LocalHttpServer() override
    {
        signalThreadShouldExit();
        listener.close();
        stopThread (5000);
        for (auto& worker : workers)
            worker.join();
    }

    juce::String origin() const { return "http://127.0.0.1:" + juce::String (listener.getBoundPort()); }

    // Registering a path again replaces its answer for later requests.
    void serve (const juce::String& path, Answer answer)
    {
        std::lock_guard<std::mutex> lock (mutex);
        answers[path] = std::move (answer);
    }

    void serve (const juce::String& path, const juce::String& text, int status = 200, int delayMs = 0)
    {
        serve (path, Answer { status, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), delayMs });
    }

    // Returns a copy, because workers may still be adding requests while the test looks at them.
    std::vector<Request> requests() const
    {
        std::lock_guard<std::mutex> lock (mutex);
        return seen;
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            // Shared ownership lets the worker's lambda keep the socket alive after this loop has
            // moved on; it closes when the worker is done.
            std::shared_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());
            if (connection == nullptr)
                continue;
            // One thread per connection, so a slow answer holds up nobody else.
            workers.emplace_back ([this, connection] { handle (*connection); });
        }
    }

    void handle (juce::StreamingSocket& connection)
    {
        juce::MemoryBlock received;
        char buffer[4096];
        int headerEnd = -1;
        int contentLength = 0;
        // A client that sends nothing for 2000 ms ends the reading, so a stalled request cannot
        // hold its worker for good.
        while (connection.waitUntilReady (true, 2000) == 1)
        {
            // The false asks for whatever has arrived instead of blocking until the buffer is
            // full.
            const int n = connection.read (buffer, (int) sizeof (buffer), false);
            if (n <= 0)
                break;
            received.append (buffer, (size_t) n);
            const auto text = received.toString();
            if (headerEnd < 0 && (headerEnd = text.indexOf ("\r\n\r\n")) >= 0)
            {
                for (auto line : juce::StringArray::fromLines (text.substring (0, headerEnd)))
                    if (line.startsWithIgnoreCase ("Content-Length:"))
                        contentLength = line.fromFirstOccurrenceOf (":", false, false).trim().getIntValue();
            }
            // The 4 is the blank line's length: with the header ending at 40 and a Content-Length
            // of 5, the request is complete at 49 bytes.
            if (headerEnd >= 0 && (int) received.getSize() >= headerEnd + 4 + contentLength)
                break;
        }
        // Without a complete header nothing is recorded or answered; the connection just closes.
        if (headerEnd < 0)
            return;

        const auto text = received.toString();
        const auto requestLine = text.upToFirstOccurrenceOf ("\r\n", false, false);
        // From "GET /a?b=1 HTTP/1.0" this takes the method "GET" and the path "/a?b=1".
        Request request { requestLine.upToFirstOccurrenceOf (" ", false, false),
                          requestLine.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false),
                          text.substring (headerEnd + 4) };
        Answer answer { 404, {}, 0 };
        {
            std::lock_guard<std::mutex> lock (mutex);
            // Recorded before any byte of the answer goes out, so a client that has its answer
            // will find its request in requests().
            seen.push_back (request);
            // The query is cut off for the lookup, so "/a?b=1" gets the answer registered for
            // "/a"; an unknown path keeps the 404.
            const auto found = answers.find (request.path.upToFirstOccurrenceOf ("?", false, false));
            if (found != answers.end())
                answer = found->second;
        }

        const auto header = "HTTP/1.0 " + juce::String (answer.status) + " X\r\nContent-Length: "
                            + juce::String ((juce::int64) answer.body.getSize()) + "\r\nConnection: close\r\n\r\n";
        connection.write (header.toRawUTF8(), (int) header.getNumBytesAsUTF8());
        // Sleeps in steps of 20 ms so that destruction need not sit out a long delay. The total
        // rounds up: 50 takes three steps, 60 ms.
        for (int waited = 0; waited < answer.delayMs && ! threadShouldExit(); waited += 20)
            juce::Thread::sleep (20);
        const auto* bytes = static_cast<const char*> (answer.body.getData());
        // A send may take less than it was offered, so the position advances by what was accepted:
        // 100000 bytes are offered as 65536 and then the rest.
        for (size_t sent = 0; sent < answer.body.getSize() && ! threadShouldExit();)
        {
            const int chunk = (int) std::min<size_t> (65536, answer.body.getSize() - sent);
            const auto n = ::send (connection.getRawSocketHandle(), bytes + sent, (size_t) chunk, MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            {
                connection.waitUntilReady (false, 100); // a busy reader: wait for room
                continue;
            }
            if (n <= 0)
                break;
            sent += (size_t) n;
        }
    }

    juce::StreamingSocket listener;
    mutable std::mutex mutex;
    std::map<juce::String, Answer> answers;
    std::vector<Request> seen;
    // Needs no lock: the accepting thread alone adds to it, and the destructor reads it after that
    // thread has stopped.
    std::vector<std::thread> workers;
};
} // namespace testsupport

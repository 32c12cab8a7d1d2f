// Web downloads against the local test server: exact bodies over http and https, every scripted
// fault, concurrency, frames that never wait, and downloads that outlive their scene.
#include "support/ClosedPort.h"
#include "support/RuntimeFixture.h"
#include "support/WebTestServer.h"

#include "engine/core/Objects.h"
#include "engine/net/WebDownloads.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/SceneManager.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace engine;
using testing_support::WebTestServer;

namespace {

using Clock = std::chrono::steady_clock;

// Drives real downloads between a local test server and a running engine, and checks what arrives,
// what fails and when control returns. One server serves the whole suite, while SetUp puts its
// certificate authority into the download defaults before each test. A test starts requests with
// WebRequest::get, then has to tick the runtime, usually through runUntilDone or its own loop,
// until done() is true; only then are error, status and body compared. Requests are held by shared
// pointer, so a test can still read one after its scene, its component or the runtime itself has
// gone.
class WebDownloadsTest : public testing_support::RuntimeFixture {
  protected:
    // Created once for the suite, so files registered with serveFile stay on the server for later
    // tests too.
    static void SetUpTestSuite() { server = std::make_unique<WebTestServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    // The base SetUp has to come first, because web() looks the system up through rt. Without the
    // authority set here, requests made without options would fail on the server's https
    // addresses.
    void SetUp() override {
        RuntimeFixture::SetUp();
        ASSERT_TRUE(server->running()) << server->startError();
        ASSERT_NE(web(), nullptr);
        web()->defaults().caFile = server->caFile();
    }

    // Looks the system up through rt at each call, so it cannot be used once a test has reset rt.
    WebDownloads* web() const { return rt->system<WebDownloads>(); }
    // Starts from a fresh WebOptions rather than the system's defaults, so the values a test does
    // not set are the built-in ones.
    WebOptions trusted() const {
        WebOptions o;
        o.caFile = server->caFile();
        return o;
    }

    // Runs frames until every request is done or `seconds` of real time have passed.
    bool runUntilDone(const std::vector<std::shared_ptr<WebRequest>>& requests, double seconds = 15) {
        // The limit is real time, while each tick advances the game by a fixed 1/60 s. With a
        // sleep of only 1 ms per turn, game time may run well ahead of the clock, which is why
        // frames are not counted here.
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        auto allDone = [&] {
            return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->done(); });
        };
        while (!allDone() && Clock::now() < end) {
            rt->tick(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more after the loop, so a request that finished in the very last tick still
        // counts. An empty list gives true without a single tick.
        return allDone();
    }
    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After
    // a time-out the caller therefore gets a request that is still unfinished, and its own checks
    // go on to run.
    std::shared_ptr<WebRequest> fetch(const std::string& url, const WebOptions& options) {
        auto req = WebRequest::get(url, options);
        EXPECT_TRUE(runUntilDone({req})) << url;
        return req;
    }

    static inline std::unique_ptr<WebTestServer> server;
};

// Every byte value, so nothing on the way may treat the body as text.
std::string allBytes() {
    // 64 rounds of 256 values give 16384 bytes, zero bytes included, so a body cut at the first
    // zero would show up as a wrong size.
    std::string s;
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b)
            s.push_back(static_cast<char>(b));
    return s;
}

TEST_F(WebDownloadsTest, BodiesArriveExactlyAsServedOverHttpAndHttps) {
    const std::string binary = allBytes();
    const std::string text = "{\"gameInfo\":[]}\nline two \xc3\xa9\n";
    server->serveFile("data.bin", binary);
    server->serveFile("catalogue.txt", text);
    for (bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "https" : "http");
        auto url = [&](const std::string& p) { return secure ? server->https(p) : server->http(p); };
        auto bin = fetch(url("/files/data.bin"), trusted());
        EXPECT_EQ(bin->error(), "");
        EXPECT_EQ(bin->status(), 200);
        // Fatal on purpose: std::equal below takes its length from the received bytes alone and
        // would read past the end of the expected ones if more had arrived.
        ASSERT_EQ(bin->bytes().size(), binary.size());
        EXPECT_TRUE(std::equal(bin->bytes().begin(), bin->bytes().end(),
                               reinterpret_cast<const unsigned char*>(binary.data())));
        auto txt = fetch(url("/files/catalogue.txt"), trusted());
        EXPECT_EQ(txt->error(), "");
        EXPECT_EQ(txt->text(), text);
    }
}

TEST_F(WebDownloadsTest, TheDefaultsOfTheSystemApplyToPlainRequests) {
    server->serveFile("a.txt", "from the defaults");
    auto req = WebRequest::get(server->https("/files/a.txt")); // trusts the CA set in SetUp
    ASSERT_TRUE(runUntilDone({req}));
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->text(), "from the defaults");
}

// A loopback listener that never accepts, with its queue already full: connecting to it hangs.
class FullListener {
  public:
    FullListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 0);
        // The address was bound with port 0, so the system picked a free one. This call writes the
        // real port back into the same struct, which the fillers below then connect to.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // The fillers take up the places in the queue and stay open as long as the listener does.
        // They must be non-blocking, or the constructor itself would hang on the connect that no
        // longer fits.
        for (int& c : fillers_) {
            c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
    }
    ~FullListener() {
        for (int c : fillers_)
            ::close(c);
        ::close(fd_);
    }
    int port() const { return port_; }

  private:
    int fd_ = -1, port_ = 0;
    int fillers_[3] = {-1, -1, -1};
};

// The cases all start before the first tick and share one loop, so the test takes about as long as
// its slowest case instead of the sum. The listener is a local of the test, so its port stays
// occupied until the checks are over.
TEST_F(WebDownloadsTest, EveryFaultEndsWithAnErrorText) {
    FullListener full;
    const size_t limit = 1 << 20;
    struct Case {
        const char* name;
        std::string url;
        const char* reason; // part of the error text that shows why it failed
        // A plain function pointer, so a case can only use a lambda without captures.
        void (*tweak)(WebOptions&);
    };
    auto none = [](WebOptions&) {};
    // One byte past the limit, 1048577 against 1048576, the smallest body that must be refused.
    const std::string over = std::to_string(limit + 1);
    const std::vector<Case> cases = {
        {"not found", server->http("/status/404"), "status 404", none},
        {"server error", server->https("/status/500"), "status 500", none},
        {"closed mid-body", server->http("/close-mid-body"), "partial", none},
        {"stalled body", server->http("/stall"), "too slow",
         [](WebOptions& o) {
             o.lowSpeedBytes = 1000;
             o.lowSpeedTime = 1;
         }},
        {"trickle past the overall time-out", server->http("/trickle?bytes=100&interval=0.05"), "timed out",
         [](WebOptions& o) { o.totalTimeout = 1; }},
        {"too large with a length", server->http("/big?length=1&bytes=" + over), "larger than 1048576", none},
        {"too large without a length", server->http("/big?length=0&bytes=" + over), "larger than 1048576",
         none},
        {"redirect loop", server->http("/redirect-loop"), "redirects", none},
        {"too many redirects", server->http("/redirects/6"), "redirects", none},
        {"redirect to a file", server->http("/redirect?to=file:///etc/hostname"), "\"file\" not supported",
         none},
        {"redirect to ftp", server->http("/redirect?to=ftp://127.0.0.1/"), "\"ftp\" not supported", none},
        {"file address", "file:///etc/hostname", "\"file\" not supported", none},
        {"ftp address", "ftp://127.0.0.1:" + std::to_string(testing_support::closedPort()) + "/", "\"ftp\" not supported",
         none},
        {"not an address", "--output=/tmp/x", "URL", none},
        {"untrusted certificate", server->untrusted("/delay?body=x"), "certificate", none},
        {"own certificate without its authority", server->https("/delay?body=x"), "certificate",
         [](WebOptions& o) { o.caFile.clear(); }},
        {"connection refused", "http://127.0.0.1:" + std::to_string(testing_support::closedPort()) + "/", "connect", none},
        // curl words the detail by which of its clocks noticed first, so only the time-out itself counts.
        {"connect time-out", "http://127.0.0.1:" + std::to_string(full.port()) + "/", "Timeout was reached",
         [](WebOptions& o) { o.connectTimeout = 0.5; }},
    };
    std::vector<std::shared_ptr<WebRequest>> requests;
    // Requests are pushed in the order of the cases, and the checks below pair them by index. The
    // common limit is set before the tweak, so a case may override it.
    for (auto& c : cases) {
        WebOptions o = trusted();
        o.maxBytes = limit;
        c.tweak(o);
        requests.push_back(WebRequest::get(c.url, o));
    }
    ASSERT_TRUE(runUntilDone(requests, 30));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NE(requests[i]->error().find(cases[i].reason), std::string::npos)
            << cases[i].name << ": \"" << requests[i]->error() << "\"";
    // These indexes are positions in the case list: 0 is "not found" and 6 is "too large without a
    // length". Inserting or moving a case above them means changing the numbers here.
    EXPECT_EQ(requests[0]->status(), 404);
    EXPECT_EQ(requests[0]->text(), "status 404"); // the body of an error status is still there
    EXPECT_LE(requests[6]->text().size(), limit);
    // Failed transfers must give their places back too; one that stayed counted would hold up
    // later requests.
    EXPECT_EQ(web()->running(), 0u);
}

TEST_F(WebDownloadsTest, LimitsAreInclusiveAndTheDefaultSizeLimitHolds) {
    WebOptions o = trusted();
    // A body of exactly 1000 bytes must pass a limit of 1000. In the same way five redirects
    // arrive here, while six fail in the fault test.
    o.maxBytes = 1000;
    auto exact = WebRequest::get(server->http("/big?length=0&bytes=1000"), o);
    auto fewRedirects = WebRequest::get(server->http("/redirects/5"), trusted());
    // 16 MiB and one byte, no length announced: only the running count can stop it.
    auto huge =
        WebRequest::get(server->http("/big?length=0&bytes=" + std::to_string((16 << 20) + 1)), trusted());
    ASSERT_TRUE(runUntilDone({exact, fewRedirects, huge}, 30));
    EXPECT_EQ(exact->error(), "");
    EXPECT_EQ(exact->text().size(), 1000u);
    EXPECT_EQ(fewRedirects->error(), "");
    EXPECT_EQ(fewRedirects->text(), "arrived");
    EXPECT_NE(huge->error(), "");
}

TEST_F(WebDownloadsTest, TwentyConcurrentDownloadsAllFinishInTheirOwnOrder) {
    // Under the default cap the later, quicker requests would have to queue behind the slow early
    // ones, and the finishing order would no longer follow the delays.
    web()->setMaxTransfers(20); // all twenty at once
    std::vector<std::shared_ptr<WebRequest>> requests;
    // Delays fall by 40 ms a step: request 0 waits 760 ms, request 18 waits 40 ms and request 19
    // none. Odd numbers go over https, even ones over http.
    for (int i = 0; i < 20; ++i) {
        // The first started is the slowest.
        const std::string path = "/delay?ms=" + std::to_string((19 - i) * 40) + "&body=n" + std::to_string(i);
        requests.push_back(WebRequest::get(i % 2 ? server->https(path) : server->http(path), trusted()));
    }
    std::vector<int> finished;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (finished.size() < requests.size() && Clock::now() < end) {
        rt->tick(1.0 / 60);
        for (int i = 0; i < 20; ++i)
            if (requests[i]->done() && std::find(finished.begin(), finished.end(), i) == finished.end())
                finished.push_back(i);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(finished.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(requests[i]->error(), "") << i;
        EXPECT_EQ(requests[i]->text(), "n" + std::to_string(i));
    }
    auto position = [&](int i) { return std::find(finished.begin(), finished.end(), i) - finished.begin(); };
    // Only the two extremes are compared. Requests that finish within the same tick are noted in
    // index order, so neighbours 40 ms apart could appear swapped on a slow machine.
    EXPECT_LT(position(19), position(0));
}

TEST_F(WebDownloadsTest, AFrameNeverWaitsOnTheNetwork) {
    auto stall = WebRequest::get(server->http("/stall"), trusted());
    auto trickle = WebRequest::get(server->https("/trickle?bytes=40&interval=0.05"), trusted());
    auto late = WebRequest::get(server->http("/delay?ms=3000&body=late"), trusted());
    const auto start = Clock::now();
    double slowest = 0;
    // There is no sleep between these frames, so the time measured is that of tick alone, and 120
    // frames may pass in far less than two real seconds.
    for (int frame = 0; frame < 120; ++frame) {
        const auto t0 = Clock::now();
        rt->tick(1.0 / 60);
        slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // A frame that waited on the stalled or the late server would be held for its 3 s at least; a
    // busy machine never makes a frame take a second.
    EXPECT_LT(slowest, 1.0);
    EXPECT_FALSE(stall->done());
    // On a machine slow enough to spend 3 s in the loop, the late answer may rightly have arrived,
    // so the check only applies below that.
    if (elapsed < 3.0) {
        EXPECT_FALSE(late->done()) << "answered before the server sent it";
    }
}

// Starts a download on its first frame and copies the body when it resumes.
class Fetcher : public Component {
  public:
    // Shared by all Fetchers and never reset by the class, so a test that reads it has to set it
    // to zero first.
    static inline int resumed = 0;
    std::string url;
    // Null until the routine has run its first step; tests must tick a frame before they use it.
    std::shared_ptr<WebRequest> request;
    std::string body;

    Routine download() {
        request = WebRequest::get(url);
        // The condition reads the member through the component, so it may only be evaluated while
        // the component lives.
        co_await WaitUntil{[&] { return request->done(); }};
        ++resumed;
        body = request->text();
    }

  protected:
    void start() override { startRoutine(download()); }
};

TEST_F(WebDownloadsTest, ARoutineAwaitsItsDownload) {
    server->serveFile("c.txt", "catalogue");
    auto* f = GameObject::create("F")->addComponent<Fetcher>();
    // Setting the address after addComponent is in time, because start, which reads it, runs with
    // the first frame.
    f->url = server->https("/files/c.txt");
    const auto end = Clock::now() + std::chrono::seconds(10);
    // Waits for the copied body and not for done(), since the routine still has to resume after
    // the request ends. A failed download leaves the body empty and runs into the 10 s limit.
    while (f->body.empty() && Clock::now() < end) {
        rt->tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(f->body, "catalogue");
}

TEST_F(WebDownloadsTest, ADownloadOutlivesItsSceneAndOnlyASurvivingOwnerResumes) {
    scene("One", R"({"objects":[{"name":"Local"}]})");
    scene("Two", R"({"objects":[]})");
    ASSERT_TRUE(rt->sceneManager().load("One"));
    Fetcher::resumed = 0;
    auto* local = rt->activeScene().findRoot("Local")->addComponent<Fetcher>();
    local->url = server->http("/delay?ms=300&body=local");
    auto* keeper = GameObject::create("Keeper")->addComponent<Fetcher>();
    dontDestroyOnLoad(&keeper->gameObject());
    keeper->url = server->http("/delay?ms=300&body=kept");
    frames(1); // both start their downloads
    ASSERT_TRUE(local->request && keeper->request);
    // Loading the next scene destroys the component, so its member cannot be read afterwards. This
    // copy of the pointer is what the test uses to follow the request.
    std::shared_ptr<WebRequest> orphan = local->request;
    // The point is lost if the download ends before the scene changes; the 300 ms delay keeps it
    // in flight.
    ASSERT_FALSE(orphan->done());

    ASSERT_TRUE(rt->sceneManager().load("Two")); // the local fetcher and its routine are gone
    ASSERT_TRUE(runUntilDone({orphan, keeper->request}));
    // A request may be done before the routine waiting on it has resumed, so a few more frames are
    // run before the counter and the body are read.
    frames(2);
    EXPECT_EQ(orphan->error(), "");
    EXPECT_EQ(orphan->text(), "local"); // completed without its owner
    EXPECT_EQ(Fetcher::resumed, 1);     // only the surviving one resumed
    EXPECT_EQ(keeper->body, "kept");
}

// A finished download calls back in a later frame's download step, and never reaches a component
// that was destroyed while it ran.
TEST_F(WebDownloadsTest, CallbacksRunWhenDoneAndOnlyWhileTheirOwnerLives) {
    auto* kept = GameObject::create("Kept")->addComponent<Fetcher>();
    auto* gone = GameObject::create("Gone")->addComponent<Fetcher>();
    auto keptReq = WebRequest::get(server->http("/delay?ms=200&body=kept"));
    auto goneReq = WebRequest::get(server->http("/delay?ms=200&body=gone"));
    // The owner is passed along with the callback. The lambda's raw pointer relies on that, as the
    // callback is dropped once the owner is destroyed.
    keptReq->whenDone({kept, [kept](const WebRequest& r) { kept->body = r.text(); }});
    int goneCalls = 0;
    goneReq->whenDone({gone, [&goneCalls](const WebRequest&) { ++goneCalls; }});
    // An unowned callback set after the end runs in the next frame, not inside the call.
    auto early = WebRequest::get("ftp://example.invalid/x");
    ASSERT_TRUE(runUntilDone({early}));
    int earlyCalls = 0;
    early->whenDone([&](const WebRequest&) { ++earlyCalls; });
    EXPECT_EQ(earlyCalls, 0);
    frames(1);
    EXPECT_EQ(earlyCalls, 1);

    // Destroyed while its request is in flight. The download itself goes on, so goneReq still gets
    // its body below and only the callback is left out.
    destroy(&gone->gameObject());
    ASSERT_TRUE(runUntilDone({keptReq, goneReq}));
    frames(1);
    EXPECT_EQ(kept->body, "kept");
    EXPECT_EQ(goneReq->text(), "gone");
    EXPECT_EQ(goneCalls, 0);
    // Still one after many more frames: a callback is used up by its first run.
    EXPECT_EQ(earlyCalls, 1);
}

TEST_F(WebDownloadsTest, DownloadsInFlightWhenTheGameEndsAreCancelled) {
    auto req = WebRequest::get(server->http("/delay?ms=5000&body=x"), trusted());
    // Two frames let the transfer get under way; with a 5000 ms delay it cannot have been answered
    // when the runtime goes.
    frames(2);
    // Ending the runtime has to finish the request with an error, or code that holds the pointer
    // would wait for done() for ever.
    rt.reset();
    EXPECT_TRUE(req->done());
    EXPECT_NE(req->error(), "");
    auto without = WebRequest::get(server->http("/delay?body=x")); // no runtime: refused at once
    EXPECT_TRUE(without->done());
    EXPECT_NE(without->error(), "");
}

} // namespace

// A storm of requests runs a few transfers at a time, in the order asked; the rest wait and all end.
TEST_F(WebDownloadsTest, AtMostTheCapOfTransfersRunAtOnce) {
    ASSERT_EQ(web()->maxTransfers(), 6u);
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 40; ++i)
        requests.push_back(WebRequest::get(server->http("/delay?ms=30&body=n" + std::to_string(i)), trusted()));
    size_t mostRunning = 0;
    const auto end = Clock::now() + std::chrono::seconds(30);
    auto allDone = [&] { return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->done(); }); };
    // Checked before any tick: of 40 requests, 6 take the places at once and 34 are left to wait,
    // so the cap already applies inside get.
    EXPECT_EQ(web()->waiting(), 34u);
    while (!allDone() && Clock::now() < end) {
        // Sampled before the tick, so the first six are seen even if they finish during it. The
        // later check for exactly 6 shows both that the cap was reached and that no sample
        // exceeded it.
        mostRunning = std::max(mostRunning, web()->running());
        rt->tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(allDone());
    EXPECT_EQ(mostRunning, 6u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(requests[static_cast<size_t>(i)]->text(), "n" + std::to_string(i)) << requests[i]->error();
    EXPECT_EQ(web()->waiting(), 0u);
}

// An https transfer never follows a redirect to plain http, and one that must stay secure starts
// on https only; plain http may still go to https or stay plain.
TEST_F(WebDownloadsTest, HttpsIsNeverRedirectedToPlainHttp) {
    WebOptions secureOnly = trusted();
    secureOnly.httpsOnly = true;
    struct Case {
        const char* name;
        std::string url;
        WebOptions options;
        bool arrives;
    } cases[] = {
        {"https to http", server->https("/redirect?to=" + server->http("/delay?body=plain")), trusted(), false},
        {"https to https", server->https("/redirect?to=" + server->https("/delay?body=safe")), trusted(), true},
        {"http to http", server->http("/redirect?to=" + server->http("/delay?body=plain")), trusted(), true},
        {"http to https", server->http("/redirect?to=" + server->https("/delay?body=safe")), trusted(), true},
        {"http, when https is required", server->http("/delay?body=plain"), secureOnly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto req = fetch(c.url, c.options);
        // One comparison serves both outcomes: an empty error where the case should arrive, some
        // error text where it should not.
        EXPECT_EQ(req->error().empty(), c.arrives) << req->error();
        if (!c.arrives) {
            // A refused transfer must not hand over a body either, so nothing fetched over plain
            // http reaches the caller.
            EXPECT_EQ(req->text(), "");
        }
    }
}

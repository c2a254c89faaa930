#include "platform/HttpGet.h"

#include "platform/HttpTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace corvane {
namespace {

using test::HttpTestReply;
using test::HttpTestRequest;
using test::HttpTestServer;
using namespace std::chrono_literals;

class HttpGet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Requests to the test server must never go through a proxy of the machine.
        ::setenv("no_proxy", "*", 1);
        ::setenv("NO_PROXY", "*", 1);
    }

    HttpResult get(const std::string& url, const HttpOptions& options = {}) {
        m_body.str("");
        return HttpGetToStream(url, "Agent/1 (test)", "tag&id&45000.5&Desk 4", &m_body, m_cookies, options);
    }

    HttpCookieStore m_cookies;
    std::ostringstream m_body;
};

HttpTestReply answer(int status, std::string reason, std::string body = {}) {
    HttpTestReply r;
    r.status = status;
    r.reason = std::move(reason);
    r.body = std::move(body);
    r.headers = {{"Server", "TestServer/1.0"}};
    return r;
}

TEST_F(HttpGet, SendsTheAgentAuthenticationAndAcceptAndKeepsTheBody) {
    HttpTestServer server(
        [](const HttpTestRequest&) { return answer(200, "OK", "1.0.0.57 Corvane\r\nline\r\n"); });

    const HttpResult r = get(server.url("/u/Version.txt"));

    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.serverHeader, "TestServer/1.0");
    EXPECT_EQ(m_body.str(), "1.0.0.57 Corvane\r\nline\r\n");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/u/Version.txt");
    EXPECT_EQ(requests[0].header("user-agent"), "Agent/1 (test)");
    EXPECT_EQ(requests[0].header("authorization"), "Basic " + test::base64("tag&id&45000.5&Desk 4:"));
    EXPECT_EQ(requests[0].header("authorization"), "Basic dGFnJmlkJjQ1MDAwLjUmRGVzayA0Og==");
    EXPECT_EQ(requests[0].header("accept"), "text/html, */*");
}

TEST_F(HttpGet, TheStatusDecidesSuccessAndFailure) {
    struct Row {
        const char* name;
        int status;
        const char* reason;
        bool failed;
        const char* error;
    };
    const Row rows[] = {
        {"not found", 404, "Not Found", true, "HTTP/1.1 404 Not Found"},
        {"server error", 500, "Internal Server Error", true, "HTTP/1.1 500 Internal Server Error"},
        {"no content", 204, "No Content", false, ""},
        {"accepted", 202, "Accepted", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HttpTestServer server([&](const HttpTestRequest&) { return answer(row.status, row.reason, "page"); });
        const HttpResult r = get(server.url("/x"));
        EXPECT_EQ(r.status, row.status);
        EXPECT_EQ(r.failed, row.failed);
        EXPECT_EQ(r.error, row.error);
        EXPECT_EQ(r.serverHeader, "TestServer/1.0");
        if (row.status == 202) {
            EXPECT_TRUE(r.ok);
            EXPECT_EQ(m_body.str(), "page");
        } else {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(m_body.str(), "");
        }
    }
}

TEST_F(HttpGet, FollowsEightRedirectsButNotNine) {
    // /r/N redirects to /r/N-1 until /r/0, which answers.
    HttpTestServer server([](const HttpTestRequest& request) {
        const int n = std::atoi(request.target.substr(3).c_str());
        if (n == 0)
            return answer(200, "OK", "end");
        HttpTestReply r = answer(302, "Found");
        r.headers.emplace_back("Location", "/r/" + std::to_string(n - 1));
        return r;
    });

    HttpResult r = get(server.url("/r/8"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(m_body.str(), "end");
    EXPECT_EQ(server.requests().size(), 9u);
    EXPECT_EQ(server.requests().back().header("authorization"),
              "Basic " + test::base64("tag&id&45000.5&Desk 4:"));

    r = get(server.url("/r/9"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failed);
    EXPECT_NE(r.error.find("redirect"), std::string::npos) << r.error;
    EXPECT_EQ(m_body.str(), "");
    EXPECT_EQ(server.requests().size(), 9u + 9u);
}

TEST_F(HttpGet, CookiesLastAsLongAsTheirStore) {
    HttpTestServer server([](const HttpTestRequest& request) {
        HttpTestReply r = answer(200, "OK", request.header("cookie"));
        r.headers.emplace_back("Set-Cookie", "visit=42; Path=/");
        return r;
    });

    EXPECT_TRUE(get(server.url("/a")).ok);
    EXPECT_EQ(m_body.str(), "");
    EXPECT_TRUE(get(server.url("/b")).ok);
    EXPECT_EQ(m_body.str(), "visit=42");

    HttpCookieStore other;
    std::ostringstream body;
    EXPECT_TRUE(HttpGetToStream(server.url("/c"), "a", "u", &body, other).ok);
    EXPECT_EQ(body.str(), "");
}

TEST_F(HttpGet, TheTotalTimeOutEndsStalledAndTricklingServers) {
    for (const auto mode : {HttpTestReply::Mode::Stall, HttpTestReply::Mode::Trickle}) {
        SCOPED_TRACE(mode == HttpTestReply::Mode::Stall ? "stall" : "trickle");
        HttpTestServer server([mode](const HttpTestRequest&) {
            HttpTestReply r = answer(200, "OK");
            r.mode = mode;
            return r;
        });
        HttpOptions options;
        options.totalTimeout = 800ms;
        const auto start = std::chrono::steady_clock::now();
        const HttpResult r = get(server.url("/slow"), options);
        const auto took = std::chrono::steady_clock::now() - start;

        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.failed);
        EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
        EXPECT_LT(took, 3s);
        EXPECT_EQ(m_body.str(), "");
    }
}

TEST_F(HttpGet, RefusedRequestsFailWithTheirReason) {
    // A name under the reserved .invalid domain never resolves.
    HttpResult r = get("http://update.corvane.invalid/Version.txt");
    EXPECT_TRUE(r.failed);
    EXPECT_TRUE(r.hostUnresolved);
    EXPECT_EQ(r.serverHeader, "");
    EXPECT_FALSE(r.error.empty());

    // Only http and https are spoken: a local file is never read through the update URL.
    r = get("file:///etc/hostname");
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.hostUnresolved);
    EXPECT_EQ(m_body.str(), "");

    // Nobody listens on a port that was just closed.
    int port = 0;
    {
        HttpTestServer gone([](const HttpTestRequest&) { return answer(200, "OK"); });
        port = gone.port();
    }
    r = get("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.hostUnresolved);
}

TEST_F(HttpGet, AnOversizedBodyIsRefusedAndAStopFlagCancels) {
    HttpTestServer server([](const HttpTestRequest&) { return answer(200, "OK", std::string(5000, 'x')); });
    HttpOptions options;
    options.maxBodySize = 4096;
    HttpResult r = get(server.url("/big"), options);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error, "The server's answer is larger than 4096 bytes.");
    EXPECT_EQ(m_body.str(), "");

    options.maxBodySize = 5000;
    EXPECT_TRUE(get(server.url("/big"), options).ok);

    const std::atomic<bool> stop{true};
    r = HttpGetToStream(server.url("/big"), "a", "u", &m_body, m_cookies, {}, &stop);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(HttpGetToStream(server.url("/big"), "a", "u", nullptr, m_cookies).ok);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(HttpGet, AStopDuringAStallEndsTheRequestAsCancelled) {
    HttpTestServer server([](const HttpTestRequest&) {
        HttpTestReply r;
        r.mode = HttpTestReply::Mode::Stall;
        return r;
    });
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(200ms);
        stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const HttpResult r = HttpGetToStream(server.url("/"), "a", "u", &m_body, m_cookies, {}, &stop);
    stopper.join();
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
}  // namespace corvane

#pragma once
// Runs web_test_server.py for one test: HTTP and HTTPS on 127.0.0.1 at free ports, with a
// certificate made for the run (trusted through caFile()) and a second HTTPS port whose certificate
// nothing trusts. The server ends with this object.
#include "support/TempDir.h"

#include <sys/types.h>

#include <string>

namespace testing_support {

class WebTestServer {
  public:
    WebTestServer();
    ~WebTestServer();
    WebTestServer(const WebTestServer&) = delete;
    WebTestServer& operator=(const WebTestServer&) = delete;

    bool running() const { return pid_ > 0 && httpPort_ > 0; }
    const std::string& startError() const { return error_; }

    std::string http(const std::string& path) const;
    std::string https(const std::string& path) const;
    std::string untrusted(const std::string& path) const; // HTTPS with a certificate nobody trusts
    const std::string& caFile() const { return caFile_; }

    // Serves `content` at /files/NAME.
    void serveFile(const std::string& name, const std::string& content) const;
    // Serves `content` at PATH ("/GamesData/list.txt"); replaces what was there.
    void serveAt(const std::string& path, const std::string& content) const;
    // Answers PATH as another path of the server would ("/status/500", "/big?bytes=9000").
    void answerAs(const std::string& path, const std::string& target) const;
    // Stops serving PATH (both kinds above).
    void forget(const std::string& path) const;

  private:
    TempDir root_;
    pid_t pid_ = -1;
    int toServer_ = -1;
    int httpPort_ = 0, httpsPort_ = 0, untrustedPort_ = 0;
    std::string caFile_;
    std::string error_;
};

} // namespace testing_support

#pragma once
#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/GameSupport.h"
#include "app/GameRunner.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/services/AdNetwork.h"
#include "services/Custom_AdManager.h"
#include "services/Custom_IDN.h"
#include "services/GDPR.h"
#include "services/TobrekSettings.h"

namespace zumlo::testing {

// A loopback HTTP server on its own thread, answering GET /json with what the test says.
class LocalServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        int delayMs = 0;
    };

    explicit LocalServer(Reply reply) : reply_(std::move(reply)) {
        server_.Get("/json", [this](const httplib::Request&, httplib::Response& res) {
            if (reply_.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply_.delayMs));
            res.status = reply_.status;
            res.set_content(reply_.body, reply_.contentType.c_str());
        });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/json"; }

private:
    Reply reply_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A loopback address where nothing listens: a port the system just handed out and took back.
inline std::string RefusedUrl() {
    int port = 9;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/json";
}

inline int CountLog(const std::string& line) {
    int n = 0;
    for (const std::string& l : Log::Lines()) n += l == line;
    return n;
}

inline bool LogStartsWith(const std::string& prefix) {
    for (const std::string& l : Log::Lines())
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}

// The lines out of `wanted` in the order the log has them.
inline std::vector<std::string> LogOf(const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const std::string& l : Log::Lines())
        for (const std::string& w : wanted)
            if (l == w) out.push_back(l);
    return out;
}

inline std::string MakeTempDir() { return support::MakeTempDir("svc"); }

inline void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The whole game, headless, with the services pointed at the loopback only. The data folder is made here
// so that remote settings and the ad network's behaviour can be laid into it before the scene is built.
struct ServicesRun {
    struct Setup {
        std::map<std::string, int> prefs;
        std::string lookupUrl;       // "" = an address where nothing listens (-> "GB")
        std::string remoteSettings;  // remote_settings.json in the data folder ("" = no file)
        std::string adNetwork;       // adnetwork.json in the data folder ("" = the shipped one)

        Setup(std::map<std::string, int> p = {}, std::string lookup = "", std::string remote = "",
              std::string network = "")
            : prefs(std::move(p)),
              lookupUrl(std::move(lookup)),
              remoteSettings(std::move(remote)),
              adNetwork(std::move(network)) {}
    };

    std::string dir;
    std::unique_ptr<GameRunner> runner;

    explicit ServicesRun(const Setup& s) {
        net::Http::SetLocalOnly(true);
        dir = MakeTempDir();
        if (!s.remoteSettings.empty()) WriteFile(dir + "/remote_settings.json", s.remoteSettings);
        if (!s.adNetwork.empty()) WriteFile(dir + "/adnetwork.json", s.adNetwork);
        RunnerOptions o = support::Shortcuts();
        o.dataDir = dir;
        o.prefs = s.prefs;
        o.consentAnswered = false;
        o.countryLookupUrl = s.lookupUrl.empty() ? RefusedUrl() : s.lookupUrl;
        runner = std::make_unique<GameRunner>(o);
    }
    ~ServicesRun() {
        runner.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    GameRunner& r() { return *runner; }

    // Steps frames until `done` holds, giving the loopback server real time to answer.
    bool StepUntil(const std::function<bool()>& done, double realSeconds = 5) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            runner->Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Until the country lookup has ended (and the start-up decision, if any, was made).
    bool LookupDone() {
        return StepUntil([] {
            GDPR* g = GDPR::Instance();
            return g && !g->lookingUp() && (LogStartsWith("True =") || LogStartsWith("False ="));
        });
    }
};

}  // namespace zumlo::testing

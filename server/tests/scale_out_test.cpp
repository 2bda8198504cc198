// Scaled out for real: two service instances on one PostgreSQL database
// behind Debian's nginx as the load balancer, all on loopback ports. nginx is
// unpacked from Debian's packages (scripts/unpacked-nginx), never installed,
// and runs as the unprivileged user "nobody" when the test runs as root.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "server/tests/scores_fixture.h"
#include "server/tests/support/raw_http.h"

namespace scorestest {
namespace {

using namespace std::chrono_literals;

// The load balancer: nginx in the foreground with everything it writes in a scratch folder.
class Nginx {
public:
    explicit Nginx(const std::vector<int>& instancePorts) : dir("nginx") {
        const CommandResult found = RunCommand({"/bin/bash", SCORES_SOURCE_DIR "/scripts/unpacked-nginx", SCORES_NGINX_DIR});
        if (found.exitCode != 0) throw std::runtime_error("cannot unpack nginx: " + found.err);
        const std::string bin = found.out.substr(0, found.out.find('\n'));
        chmod(dir.Path().c_str(), 0777);  // nginx writes its pid and temporary files here as "nobody"
        port = FreePort();
        std::ofstream conf(dir.Path() + "/nginx.conf");
        const std::string d = dir.Path();
        conf << "daemon off;\nworker_processes 2;\npid " << d << "/nginx.pid;\nerror_log " << d
             << "/error.log notice;\nevents { worker_connections 512; }\nhttp {\n"
             << "  access_log " << d << "/access.log;\n"
             << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
             << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n"
             << "  scgi_temp_path " << d << "/scgi;\n"
             << "  upstream scores {\n";
        for (int p : instancePorts) conf << "    server 127.0.0.1:" << p << " max_fails=1 fail_timeout=5s;\n";
        conf << "    keepalive 16;\n  }\n"
             << "  server {\n    listen 127.0.0.1:" << port << ";\n"
             << "    location / {\n      proxy_pass http://scores;\n      proxy_http_version 1.1;\n"
             << "      proxy_set_header Connection \"\";\n      proxy_set_header Host $host;\n"
             << "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n"
             << "      proxy_connect_timeout 1s;\n      proxy_next_upstream error timeout;\n    }\n  }\n}\n";
        conf.close();
        std::vector<std::string> argv = {bin, "-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log"};
        if (geteuid() == 0)
            argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
        pid = SpawnProcess(argv, {}, d + "/out.log");
        ScoresClient c(port);
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (c.Get("/healthz").status != 200) {
            if (std::chrono::steady_clock::now() > until) throw std::runtime_error("nginx did not answer:\n" + Log());
            std::this_thread::sleep_for(20ms);
        }
    }
    ~Nginx() {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    int Port() const { return port; }
    std::string Log() const {
        std::ifstream in(dir.Path() + "/error.log");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    ScratchDir dir;
    pid_t pid = -1;
    int port = 0;
};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// The instances believe the balancer's forwarding header, as deployed.
const std::vector<std::string> kBehindNginx = {"--trusted-proxy", "127.0.0.1/32"};

class ScaleOut : public BackendTest {};

// The kill leaves the per-address limit off: every client here is one address.
TEST_P(ScaleOut, TwoInstancesBehindNginxShareOneTableAndSurviveAKill) {
    ScoresServer& a = Start(kBehindNginx);
    ScoresServer& b = Start(kBehindNginx);
    Nginx balancer({a.Port(), b.Port()});
    ScoresClient viaBalancer(balancer.Port()), direct(a.Port()), other(b.Port());

    // A submission through one instance is in the table read through the
    // other within the cache's bound (a second).
    ASSERT_EQ(direct.Submit(Submission("AAAAAAAAAA", 10)).status, 200);
    auto seen = [](const ScoresClient& c, const std::string& first) {
        const auto until = std::chrono::steady_clock::now() + 1500ms;
        while (c.Table(kGame)[0] != first)
            if (std::chrono::steady_clock::now() > until) return false;
            else std::this_thread::sleep_for(20ms);
        return true;
    };
    EXPECT_TRUE(seen(other, "AAAAAAAAAA,Ann,10"));
    ASSERT_EQ(viaBalancer.Submit(Submission("BBBBBBBBBB", 20, "Bob")).status, 200);
    EXPECT_TRUE(seen(direct, "BBBBBBBBBB,Bob,20"));
    EXPECT_TRUE(seen(other, "BBBBBBBBBB,Bob,20"));

    // Clients keep submitting and reading through the balancer while one
    // instance is killed without warning.
    std::mutex m;
    std::map<std::string, int> acknowledged;
    std::atomic<int> replies{0}, afterKill{0}, readsAfterKill{0}, failedReadsAfterKill{0};
    std::atomic<bool> killed{false}, stop{false};
    std::vector<std::thread> clients;
    for (int t = 0; t < 6; ++t)
        clients.emplace_back([&, t] {
            for (int k = 1; !stop; ++k) {
                const std::string uid = PlayerId(t * 50 + k % 50);
                const HttpReply r = viaBalancer.Submit(Submission(uid, k));
                if (r.status != 200) continue;  // lost in the kill: never acknowledged
                std::lock_guard lock(m);
                acknowledged[uid] = std::max(acknowledged[uid], k);
                ++replies;
                if (killed) ++afterKill;
            }
        });
    clients.emplace_back([&] {
        while (!stop) {
            const bool after = killed;
            const int status = viaBalancer.Get("/games/highscores/get-scores.php?id=12").status;
            if (after) ++readsAfterKill, failedReadsAfterKill += status != 200;
            std::this_thread::sleep_for(5ms);
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    auto waitFor = [&](auto done) {
        while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    };
    waitFor([&] { return replies >= 300; });
    a.Kill();
    killed = true;
    const int atKill = replies;
    waitFor([&] { return replies >= atKill + 300 && readsAfterKill >= 20; });
    stop = true;
    for (auto& t : clients) t.join();

    // Both instances took submissions from the balancer before the kill.
    for (const ScoresServer* s : {&a, &b})
        EXPECT_GT(Count(s->Log(), "POST /games/highscores/submit-score.php 200"), 50) << s->Port();
    EXPECT_GE(afterKill, 300);
    EXPECT_GE(readsAfterKill, 20);
    EXPECT_EQ(failedReadsAfterKill, 0);  // nginx takes reads to the other instance
    ASSERT_GE(acknowledged.size(), 100u);
    ExpectEveryAcknowledgedKept(acknowledged);
    // The balancer still answers with the one instance left.
    EXPECT_EQ(viaBalancer.Table(kGame).size(), 25u);
}

// Behind the balancer each player's address has its own allowance, on each
// instance, and a header the player sends names nobody.
TEST_P(ScaleOut, ThePerAddressLimitHoldsForEachClientBehindNginx) {
    std::vector<std::string> args = kBehindNginx;
    args.insert(args.end(), {"--address-limit", "3/600"});
    ScoresServer& a = Start(args);
    ScoresServer& b = Start(args);
    Nginx balancer({a.Port(), b.Port()});
    auto submit = [&](const std::string& source, const std::string& uid) {
        RawConnection c(balancer.Port(), source);
        const std::string body = FormBody(Submission(uid, 1));
        c.Send("POST /games/highscores/submit-score.php HTTP/1.1\r\nHost: x\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nX-Forwarded-For: 198.51.100.1\r\n"
               "Content-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body);
        return c.Read().status;
    };
    // Three on each instance: the first three from one address always pass,
    // the seventh is refused at the latest, whichever instances nginx picks.
    int accepted = 0;
    for (int i = 0; i < 7; ++i) {
        const int status = submit("127.0.5.1", PlayerId(i));
        ASSERT_TRUE(status == 200 || (status == 429 && i >= 3)) << i << ": " << status;
        accepted += status == 200;
    }
    EXPECT_LT(accepted, 7);
    // Another player behind the same balancer is not held back.
    EXPECT_EQ(submit("127.0.5.2", PlayerId(20)), 200);
    EXPECT_EQ(submit("127.0.5.2", PlayerId(21)), 200);
    std::string logs;
    for (ScoresServer* s : {&a, &b}) {
        s->Stop();
        logs += s->Log();
    }
    for (const char* client : {"127.0.5.1 POST", "127.0.5.2 POST"}) EXPECT_NE(logs.find(client), std::string::npos) << logs;
    EXPECT_EQ(logs.find("198.51.100.1"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("127.0.0.1 POST"), std::string::npos) << logs;
}

INSTANTIATE_TEST_SUITE_P(PostgreSQL, ScaleOut, ::testing::Values("postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace scorestest

// Load driver for swishline-scores: fills a game with a million players,
// starts the real server on a loopback port, then measures the top-25
// request and the submission from 32 concurrent keep-alive clients, for each
// back end (SQLite in a scratch file, PostgreSQL in a throw-away cluster
// that flushes to disk as a real one does). Last, under abuse: thousands of
// idle keep-alive connections and slow clients that trickle their requests a
// byte a second, from many loopback source addresses, while the clients
// fetch the top 25; and what an idle connection costs the server in memory.
//   bench_scores_load [--backend sqlite|postgresql|both] [--players N] [--clients N] [--seconds S]
//                     [--idle N] [--slow N]
#include <httplib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/src/store.h"
#include "server/tests/support/pg_cluster.h"
#include "server/tests/support/process.h"
#include "server/tests/support/raw_http.h"
#include "server/tests/support/scores_client.h"

using namespace scorestest;
using Clock = std::chrono::steady_clock;

namespace {

// The server gets this key through its environment and each submission sends it, so both sides
// have to use this one constant.
constexpr const char* kKey = "BenchKey00000000001";

struct Settings {
    std::string backend = "both";
    int players = 1000000;
    int clients = 32;
    double seconds = 5;
    int idle = 10000, slow = 1000;
};

// The player id of index i: ten characters of the game's alphabet.
std::string Uid(std::uint64_t i) {
    static const char* a = "123456789ABCDEFGHKLMNPQRSTUVWXYZ";
    std::string s(10, '1');
    // Writes i in base 32 from the last character forward, with '1' as the zero digit: 33 leaves
    // remainder 1 and then 1, giving "1111111122". Different indexes below 32^10 give different
    // ids, so seeding and the request loops can name the same player by index alone.
    for (int k = 9; k >= 0; --k, i /= 32) s[static_cast<std::size_t>(k)] = a[i % 32];
    return s;
}

// The latency figures cover all requests, failed ones too; ok counts those that succeeded.
struct Figures {
    std::size_t requests = 0, ok = 0;
    double seconds = 0, median = 0, p99 = 0;
    double serverCpuSeconds = 0;  // user + system time the server spent meanwhile
};

// The user + system CPU seconds a process has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name may itself hold spaces or parentheses, so the search is for the last ')'.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // after "pid (name) "
    std::string f;
    double ticks = 0;
    // Counting starts at 3 because the process id and the name, fields 1 and 2, are already cut
    // off. Fields 14 and 15 are the user and system time in clock ticks.
    for (int i = 3; fields >> f && i <= 15; ++i)
        if (i == 14 || i == 15) ticks += std::stod(f);
    // At 100 ticks a second, 250 ticks make 2.5 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs `clients` threads, each with its own kept-alive connection, calling
// `request` until the time is up; latencies in milliseconds.
template <class Request>
Figures Drive(const ScoresServer& server, const Settings& s, Request request) {
    const int port = server.Port();
    const double cpu0 = CpuSeconds(server.Pid());
    // One list per thread, sized before any thread starts, so the threads record without a lock.
    // The lists are joined only after every thread has ended.
    std::vector<std::vector<double>> lat(static_cast<std::size_t>(s.clients));
    std::atomic<std::size_t> ok{0};
    // Holds the threads back until all of them exist, so thread creation does not eat into the
    // measured time.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    const auto length = std::chrono::duration<double>(s.seconds);
    Clock::time_point start;
    for (int t = 0; t < s.clients; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            // The seed differs by thread but is the same in every run: 1 for thread 0, 7920 for
            // thread 1.
            std::mt19937_64 rng(static_cast<std::uint64_t>(t) * 7919 + 1);
            while (!go) std::this_thread::yield();
            auto& mine = lat[static_cast<std::size_t>(t)];
            // The time is checked between requests only, so one begun just before the end is
            // finished and counted.
            while (Clock::now() - start < length) {
                const auto t0 = Clock::now();
                const bool good = request(c, rng);
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (good) ++ok;
            }
        });
    }
    // This must be set before go: the threads read start without a lock, and the atomic store to
    // go is what makes its value visible to them.
    start = Clock::now();
    go = true;
    for (auto& th : threads) th.join();
    Figures f;
    // Measured after the joins, so it includes the requests that ran past the nominal length, and
    // the rate is taken over the real time.
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    f.serverCpuSeconds = CpuSeconds(server.Pid()) - cpu0;
    std::vector<double> all;
    for (auto& v : lat) all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    f.requests = all.size();
    f.ok = ok;
    if (!all.empty()) {
        f.median = all[all.size() / 2];
        // With 200 latencies this is index 198; with a single one it is index 0.
        f.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return f;
}

// The rate counts successful requests only, while the CPU cost is spread over all of them: 2 s for
// 40000 requests is 50 us each. With no requests the cost prints as 0.
void Print(const char* backend, const char* what, const Figures& f) {
    std::printf("%-10s %-22s %9.0f req/s  median %6.2f ms  p99 %6.2f ms  server CPU %5.1f us/req  (%zu requests, %zu ok)\n",
                backend, what, static_cast<double>(f.ok) / f.seconds, f.median, f.p99,
                f.requests ? f.serverCpuSeconds * 1e6 / static_cast<double>(f.requests) : 0.0, f.requests, f.ok);
    // Shows each result as soon as its run ends, even when stdout is a pipe or a file.
    std::fflush(stdout);
}

// The resident memory of a process, in bytes.
double ResidentBytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0;
}

// The n-th loopback source address of a group, `perAddress` connections each.
std::string Source(int group, int n, int perAddress) {
    const int a = n / perAddress;
    return "127." + std::to_string(group) + "." + std::to_string(a / 250) + "." + std::to_string(a % 250 + 1);
}

// Idle keep-alive connections and slow clients held open while the clients fetch the top 25.
void Abuse(const char* backend, const ScoresServer& server, const Settings& s) {
    const int port = server.Port();
    const double before = ResidentBytes(server.Pid());
    std::vector<RawConnection> idle;
    idle.reserve(static_cast<std::size_t>(s.idle));
    const std::string top = GetRequest("/games/highscores/get-scores.php?id=12");
    for (int i = 0; i < s.idle; ++i) {
        RawConnection c(port, Source(1, i, 50));
        if (!c.Send(top) || c.Read().status != 200) {
            std::printf("  idle connection %d was not served\n", i);
            break;
        }
        idle.push_back(std::move(c));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double after = ResidentBytes(server.Pid());
    std::printf("%-10s %-22s %9.1f KB per idle connection (%zu open, server %.1f -> %.1f MB)\n", backend,
                "memory", (after - before) / 1024 / static_cast<double>(idle.size()), idle.size(), before / 1048576,
                after / 1048576);

    // Slow clients: a byte of a request every second each; cut ones come back.
    const std::string request = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: slow\r\n\r\n";
    std::atomic<bool> slowing{true};
    std::atomic<int> cut{0};
    std::thread slow([&] {
        std::vector<RawConnection> conns;
        std::vector<std::size_t> sent(static_cast<std::size_t>(s.slow));
        for (int i = 0; i < s.slow; ++i) conns.emplace_back(port, Source(2, i, 10));
        while (slowing) {
            for (std::size_t i = 0; i < conns.size() && slowing; ++i) {
                if (!conns[i].Send(request.substr(sent[i] % request.size(), 1))) {
                    ++cut;
                    conns[i] = RawConnection(port, Source(2, static_cast<int>(i), 10));
                    sent[i] = 0;
                    continue;
                }
                ++sent[i];
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    Print(backend, "top 25 (idle + slow)", Drive(server, s, [](httplib::Client& c, std::mt19937_64&) {
              auto r = c.Get("/games/highscores/get-scores.php?id=12");
              return r && r->status == 200;
          }));
    slowing = false;
    slow.join();
    std::size_t closed = 0;
    for (auto& c : idle) closed += c.ClosedWithin(std::chrono::milliseconds(0)) ? 1 : 0;
    std::printf("%-10s %-22s %d idle + %d slow held; %zu idle closed by the server, slow ones cut %d times\n", backend,
                "abuse", s.idle, s.slow, closed, cut.load());
}

// Eight threads share one store and fill game 12, the game that the key and all the requests below
// use.
void Seed(const std::string& db, int players) {
    const auto t0 = Clock::now();
    auto store = scores::OpenStore(db, 8);
    constexpr int kThreads = 8, kChunk = 10000;
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 rng(static_cast<unsigned>(t) + 11);
            // Each thread claims the next block of indexes with one atomic step, so no player is
            // imported twice. With 25000 players the blocks start at 0, 10000 and 20000, the last
            // one stops at 25000, and the next claim ends the loop.
            for (int from; (from = next.fetch_add(kChunk)) < players;) {
                std::vector<scores::ScoreRow> rows;
                for (int i = from; i < std::min(players, from + kChunk); ++i)
                    rows.push_back({Uid(static_cast<std::uint64_t>(i)), "p" + std::to_string(i),
                                    static_cast<std::int32_t>(rng() % 1000000)});
                store->Import(12, rows);
            }
        });
    }
    for (auto& th : threads) th.join();
    std::printf("seeded %lld players in %.1f s\n", static_cast<long long>(store->Count(12)),
                std::chrono::duration<double>(Clock::now() - t0).count());
}

void Run(const char* backend, const std::string& db, const Settings& s) {
    Seed(db, s.players);
    {
        // The index alone, without the server's cache.
        auto store = scores::OpenStore(db, 1);
        std::vector<double> lat;
        for (int i = 0; i < 200; ++i) {
            const auto t0 = Clock::now();
            if (store->Top(12, 25).size() != 25) std::printf("short table!\n");
            lat.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        std::sort(lat.begin(), lat.end());
        std::printf("%-10s %-22s median %6.3f ms  p99 %6.3f ms  (store query, no cache)\n", backend, "top-25 from the index",
                    lat[lat.size() / 2], lat[lat.size() * 99 / 100]);
    }
    ScoresServer server({"--db", db, "--address-limit", "0", "--player-limit", "0", "--plausibility", "off", "--threads", "64",
                         "--db-connections", "32", "--timeout", "300", "--request-timeout", "5"},
                        {{"SWISHLINE_SCORES_KEYS", std::string("12=") + kKey}});
    const int port = server.Port();

    Print(backend, "top 25 (cached)", Drive(server, s, [](httplib::Client& c, std::mt19937_64&) {
              auto r = c.Get("/games/highscores/get-scores.php?id=12");
              return r && r->status == 200;
          }));
    const auto players = static_cast<std::uint64_t>(s.players);
    auto submit = [players](httplib::Client& c, std::mt19937_64& rng) {
        // Half updates of stored players, half new players.
        const std::uint64_t who = rng() % (2 * players);
        const Form f = {{"secretKey", kKey}, {"playerName", "bench"}, {"gameScore", std::to_string(rng() % 1100000)},
                        {"gameId", "12"}, {"uid", Uid(who)}, {"pl", "2"}};
        auto r = c.Post("/games/highscores/submit-score.php", FormBody(f), "application/x-www-form-urlencoded");
        if (r && r->status != 200) std::printf("  submission got %d: %s", r->status, r->body.c_str());
        if (!r) std::printf("  submission failed: %s\n", httplib::to_string(r.error()).c_str());
        return r && r->status == 200;
    };
    Print(backend, "submissions", Drive(server, s, submit));
    {
        // The same with the plausibility rule judged on every one (limits no submission here reaches).
        ScoresServer judged({"--db", db, "--address-limit", "0", "--player-limit", "0", "--plausibility",
                             "1000000000/2147483647", "--threads", "64", "--db-connections", "32", "--timeout", "300",
                             "--request-timeout", "5"},
                            {{"SWISHLINE_SCORES_KEYS", std::string("12=") + kKey}});
        Print(backend, "submissions (judged)", Drive(judged, s, submit));
    }
    // Reads while submissions change the table: the cache is refreshed as they land.
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        httplib::Client c("127.0.0.1", port);
        c.set_keep_alive(true);
        c.set_tcp_nodelay(true);
        std::mt19937_64 rng(5);
        while (writing) {
            const Form f = {{"secretKey", kKey}, {"playerName", "top"}, {"gameScore", std::to_string(1200000 + rng() % 100000)},
                            {"gameId", "12"}, {"uid", Uid(rng() % players)}, {"pl", "2"}};
            c.Post("/games/highscores/submit-score.php", FormBody(f), "application/x-www-form-urlencoded");
        }
    });
    Print(backend, "top 25 (under writes)", Drive(server, s, [](httplib::Client& c, std::mt19937_64&) {
              auto r = c.Get("/games/highscores/get-scores.php?id=12");
              return r && r->status == 200;
          }));
    writing = false;
    writer.join();
    if (s.idle > 0 || s.slow > 0) Abuse(backend, server, s);
    server.Stop();
    // Anything the server reported besides its access lines.
    std::istringstream log(server.Log());
    for (std::string line; std::getline(log, line);)
        if (line.find(" 200 ") == std::string::npos && line.find("listening on") == std::string::npos &&
            line.find("stopping") == std::string::npos)
            std::printf("  server: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--backend") s.backend = v;
        else if (k == "--players") s.players = std::stoi(v);
        else if (k == "--clients") s.clients = std::stoi(v);
        else if (k == "--seconds") s.seconds = std::stod(v);
        else if (k == "--idle") s.idle = std::stoi(v);
        else if (k == "--slow") s.slow = std::stoi(v);
        else {
            std::fprintf(stderr, "usage: bench_scores_load [--backend sqlite|postgresql|both] [--players N] "
                                 "[--clients N] [--seconds S] [--idle N] [--slow N]\n");
            return 2;
        }
    }
    // The abuse phase holds a descriptor per connection.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    std::printf("%d players, %d clients, %.0f s a run, %u cores\n", s.players, s.clients, s.seconds,
                std::thread::hardware_concurrency());
    try {
        if (s.backend == "sqlite" || s.backend == "both") {
            ScratchDir dir("bench-sqlite");
            Run("sqlite", "sqlite:" + dir.Path() + "/scores.db", s);
        }
        if (s.backend == "postgresql" || s.backend == "both") {
            PgCluster cluster(/*durable=*/true);
            Run("postgresql", cluster.CreateDatabase("bench"), s);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_scores_load: %s\n", e.what());
        return 1;
    }
}

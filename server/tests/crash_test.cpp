// A server killed in the middle of a stream of submissions keeps every
// submission it acknowledged.
#include <atomic>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "server/tests/scores_fixture.h"

namespace scorestest {
namespace {

TEST_P(BackendTest, KilledServerKeepsEveryAcknowledgedSubmission) {
    ScoresServer& server = Start();
    ScoresClient c(server.Port());
    std::mutex m;
    std::map<std::string, int> acknowledged;  // uid -> best score acknowledged
    std::atomic<int> replies{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t) {
        writers.emplace_back([&, t] {
            for (int k = 0; !stop; ++k) {
                const std::string uid = PlayerId(t * 100 + k % 100);
                const int score = k;  // rises, so every acknowledgement matters
                const HttpReply r = c.Submit(Submission(uid, score));
                if (r.status != 200) continue;  // no reply: the server is gone
                std::lock_guard lock(m);
                acknowledged[uid] = std::max(acknowledged[uid], score);
                ++replies;
            }
        });
    }
    // Let the stream run a while, then kill the server without warning.
    while (replies < 300) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.Kill();
    stop = true;
    for (auto& w : writers) w.join();

    ASSERT_GE(acknowledged.size(), 100u);
    ExpectEveryAcknowledgedKept(acknowledged);
    // And a new server on the same database serves it.
    EXPECT_EQ(ScoresClient(Start().Port()).Table(kGame).size(), 25u);
}

}  // namespace
}  // namespace scorestest

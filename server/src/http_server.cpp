// HttpServer: one coroutine per connection on one of several event loops
// (an io_context run by one thread each: a connection never needs a lock or
// a strand, and the loops share no queue); a registry of open connections (overall, per address, and the
// idle ones oldest first) decides who is closed when a cap is reached.
#include "server/src/http_server.h"

#include <sys/resource.h>

#include <boost/asio.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <algorithm>
#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/src/access_log.h"
#include "server/src/metrics.h"

namespace scores {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
constexpr auto kNoThrow = asio::as_tuple(asio::use_awaitable);

// Descriptors the process needs besides its client connections (listeners,
// database files and connections, log, the workers' own).
constexpr int kSpareFiles = 256;

// A request refused for its size is answered, then whatever the client still
// sends is read into this scratch space and dropped for at most this long and
// this much, so the client sees the answer instead of a reset.
constexpr std::chrono::seconds kLingerTime{1};
constexpr std::size_t kLingerBytes = 1 << 20;

// How long a stopping server waits for the requests under way.
constexpr std::chrono::seconds kStopGrace{3};

std::string AddressText(const tcp::endpoint& e) {
    asio::ip::address a = e.address();
    if (a.is_v6() && a.to_v6().is_v4_mapped()) a = asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
    return a.to_string();
}

// Raises the soft open-file limit to `wanted`; returns what it is afterwards.
rlim_t RaiseOpenFileLimit(rlim_t wanted) {
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) != 0) return 0;
    if (lim.rlim_cur >= wanted) return lim.rlim_cur;
    const rlim_t target = lim.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, lim.rlim_max);
    rlimit raised{target, lim.rlim_max};
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) return target;
    return lim.rlim_cur;
}

}  // namespace

// One open client connection as the registry sees it.
struct Connection : std::enable_shared_from_this<Connection> {
    explicit Connection(asio::io_context& loop) : loop(loop.get_executor()) {}
    asio::io_context::executor_type loop;
    std::string address;
    bool capped = true;      // counts against the per-address cap
    bool counted = false;    // holds a place in the counts
    bool idle = false;
    std::list<Connection*>::iterator idleAll, idleHere;
    // The stream's lowest layer while the connection is served; touched only on its loop.
    beast::tcp_stream* stream = nullptr;
    bool evicted = false;
};

struct HttpServer::Impl {
    struct Listener {
        tcp::acceptor acceptor;
        HttpHandler handler;
        bool tls;
    };
    struct AddressEntry {
        int open = 0;
        std::list<Connection*> idle;
    };

    TransportOptions options;
    TrustedProxies proxies;
    std::vector<std::unique_ptr<asio::io_context>> loops;  // the first also runs the listeners
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    std::size_t nextLoop = 0;
    asio::thread_pool pool;
    std::unique_ptr<asio::ssl::context> tls;
    std::vector<std::unique_ptr<Listener>> listeners;

    std::mutex registryMutex;  // guards the counts and idle lists below
    int open = 0;
    std::map<std::string, AddressEntry, std::less<>> addresses;
    std::list<Connection*> idleAll;
    // Touched only by the accepting coroutines, which all run on the first loop.
    Clock::time_point lastRefusalLine{};
    std::uint64_t refusedSinceLine = 0;
    std::atomic<bool> stopping{false};

    Impl(TransportOptions o, TrustedProxies p)
        : options(std::move(o)), proxies(std::move(p)), pool(static_cast<std::size_t>(options.workers)) {
        for (int i = 0; i < options.ioThreads; ++i) {
            loops.push_back(std::make_unique<asio::io_context>(1));
            keepRunning.push_back(asio::make_work_guard(*loops.back()));
        }
    }

    // --- the registry ---------------------------------------------------

    void Unlist(Connection& c) {  // registryMutex held
        if (!c.idle) return;
        idleAll.erase(c.idleAll);
        if (c.capped) addresses[c.address].idle.erase(c.idleHere);
        c.idle = false;
    }
    void Uncount(Connection& c) {  // registryMutex held
        Unlist(c);
        if (!c.counted) return;
        c.counted = false;
        --open;
        if (!c.capped) return;
        auto it = addresses.find(c.address);
        if (it != addresses.end() && --it->second.open == 0 && it->second.idle.empty()) addresses.erase(it);
    }
    // Takes a connection's place in the counts and asks it to close.
    void Evict(Connection& c) {  // registryMutex held
        c.evicted = true;
        Uncount(c);
        Metrics::Process().CountClosed(Metrics::Closed::Evicted);
        asio::post(c.loop, [self = c.shared_from_this()] {
            boost::system::error_code ignored;
            if (self->stream) self->stream->socket().close(ignored);
        });
    }
    // Makes room for a new connection from `c.address`; false when there is none.
    bool Admit(Connection& c) {
        std::lock_guard lock(registryMutex);
        if (c.capped) {
            AddressEntry& here = addresses[c.address];
            if (here.open >= options.maxConnectionsPerAddress) {
                if (here.idle.empty()) return false;
                Evict(*here.idle.front());
            }
        }
        if (open >= options.maxConnections) {
            if (idleAll.empty()) {
                if (auto it = addresses.find(c.address); it != addresses.end() && it->second.open == 0)
                    addresses.erase(it);
                return false;
            }
            Evict(*idleAll.front());
        }
        ++open;
        if (c.capped) ++addresses[c.address].open;
        c.counted = true;
        return true;
    }
    void SetIdle(Connection& c, bool idle) {
        std::lock_guard lock(registryMutex);
        if (!c.counted || c.idle == idle) return;
        if (!idle) return Unlist(c);
        c.idle = true;
        c.idleAll = idleAll.insert(idleAll.end(), &c);
        if (c.capped) {
            auto& list = addresses[c.address].idle;
            c.idleHere = list.insert(list.end(), &c);
        }
    }
    void Release(Connection& c) {
        std::lock_guard lock(registryMutex);
        Uncount(c);
        auto it = addresses.find(c.address);
        if (it != addresses.end() && it->second.open == 0 && it->second.idle.empty()) addresses.erase(it);
    }

    asio::awaitable<void> StopGracefully() {
        if (stopping.exchange(true)) co_return;
        for (auto& l : listeners) {
            boost::system::error_code ignored;
            l->acceptor.close(ignored);
        }
        {
            std::lock_guard lock(registryMutex);
            const std::vector<Connection*> idle(idleAll.begin(), idleAll.end());
            for (Connection* c : idle) Evict(*c);
        }
        const auto until = Clock::now() + kStopGrace;
        asio::steady_timer tick(*loops[0]);
        while (Clock::now() < until) {
            {
                std::lock_guard lock(registryMutex);
                if (open == 0) break;
            }
            tick.expires_after(std::chrono::milliseconds(10));
            co_await tick.async_wait(kNoThrow);
        }
        for (auto& l : loops) l->stop();
    }

    // --- serving ---------------------------------------------------------

    asio::awaitable<void> Accept(Listener& l) {
        for (;;) {
            auto c = std::make_shared<Connection>(*loops[nextLoop++ % loops.size()]);
            auto [ec, socket] = co_await l.acceptor.async_accept(c->loop, kNoThrow);
            if (!l.acceptor.is_open() || ec == asio::error::operation_aborted) co_return;
            if (ec) {
                // Out of descriptors or a reset during the handshake: wait a moment rather than spin.
                if (ec != asio::error::connection_aborted) {
                    LogLine("cannot accept a connection: " + ec.message());
                    asio::steady_timer pause(*loops[0], std::chrono::milliseconds(50));
                    co_await pause.async_wait(kNoThrow);
                }
                continue;
            }
            boost::system::error_code peerError;
            const tcp::endpoint peer = socket.remote_endpoint(peerError);
            if (peerError) continue;
            c->address = AddressText(peer);
            c->capped = !proxies.Trusts(c->address);
            if (!Admit(*c)) {
                Metrics::Process().CountClosed(Metrics::Closed::Refused);
                // A line when refusing starts, then at most one a minute with the count.
                ++refusedSinceLine;
                if (const auto now = Clock::now(); now - lastRefusalLine > std::chrono::minutes(1)) {
                    LogLine("at the connection cap with nothing idle: refused " + std::to_string(refusedSinceLine) +
                            " connection(s), the latest from " + c->address);
                    lastRefusalLine = now;
                    refusedSinceLine = 0;
                }
                static constexpr char kBusy[] =
                    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
                    "Content-Length: 21\r\nRetry-After: 1\r\nConnection: close\r\n\r\ntoo many connections\n";
                socket.non_blocking(true, peerError);
                socket.send(asio::buffer(kBusy, sizeof kBusy - 1), 0, peerError);
                socket.close(peerError);
                continue;
            }
            asio::co_spawn(c->loop, Session(std::move(socket), c, l), asio::detached);
        }
    }

    asio::awaitable<void> Session(tcp::socket socket, std::shared_ptr<Connection> c, Listener& l) {
        Metrics::Process().ConnectionOpened();
        beast::tcp_stream stream(std::move(socket));
        boost::system::error_code ignored;
        stream.socket().set_option(tcp::no_delay(true), ignored);
        // A first request has the whole deadline from the connection's start.
        stream.expires_after(std::chrono::seconds(options.requestTimeoutSeconds));
        if (l.tls && tls) {
            beast::ssl_stream<beast::tcp_stream> secure(std::move(stream), *tls);
            c->stream = &beast::get_lowest_layer(secure);
            auto [ec] = co_await secure.async_handshake(asio::ssl::stream_base::server, kNoThrow);
            if (!ec) co_await Serve(secure, *c, l);
            c->stream = nullptr;
        } else {
            c->stream = &stream;
            co_await Serve(stream, *c, l);
            c->stream = nullptr;
        }
        Release(*c);
        Metrics::Process().ConnectionEnded();
    }

    template <class Stream>
    asio::awaitable<void> Serve(Stream& s, Connection& c, Listener& l) {
        beast::tcp_stream& tcp = beast::get_lowest_layer(s);
        beast::flat_buffer buffer;
        for (bool first = true;; first = false) {
            if (buffer.size() == 0) {
                // Waiting for the next request: idle, so the first to go when a cap is reached.
                if (!first) tcp.expires_after(std::chrono::seconds(options.idleTimeoutSeconds));
                if (stopping) co_return;
                SetIdle(c, true);
                auto [ec, n] = co_await s.async_read_some(buffer.prepare(first ? 1024 : 512), kNoThrow);
                SetIdle(c, false);
                if (ec) {
                    if (ec == beast::error::timeout)
                        Metrics::Process().CountClosed(first ? Metrics::Closed::RequestDeadline
                                                             : Metrics::Closed::IdleTimeout);
                    co_return;
                }
                buffer.commit(n);
            }
            HttpRequest req;
            req.started = Clock::now();
            req.peer = c.address;
            req.client = c.address;
            if (!first) tcp.expires_after(std::chrono::seconds(options.requestTimeoutSeconds));

            HttpResponse res;
            http::request_parser<http::string_body> parser;
            parser.header_limit(static_cast<std::uint32_t>(options.maxHeaderBytes));
            parser.body_limit(options.maxBodyBytes);
            bool read = false;
            auto [ec, n] = co_await http::async_read_header(s, buffer, parser, kNoThrow);
            (void)n;
            if (parser.is_header_done()) {
                const auto& h = parser.get();
                req.method = std::string(h.method_string());
                req.target = std::string(h.target());
                req.path = req.target.substr(0, req.target.find('?'));
                for (const auto& f : h) req.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
            }
            if (ec) {
                if (!Refusal(ec, res)) {
                    if (ec == beast::error::timeout) Metrics::Process().CountClosed(Metrics::Closed::RequestDeadline);
                    co_return;
                }
            } else {
                const auto& h = parser.get();
                if (static_cast<int>(req.headers.size()) > options.maxHeaders) {
                    res.Text(431, "too many request headers");
                    res.close = true;
                } else {
                    if (h[http::field::expect] == "100-continue" && !parser.is_done()) {
                        http::response<http::empty_body> goOn{http::status::continue_, h.version()};
                        auto [wec, wn] = co_await http::async_write(s, goOn, kNoThrow);
                        (void)wn;
                        if (wec) co_return;
                    }
                    if (!parser.is_done()) {
                        auto [bec, bn] = co_await http::async_read(s, buffer, parser, kNoThrow);
                        (void)bn;
                        if (bec && !Refusal(bec, res)) {
                            if (bec == beast::error::timeout)
                                Metrics::Process().CountClosed(Metrics::Closed::RequestDeadline);
                            co_return;
                        }
                    }
                    read = !res.close;
                }
            }
            if (read) {
                req.body = std::move(parser.get().body());
                const auto q = req.target.find('?');
                req.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
                if (auto path = PercentDecoded(std::string_view(req.target).substr(0, q), false)) {
                    req.path = std::move(*path);
                    req.client = proxies.Client(c.address, req.headers);
                    co_await Dispatch(l.handler, req, res);
                } else {
                    res.Text(400, "bad request: broken escape in the path");
                }
            }
            const bool keepAlive = read && !res.close && !stopping && parser.get().keep_alive();
            const bool written = co_await Write(s, req, res, read ? parser.get().version() : 11, keepAlive);
            if (l.handler.finished) l.handler.finished(req, res);
            if (!written) co_return;
            if (!keepAlive) {
                tcp.socket().shutdown(tcp::socket::shutdown_send, ec);
                if (!read) co_await Linger(s, tcp);
                co_return;
            }
            if (buffer.size() == 0 && buffer.capacity() > 4096) buffer.shrink_to_fit();
        }
    }

    // A read error that deserves an answer before closing; false for one that ends the connection silently.
    static bool Refusal(const boost::system::error_code& ec, HttpResponse& res) {
        res.close = true;
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
            res.Text(431, "request headers too large");
        } else if (ec == http::error::body_limit) {
            res.Text(413, "request body too large");
        } else if (ec.category() == make_error_code(http::error::end_of_stream).category() && ec != http::error::end_of_stream &&
                   ec != http::error::partial_message) {
            res.Text(400, "bad request");
        } else {
            return false;
        }
        return true;
    }

    asio::awaitable<void> Dispatch(const HttpHandler& h, HttpRequest& req, HttpResponse& res) {
        if (h.quick && h.quick(req, res)) co_return;
        const auto queued = Clock::now();
        co_await asio::co_spawn(
            pool,
            [&]() -> asio::awaitable<void> {
                const double waited = std::chrono::duration<double>(Clock::now() - queued).count();
                if (waited > 0.001) Metrics::Process().CountPoolWait(waited);
                try {
                    h.handle(req, res);
                } catch (const std::exception& e) {
                    LogLine("error on " + Escaped(req.path) + ": " + Escaped(e.what()));
                    res.filePath.clear();
                    res.Text(500, "internal error");
                }
                co_return;
            },
            asio::use_awaitable);
    }

    // Writes in pieces, each within the write time-out: a large file to a
    // slow but reading client goes on, a client that stops reading is dropped.
    template <class Stream, class Body>
    asio::awaitable<bool> Send(Stream& s, http::response<Body>& r) {
        http::response_serializer<Body> writer(r);
        while (!writer.is_done()) {
            beast::get_lowest_layer(s).expires_after(std::chrono::seconds(options.idleTimeoutSeconds));
            auto [ec, n] = co_await http::async_write_some(s, writer, kNoThrow);
            (void)n;
            if (ec) co_return false;
        }
        co_return true;
    }

    template <class Stream>
    asio::awaitable<bool> Write(Stream& s, const HttpRequest& req, HttpResponse& res, unsigned version, bool keepAlive) {
        const bool head = req.method == "HEAD";
        auto fill = [&](auto& r) {
            r.result(static_cast<unsigned>(res.status));
            r.version(version);
            r.set(http::field::content_type, res.contentType);
            for (const auto& [k, v] : res.headers) r.insert(k, v);
            r.keep_alive(keepAlive);
        };
        if (!res.filePath.empty()) {
            http::file_body::value_type file;
            boost::system::error_code ec;
            file.open(res.filePath.c_str(), beast::file_mode::scan, ec);
            if (ec) {
                res = HttpResponse();
                res.Text(404, "not found");
            } else if (!head) {
                http::response<http::file_body> r;
                fill(r);
                r.body() = std::move(file);
                r.prepare_payload();
                co_return co_await Send(s, r);
            } else {
                http::response<http::empty_body> r;
                fill(r);
                r.content_length(file.size());
                co_return co_await Send(s, r);
            }
        }
        if (head) {
            http::response<http::empty_body> r;
            fill(r);
            r.content_length(res.body.size());
            co_return co_await Send(s, r);
        }
        http::response<http::string_body> r;
        fill(r);
        r.body() = res.body;
        r.prepare_payload();
        co_return co_await Send(s, r);
    }

    // Reads and drops what a refused client still sends, bounded in time and bytes.
    template <class Stream>
    asio::awaitable<void> Linger(Stream& s, beast::tcp_stream& tcp) {
        tcp.expires_after(kLingerTime);
        static char scratch[4096];  // never read: many connections may share it
        std::size_t dropped = 0;
        while (dropped < kLingerBytes) {
            auto [ec, n] = co_await s.async_read_some(asio::buffer(scratch), kNoThrow);
            if (ec) break;
            dropped += n;
        }
    }
};

HttpServer::HttpServer(TransportOptions options, TrustedProxies proxies) {
    if (options.ioThreads <= 0)
        options.ioThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
    const rlim_t wanted = static_cast<rlim_t>(options.maxConnections) + kSpareFiles + static_cast<rlim_t>(options.workers);
    const rlim_t got = RaiseOpenFileLimit(wanted);
    if (got < wanted) {
        const long room = static_cast<long>(got) - kSpareFiles - options.workers;
        if (room < 16) throw std::runtime_error("the open-file limit (" + std::to_string(got) + ") is too low to serve");
        LogLine("the open-file limit is " + std::to_string(got) + ": serving at most " + std::to_string(room) +
                " connections instead of " + std::to_string(options.maxConnections));
        options.maxConnections = static_cast<int>(room);
    }
    impl = std::make_unique<Impl>(std::move(options), std::move(proxies));
    const TransportOptions& o = impl->options;
    if (!o.tlsCert.empty() || !o.tlsKey.empty()) {
        if (o.tlsCert.empty() || o.tlsKey.empty()) throw std::runtime_error("HTTPS needs both --tls-cert and --tls-key");
        impl->tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        boost::system::error_code ec;
        impl->tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                               asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                               asio::ssl::context::no_tlsv1_1);
        impl->tls->use_certificate_chain_file(o.tlsCert, ec);
        if (!ec) impl->tls->use_private_key_file(o.tlsKey, asio::ssl::context::pem, ec);
        if (ec) throw std::runtime_error("cannot load the certificate " + o.tlsCert + " or its key " + o.tlsKey);
    }
}

HttpServer::~HttpServer() {
    Stop();
    impl->pool.join();
}

int HttpServer::Listen(const std::string& host, int port, HttpHandler handler, bool tls) {
    boost::system::error_code ec;
    const auto address = asio::ip::make_address(host, ec);
    if (ec) throw std::runtime_error("cannot listen on " + host + ": not an IP address");
    auto l = std::make_unique<Impl::Listener>(Impl::Listener{tcp::acceptor(*impl->loops[0]), std::move(handler), tls});
    const tcp::endpoint where(address, static_cast<unsigned short>(port));
    l->acceptor.open(where.protocol(), ec);
    if (!ec) l->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) l->acceptor.bind(where, ec);
    if (!ec) l->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
    const int bound = l->acceptor.local_endpoint().port();
    asio::co_spawn(*impl->loops[0], impl->Accept(*l), asio::detached);
    impl->listeners.push_back(std::move(l));
    return bound;
}

bool HttpServer::Run() {
    std::atomic<bool> ok{true};
    auto run = [this, &ok](asio::io_context& loop) {
        try {
            loop.run();
        } catch (const std::exception& e) {
            LogLine(std::string("the server stopped: ") + e.what());
            ok = false;
            for (auto& l : impl->loops) l->stop();
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < impl->loops.size(); ++i) threads.emplace_back(run, std::ref(*impl->loops[i]));
    run(*impl->loops[0]);
    for (auto& t : threads) t.join();
    return ok;
}

void HttpServer::Stop() {
    // New connections stop at once; idle ones are closed; requests under way
    // are answered (a submission in flight gets its acknowledgement), within
    // a grace time a slow client cannot stretch.
    asio::co_spawn(*impl->loops[0], impl->StopGracefully(), asio::detached);
}

}  // namespace scores

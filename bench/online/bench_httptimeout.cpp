// The HTTP client against a server that accepts and never answers: how long
// the call takes to return (it returns at once and reports from the event
// loop) and how long the exchange waits before it gives up, beside a plain
// socket waiting for the same limit. The wait should be the limit, no less:
// a ratio near 1 to the plain socket.
#include "common/benchmain.h"
#include "online/httpget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kLimitMs = 300;

// Accepts every connection and keeps it open without a word.
struct SilentServer {
    QTcpServer server;
    std::vector<std::unique_ptr<QTcpSocket>> held;
    SilentServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server.nextPendingConnection())
                held.emplace_back(s);
        });
    }
};

void BM_SilentServerTimeout(benchmark::State &state)
{
    SilentServer silent;
    UpdateServerHost = QStringLiteral("127.0.0.1");
    UpdateServerPort = silent.server.serverPort();
    HttpTimeoutMs = kLimitMs;
    double returnUs = 0, oursMs = 0, plainMs = 0, shortest = 1e9;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        QEventLoop loop;
        bool failed = false;
        t.start();
        HttpGet(UpdateServerHost, QStringLiteral("/version.txt"), 4096, nullptr, [&](const THttpResult &r) {
            failed = !r.ok;
            loop.quit();
        });
        returnUs += double(t.nsecsElapsed()) / 1000.0;
        loop.exec();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        oursMs += ms;
        shortest = std::min(shortest, ms);
        if (!failed)
            state.SkipWithError("the silent server got an answer");

        // The plain twin: a socket that connects and waits as long for a byte.
        QElapsedTimer p;
        p.start();
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, UpdateServerPort);
        socket.waitForConnected(kLimitMs);
        socket.write("GET /version.txt HTTP/1.1\r\n\r\n");
        socket.waitForReadyRead(std::max(1, kLimitMs - int(p.elapsed())));
        plainMs += double(p.nsecsElapsed()) / 1e6;
        ++runs;
    }
    state.counters["return_us"] = returnUs / runs;
    state.counters["wait_ms"] = oursMs / runs;
    // Well below the limit would be a fault (a coarse timer may end a few
    // per cent early).
    state.counters["shortest_wait_ms"] = shortest;
    state.counters["plain_ms"] = plainMs / runs;
    state.counters["wait_ratio"] = oursMs / plainMs;
}
BENCHMARK(BM_SilentServerTimeout)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

TARVO_BENCHMARK_MAIN(QCoreApplication)

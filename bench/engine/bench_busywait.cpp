// A post while another connection holds the film table's write lock: the
// post waits the session's busy time and then fails as locked. How long it
// waits, beside a plain SQLite connection with the same busy time trying to
// begin a write on the same file. The wait should be the busy time, no
// less: a ratio near 1.
#include "bench/common/collection.h"
#include "engine/engineerror.h"
#include "engine/field.h"
#include "engine/session.h"
#include "engine/table.h"

#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>

namespace {

constexpr int kBusyMs = 300;

void BM_PostWaitsTheBusyTime(benchmark::State &state)
{
    const benchdata::Collection c = benchdata::makeCollection(10, 4);
    // The writer: a change posted inside a transaction that stays open.
    engine::Session writerSession;
    engine::Table writer(&writerSession);
    writer.setTableName(c.filmPath);
    writer.open();
    writerSession.startTransaction();
    writer.edit();
    writer.fieldByName(QStringLiteral("Titel"))->setValue(QStringLiteral("in Arbeit"));
    writer.post();

    engine::Session s;
    s.setBusyTimeout(kBusyMs);
    engine::Table t(&s);
    t.setTableName(c.filmPath);
    t.open();
    t.last();
    sqlite3 *plain = nullptr;
    sqlite3_open_v2(QFile::encodeName(c.filmPath).constData(), &plain, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(plain, kBusyMs);
    double oursMs = 0, plainMs = 0, shortest = 1e9;
    int runs = 0;
    for (auto _ : state) {
        t.edit();
        t.fieldByName(QStringLiteral("Titel"))->setValue(QStringLiteral("Zweiter"));
        QElapsedTimer timer;
        timer.start();
        bool locked = false;
        try {
            t.post();
        } catch (const engine::EngineError &e) {
            locked = e.code() == engine::ErrLocked;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        t.cancel();
        if (!locked) {
            state.SkipWithError("the post was not refused as locked");
            break;
        }
        oursMs += ms;
        shortest = std::min(shortest, ms);

        QElapsedTimer p;
        p.start();
        const int rc = sqlite3_exec(plain, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        plainMs += double(p.nsecsElapsed()) / 1e6;
        if (rc == SQLITE_OK)
            sqlite3_exec(plain, "ROLLBACK", nullptr, nullptr, nullptr);
        ++runs;
    }
    sqlite3_close(plain);
    writerSession.rollback();
    if (runs) {
        state.counters["wait_ms"] = oursMs / runs;
        state.counters["shortest_wait_ms"] = shortest;
        state.counters["plain_ms"] = plainMs / runs;
        state.counters["wait_ratio"] = oursMs / plainMs;
    }
}
BENCHMARK(BM_PostWaitsTheBusyTime)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();

// Marking 10,000 media printed in one step (the labels of a large query
// result), and asking whether all of them are marked: our key-set statements
// on the table store beside the same work hand-written on plain SQLite, a
// prepared UPDATE per key inside one transaction. The target is under 200 ms
// a step.
#include "common/benchmain.h"
#include "data/printedflag.h"
#include "data/recordsql.h"
#include "data/tableschemas.h"
#include "engine/session.h"
#include "engine/table.h"
#include "engine/tablefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The number of media seeded and of keys marked per step; Plain writes 10000 as a literal in its
// SQL, so both stores hold the same rows only while this stays 10000.
constexpr int kMedia = 10000;

// The media table file in a temporary directory, filled once, with a key collection naming every
// row, so that each step marks or tests all 10,000 media.
struct Store {
    QTemporaryDir dir;
    engine::Session session;
    engine::Table media{&session};
    TMediumNrPairCollection pairs;

    Store()
    {
        const QString path = QDir(dir.path()).filePath(MediaTableFile);
        engine::createTableFile(path, MediaTableDef());
        media.setTableName(path);
        media.open();
        engine::Session::Transaction tx(session);
        // The recursive CTE counts x from 1 to kMedia; odd x gives VHS-SB and even x gives DVD,
        // with Nr (x + 1) / 2 (x = 1, 2, 3 give VHS-SB 1, DVD 1, VHS-SB 2), so each medium holds
        // Nr 1 to 5000 with Gedruckt 0.
        recordsql::change(media, QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                                "WHERE x < %1) INSERT INTO %2 (Medium, Nr, Len, Gedruckt) SELECT "
                                                "CASE WHEN x % 2 THEN 'VHS-SB' ELSE 'DVD' END, (x + 1) / 2, 240, 0 "
                                                "FROM n")
                                     .arg(kMedia)
                                     .arg(recordsql::tableRef(media)));
        tx.commit();
        // The pairs follow the same formula as the insert, so every pair names exactly one
        // existing row.
        for (int x = 1; x <= kMedia; ++x)
            pairs.AddPair(x % 2 ? QStringLiteral("VHS-SB") : QStringLiteral("DVD"), (x + 1) / 2);
    }
};

// Built on the first call and shared by both key-set benchmarks, so the flags the test reads are
// whatever the last marking step left, and that alternates with the iteration count.
Store &store()
{
    static Store s;
    return s;
}

// The same rows in a plain SQLite file; the primary key on (Medium, Nr) lets each UPDATE find its
// row by index, as the key-set statements can.
struct Plain {
    QTemporaryDir dir;
    sqlite3 *db = nullptr;
    Plain()
    {
        sqlite3_open(QDir(dir.path()).filePath(QStringLiteral("plain.db")).toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE Med (Medium TEXT, Nr INTEGER, Len INTEGER, Gedruckt INTEGER, "
                     "PRIMARY KEY (Medium, Nr));"
                     "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 10000) "
                     "INSERT INTO Med SELECT CASE WHEN x % 2 THEN 'VHS-SB' ELSE 'DVD' END, (x + 1) / 2, 240, 0 FROM n;",
                     nullptr, nullptr, nullptr);
    }
    ~Plain() { sqlite3_close(db); }
};

Plain &plain()
{
    static Plain p;
    return p;
}

void BM_MarkPrinted_KeySet(benchmark::State &state)
{
    Store &s = store();
    // The value flips every step, so each step changes all 10,000 flags instead of rewriting the
    // value they already hold.
    bool value = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SetPrintedFlag(s.media, {&s.pairs}, value));
        value = !value;
    }
    state.SetItemsProcessed(state.iterations() * kMedia);
}
BENCHMARK(BM_MarkPrinted_KeySet)->Unit(benchmark::kMillisecond);

void BM_MarkPrinted_PlainSqlite(benchmark::State &state)
{
    Plain &p = plain();
    sqlite3_stmt *st = nullptr;
    // Prepared once before the loop, so only binding, stepping and the transaction are timed.
    sqlite3_prepare_v2(p.db, "UPDATE Med SET Gedruckt = ?1 WHERE Medium = ?2 AND Nr = ?3", -1, &st, nullptr);
    int value = 1;
    for (auto _ : state) {
        // One transaction per step holds all 10,000 updates, matching the single step of the
        // key-set call.
        sqlite3_exec(p.db, "BEGIN", nullptr, nullptr, nullptr);
        for (int x = 1; x <= kMedia; ++x) {
            sqlite3_bind_int(st, 1, value);
            // The texts are literals that outlive the statement, so SQLITE_STATIC lets SQLite use
            // them without copying.
            sqlite3_bind_text(st, 2, x % 2 ? "VHS-SB" : "DVD", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, (x + 1) / 2);
            sqlite3_step(st);
            // The reset lets the same statement run again with the next key's bindings.
            sqlite3_reset(st);
        }
        sqlite3_exec(p.db, "COMMIT", nullptr, nullptr, nullptr);
        value = 1 - value;
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kMedia);
}
BENCHMARK(BM_MarkPrinted_PlainSqlite)->Unit(benchmark::kMillisecond);

void BM_TestAllPrinted_KeySet(benchmark::State &state)
{
    Store &s = store();
    for (auto _ : state)
        benchmark::DoNotOptimize(TestPrintedFlag(s.media, {&s.pairs}, true));
}
BENCHMARK(BM_TestAllPrinted_KeySet)->Unit(benchmark::kMillisecond);

} // namespace

TARVO_BENCHMARK_MAIN(QCoreApplication)

/*
 * Reads and writes the media table's "Gedruckt" flag for a set of medium keys, and collects the
 * cassette keys that hold films of one category. AppendMediumWhere turns one slice of the key set
 * into a condition with numbered parameters. forEachSlice runs a body once per slice of at most
 * MediumWhereSlice pairs, which lets TestPrintedFlag gather the distinct flag values slice by
 * slice. SetPrintedFlag instead steps one prepared update per distinct key inside a single
 * transaction. Each step that does not end in SQLITE_DONE is handed to the session's fail.
 */
#include "data/printedflag.h"

#include "data/categories.h"
#include "data/recordsql.h"
#include "engine/session.h"
#include "engine/sqlutil.h"
#include "engine/table.h"

#include <algorithm>
#include <utility>
#include <vector>

void TMediumNrPairCollection::AddPair(const QString &medium, qint32 nr)
{
    // The kind is cut with left(6), so two codes that differ only after the sixth character become
    // the same key; repeated pairs stay in the list.
    m_items.append(TMediumNrPair{medium.left(6), nr});
}

void AppendMediumWhere(QStringList &lines, QVariantList &binds, const TMediumNrPairCollection &pairs, int first,
                       int count)
{
    lines << QStringLiteral("WHERE");
    // Clamped to the collection's end, so the last slice may be shorter, and a first at or past
    // the end yields only the "WHERE" line.
    const int last = std::min(pairs.count(), first + count);
    for (int i = first; i < last; ++i) {
        if (i > first)
            lines << QStringLiteral("OR");
        // Parameters are numbered after the binds already present: with 2 binds there, this pair
        // gets ?3 and ?4.
        const int n = int(binds.size());
        lines << QStringLiteral("(Medium = ?%1 COLLATE BINARY AND Nr = ?%2)").arg(n + 1).arg(n + 2);
        binds << pairs.at(i).Medium << pairs.at(i).Nr;
    }
}

namespace {

// Runs body once per slice of the selection with the statement's condition.
template<typename Body>
void forEachSlice(const TMediumSelection &sel, Body body)
{
    if (sel.empty())
        return;
    // With 450 pairs and slices of 200, the body runs for [0,200), [200,400) and [400,450). Each
    // slice starts fresh lists, so its parameters start again at ?1.
    for (int first = 0; first < sel.pairs->count(); first += MediumWhereSlice) {
        QStringList lines;
        QVariantList binds;
        AppendMediumWhere(lines, binds, *sel.pairs, first, MediumWhereSlice);
        body(lines.join(QLatin1Char('\n')), binds);
    }
}

void bindAll(engine::Stmt &st, const QVariantList &binds)
{
    // SQLite parameters are 1-based, which matches the ?1, ?2 numbering of AppendMediumWhere.
    for (int i = 0; i < binds.size(); ++i)
        st.bind(i + 1, binds[i]);
}

} // namespace

bool TestPrintedFlag(const engine::Table &media, const TMediumSelection &sel, bool all, bool nullCounts)
{
    if (sel.empty())
        return false;
    engine::Session &s = media.session();
    const QString head = QStringLiteral("SELECT DISTINCT Gedruckt FROM %1\n").arg(recordsql::tableRef(media));
    // The three kinds of value are tracked across all slices, because DISTINCT removes repeats
    // only within one statement.
    bool seenTrue = false, seenFalse = false, seenNull = false;
    forEachSlice(sel, [&](const QString &where, const QVariantList &binds) {
        const QString sql = head + where;
        engine::Stmt st(s.handle(), sql);
        bindAll(st, binds);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            // The column type is checked before st.integer(0) is read, so that a NULL is kept
            // apart from a stored false.
            if (sqlite3_column_type(st.get(), 0) == SQLITE_NULL)
                seenNull = true;
            else if (st.integer(0) != 0)
                seenTrue = true;
            else
                seenFalse = true;
        }
        if (rc != SQLITE_DONE)
            s.fail(rc, sql);
    });
    // distinct is 0 when no row matched, which falls through to false. Rows true and NULL with all
    // off give 2 and return true; with all on they return false.
    const int distinct = int(seenTrue) + int(seenFalse) + int(seenNull);
    if (distinct == 1)
        return seenTrue || (seenNull && nullCounts);
    if (distinct >= 2 && !all)
        return seenTrue || (seenNull && nullCounts);
    return false;
}

int SetPrintedFlag(const engine::Table &media, const TMediumSelection &sel, bool value)
{
    if (sel.empty())
        return 0;
    // The flag goes into the statement text as a literal 1 or 0; only the keys are bound.
    const QString flag = value ? QStringLiteral("1") : QStringLiteral("0");
    int changed = 0;
    // Every update shares this transaction, which is committed only after the last key has been
    // stepped.
    engine::Session::Transaction tx(media.session());
    if (sel.pairs && !sel.pairs->isEmpty()) {
        // One prepared statement stepped per key: a medium listed twice is
        // changed (and counted) once. A key set holds a handful of kinds:
        // each key becomes the kind's place among them and the number in one
        // integer, so that finding the ones listed twice hashes no text, and
        // each kind is encoded for the statement once.
        QStringList kinds;
        std::vector<QByteArray> kindBytes;
        std::vector<quint64> keys;
        keys.reserve(size_t(sel.pairs->count()));
        for (const TMediumNrPair &p : sel.pairs->items()) {
            // indexOf searches the kinds one by one, which stays short because only a few kinds
            // occur.
            qsizetype k = kinds.indexOf(p.Medium);
            if (k < 0) {
                k = kinds.size();
                kinds << p.Medium;
                kindBytes.push_back(p.Medium.toUtf8());
            }
            // The kind's index goes in the upper 32 bits and the number, as unsigned, in the
            // lower: kind 1 with Nr 5 gives 0x100000005. Going through quint32 keeps a negative Nr
            // from spreading sign bits into the kind part.
            keys.push_back(quint64(k) << 32 | quint32(p.Nr));
        }
        // Sorting brings equal keys together so unique can drop the repeats; the updates then run
        // in order of kind index and unsigned number.
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        engine::Session &s = media.session();
        const QString sql = QStringLiteral("UPDATE %1\nSET Gedruckt = %2\nWHERE Medium = ?1 COLLATE BINARY AND Nr = ?2")
                                .arg(recordsql::tableRef(media), flag);
        s.admitWrite(*media.file());
        engine::Stmt st(s.handle(), sql);
        for (const quint64 key : keys) {
            const QByteArray &kind = kindBytes[size_t(key >> 32)];
            // SQLITE_STATIC tells SQLite not to copy the text, so the bytes in kindBytes must stay
            // unchanged until the step below has run.
            sqlite3_bind_text(st.get(), 1, kind.constData(), int(kind.size()), SQLITE_STATIC);
            // The lower 32 bits are turned back into the signed number packed above.
            sqlite3_bind_int(st.get(), 2, qint32(quint32(key)));
            const int rc = st.step();
            // The statement is reset before the next key rebinds it; its result code was already
            // taken.
            sqlite3_reset(st.get());
            if (rc != SQLITE_DONE)
                s.fail(rc, sql, media.file().get());
            // sqlite3_changes counts only the rows of the last statement, so a key that matches no
            // row adds 0.
            changed += sqlite3_changes(s.handle());
        }
    } else {
        forEachSlice(sel, [&](const QString &where, const QVariantList &binds) {
            changed += recordsql::change(media, QStringLiteral("UPDATE %1\nSET Gedruckt = %2\n")
                                                     .arg(recordsql::tableRef(media), flag) + where, binds);
        });
    }
    tx.commit();
    return changed;
}

TMediumNrPairCollection GetCategoryMediaPairs(const engine::Table &films, int category)
{
    TMediumNrPairCollection pairs;
    const QChar code = KategIndexToChar(category);
    // When KategIndexToChar gives a null character for the index, the result is an empty
    // collection and no query runs.
    if (code.isNull())
        return pairs;
    engine::Session &s = films.session();
    const QString sql = QStringLiteral("SELECT DISTINCT Medium, KassNr FROM %1\n"
                                       "WHERE Kateg = ?1 COLLATE BINARY\n"
                                       "AND (Medium = 'VHS-SB' COLLATE BINARY OR Medium = 'VHS-KK' COLLATE BINARY)")
                            .arg(recordsql::tableRef(films));
    engine::Stmt st(s.handle(), sql);
    st.bind(1, QString(code));
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        pairs.AddPair(st.text(0), qint32(st.integer(1)));
    if (rc != SQLITE_DONE)
        s.fail(rc, sql);
    return pairs;
}

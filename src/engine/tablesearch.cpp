// A table cursor's searches: key searches on the current index and locate,
// which leaves the place of a record it finds to be looked up when needed.
#include "engine/table.h"

#include "engine/session.h"
#include "engine/sqlutil.h"
#include "engine/tablefile.h"

namespace engine {

// Returns the rowid of the first row, in the current index order, that lies in the cursor's range
// and meets where, or InvalidBookmark when none does. The range term comes first in the WHERE
// text, so its binds must come first too, and the caller's placeholders are numbered after them.
qint64 Table::firstRowid(const QString &where, const std::vector<QVariant> &binds)
{
    std::vector<QVariant> all;
    QString range = rangeWhere(all);
    QStringList terms;
    if (!range.isEmpty())
        terms << range;
    if (!where.isEmpty())
        terms << where;
    all.insert(all.end(), binds.begin(), binds.end());
    QString sql = QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3 LIMIT 1")
                      .arg(m_sqlTable, terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QLatin1String(" AND ")), orderBy());
    sqlite3_stmt *st = cached(sql);
    for (size_t i = 0; i < all.size(); ++i)
        bindValue(st, int(i) + 1, all[i]);
    int rc = sqlite3_step(st);
    qint64 rowid = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : InvalidBookmark;
    // The cached statement is reset before failLast can raise, so it is ready for the next call
    // even after an error.
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        failLast();
    return rowid;
}

// An exact search matches each given value against the index field at the same position, while a
// nearest search asks lexTerm for rows at or after the key in index order. In both cases only the
// first row from firstRowid is considered, and it counts only when it is also a visible row of the
// cursor's source. found reports the outcome, and a nearest search that finds nothing moves to the
// last record.
void Table::searchKey(const QVariantList &values, bool exact, bool &found)
{
    requireActive();
    checkBrowseMode();
    if (m_indexFields.isEmpty())
        throw EngineError(ErrNoPrimaryIndex, QStringLiteral("Die Tabelle \"%1\" hat keinen Index, über den gesucht werden kann.").arg(shownName()));
    // The values form a prefix of the index: for an index of three fields, one to three values are
    // accepted, and zero or four raise.
    if (values.isEmpty() || values.size() > m_indexFields.size())
        throw EngineError(ErrGeneral, QStringLiteral("Die Suche braucht einen bis %1 Schlüsselwerte.").arg(m_indexFields.size()));
    std::vector<QVariant> binds;
    QString where;
    try {
        if (exact) {
            QStringList eq;
            for (int i = 0; i < values.size(); ++i)
                eq << equalTerm(m_indexFields[i], values[i], binds);
            where = eq.join(QLatin1String(" AND "));
        } else {
            where = lexTerm(0, values, true, true, binds);
        }
    } catch (const EngineError &) {
        // A value that cannot become a term cannot be stored in that field, so an exact search
        // simply has no match. The cursor stays where it was and beforeScroll is not fired. A
        // nearest search passes the error on.
        if (exact) {
            found = false;
            return;
        }
        throw;
    }
    if (beforeScroll)
        beforeScroll(*this);
    qint64 rowid = firstRowid(where, binds);
    found = rowid != InvalidBookmark;
    int row = found ? sourceFind(rowid) : -1;
    // A row the database holds but the cursor's source lacks or hides, for example through a
    // filter, is treated as not found.
    if (row >= 0 && visibleRowOfSource(row) >= 0) {
        moveToSourceRow(row, false);
        if (afterScroll)
            afterScroll(*this);
        return;
    }
    found = false;
    if (!exact) {
        // Nothing at or after the key: the last record.
        int n = sourceCount();
        // An empty source leaves the cursor as it was and fires no afterScroll.
        if (n > 0) {
            moveToSourceRow(n - 1, false);
            if (afterScroll)
                afterScroll(*this);
        }
    }
}

// Exact search: true only when the cursor moved onto a matching record.
bool Table::findKey(const QVariantList &values)
{
    bool found = false;
    searchKey(values, true, found);
    return found;
}

// Nearest search: the cursor ends on the first record at or after the key, or else on the last
// one.
void Table::findNearest(const QVariantList &values)
{
    bool found = false;
    searchKey(values, false, found);
}

// Starts editing the key buffer; gotoKey or gotoNearest read it back and leave that state again.
void Table::setKey() { enterSetKey(); }

// Takes the buffer's values of the index fields up to the last one that is not null, so trailing
// empty fields fall away while inner nulls stay. With index fields A, B, C and a buffer holding
// A=1 and C=3, the key is 1, null, 3; with only A=1 it is just 1. An all-null buffer gives an
// empty key, which searchKey rejects.
QVariantList Table::keyFromBuffer()
{
    QVariantList values;
    int last = -1;
    auto &buf = keyBuffer();
    for (int k = 0; k < m_indexFields.size(); ++k)
        if (!buf[size_t(m_indexFields[k])].isNull())
            last = k;
    for (int k = 0; k <= last; ++k)
        values << buf[size_t(m_indexFields[k])];
    // Set-key state is left before the search runs, so a search that raises still leaves the
    // cursor out of it.
    leaveSetKey();
    return values;
}

bool Table::gotoKey()
{
    QVariantList v = keyFromBuffer();
    return findKey(v);
}

void Table::gotoNearest()
{
    QVariantList v = keyFromBuffer();
    findNearest(v);
}

// Finds the first record, in the current index order, whose given fields equal the values. It
// returns that record's source row, -1 when there is none, or LocatedUnplaced with the record in
// unplaced. The SQL depends only on the LocateForm (which fields, how each is compared, the index
// order and the range); the values are only bound, so a repeat with the same shape reuses the
// texts built last time.
int Table::sourceLocate(const QList<int> &fields, const QVariantList &values, LocateOptions options, int,
                        LocatedRow *unplaced)
{
    LocateForm form;
    form.fields = fields;
    form.caseInsensitive = options.caseInsensitive;
    form.orderFields = m_indexFields;
    form.descending = m_index.descending;
    form.collation = m_index.collation;
    std::vector<QVariant> binds;
    for (int k = 0; k < fields.size(); ++k) {
        const FieldDef &f = m_file->def().fields[fields[k]];
        const QVariant &v = values[k];
        // For text fields, an empty or null value tests IS NULL (term -1). A partial key compares
        // only as many leading characters as the value has, so "Mül" gives substr(col,1,3) = ?.
        // Otherwise the whole column is compared (term 0).
        if (f.type == FieldType::String || f.type == FieldType::Memo) {
            QString s = v.isNull() ? QString() : v.toString();
            if (s.isEmpty()) {
                form.terms.push_back(-1);
                continue;
            }
            form.terms.push_back(options.partialKey ? int(s.size()) : 0);
            binds.push_back(s);
            continue;
        }
        QVariant b;
        // A value that cannot be converted to the field's stored form can match no row, so the
        // result is -1 without any query.
        try {
            b = bindable(fields[k], v);
        } catch (const EngineError &) {
            return -1;
        }
        // A null non-text value tests IS NULL and binds nothing.
        form.terms.push_back(b.isNull() ? -1 : 0);
        if (!b.isNull())
            binds.push_back(b);
    }
    std::vector<QVariant> all;
    form.range = rangeWhere(all);
    all.insert(all.end(), binds.begin(), binds.end());
    // Both SQL texts are rebuilt only when none exist yet or the shape differs from the last
    // locate.
    if (m_locateFirst.isEmpty() || !(form == m_locateForm)) {
        QStringList terms;
        if (!form.range.isEmpty())
            terms << form.range;
        for (int k = 0; k < fields.size(); ++k) {
            const FieldDef &f = m_file->def().fields[fields[k]];
            const QString col = quoteIdent(f.name);
            const int term = form.terms[size_t(k)];
            if (term < 0) {
                terms << col + QLatin1String(" IS NULL");
                continue;
            }
            QString lhs = term > 0 ? QStringLiteral("substr(%1,1,%2)").arg(col).arg(term) : col;
            if (options.caseInsensitive && (f.type == FieldType::String || f.type == FieldType::Memo))
                lhs += QLatin1String(" COLLATE TARVO_NOCASE");
            terms << lhs + QLatin1String(" = ?");
        }
        const QString where = terms.join(QLatin1String(" AND "));
        m_locateFirst = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                            .arg(recordColumns(), m_sqlTable, where, orderBy());
        // Same condition and order as the first query, but rowids only, for walking past matches
        // the cursor cannot show.
        m_locateAll = QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3").arg(m_sqlTable, where, orderBy());
        m_locateForm = std::move(form);
        finalizeLocate();
    }
    // Both statements have the same placeholders in the same order, range binds first, so one list
    // serves them both.
    auto bindAll = [&](sqlite3_stmt *st) {
        for (size_t i = 0; i < all.size(); ++i)
            bindValue(st, int(i) + 1, all[i]);
    };

    // The first match in order, with its record: one statement, which
    // SQLite may run as one pass over the table keeping the first row,
    // instead of walking the index and reading every row it passes.
    std::vector<QVariant> record;
    qint64 firstId = 0;
    {
        sqlite3_stmt *st = locateStatement(m_locateFirstStmt, m_locateFirst);
        bindAll(st);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            firstId = sqlite3_column_int64(st, 0);
            readRecord(st, record);
        }
        sqlite3_reset(st);
        // No match at all gives -1, with the statement already reset.
        if (rc == SQLITE_DONE)
            return -1;
        if (rc != SQLITE_ROW)
            failLast();
    }
    // Its place in the order: at hand among the ids read so far; else it
    // would cost reading the ids of every row before it, which is left to
    // when the place is needed (a search after a search needs none).
    ensureOrder();
    // A result is left unplaced only when the caller accepts one, the order is not fully read and
    // the id is not among the ids read so far. In that case the record is kept with its id, index
    // name and index key values, from which its place is worked out later.
    if (unplaced && !m_orderComplete && loadedPos(firstId) < 0) {
        closeWalk(); // the cursor leaves the walk, as when it reads a row away from it
        m_unplacedId = firstId;
        m_unplacedIndex = m_indexName;
        m_unplacedOrderKept = true;
        m_unplacedKey.clear();
        for (int fi : std::as_const(m_indexFields))
            m_unplacedKey.push_back(record[size_t(fi)]);
        unplaced->key = firstId;
        unplaced->values = std::move(record);
        return LocatedUnplaced;
    }
    int result = sourceFind(firstId);
    if (result >= 0 && visibleRowOfSource(result) >= 0) {
        // The record is the one the cursor reads next.
        clearBlock();
        // The block then holds just this record, starting at its row, so the record read by the
        // first query is not read again.
        m_blockStart = result;
        m_block.push_back(std::move(record));
        return result;
    }

    // Filtered out, or not among the rows the cursor has: the next match.
    sqlite3_stmt *st = locateStatement(m_locateAllStmt, m_locateAll);
    bindAll(st);
    result = -1;
    int rc;
    // Takes the first match in order that is a visible source row; the result stays -1 when the
    // walk ends without one.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        int row = sourceFind(sqlite3_column_int64(st, 0));
        if (row >= 0 && visibleRowOfSource(row) >= 0) {
            result = row;
            break;
        }
    }
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        failLast();
    return result;
}

bool Table::locate(const QString &keyFields, const QVariantList &values, LocateOptions options)
{
    return DataSet::locate(keyFields, values, options);
}

} // namespace engine

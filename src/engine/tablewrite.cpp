// A table cursor's writes: posting and deleting records, and keeping the
// order of the row ids read in step with them without reading it again.
#include "engine/table.h"

#include "engine/session.h"
#include "engine/sqlutil.h"
#include "engine/tablefile.h"

namespace engine {

// Reads the index field values of one row through a statement whose SQL is built once and then
// cached. Returns an empty key when there is no index.
std::vector<QVariant> Table::keyOf(qint64 rowid)
{
    std::vector<QVariant> key;
    if (m_indexFields.isEmpty())
        return key;
    if (m_keySql.isEmpty()) {
        QStringList cols;
        for (int fi : m_indexFields)
            cols << quoteIdent(m_file->def().fields[fi].name);
        m_keySql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(cols.join(QLatin1Char(',')), m_sqlTable);
    }
    sqlite3_stmt *st = cached(m_keySql);
    sqlite3_bind_int64(st, 1, rowid);
    if (sqlite3_step(st) == SQLITE_ROW)
        for (int k = 0; k < m_indexFields.size(); ++k)
            key.push_back(readColumn(st, k, m_file->def().fields[m_indexFields[k]].type));
    sqlite3_reset(st);
    // A row that is not found leaves the key empty; resizing pads it with nulls to the index's
    // length, so compareKeys can read every position.
    key.resize(size_t(m_indexFields.size()));
    return key;
}

// Orders two rows by their index keys, field by field, each by its type, with text compared by the
// index collation; a null sorts before any value. Descending flips only the key result. Equal keys
// fall back to the rowids, always ascending, so two distinct rows never compare equal: keys "Abc"
// with rowids 4 and 9 give -1.
int Table::compareKeys(const std::vector<QVariant> &a, qint64 ra, const std::vector<QVariant> &b, qint64 rb) const
{
    for (int k = 0; k < m_indexFields.size(); ++k) {
        const QVariant &x = a[size_t(k)], &y = b[size_t(k)];
        int c = 0;
        if (x.isNull() || y.isNull()) {
            c = x.isNull() == y.isNull() ? 0 : (x.isNull() ? -1 : 1);
        } else {
            switch (m_file->def().fields[m_indexFields[k]].type) {
            case FieldType::String:
            case FieldType::Memo:
                c = compareText(m_index.collation, x.toString(), y.toString());
                break;
            case FieldType::Float:
                c = x.toDouble() < y.toDouble() ? -1 : x.toDouble() > y.toDouble() ? 1 : 0;
                break;
            case FieldType::Date:
                c = x.toDate() < y.toDate() ? -1 : x.toDate() > y.toDate() ? 1 : 0;
                break;
            case FieldType::Graphic:
                c = x.toByteArray() < y.toByteArray() ? -1 : x.toByteArray() > y.toByteArray() ? 1 : 0;
                break;
            default:
                c = x.toLongLong() < y.toLongLong() ? -1 : x.toLongLong() > y.toLongLong() ? 1 : 0;
            }
        }
        if (c != 0)
            return m_index.descending ? -c : c;
    }
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}

// Returns the lower bound of (key, rowid) in m_order, the first position whose row does not sort
// before it. Each probe reads that row's key through keyOf, so an order of 1000 ids costs about
// ten queries.
size_t Table::placeOf(const std::vector<QVariant> &key, qint64 rowid)
{
    size_t lo = 0, hi = m_order.size();
    // Appending in key order (a bulk load) needs one comparison.
    if (hi > 0 && compareKeys(keyOf(m_order.back()), m_order.back(), key, rowid) < 0)
        lo = hi;
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (compareKeys(keyOf(m_order[mid]), m_order[mid], key, rowid) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Puts a written row into the order by binary search on its key, instead of
// reading the whole order again.
void Table::placeRow(qint64 rowid)
{
    // A negative m_counted is left alone; otherwise the count follows the write.
    if (m_counted >= 0)
        ++m_counted;
    std::vector<QVariant> key = keyOf(rowid);
    // Beyond the ids read so far: it comes with a later block.
    if (!m_orderComplete && (m_order.empty() || compareKeys(keyOf(m_order.back()), m_order.back(), key, rowid) < 0)) {
        clearBlock();
        m_posMapValid = false;
        m_hintPos = -1;
        return;
    }
    const size_t lo = placeOf(key, rowid);
    m_order.insert(m_order.begin() + std::ptrdiff_t(lo), rowid);
    clearBlock();
    m_posMapValid = false;
    // The hint remembers where the written row now lies.
    m_hintKey = rowid;
    m_hintPos = int(lo);
}

// Takes a row out of the order if its id was read; the cached block, the position map and the hint
// are dropped either way.
void Table::removeRow(qint64 rowid)
{
    if (m_counted >= 0)
        --m_counted;
    int pos = loadedPos(rowid);
    if (pos >= 0)
        m_order.erase(m_order.begin() + pos);
    clearBlock();
    m_posMapValid = false;
    m_hintPos = -1;
}

// Inserts a record with all of its fields, or updates only the changed fields of row key, and
// returns the rowid. An update that changes nothing writes nothing and returns key. The order is
// mended in place only when this write alone changed the file; otherwise it is dropped to be read
// again.
qint64 Table::sourceWrite(bool inserting, qint64 key, const QVariant *values, const std::vector<bool> &changed)
{
    if (!canModify())
        throw EngineError(ErrReadOnly, QStringLiteral("Die Tabelle \"%1\" ist schreibgeschützt und kann nicht geändert werden.").arg(shownName()));
    const TableDef &def = m_file->def();
    const int n = int(def.fields.size());
    // An insert always moves the order; an update moves it only when it writes an index field.
    bool orderRelevant = inserting;
    QStringList cols;
    QList<int> written;
    for (int i = 0; i < n; ++i) {
        if (inserting || changed[size_t(i)]) {
            cols << quoteIdent(def.fields[i].name);
            written << i;
            if (m_indexFields.contains(i))
                orderRelevant = true;
        }
    }
    if (!inserting && written.isEmpty())
        return key;
    QString sql;
    if (inserting) {
        QStringList q;
        for (int k = 0; k < cols.size(); ++k)
            q << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(m_sqlTable, cols.join(QLatin1Char(',')), q.join(QLatin1Char(',')));
    } else {
        QStringList sets;
        QList<FieldType> types;
        for (int k = 0; k < cols.size(); ++k) {
            sets << cols[k] + QLatin1String("=?");
            types << def.fields[written[k]].type;
        }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(m_sqlTable, sets.join(QLatin1Char(',')));
        // When an edit has start values, unchangedTerms adds conditions that each written column
        // still holds its start value. When the file changed since the edit began, each column
        // also takes a second placeholder for its new value. The binds below follow this order: a
        // value per column, then the rowid, then per column the start value and possibly the new
        // value.
        if (!editStartValues().empty())
            sql += unchangedTerms(cols, types, m_file->generation != m_editGeneration);
    }
    quint64 genBefore = m_file->generation;
    qint64 rowid = key;
    {
        Session::Transaction tx(session());
        session().admitWrite(*m_file);
        sqlite3_stmt *st = cached(sql);
        int p = 1;
        for (int i : written)
            bindValue(st, p++, storedForm(def.fields[i].type, values[i]));
        if (!inserting) {
            sqlite3_bind_int64(st, p++, key);
            if (!editStartValues().empty())
                for (int i : written) {
                    bindValue(st, p++, storedForm(def.fields[i].type, editStartValues()[size_t(i)]));
                    if (m_file->generation != m_editGeneration)
                        bindValue(st, p++, storedForm(def.fields[i].type, values[i]));
                }
        }
        stepDone(st, values);
        if (inserting) {
            rowid = sqlite3_last_insert_rowid(session().handle());
        } else if (sqlite3_changes(session().handle()) == 0) {
            sourceCheckExists(key); // throws when the record is gone
            throw recordChanged(shownName());
        }
        clearRowCache();
        sourceForget(rowid);
        // The order is mended inside the transaction: its reads cost no locking.
        bool onlyOurs = m_file->generation == genBefore + 1 && m_seenGen == genBefore;
        m_seenGen = m_file->generation;
        if (!onlyOurs || m_rangeOn || !m_orderValid) {
            invalidateOrder();
            rowsInvalidated();
        } else if (orderRelevant) {
            // An update that writes a key field moves the row: out of its old place, then into the
            // new one.
            if (!inserting)
                removeRow(rowid);
            placeRow(rowid);
            rowsInvalidated();
        }
        tx.commit();
    }
    return rowid;
}

// Deletes row key and keeps the order in step as sourceWrite does, except that the order is mended
// after the commit.
void Table::sourceDelete(qint64 key)
{
    if (!canModify())
        throw EngineError(ErrReadOnly, QStringLiteral("Die Tabelle \"%1\" ist schreibgeschützt und kann nicht geändert werden.").arg(shownName()));
    quint64 genBefore = m_file->generation;
    {
        Session::Transaction tx(session());
        session().admitWrite(*m_file);
        sqlite3_stmt *st = cached(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(m_sqlTable));
        sqlite3_bind_int64(st, 1, key);
        stepDone(st);
        if (sqlite3_changes(session().handle()) == 0) {
            // The row is gone already (a statement of the same change removed
            // it, or another user did): what the delete wants holds, and the
            // view only has to follow.
            tx.commit();
            m_seenGen = m_file->generation;
            invalidateOrder();
            rowsInvalidated();
            return;
        }
        tx.commit();
    }
    bool onlyOurs = m_file->generation == genBefore + 1 && m_seenGen == genBefore;
    m_seenGen = m_file->generation;
    if (onlyOurs && m_orderValid)
        removeRow(key);
    else
        invalidateOrder();
    rowsInvalidated();
}

} // namespace engine

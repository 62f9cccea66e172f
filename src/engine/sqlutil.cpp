/*
 * Turns names, literals and field types into SQLite text, wraps a prepared statement, and moves
 * values between QVariant and SQLite in both directions. Writes go through storedForm and
 * bindValue, and reads go through readColumn; Stmt uses the same two helpers for its parameters
 * and columns. unchangedTerms builds WHERE terms whose parameters take earlier column values, so a
 * change can require that a row still holds them. releaseAtEventLoop defers a cleanup to the next
 * event-loop turn and runs it at most once per pending flag.
 */
#include "engine/sqlutil.h"

#include "engine/engineerror.h"

#include <QCoreApplication>
#include <QDate>
#include <QTimer>

namespace engine {

// The translator quotes every name it writes: one allocation for a name
// without quotes in it.
QString quoteIdent(const QString &name)
{
    // Example: a"b becomes "a""b". The reserved room fits exactly when the name has no quote in
    // it.
    QString s;
    s.reserve(name.size() + 2);
    s.append(QLatin1Char('"'));
    if (name.contains(QLatin1Char('"'))) {
        QString q = name;
        q.replace(QLatin1Char('"'), QLatin1String("\"\""));
        s.append(q);
    } else {
        s.append(name);
    }
    s.append(QLatin1Char('"'));
    return s;
}

// Example: it's becomes 'it''s'. Doubling the quote is SQLite's only escape inside a literal.
QString quoteLiteral(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Date, String, Memo and any other type fall to TEXT, which fits the ISO text that bindValue and
// storedForm write for dates.
QString columnType(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        return QStringLiteral("INTEGER");
    case FieldType::Float:
        return QStringLiteral("REAL");
    case FieldType::Graphic:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");
    }
}

QString collationName(Collation c)
{
    switch (c) {
    case Collation::German: return QStringLiteral("TARVO_DE");
    case Collation::NoCase: return QStringLiteral("TARVO_NOCASE");
    default: return QStringLiteral("BINARY");
    }
}

// The reverse of collationName. Any name it does not know, BINARY included, gives Binary.
Collation collationFromName(const QString &name)
{
    if (name == QLatin1String("TARVO_DE"))
        return Collation::German;
    if (name == QLatin1String("TARVO_NOCASE"))
        return Collation::NoCase;
    return Collation::Binary;
}

// A linear search over the nine types by their names. With no match it returns String and sets *ok
// to false; ok may be null.
FieldType fieldTypeFromName(const QString &name, bool *ok)
{
    static const FieldType all[] = {FieldType::String, FieldType::SmallInt, FieldType::Integer,
                                    FieldType::LargeInt, FieldType::Boolean, FieldType::Float,
                                    FieldType::Date, FieldType::Memo, FieldType::Graphic};
    for (FieldType t : all)
        if (fieldTypeName(t) == name) {
            if (ok) *ok = true;
            return t;
        }
    if (ok) *ok = false;
    return FieldType::String;
}

// When preparing fails, the message is kept in m_error and m_stmt stays null, with SQLite's code
// left in m_rc.
Stmt::Stmt(sqlite3 *db, const QString &sql)
{
    QByteArray u = sql.toUtf8();
    m_rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &m_stmt, nullptr);
    if (m_rc != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Stmt::~Stmt()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

void Stmt::bind(int i, const QVariant &v) { bindValue(m_stmt, i, v); }

int Stmt::step()
{
    m_rc = sqlite3_step(m_stmt);
    return m_rc;
}

QVariant Stmt::column(int i, FieldType type) const { return readColumn(m_stmt, i, type); }

// A SQL NULL gives a null QString. The length comes from the byte count rather than from a
// terminating zero.
QString Stmt::text(int i) const
{
    auto p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)) : QString();
}

qint64 Stmt::integer(int i) const { return sqlite3_column_int64(m_stmt, i); }

// i is SQLite's 1-based parameter index. Every integer kind is bound as a 64-bit integer, and
// SQLITE_TRANSIENT makes SQLite copy the text or blob, since the local QByteArray dies at the end
// of its case.
void bindValue(sqlite3_stmt *st, int i, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate: {
        QByteArray s = v.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, i, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        QByteArray s = v.toString().toUtf8();
        sqlite3_bind_text(st, i, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Nothing happens without an application object or while a release is already pending. The timer
// holds only a weak pointer, so once the owner drops `pending` the release is skipped. The flag is
// cleared before release runs, so release may schedule another one.
void releaseAtEventLoop(std::shared_ptr<bool> &pending, std::function<void()> release)
{
    if (!QCoreApplication::instance() || (pending && *pending))
        return;
    if (!pending)
        pending = std::make_shared<bool>(false);
    *pending = true;
    std::weak_ptr<bool> owner = pending;
    QTimer::singleShot(0, QCoreApplication::instance(), [owner, release = std::move(release)] {
        if (const auto p = owner.lock()) {
            *p = false;
            release();
        }
    });
}

// SmallInt and Integer are narrowed to int. Date text that is not valid ISO form reads as a null
// variant, as a SQL NULL does.
QVariant readColumn(sqlite3_stmt *st, int i, FieldType type)
{
    // The column's value read through one call (each sqlite3_column_* call
    // takes the connection's mutex); a connection is used by one thread.
    sqlite3_value *v = sqlite3_column_value(st, i);
    int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
        return QVariant(int(sqlite3_value_int64(v)));
    case FieldType::LargeInt:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case FieldType::Boolean:
        return QVariant(sqlite3_value_int64(v) != 0);
    case FieldType::Float:
        return QVariant(sqlite3_value_double(v));
    case FieldType::Date: {
        auto p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        QDate d = QDate::fromString(QString::fromLatin1(p, sqlite3_value_bytes(v)), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Graphic: {
        auto p = static_cast<const char *>(sqlite3_value_blob(v));
        return QVariant(QByteArray(p, sqlite3_value_bytes(v)));
    }
    default: {
        auto p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        // Decoded into the variant's own string: no copy of the text and no
        // reference counting on the way.
        QVariant out{QString()};
        *static_cast<QString *>(out.data()) = QString::fromUtf8(p, sqlite3_value_bytes(v));
        return out;
    }
    }
}

// Each column adds one " AND" term, binding one value, or two when orNew is set, in column order.
// For a String column N without orNew this gives AND coalesce("N",'') IS coalesce(?,''), so NULL
// and the empty text count as equal. A column past the end of types gets QList::value's default
// FieldType.
QString unchangedTerms(const QStringList &quotedColumns, const QList<FieldType> &types, bool orNew)
{
    QString terms;
    for (qsizetype i = 0; i < quotedColumns.size(); ++i) {
        const FieldType t = types.value(i);
        const bool text = t == FieldType::String || t == FieldType::Memo;
        if (orNew)
            terms += text ? QStringLiteral(" AND coalesce(%1,'') IN (coalesce(?,''), coalesce(?,''))").arg(quotedColumns[i])
                          : QStringLiteral(" AND (%1 IS ? OR %1 IS ?)").arg(quotedColumns[i]);
        else
            terms += text ? QStringLiteral(" AND coalesce(%1,'') IS coalesce(?,'')").arg(quotedColumns[i])
                          : QStringLiteral(" AND %1 IS ?").arg(quotedColumns[i]);
    }
    return terms;
}

// Booleans become 1 or 0 and dates become ISO text, the forms the table holds. A bound value
// therefore compares equal to a stored one.
QVariant storedForm(FieldType type, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Boolean: return QVariant(v.toBool() ? 1 : 0);
    case FieldType::Date: return QVariant(v.toDate().toString(Qt::ISODate));
    default: return v;
    }
}

} // namespace engine

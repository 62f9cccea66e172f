#include "engine/bulkappend.h"

#include "engine/engineerror.h"
#include "engine/field.h"
#include "engine/session.h"
#include "engine/sqlutil.h"
#include "engine/tablefile.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Holds the table file for the append: attached to the session and, against
// other processes, opened exclusively; given back however the append ends.
class ExclusiveUse {
public:
    ExclusiveUse(Session &session, const QString &path) : m_session(session), m_file(session.attach(path))
    {
        if (m_file->tableUsers > 0 || m_file->attachUsers > 1) {
            m_session.release(m_file);
            throw EngineError(ErrInUse, QStringLiteral("Die Tabelle \"%1\" ist noch geöffnet; es können keine Datensätze in einem Zug angefügt werden.")
                                            .arg(nativeName(path)));
        }
        if (!m_file->lockOpen(true)) {
            m_session.release(m_file);
            throw EngineError(ErrInUse, QStringLiteral("Die Tabelle \"%1\" wird von einem anderen Benutzer verwendet und kann nicht exklusiv geöffnet werden.")
                                            .arg(nativeName(path)));
        }
        m_file->exclusiveHeld = true;
    }
    ~ExclusiveUse()
    {
        m_file->exclusiveHeld = false;
        m_file->lockOpen(false);
        m_session.release(m_file);
    }
    ExclusiveUse(const ExclusiveUse &) = delete;
    ExclusiveUse &operator=(const ExclusiveUse &) = delete;

    TableFile &file() const { return *m_file; }

private:
    Session &m_session;
    std::shared_ptr<TableFile> m_file;
};

// The built indexes of the file, as the store names them in its schema.
QStringList builtIndexes(Session &session, const TableFile &file)
{
    Stmt st(session.handle(), QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='index' AND tbl_name='data' AND sql IS NOT NULL")
                                  .arg(quoteIdent(file.alias())));
    if (!st.ok())
        session.fail(st.rc(), st.error(), &file);
    QStringList names;
    while (st.step() == SQLITE_ROW)
        names << st.text(0);
    return names;
}

// One column of the insert: its field's rules and the stored form of its
// default.
struct Column {
    const Field *field;
    QVariant storedDefault;
};

bool hasSurrogate(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// Binds the values a table's rows mostly hold as the field's conversion
// and the stored form would bind them: a text into a text field, a whole
// number into a number field it fits, a truth value into a logical field,
// bytes into a picture field. Returns false, having bound nothing, for any
// other value, and for an empty one, which takes the field's default.
bool bindDirect(sqlite3_stmt *st, int param, const Column &c, const BulkValue &v)
{
    const FieldType type = c.field->dataType();
    switch (v.kind) {
    case BulkValue::Text: {
        if (type != FieldType::String && type != FieldType::Memo)
            return false;
        QStringView text = v.text;
        if (text.isEmpty())
            return false;
        if (type == FieldType::String && c.field->size() > 0 && text.size() > c.field->size())
            text.truncate(c.field->size());
        // A text with surrogates is encoded as QString::toUtf8 encodes it.
        if (hasSurrogate(text))
            return false;
        // Its characters stay until the next row is asked for, after this
        // row's step; SQLite encodes them as UTF-8 itself.
        sqlite3_bind_text16(st, param, text.utf16(), int(text.size() * 2), SQLITE_STATIC);
        return true;
    }
    case BulkValue::Number: {
        const int n = v.number;
        if (!(type == FieldType::Integer || type == FieldType::LargeInt || (type == FieldType::SmallInt && n >= -32768 && n <= 32767)))
            return false;
        sqlite3_bind_int64(st, param, n);
        return true;
    }
    case BulkValue::Truth:
        if (type != FieldType::Boolean)
            return false;
        sqlite3_bind_int64(st, param, v.number);
        return true;
    case BulkValue::Other: {
        if (v.other.typeId() != QMetaType::QByteArray)
            return false;
        const QByteArray &bytes = *static_cast<const QByteArray *>(v.other.constData());
        if (type != FieldType::Graphic || bytes.isEmpty())
            return false;
        sqlite3_bind_blob(st, param, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return true;
    }
    default:
        return false;
    }
}

// Drops the built indexes and inserts the rows; inside the caller's
// transaction.
int appendRows(Session &session, TableFile &file, std::vector<Column> &columns, const BulkValueSource &next)
{
    session.admitWrite(file);
    const QString schema = quoteIdent(file.alias());
    for (const QString &index : builtIndexes(session, file))
        session.execOn(session.handle(), QStringLiteral("DROP INDEX %1.%2").arg(schema, quoteIdent(index)), &file);
    const int n = int(columns.size());
    QStringList cols, marks;
    for (const Column &c : columns) {
        cols << quoteIdent(c.field->fieldName());
        marks << QStringLiteral("?");
    }
    Stmt insert(session.handle(), QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                      .arg(Session::sqlTableName(file), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    if (!insert.ok())
        session.fail(insert.rc(), insert.error(), &file);
    int count = 0;
    std::vector<BulkValue> row;
    while (next(row)) {
        for (int i = 0; i < n; ++i) {
            Column &c = columns[size_t(i)];
            const bool given = size_t(i) < row.size() && row[size_t(i)].kind != BulkValue::Empty;
            if (given && bindDirect(insert.get(), i + 1, c, row[size_t(i)]))
                continue;
            const Field &f = *c.field;
            if (given) {
                const QVariant v = f.convert(row[size_t(i)].variant());
                if (!v.isNull()) {
                    insert.bind(i + 1, storedForm(f.dataType(), v));
                    continue;
                }
            }
            if (c.storedDefault.isNull() && f.required())
                throw EngineError(ErrRequired, QStringLiteral("Das Feld \"%1\" muss einen Wert haben (Datensatz %2 der Tabelle \"%3\").")
                                                   .arg(f.fieldName())
                                                   .arg(count + 1)
                                                   .arg(nativeName(file.path())));
            if (c.storedDefault.isNull())
                sqlite3_bind_null(insert.get(), i + 1);
            else
                insert.bind(i + 1, c.storedDefault);
        }
        if (insert.step() != SQLITE_DONE) {
            const int ext = sqlite3_extended_errcode(session.handle());
            const QString message = QString::fromUtf8(sqlite3_errmsg(session.handle()));
            sqlite3_reset(insert.get());
            session.fail(ext, message, &file);
        }
        sqlite3_reset(insert.get());
        ++count;
    }
    return count;
}

} // namespace

void BulkValue::setOther(QVariant v)
{
    kind = Other;
    other = std::move(v);
}

QVariant BulkValue::variant() const
{
    switch (kind) {
    case Empty: return QVariant();
    case Number: return QVariant(number);
    case Truth: return QVariant(number != 0);
    case Text: return QVariant(text.toString());
    case Other: break;
    }
    return other;
}

int bulkAppend(Session &session, const QString &path, const BulkRowSource &next)
{
    // The variants are handed on as values: an int, a bool and a text by
    // their kind, an invalid one as empty, any other as it is.
    QVariantList variants;
    return bulkAppendValues(session, path, [&](std::vector<BulkValue> &row) {
        variants.clear();
        if (!next(variants))
            return false;
        row.resize(size_t(variants.size()));
        for (qsizetype i = 0; i < variants.size(); ++i) {
            const QVariant &v = variants[i];
            BulkValue &b = row[size_t(i)];
            switch (v.typeId()) {
            case QMetaType::UnknownType: b.setEmpty(); break;
            case QMetaType::Int: b.setNumber(*static_cast<const int *>(v.constData())); break;
            case QMetaType::Bool: b.setTruth(*static_cast<const bool *>(v.constData())); break;
            case QMetaType::QString: b.setText(*static_cast<const QString *>(v.constData())); break;
            default: b.setOther(v); break;
            }
        }
        return true;
    });
}

int bulkAppendValues(Session &session, const QString &path, const BulkValueSource &next)
{
    ExclusiveUse use(session, path);
    TableFile &file = use.file();
    // A copy: the definition is read again when the indexes are rebuilt.
    const TableDef def = file.def();
    const int n = int(def.fields.size());
    // The field rules of a post, without a data set around them.
    std::vector<std::unique_ptr<Field>> fields;
    for (int i = 0; i < n; ++i)
        fields.push_back(std::make_unique<Field>(nullptr, i, def.fields[i], false));
    std::vector<Column> columns(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Column &c = columns[size_t(i)];
        c.field = fields[size_t(i)].get();
        if (!def.fields[i].defaultValue.isNull())
            c.storedDefault = storedForm(c.field->dataType(), c.field->convert(def.fields[i].defaultValue));
    }
    std::vector<IndexDef> rebuild;
    if (file.hasPrimaryIndex())
        rebuild.push_back(def.primaryIndex());
    for (const IndexDef &ix : def.indexes)
        if (file.indexUsable(ix.name))
            rebuild.push_back(ix);

    // The appended rows stay in memory until the commit instead of being
    // spilled and read back to build the indexes.
    CacheSizeFor cache(file, -64 * 1024);
    session.startTransaction();
    int count = 0;
    try {
        count = appendRows(session, file, columns, next);
        // Building an index over the finished rows sorts them once; a
        // unique key taken twice shows here and refuses the whole append.
        for (const IndexDef &ix : rebuild) {
            try {
                addIndexAttached(session, file, ix);
            } catch (const EngineError &e) {
                if (e.code() != ErrKeyViolation)
                    throw;
                throw EngineError(ErrKeyViolation, e.message().chopped(e.message().endsWith(QLatin1Char('.')) ? 1 : 0)
                                                       + QStringLiteral(" (Tabelle \"%1\").").arg(nativeName(file.path())));
            }
        }
        session.commit();
    } catch (...) {
        // The error that stopped the append is the one the caller shows; a
        // failing rollback would only hide it.
        try {
            session.rollback();
            file.reload(); // the dropped indexes are back
        } catch (const EngineError &) {
        }
        throw;
    }
    return count;
}

} // namespace engine

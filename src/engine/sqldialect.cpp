/*
 * Holds the dialect's helpers that sit outside the lexer, parser and translator: type classes,
 * field look-up, error messages with their place, date constants and typed dates, and table paths
 * made absolute and found on disk. It also holds the three entry points that run the lexer over a
 * statement's lines. translate parses the whole statement and hands the tree to the Translator,
 * then measures how deep the SQL it wrote nests. parameterNames and statementKind only tokenize,
 * and they still answer when the text fails to tokenize.
 */
#include "engine/sqldialect.h"

#include "engine/sqllexer.h"
#include "engine/sqlstatement.h"
#include "engine/sqltranslator.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSet>

#include <vector>

namespace engine::sql {

bool isTextType(ValueType t)
{
    return t == ValueType::Text || t == ValueType::Memo;
}

bool isNumericType(ValueType t)
{
    return t == ValueType::Integer || t == ValueType::Float;
}

// Returns the first field whose name matches without regard to letter case; the size test skips
// most names before the comparison. The pointer points into fields and holds only while that list
// is unchanged.
const FieldInfo *TableInfo::field(const QString &name) const
{
    for (const FieldInfo &f : fields)
        if (f.name.size() == name.size() && f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

static QString composeMessage(const QString &problem, int line, int column)
{
    if (line <= 0)
        return problem;
    return QStringLiteral("%1 (Zeile %2, Spalte %3)").arg(problem).arg(line).arg(column);
}

SqlError::SqlError(const QString &message, int line, int column)
    : std::runtime_error(composeMessage(message, line, column).toStdString())
    , m_message(composeMessage(message, line, column))
    , m_problem(message)
    , m_line(line)
    , m_column(column)
{
}

QString dateToStorage(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate parseDateConstant(const QString &text)
{
    const QString t = text.trimmed();
    // Accepts only digits, between minLen and maxLen of them; any other character turns *ok false
    // and the number 0 is returned.
    auto number = [](QStringView s, int minLen, int maxLen, bool *ok) {
        *ok = s.size() >= minLen && s.size() <= maxLen;
        for (QChar c : s)
            if (c < u'0' || c > u'9')
                *ok = false;
        return *ok ? s.toInt() : 0;
    };
    bool ok1 = false, ok2 = false, ok3 = false;
    int d = 0, m = 0, y = 0;
    // The separator picks the order: "12/31/2024" is month/day/year, "31.12.2024" day.month.year,
    // "2024-12-31" year-month-day. A text without exactly two of one of them leaves the flags
    // false and gives an invalid date.
    if (t.count(u'/') == 2) {
        const QStringList p = t.split(u'/');
        m = number(p[0], 1, 2, &ok1);
        d = number(p[1], 1, 2, &ok2);
        y = number(p[2], 4, 4, &ok3);
    } else if (t.count(u'.') == 2) {
        const QStringList p = t.split(u'.');
        d = number(p[0], 1, 2, &ok1);
        m = number(p[1], 1, 2, &ok2);
        y = number(p[2], 4, 4, &ok3);
    } else if (t.count(u'-') == 2) {
        const QStringList p = t.split(u'-');
        y = number(p[0], 4, 4, &ok1);
        m = number(p[1], 1, 2, &ok2);
        d = number(p[2], 1, 2, &ok3);
    }
    if (!(ok1 && ok2 && ok3))
        return {};
    // Numbers out of range, such as month 13 or "02/30/2024", give an invalid QDate.
    return QDate(y, m, d);
}

QDate parseGermanDate(const QString &text)
{
    // The two separators may differ ("1.2-2024" matches) and spaces around them are allowed; the
    // expression is built once for all calls.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})\\s*[./-]\\s*(\\d{1,2})\\s*[./-]\\s*(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // Two-digit years: 29 becomes 2029, 30 becomes 1930.
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, month, day);
}

QString tablePathOf(const QString &written, const QString &databaseFolder)
{
    QString p = written.trimmed();
    // Example: "daten\kunden" with folder "/db" becomes "/db/daten/kunden.DB"; a name that already
    // has a suffix, such as "kunden.dbf", keeps it.
    p.replace(u'\\', u'/');
    if (!p.startsWith(u'/'))
        p = QDir(databaseFolder).filePath(p);
    p = QDir::cleanPath(p);
    if (QFileInfo(p).suffix().isEmpty())
        p += QStringLiteral(".DB");
    return p;
}

QString resolveTablePath(const QString &written, const QString &databaseFolder, bool *byLetterCase)
{
    const QString p = tablePathOf(written, databaseFolder);
    if (QFileInfo::exists(p))
        return p;
    // Names typed by hand need not match the file's letter case.
    const QFileInfo want(p);
    const QDir dir = want.dir();
    if (!dir.exists())
        return p;
    // *byLetterCase is set as soon as the exact file is missing and its folder exists, whether or
    // not another spelling turns up; the first name in the folder listing that differs only in
    // case wins.
    if (byLetterCase)
        *byLetterCase = true;
    const QStringList names = dir.entryList(QDir::Files);
    for (const QString &n : names)
        if (n.compare(want.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    return p;
}

namespace {

// How deep SQLite's parser has to nest for a text, weighted by what each
// bracket costs it (a function call or a sign more than a plain bracket).
// SQLite refuses a statement that nests too deep, so the translator refuses
// it first, with its own message.
int nestingCost(const QString &sql)
{
    std::vector<int> costs;
    int depth = 0, worst = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // Quotes are skipped up to their closing quote, a doubled quote staying inside, so
        // brackets in literals and quoted paths cost nothing.
        if (c == u'\'' || c == u'"') { // literal or quoted name: skip it
            for (++i; i < n; ++i)
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            continue;
        }
        // Example: "f((x))" costs 3 for the call bracket and 2 for the plain one, a worst depth of
        // 5; a bracket followed by SELECT always costs 6, even right after a name.
        if (c == u'(') {
            int cost = 2;
            if (i > 0 && (sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_'))
                cost = 3; // a function call
            if (i + 1 < n && sql[i + 1] == u'-')
                cost = 3; // a sign
            if (QStringView(sql).mid(i + 1, 6) == u"SELECT")
                cost = 6;
            costs.push_back(cost);
            depth += cost;
            worst = qMax(worst, depth);
        } else if (c == u')' && !costs.empty()) {
            depth -= costs.back();
            costs.pop_back();
        }
    }
    return worst;
}

} // namespace

Translation translate(const QStringList &lines, const TranslateContext &context)
{
    Lexer lexer(lines);
    ParsedStatement parsed;
    parseStatement(lexer, parsed);
    Translation out;
    Translator translator(lexer, context, out);
    translator.run(parsed.statement);
    // The check runs on the finished SQL, because the cost depends on what the translator wrote;
    // the error points at the most deeply nested expression the translator met.
    if (nestingCost(out.sql) > 80)
        lexer.fail(QStringLiteral("Der Ausdruck ist zu tief verschachtelt"), translator.deepestOffset());
    return out;
}

QStringList parameterNames(const QStringList &lines)
{
    QStringList names;
    QSet<QString> seen;
    Lexer lexer(lines);
    std::vector<Token> tokens;
    try {
        lexer.run(tokens);
    } catch (const SqlError &) {
        // The parameters before the fault still count.
    }
    for (const Token &t : tokens) {
        if (t.kind != Tok::Param)
            continue;
        // Names compare upper-cased but keep their first spelling: Nr, NR and x give Nr and x.
        const QString key = t.text.toUpper();
        if (!seen.contains(key)) {
            seen.insert(key);
            names << t.text;
        }
    }
    return names;
}

StatementKind statementKind(const QStringList &lines)
{
    Lexer lexer(lines);
    std::vector<Token> tokens;
    try {
        lexer.run(tokens);
    } catch (const SqlError &) {
        // The first word is all that counts.
    }
    // A statement that starts with a bracket, a number or nothing is a Select, as is any first
    // word not listed below; the word compares without regard to case.
    if (tokens.empty() || tokens.front().kind != Tok::Ident)
        return StatementKind::Select;
    const QString &word = tokens.front().text;
    if (word.compare(QLatin1String("UPDATE"), Qt::CaseInsensitive) == 0)
        return StatementKind::Update;
    if (word.compare(QLatin1String("DELETE"), Qt::CaseInsensitive) == 0)
        return StatementKind::Delete;
    if (word.compare(QLatin1String("INSERT"), Qt::CaseInsensitive) == 0)
        return StatementKind::Insert;
    if (word.compare(QLatin1String("ALTER"), Qt::CaseInsensitive) == 0)
        return StatementKind::AlterTable;
    return StatementKind::Select;
}

} // namespace engine::sql

QString QuoteSQLString(const QString &text)
{
    // Example: a"b becomes a""b; nothing else in the text changes.
    QString q = text;
    q.replace(u'"', QStringLiteral("\"\""));
    return q;
}

QString SQLTableRef(const QString &path)
{
    // Example: C:/x"y.DB becomes "C:/x""y.DB".
    return u'"' + QuoteSQLString(path) + u'"';
}

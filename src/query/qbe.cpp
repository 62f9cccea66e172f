/*
 * Turns a query-by-example grid into an SQL SELECT over the film, media and person tables. Column
 * kinds come from substrings of the field names, refined by a field type when one is known. They
 * drive both the Next… functions, which step a cell through its fixed choices, and CheckQBECell,
 * which turns one criteria cell into a condition and a German error text. BuildQBESelect walks the
 * selection row and the criteria rows, checks each filled cell and returns the statement lines
 * with the messages gathered; cell errors are reported but do not stop the statement.
 */
#include "query/qbe.h"

#include "engine/sqldialect.h"
#include "engine/sqlfunctions.h"
#include "query/querytext.h"

#include <QDate>
#include <QRegularExpression>

namespace query {

namespace {

// Matching is by substring and case-sensitive, so "itel" catches any name containing it; the "F."
// and "M." prefixes of joined fields cannot create a match, since no fragment holds a dot.
bool holds(const QString &field, std::initializer_list<const char *> parts)
{
    for (const char *p : parts)
        if (field.contains(QLatin1String(p)))
            return true;
    return false;
}

QString cycle(const QString &value, const QStringList &steps)
{
    // steps begins with the empty value; anything unknown starts over.
    const int i = steps.indexOf(value);
    // With {"", "X", ">", "<"}: "<" wraps to "", and an unknown "?" gives "X", the first non-empty
    // step.
    if (i < 0)
        return steps.value(1);
    return steps.value((i + 1) % int(steps.size()));
}

const QString kWrongValue = QStringLiteral(" Wert\\b für die Spalte ");

QString errorText(int gridRow, const QString &middle, const QString &field, const QString &cell,
                  const QString &more = QString())
{
    return QStringLiteral("In Zeile ") + QString::number(gridRow) + QStringLiteral(" steht ein \\Bungültiger")
           + middle + field + QStringLiteral(" : ") + cell + more;
}

bool isQuoted(const QString &v)
{
    // A lone quote character is not taken as quoted; an opening and a closing quote are needed.
    return v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'));
}

QString stripQuotes(const QString &v)
{
    return isQuoted(v) ? v.mid(1, v.size() - 2) : v;
}

QString trimRight(QString v)
{
    // Only blanks are removed, and only on the right; leading blanks and tabs stay.
    while (!v.isEmpty() && v.back() == QLatin1Char(' '))
        v.chop(1);
    return v;
}

QString quoted(const QString &v)
{
    return u'"' + QuoteSQLString(v) + u'"';
}

// A prefix of at most six letters of one of the words, letter case ignored.
bool beginsWord(const QString &v, std::initializer_list<const char *> words)
{
    // The six-letter cap still lets "FALSCH" through; "w" matches WAHR and "fa" matches FALSE.
    if (v.isEmpty() || v.size() > 6)
        return false;
    for (const char *w : words)
        if (QLatin1String(w).startsWith(v, Qt::CaseInsensitive))
            return true;
    return false;
}

QString soundCode(const QString &value)
{
    // A single letter in quotes is taken as the code itself, upper-cased.
    if (value.size() == 3 && isQuoted(value))
        return value.mid(1, 1).toUpper();
    const QString v = value.toUpper();
    QString code = v.left(1);
    // Prefix rules replace the first letter, and the containment tests below can override them:
    // "dts ES 6.1" gets T from DT, then E from ES.
    if (v.startsWith(QLatin1String("SU")))
        code = QStringLiteral("D");
    else if (v.startsWith(QLatin1String("MP")))
        code = QStringLiteral("P");
    else if (v.startsWith(QLatin1String("DT")))
        code = QStringLiteral("T");
    else if (v.startsWith(QLatin1String("DOLBY D")) || v.startsWith(QLatin1String("DI"))
             || v.startsWith(QLatin1String("DD")))
        code = QStringLiteral("A");
    // "dts 5.1" ends as T at the '5' test; "Dolby Digital 5.1" gets A from DOLBY D and keeps A
    // there, holding no DTS.
    const bool dts = v.contains(QLatin1String("DTS"));
    if (v.contains(QLatin1String("ES")))
        code = QStringLiteral("E");
    else if (v.contains(QLatin1String("EX")))
        code = QStringLiteral("X");
    else if (v.contains(QLatin1Char('6')))
        code = dts ? QStringLiteral("E") : QStringLiteral("X");
    else if (v.contains(QLatin1Char('5')))
        code = dts ? QStringLiteral("T") : QStringLiteral("A");
    return code;
}

// A whole or decimal number (a decimal comma is taken as the point), as
// the statement writes it; empty when the text is no number.
QString numberValue(const QString &v)
{
    // Accepts "12" and "-3,5" (returned as "-3.5"); rejects "3.", ".5" and exponent forms.
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    if (!re.match(v).hasMatch())
        return QString();
    QString out = v;
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

// A date in the German forms, as the dialect's date constant; empty when
// the text is no valid date.
QString dateValue(const QString &v)
{
    const QDate d = engine::sql::parseGermanDate(v);
    // A valid date goes into the statement rewritten as dd.MM.yyyy between double quotes.
    return d.isValid() ? u'"' + d.toString(QStringLiteral("dd.MM.yyyy")) + u'"' : QString();
}

} // namespace

QbeColumnKind QbeKindOf(const QString &field)
{
    QbeColumnKind k;
    // A field can carry several flags: "Medium" sets both text and mediumKind, and CheckQBECell
    // tests text first.
    k.text = holds(field, {"Medium", "itel", "Free", "Verliehen", "Name"});
    k.boolean = holds(field, {"LP", "Wide", "Frei", "MW", "SW"});
    k.memo = holds(field, {"Memo"});
    k.memoOrPicture = holds(field, {"Memo", "Grafik"});
    k.sound = holds(field, {"Ton"});
    k.category = holds(field, {"Kateg"});
    k.sex = holds(field, {"MF"});
    k.mediumKind = holds(field, {"Medium"});
    // Only the date test ignores letter case.
    k.date = field.contains(QLatin1String("datum"), Qt::CaseInsensitive);
    return k;
}

QbeColumnKind QbeKindOf(const QString &field, std::optional<engine::FieldType> type)
{
    QbeColumnKind k = QbeKindOf(field);
    if (type) {
        // A known type decides date alone, dropping the name test; flag marks Boolean fields the
        // name list missed, and both lead to the same true/false check.
        k.date = *type == engine::FieldType::Date;
        k.flag = *type == engine::FieldType::Boolean && !k.boolean;
    }
    return k;
}

QStringList QbeFields(int source, const QStringList &mediaFields, const QStringList &filmFields,
                      const QStringList &personFields)
{
    // Sources 1, 2 and 4 take one table's fields as they are; any other source prefixes film
    // fields with F. and media fields with M., the aliases BuildQBESelect writes for the join.
    switch (source) {
    case 1: return filmFields;
    case 2: return mediaFields;
    case 4: return personFields;
    default: break;
    }
    QStringList out;
    for (const QString &f : filmFields)
        out << QStringLiteral("F.") + f;
    for (const QString &f : mediaFields)
        out << QStringLiteral("M.") + f;
    return out;
}

TQbeGrid NewQbeGrid(int source, const QStringList &fields)
{
    TQbeGrid g;
    g.source = source;
    g.fields = fields;
    for (const QString &f : fields)
        g.selection << (QbeKindOf(f).memoOrPicture ? QString() : QStringLiteral("X"));
    // Three criteria rows: the first has no operator, the others join with OR.
    for (int r = 0; r < 3; ++r) {
        g.rowOps << (r == 0 ? QString() : QStringLiteral("OR"));
        g.rows << QStringList(QList<QString>(fields.size()));
    }
    return g;
}

void AddQbeRow(TQbeGrid &grid)
{
    grid.rowOps << QStringLiteral("OR");
    grid.rows << QStringList(QList<QString>(grid.fields.size()));
}

void ToggleQbeMode(TQbeGrid &grid)
{
    grid.aggregate = !grid.aggregate;
    // Selections are cleared because the plain values X, > and < and the aggregates belong to
    // different modes.
    for (QString &s : grid.selection)
        s.clear();
}

QString NextRowOperator(int criteriaRow, const QString &op)
{
    // The first row only toggles between no operator and NOT, as nothing precedes it to join with.
    if (criteriaRow == 0)
        return op.isEmpty() ? QStringLiteral("NOT") : QString();
    static const QStringList ops = {QStringLiteral("OR"), QStringLiteral("AND"), QStringLiteral("AND NOT"),
                                    QStringLiteral("OR NOT")};
    const int i = ops.indexOf(op);
    // OR, AND, AND NOT, OR NOT, then OR again; any other text restarts at OR.
    return i < 0 ? ops[0] : ops[(i + 1) % 4];
}

QString NextSelectionValue(const QString &value, bool aggregate, const QbeColumnKind &kind)
{
    if (aggregate)
        return cycle(value, {QString(), QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("MIN"),
                             QStringLiteral("MAX"), QStringLiteral("AVG")});
    // Memo and picture columns get no sort steps, only X on and off.
    if (kind.memoOrPicture)
        return value == QLatin1String("X") ? QString() : QStringLiteral("X");
    return cycle(value, {QString(), QStringLiteral("X"), QStringLiteral(">"), QStringLiteral("<")});
}

QString NextCriteriaValue(const QString &value, const QbeColumnKind &kind)
{
    // The first kind whose list holds the value (or the first kind that
    // applies, for a value none of them knows) steps it.
    QList<QStringList> lists;
    if (kind.boolean)
        lists << QStringList{QString(), QStringLiteral("true"), QStringLiteral("false")};
    if (kind.sound)
        lists << QStringList{QString(), QStringLiteral("Mono"), QStringLiteral("Hifi-Mono"), QStringLiteral("Stereo"),
                             QStringLiteral("Zweikanalton"), QStringLiteral("Dolby Surround"),
                             QStringLiteral("Dolby Digital 5.1"), QStringLiteral("Dolby Digital EX 6.1"),
                             QStringLiteral("dts 5.1"), QStringLiteral("dts ES 6.1"), QStringLiteral("MPEG Audio")};
    if (kind.sex)
        lists << QStringList{QString(), QStringLiteral("M"), QStringLiteral("F")};
    if (kind.mediumKind)
        lists << QStringList{QString(), QStringLiteral("VHS-SB"), QStringLiteral("VHS-KK"), QStringLiteral("DVD")};
    if (kind.memoOrPicture)
        lists << QStringList{QString(), QStringLiteral("NOT NULL"), QStringLiteral("NULL")};
    // A column of no listed kind keeps its value.
    if (lists.isEmpty())
        return value;
    for (const QStringList &l : lists)
        if (!value.isEmpty() && l.contains(value))
            return cycle(value, l);
    // An empty or unknown value goes to the first non-empty entry of the first list: a Boolean
    // column gets "true", a Medium column "VHS-SB".
    return cycle(value.isEmpty() ? QString() : QStringLiteral("?"), lists.first());
}

QbeCell CheckQBECell(const QString &field, const QString &cell, int gridRow, bool caseSensitive,
                     const QStringList &categoryNames, std::optional<engine::FieldType> type)
{
    const QbeColumnKind kind = QbeKindOf(field, type);
    QbeCell out;
    const QString up = cell.trimmed().toUpper();
    // The NULL forms are accepted in any kind of column, before operator parsing, and give no
    // error.
    if (up == QLatin1String("IS NULL") || up == QLatin1String("IS NOT NULL")) {
        out.condition = cell.trimmed();
        return out;
    }
    if (up == QLatin1String("NULL") || up == QLatin1String("NOT NULL")) {
        out.condition = QStringLiteral("IS ") + cell.trimmed();
        return out;
    }

    QString op, value;
    if (cell.startsWith(QLatin1String("LIKE"), Qt::CaseInsensitive)) {
        op = QStringLiteral("LIKE");
        // mid(5) skips the word and the one character after it, taken to be the blank: "LIKE
        // Bond*" leaves "Bond*"; WIE works the same with mid(4).
        value = cell.mid(5);
    } else if (cell.startsWith(QLatin1String("WIE"), Qt::CaseInsensitive)) {
        op = QStringLiteral("LIKE");
        value = cell.mid(4);
    } else if (cell.startsWith(QLatin1Char('<')) || cell.startsWith(QLatin1Char('=')) || cell.startsWith(QLatin1Char('>'))
               || cell.startsWith(QLatin1String("!="))) {
        // A two-character operator wins over its first character: "<= 5" gives "<=" and "5"; "!="
        // is only kept through the two-character test.
        op = cell.left(1);
        const QString two = cell.left(2);
        if (two == QLatin1String("<=") || two == QLatin1String("<>") || two == QLatin1String(">=")
            || two == QLatin1String("!="))
            op = two;
        int i = int(op.size());
        while (i < cell.size() && cell[i] == QLatin1Char(' '))
            ++i;
        value = cell.mid(i);
    } else {
        value = cell;
        const bool wild = value.contains(QLatin1Char('*')) || value.contains(QLatin1Char('?'))
                          || value.contains(QLatin1Char('%')) || value.contains(QLatin1Char('_'));
        op = wild ? QStringLiteral("LIKE") : QStringLiteral("=");
        if (kind.memo && op == QLatin1String("=")) {
            // Equality on a memo becomes a containment search: "Krimi " turns into "%Krimi%".
            op = QStringLiteral("LIKE");
            value = u'%' + trimRight(value) + u'%';
        }
    }
    const bool like = op == QLatin1String("LIKE");
    if (like) {
        // Both the user's * and ? and SQL's % and _ are accepted; after this only SQL wildcards
        // remain.
        value.replace(QLatin1Char('*'), QLatin1Char('%'));
        value.replace(QLatin1Char('?'), QLatin1Char('_'));
    }

    // The order of these tests matters: a field caught by text or memo never reaches the sex,
    // sound or category checks, even if its name matches them too.
    if (kind.text || kind.memo) {
        value = stripQuotes(trimRight(value));
        value = quoted(value);
        // The whole quoted value is upper-cased; BuildQBESelect wraps the field side in UPPER to
        // match.
        if (!caseSensitive)
            value = engine::sql::germanUpper(value);
        // Only an explicit comparison can reach this on a memo, since bare values were turned into
        // LIKE above.
        if (kind.memo && !like)
            out.error = errorText(gridRow, kWrongValue, field, cell,
                                  QStringLiteral("\\lb Auf Memo-Felder ist nur NULL, NOT NULL oder der LIKE "
                                                 "(WIE)-Operator anwendbar!"));
    } else if (like) {
        out.error = errorText(gridRow, kWrongValue, field, cell,
                              QStringLiteral("\\lb Der LIKE-Operator ist nur auf Texte (Strings und Memos) "
                                             "anwendbar!"));
        value = quoted(value);
    } else if (kind.sex) {
        const QString v = stripQuotes(trimRight(value)).toUpper();
        value = quoted(v);
        // "m" passes as "M"; anything other than a single M or F is an error.
        if (v != QLatin1String("M") && v != QLatin1String("F"))
            out.error = QStringLiteral("In Zeile ") + QString::number(gridRow)
                        + QStringLiteral(" steht ein \\Bungültiger Wert\\b für die Spalte MF: ") + cell
                        + QStringLiteral("\\lbEs sind nur die Werte \"M\" (männlich) oder \"F\" (weiblich) erlaubt!");
    } else if (kind.boolean || kind.flag) {
        const QString v = value.trimmed();
        // Exact TRUE or FALSE are kept as typed; shorter English or German prefixes become true or
        // false, TRUE and WAHR being tried first.
        if (v.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
            || v.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            value = v;
        else if (beginsWord(v, {"TRUE", "WAHR"}))
            value = QStringLiteral("true");
        else if (beginsWord(v, {"FALSE", "FALSCH"}))
            value = QStringLiteral("false");
        else {
            out.error = errorText(gridRow, QStringLiteral(" Wahrheitswert\\b (true/false) für die Spalte "), field,
                                  cell);
            value = quoted(v);
        }
    } else if (kind.sound) {
        const QString code = soundCode(value.trimmed());
        value = quoted(code);
        static const QString valid = QStringLiteral("ADEHMPSTXZ");
        // Each entry of the sound list in NextCriteriaValue yields one of these ten letters.
        if (code.size() != 1 || !valid.contains(code[0]))
            out.error = errorText(gridRow, kWrongValue, field, cell);
    } else if (kind.category) {
        QString v = value.trimmed();
        if (v.size() == 3 && isQuoted(v))
            v = v.mid(1, 1);
        // A longer text is looked up among at most the first 62 category names, ignoring case; an
        // unmatched name stays as typed and fails below.
        if (v.size() > 1) {
            for (int n = 1; n <= 62 && n <= categoryNames.size(); ++n) {
                if (!categoryNames[n - 1].isEmpty()
                    && engine::sql::germanUpper(categoryNames[n - 1]) == engine::sql::germanUpper(v)) {
                    v = CategoryCode(n);
                    break;
                }
            }
        }
        const QChar c = v.size() == 1 ? v[0] : QChar();
        // A digit is quoted plainly and an ASCII letter wrapped in LOWER or UPPER by its case; any
        // other text, including a non-ASCII letter or an empty value, is an error.
        if (v.size() == 1 && c.isDigit())
            value = quoted(v);
        else if (v.size() == 1 && c.isLower() && c.unicode() < 128)
            value = QStringLiteral("LOWER(") + quoted(v) + u')';
        else if (v.size() == 1 && c.isUpper() && c.unicode() < 128)
            value = QStringLiteral("UPPER(") + quoted(v) + u')';
        else {
            value = quoted(v);
            out.error = errorText(gridRow, QStringLiteral(" Wert\\b für die Kategorie-Spalte "), field, cell);
        }
    } else if (kind.memoOrPicture) {
        // Only picture fields with a non-NULL value reach this, since the NULL forms returned
        // earlier and memos took the first branch.
        out.error = errorText(gridRow, kWrongValue, field, cell,
                              QStringLiteral("\\lb In Grafik-Feldern sind nur NULL (oder IS NULL) sowie NOT NULL "
                                             "(oder IS NOT NULL) erlaubt!"));
        value = quoted(value);
    } else {
        // A number or a date: only a value of that form goes into the
        // statement; anything else stays a quoted text the engine refuses.
        const QString v = kind.date ? stripQuotes(value.trimmed()) : value.trimmed();
        // ">= 3,5" on a number field gives ">= 3.5"; a bare "7" gives "= 7".
        const QString typed = kind.date ? dateValue(v) : numberValue(v);
        if (typed.isEmpty()) {
            out.error = errorText(gridRow, kWrongValue, field, cell);
            value = quoted(value);
        } else {
            value = typed;
        }
    }
    out.condition = op + u' ' + value;
    return out;
}

QbeStatement BuildQBESelect(const TQbeGrid &grid, bool usePaths, const QueryTables &tables,
                            const QStringList &categoryNames)
{
    QbeStatement st;
    QString select = QStringLiteral("SELECT DISTINCT ");
    QStringList sort;
    bool any = false;
    for (int c = 0; c < grid.fields.size(); ++c) {
        const QString &field = grid.fields[c];
        const QString s = grid.selection.value(c).trimmed();
        if (s.isEmpty())
            continue;
        static const QStringList aggregates = {QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("MIN"),
                                               QStringLiteral("MAX"), QStringLiteral("AVG")};
        // Aggregates are accepted whatever the grid's mode; only the selection text decides.
        if (aggregates.contains(s)) {
            select += s + u'(' + field + QStringLiteral("), ");
        } else if (s == QLatin1String("X") || s == QLatin1String(">") || s == QLatin1String("<")) {
            select += field + QStringLiteral(", ");
            // Sort columns are collected in grid order, so the leftmost marked column sorts first;
            // > sorts ascending, < descending.
            if (s == QLatin1String(">"))
                sort << field;
            else if (s == QLatin1String("<"))
                sort << field + QStringLiteral(" DESC");
        } else {
            // An unknown selection drops that column with a message, but the statement is still
            // built.
            st.messages << QStringLiteral("Die Auswahlzeile enthält einen \\Bungültigen Wert\\b für die Spalte ")
                               + field + QStringLiteral(".\rDie Spalte wird nicht ausgewählt!");
            continue;
        }
        any = true;
    }
    if (!any) {
        // Nothing to select would leave "SELECT DISTIN": say so instead.
        st.messages << QStringLiteral("In der Auswahlzeile ist \\Bkeine Spalte\\b ausgewählt.\\lbMarkieren Sie "
                                      "mindestens eine Spalte (Doppelklick in die Zeile \"Auswahl\").");
        // Returns with no lines and without setting ok.
        return st;
    }
    // Removes the ", " after the last selected column.
    select.chop(2);
    st.lines << select;

    auto table = [usePaths](const QString &path, const char *word) {
        return usePaths ? SQLTableRef(path) : QLatin1String(word);
    };
    // Only the joined source opens its WHERE with the join condition, so its criteria follow as
    // "AND (" and need a closing bracket.
    const bool join = grid.source == 3;
    switch (grid.source) {
    case 2: st.lines << QStringLiteral("FROM ") + table(tables.media, "Med"); break;
    case 4: st.lines << QStringLiteral("FROM ") + table(tables.person, "Pers"); break;
    case 3:
        st.lines << QStringLiteral("FROM ") + table(tables.film, "Film") + QStringLiteral(" F , ")
                        + table(tables.media, "Med") + QStringLiteral(" M");
        st.lines << QStringLiteral("WHERE") << QStringLiteral("F.Medium = M.Medium AND F.KassNr = M.Nr") << QString();
        break;
    default: st.lines << QStringLiteral("FROM ") + table(tables.film, "Film"); break;
    }

    bool first = true;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList terms;
        const QStringList &cells = grid.rows[r];
        for (int c = 0; c < grid.fields.size(); ++c) {
            const QString cell = cells.value(c);
            if (cell.trimmed().isEmpty())
                continue;
            const QString &field = grid.fields[c];
            // r + 2 is the row number the messages show, so criteria row 0 is reported as row 2. A
            // cell with an error still adds its condition; its message goes along.
            const QbeCell qc = CheckQBECell(field, cell, r + 2, grid.caseSensitive, categoryNames,
                                            c < grid.types.size() ? std::optional(grid.types[c]) : std::nullopt);
            if (!qc.error.isEmpty())
                st.messages << qc.error;
            // The kind is taken from the name only here, without the field type.
            const QbeColumnKind kind = QbeKindOf(field);
            // A memo compared without the case option: both sides upper-cased.
            const bool upper = !grid.caseSensitive && (kind.text || kind.memo);
            // For a text field with the case option off, cell "bond*" yields UPPER(field) LIKE
            // with the upper-cased, quoted "bond%".
            terms << (upper ? QStringLiteral("UPPER(") + field + QStringLiteral(") ") : field + u' ') + qc.condition;
        }
        if (terms.isEmpty())
            continue;
        QString op = grid.rowOps.value(r).trimmed();
        QString prefix;
        if (first) {
            // The first written row opens the condition, whichever row it
            // is: a later row's OR or AND has nothing to join to, its NOT
            // stays.
            prefix = join ? QStringLiteral("AND (") : QStringLiteral("WHERE ");
            // With row 0 empty and row 1 set to "OR NOT", row 1 is written as "WHERE NOT (…)".
            if (r > 0)
                op = op.endsWith(QLatin1String("NOT")) ? QStringLiteral("NOT") : QString();
        }
        // Terms of one row join with AND; later rows have no prefix and begin with their own
        // operator, as in "OR (…)".
        st.lines << prefix + op + QStringLiteral(" (") + terms.join(QStringLiteral(" AND ")) + u')';
        first = false;
    }
    // Closes the join's "AND ("; when no row was written an empty line stands there instead.
    st.lines << (join && !first ? QStringLiteral(")") : QString());
    if (!sort.isEmpty())
        st.lines << QStringLiteral("ORDER BY ") + sort.join(QStringLiteral(", "));
    // ok is set even when messages hold cell errors, so the caller has to look at the messages.
    st.ok = true;
    return st;
}

} // namespace query

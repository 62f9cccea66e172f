/*
 * Turns one search text into the parameter values AuchInt, W, N1, Kategsuche and Kateg, and
 * supplies fixed SQL texts for films, media and persons that use those parameters. A caller
 * computes the values once with QuickSearchParamsFor and fills whichever statement it runs with
 * ApplyQuickSearchParams. From the hit counts of the searches, RouteQuickSearch picks between
 * opening one record, showing a list or reporting nothing, and QuickSearchMode turns a list route
 * into 1 to 3.
 */
#include "query/quicksearch.h"

#include "query/querytext.h"

#include "engine/query.h"
#include "engine/sqlfunctions.h"

#include <limits>

namespace query {

QuickSearchParams QuickSearchParamsFor(const QString &text, const QStringList &categoryNames)
{
    QuickSearchParams p;
    bool ok = false;
    // The text is parsed as 64 bits and counts as a number only when it fits an int. " 42 " gives
    // AuchInt true and W 42. "3000000000" parses but gives AuchInt false and W 0, which switches
    // off the SQL's integer comparisons.
    const qint64 w = text.trimmed().toLongLong(&ok);
    p.AuchInt = ok && w >= std::numeric_limits<int>::min() && w <= std::numeric_limits<int>::max();
    p.W = p.AuchInt ? w : 0;
    p.N1 = u'%' + text + u'%';
    const QString upper = engine::sql::germanUpper(text);
    // Only the first 62 names are compared, case-blind through germanUpper, and empty names never
    // match. The first equal name wins, and its 1-based number becomes the code.
    for (int c = 0; c < 62 && c < categoryNames.size(); ++c) {
        if (!categoryNames[c].isEmpty() && engine::sql::germanUpper(categoryNames[c]) == upper) {
            p.Kategsuche = true;
            p.Kateg = CategoryCode(c + 1);
            break;
        }
    }
    return p;
}

// Each value is set only if the statement has that parameter, so the same values can fill the
// person statement, which uses N1 alone.
void ApplyQuickSearchParams(engine::Query &q, const QuickSearchParams &p)
{
    if (auto *x = q.findParam(QStringLiteral("AuchInt")))
        x->setAsBoolean(p.AuchInt);
    if (auto *x = q.findParam(QStringLiteral("W")))
        x->setAsInteger(p.W);
    if (auto *x = q.findParam(QStringLiteral("N1")))
        x->setAsString(p.N1);
    if (auto *x = q.findParam(QStringLiteral("Kategsuche")))
        x->setAsBoolean(p.Kategsuche);
    if (auto *x = q.findParam(QStringLiteral("Kateg")))
        x->setAsString(p.Kateg);
}

namespace {

// The film condition, in brackets (AND binds closer than OR).
QStringList filmCondition(int freeFields)
{
    // The first opening bracket closes only at the end of the last line, so an AND that a caller
    // appends applies to the whole OR chain. Memo is compared without UPPER and so stays
    // case-sensitive.
    QStringList c = {QStringLiteral("WHERE (((:AuchInt = TRUE) AND (KassNr = :W OR FilmNr = :W OR Len = :W))"),
                     QStringLiteral("OR UPPER(Medium) LIKE UPPER(:N1) OR UPPER(Titel) LIKE UPPER(:N1)"),
                     QStringLiteral("OR UPPER(Untertitel) LIKE UPPER(:N1)")};
    for (int i = 1; i <= freeFields; ++i)
        c << QStringLiteral("OR UPPER(Free%1) LIKE UPPER(:N1)").arg(i);
    c << QStringLiteral("OR Memo LIKE :N1") << QStringLiteral("OR ((:Kategsuche = TRUE) AND (Kateg = :Kateg)))");
    return c;
}

} // namespace

QStringList QuerySSFilmLines(const QString &filmRef)
{
    const QStringList cond = filmCondition(15);
    QStringList q = {QStringLiteral("SELECT Titel + \" - \" + Untertitel AS Titel, Medium, KassNr, FilmNr"),
                     QStringLiteral("FROM ") + filmRef};
    // The two halves split on the subtitle. A subtitle that is missing or starts with ">" is
    // appended to the title without its first character; any other subtitle is joined with " - ".
    q << cond << QStringLiteral("AND Untertitel IS NOT NULL AND SUBSTRING(Untertitel FROM 1 FOR 1) <> \">\"")
      << QStringLiteral("UNION")
      << QStringLiteral("SELECT CAST(Titel + SUBSTRING(Untertitel FROM 2) AS CHAR(83)), Medium, KassNr, FilmNr")
      << QStringLiteral("FROM ") + filmRef << cond
      << QStringLiteral("AND (Untertitel IS NULL OR SUBSTRING(Untertitel FROM 1 FOR 1) = \">\")");
    return q;
}

QStringList QuerySSFilmDetailLines(const QString &filmRef)
{
    return QStringList{QStringLiteral("SELECT * FROM ") + filmRef} + filmCondition(12);
}

QStringList QuerySSKassLines(const QString &mediaRef)
{
    QStringList q = {QStringLiteral("SELECT * FROM ") + mediaRef,
                     QStringLiteral("WHERE ((:AuchInt = TRUE) AND (Nr = :W OR Len = :W))"),
                     QStringLiteral("OR UPPER(Medium) LIKE UPPER(:N1) OR UPPER(Verliehen) LIKE UPPER(:N1)")};
    for (int i = 1; i <= 5; ++i)
        q << QStringLiteral("OR UPPER(Free%1) LIKE UPPER(:N1)").arg(i);
    q << QStringLiteral("OR Memo LIKE :N1");
    return q;
}

QStringList QuerySSPersLines(const QString &personRef)
{
    QStringList q = {QStringLiteral("SELECT * FROM ") + personRef, QStringLiteral("WHERE UPPER(Name) LIKE UPPER(:N1)")};
    for (int i = 1; i <= 7; ++i)
        q << QStringLiteral("OR UPPER(Free%1) LIKE UPPER(:N1)").arg(i);
    // MF must equal the whole search text, compared case-blind, unlike the LIKE searches above it.
    q << QStringLiteral("OR UPPER( MF) = UPPER( :N1)") << QStringLiteral("OR Memo LIKE :N1");
    return q;
}

QuickSearchRoute RouteQuickSearch(int films, int media, int persons)
{
    // The arguments are hit counts. One hit in total opens that record. More hits show the list of
    // the first kind with any hit, in the order films, media, persons: films 0, media 3, persons 2
    // gives MediaList.
    const int total = films + media + persons;
    if (total == 0)
        return QuickSearchRoute::Nothing;
    if (total == 1)
        return films ? QuickSearchRoute::Film : media ? QuickSearchRoute::Medium : QuickSearchRoute::Person;
    return films ? QuickSearchRoute::FilmList : media ? QuickSearchRoute::MediaList : QuickSearchRoute::PersonList;
}

int QuickSearchMode(QuickSearchRoute route)
{
    switch (route) {
    case QuickSearchRoute::FilmList:
        return 1;
    case QuickSearchRoute::MediaList:
        return 2;
    case QuickSearchRoute::PersonList:
        return 3;
    default:
        return 0;
    }
}

QString NothingFoundCaption()
{
    return QStringLiteral("Nichts gefunden");
}

QString NothingFoundText()
{
    return QStringLiteral("Es wurden keine Medien, Filme oder Personen gefunden, die den Suchbegriff enthalten. "
                          "(Beachten Sie: In Memo-Feldern  wird die Groß-/Kleinschreibung beachtet!)");
}

} // namespace query

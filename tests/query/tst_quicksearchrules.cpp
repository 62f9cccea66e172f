// The quick search: its parameters, its four statements run over a small
// database, and where its hits lead.
#include "data/database.h"
#include "data/tableschemas.h"
#include "engine/query.h"
#include "engine/sqldialect.h"
#include "engine/table.h"
#include "engine/tablefile.h"
#include "query/querytext.h"
#include "query/quicksearch.h"

#include <QtTest>

using namespace query;

namespace {

// Builds a throwaway database of three table files per test. Members initialise in declaration
// order, so dir must stay first: base, media, films and persons all read its path.
struct Db {
    QTemporaryDir dir;
    QString base = dir.path() + u'/';
    QString media = MediaTablePath(base);
    QString films = FilmTablePath(base);
    // The person table path is built here from base, while media and films come from helper
    // functions.
    QString persons = base + QStringLiteral("DB/Pers.DB");

    Db()
    {
        // Creates the DB folder that persons is placed under, before any table file is written
        // into it.
        QDir().mkpath(base + QStringLiteral("DB"));
        engine::createTableFile(media, MediaTableDef());
        engine::createTableFile(films, FilmTableDef());
        engine::createTableFile(persons, PersonTableDef());
    }
    // Appends and posts one record, setting only the named fields. The table is opened and closed
    // on each call, so every row is already stored before the next add or run.
    void add(const QString &path, const QList<QPair<QString, QVariant>> &values)
    {
        engine::Table t;
        t.setTableName(path);
        t.open();
        t.append();
        for (const auto &v : values)
            t.fieldByName(v.first)->setValue(v.second);
        t.post();
        t.close();
    }
    // Runs a quick-search statement and returns one column of every hit, sorted so results can be
    // compared without regard to row order.
    QStringList run(const QStringList &lines, const QuickSearchParams &p, const QString &column)
    {
        engine::Query q;
        q.setSql(lines);
        // Parameters are bound after setSql supplies the statement and before open runs it.
        ApplyQuickSearchParams(q, p);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(column)->asString();
        q.close();
        // The sort is by string, so numbers come out as "1", "2", "7".
        out.sort();
        return out;
    }
};

// Only index 2 is named, so "Western" stands for code "3", the Kateg value stored for Rio Bravo
// below.
QStringList categories()
{
    QStringList names(62);
    names[2] = QStringLiteral("Western"); // code "3"
    return names;
}

} // namespace

class TstQuickSearchRules : public QObject
{
    Q_OBJECT
private slots:
    // A term made only of digits sets AuchInt with W as its value. N1 is always the term wrapped
    // in % signs. A category name in any letter case sets Kategsuche and its code.
    void params()
    {
        QuickSearchParams p = QuickSearchParamsFor("7", categories());
        QVERIFY(p.AuchInt);
        QCOMPARE(p.W, 7);
        QCOMPARE(p.N1, QStringLiteral("%7%"));
        QVERIFY(!p.Kategsuche);
        p = QuickSearchParamsFor("wESTern", categories());
        QVERIFY(!p.AuchInt);
        QVERIFY(p.Kategsuche);
        QCOMPARE(p.Kateg, QStringLiteral("3"));
        QVERIFY(!QuickSearchParamsFor("7x", categories()).AuchInt);
        // 99999999999 is above the int limit of 2147483647, so it is not treated as a number.
        QVERIFY(!QuickSearchParamsFor("99999999999", categories()).AuchInt);
    }

    void search()
    {
        Db db;
        db.add(db.media, {{"Medium", "VHS-SB"}, {"Nr", 7}, {"Len", 240}});
        db.add(db.media, {{"Medium", "DVD"}, {"Nr", 1}, {"Len", 7}});
        db.add(db.media, {{"Medium", "DVD"}, {"Nr", 2}, {"Len", 120}, {"Free1", "Box 17"}});
        db.add(db.media, {{"Medium", "DVD"}, {"Nr", 3}, {"Len", 120}, {"Verliehen", "Erika"}});
        db.add(db.films, {{"Medium", "VHS-SB"}, {"KassNr", 7}, {"FilmNr", 1}, {"Titel", "Rio Bravo"}, {"Len", 140},
                          {"Kateg", "3"}});
        db.add(db.films, {{"Medium", "DVD"}, {"KassNr", 1}, {"FilmNr", 7}, {"Titel", "Casablanca"}, {"Len", 100}});
        db.add(db.films, {{"Medium", "DVD"}, {"KassNr", 2}, {"FilmNr", 1}, {"Titel", "Kurz"}, {"Len", 7}});
        db.add(db.films, {{"Medium", "DVD"}, {"KassNr", 2}, {"FilmNr", 2}, {"Titel", "Sieben"},
                          {"Untertitel", "Teil 7"}, {"Len", 125}});
        db.add(db.films, {{"Medium", "DVD"}, {"KassNr", 3}, {"FilmNr", 1}, {"Titel", "Der Pate"},
                          {"Untertitel", ">Teil 2"}, {"Len", 200}, {"Memo", "Mafia-Klassiker"}});
        db.add(db.persons, {{"Name", "Ingrid Bergman"}, {"MF", "F"}});
        db.add(db.persons, {{"Name", "Marlon Brando"}, {"MF", "M"}, {"Memo", "Der Pate"}});
        db.add(db.persons, {{"Name", "Fritz Lang"}, {"MF", "M"}, {"Free1", "Regie"}});
        const QString F = SQLTableRef(db.films), M = SQLTableRef(db.media), P = SQLTableRef(db.persons);

        // "7": media by number and length, films by medium number, film
        // number and length, besides the texts holding a 7.
        QuickSearchParams p = QuickSearchParamsFor("7", categories());
        // Nr 1 matches by Len 7, Nr 2 by "Box 17" in Free1, and Nr 7 by its number. Nr 3 holds no
        // 7.
        QCOMPARE(db.run(QuerySSKassLines(M), p, "Nr"), QStringList({"1", "2", "7"}));
        // Rio Bravo matches by KassNr 7, Casablanca by FilmNr 7, Kurz by Len 7 and Sieben by its
        // subtitle. This statement's Titel column joins title and subtitle with " - ".
        QCOMPARE(db.run(QuerySSFilmLines(F), p, "Titel"),
                 QStringList({"Casablanca", "Kurz", "Rio Bravo", "Sieben - Teil 7"}));
        // The detail statement finds the same films but returns the bare title.
        QCOMPARE(db.run(QuerySSFilmDetailLines(F), p, "Titel"), QStringList({"Casablanca", "Kurz", "Rio Bravo", "Sieben"}));
        // A subtitle starting with ">" continues the title.
        p = QuickSearchParamsFor("pate", categories());
        // The ">" is dropped and the rest of the subtitle is appended with no separator.
        QCOMPARE(db.run(QuerySSFilmLines(F), p, "Titel"), QStringList({"Der PateTeil 2"}));
        // A category name in any letter case adds its films.
        p = QuickSearchParamsFor("WESTERN", categories());
        // Matches through Kateg "3". The title itself holds no "western".
        QCOMPARE(db.run(QuerySSFilmLines(F), p, "Titel"), QStringList({"Rio Bravo"}));
        // Memos keep the letter case.
        p = QuickSearchParamsFor("mafia", categories());
        // The memo "Mafia-Klassiker" is compared case-sensitively, so the lowercase term misses
        // it.
        QCOMPARE(db.run(QuerySSFilmLines(F), p, "Titel"), QStringList());
        p = QuickSearchParamsFor("Mafia", categories());
        QCOMPARE(db.run(QuerySSFilmLines(F), p, "Titel"), QStringList({"Der PateTeil 2"}));
        p = QuickSearchParamsFor("Pate", categories());
        // Only Brando's memo holds "Pate".
        QCOMPARE(db.run(QuerySSPersLines(P), p, "Name"), QStringList({"Marlon Brando"}));
        // The borrower.
        p = QuickSearchParamsFor("erika", categories());
        // The borrower "Erika" is matched regardless of letter case.
        QCOMPARE(db.run(QuerySSKassLines(M), p, "Nr"), QStringList({"3"}));
        // MF by equality: "m" finds the men, though "%m%" in a name would not.
        p = QuickSearchParamsFor("m", categories());
        // N1 is overwritten with the bare letter, so the LIKE tests get no wildcards and no name
        // matches. Only MF "M" equals it, ignoring case. Bergman's "F" does not.
        p.N1 = QStringLiteral("m");
        QCOMPARE(db.run(QuerySSPersLines(P), p, "Name"), QStringList({"Fritz Lang", "Marlon Brando"}));
        p = QuickSearchParamsFor("regie", categories());
        // Found through Free1 "Regie", in another letter case.
        QCOMPARE(db.run(QuerySSPersLines(P), p, "Name"), QStringList({"Fritz Lang"}));
    }

    void germanLetters()
    {
        // One upper-casing on both sides: ß, the capital ẞ, umlauts, and a
        // title written in capitals, for the texts and the category names.
        Db db;
        db.add(db.media, {{"Medium", "DVD"}, {"Nr", 1}, {"Len", 120}, {"Verliehen", "Strauß"}});
        db.add(db.films, {{"Medium", "DVD"}, {"KassNr", 1}, {"FilmNr", 1}, {"Titel", "Grüße aus Moskau"},
                          {"Len", 100}});
        db.add(db.films, {{"Medium", "DVD"}, {"KassNr", 1}, {"FilmNr", 2}, {"Titel", "ÄRGER IM PARADIES"},
                          {"Len", 90}, {"Kateg", "5"}});
        const QString F = SQLTableRef(db.films), M = SQLTableRef(db.media);
        QStringList names(62);
        names[4] = QStringLiteral("Spaß & Ärger"); // code "5"
        // A lowercase term, a term with the capital ẞ, and a prefix that contains a blank must all
        // find the same title.
        for (const char *term : {"grüße", "GRÜẞE", "Grüße aus"})
            QCOMPARE(db.run(QuerySSFilmLines(F), QuickSearchParamsFor(term, names), "Titel"),
                     QStringList{"Grüße aus Moskau"});
        // The title is stored in capitals and the term in lowercase with an umlaut.
        QCOMPARE(db.run(QuerySSFilmLines(F), QuickSearchParamsFor("ärger im", names), "Titel"),
                 QStringList{"ÄRGER IM PARADIES"});
        // The capital ẞ in the term matches the ß in the borrower "Strauß".
        QCOMPARE(db.run(QuerySSKassLines(M), QuickSearchParamsFor("STRAUẞ", names), "Nr"), QStringList{"1"});
        // Category names go through the same upper-casing, so this mixed-case term still finds the
        // name at index 4.
        const QuickSearchParams p = QuickSearchParamsFor("SPAẞ & ärger", names);
        QVERIFY(p.Kategsuche);
        QCOMPARE(p.Kateg, QStringLiteral("5"));
    }

    void routing()
    {
        // Arguments are the film, medium and person hit counts. A single hit in one table opens
        // that record.
        QCOMPARE(RouteQuickSearch(0, 0, 0), QuickSearchRoute::Nothing);
        QCOMPARE(RouteQuickSearch(1, 0, 0), QuickSearchRoute::Film);
        QCOMPARE(RouteQuickSearch(0, 1, 0), QuickSearchRoute::Medium);
        QCOMPARE(RouteQuickSearch(0, 0, 1), QuickSearchRoute::Person);
        // With hits in several tables, films take precedence over media, and media over persons.
        QCOMPARE(RouteQuickSearch(1, 5, 3), QuickSearchRoute::FilmList);
        QCOMPARE(RouteQuickSearch(0, 1, 1), QuickSearchRoute::MediaList);
        QCOMPARE(RouteQuickSearch(0, 0, 2), QuickSearchRoute::PersonList);
        // Each list route has its own mode, 1 to 3. A single-record route gives 0.
        QCOMPARE(QuickSearchMode(QuickSearchRoute::FilmList), 1);
        QCOMPARE(QuickSearchMode(QuickSearchRoute::MediaList), 2);
        QCOMPARE(QuickSearchMode(QuickSearchRoute::PersonList), 3);
        QCOMPARE(QuickSearchMode(QuickSearchRoute::Film), 0);
        // The text is compared exactly, including the double blank, so any change to the message
        // must be made here too.
        QCOMPARE(NothingFoundText(),
                 QString::fromUtf8("Es wurden keine Medien, Filme oder Personen gefunden, die den Suchbegriff "
                                   "enthalten. (Beachten Sie: In Memo-Feldern  wird die Gro\xc3\x9f-/Kleinschreibung "
                                   "beachtet!)"));
        QCOMPARE(NothingFoundCaption(), QStringLiteral("Nichts gefunden"));
    }
};

// Runs without a GUI. The moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_GUILESS_MAIN(TstQuickSearchRules)
#include "tst_quicksearchrules.moc"

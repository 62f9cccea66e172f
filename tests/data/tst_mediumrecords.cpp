/*
 * Tests the medium-record rules: locating media and films by kind and number, the next free medium
 * number, renumbering on insert, key and kind changes that carry the films along, refusals,
 * lending-date corrections, tape split, join and push-down, the remaining-time fields and filter,
 * and switching or damaging the numbering index. Each test builds a Collection, adds media and
 * films, and calls open() to get the MediumRecords, passing true for numbering across all media.
 * It then drives the cursors: Table1 is the card, Table11 a second medium cursor, Table2 and
 * filmTable film cursors. Results are read back through c.media() and c.films(). A
 * kit::ScriptedPresenter records every box shown and returns scripted answers. Callbacks set on
 * r.doors() count window notifications.
 */
#include "app/settingsfixture.h"
#include "data/locate.h"
#include "data/mediumcard.h"
#include "data/recordsql.h"
#include "kit/scriptedpresenter.h"
#include "program/programdialogs.h"
#include "recordfixture.h"

#include <QtTest>
#include <sqlite3.h>

using fixture::Collection;
using fixture::Film;
using fixture::runs;

namespace {

// Returns the kind stored in the current record of t, read from its "Medium" field.
QString kindOf(engine::Table &t)
{
    return t.fieldByName(QStringLiteral("Medium"))->asString();
}
// Returns the medium number of the current record of t, read from its "Nr" field.
int nrOf(engine::Table &t)
{
    return t.fieldByName(QStringLiteral("Nr"))->asInteger();
}
// Sets one field of the current record of t. The test calls it while t is in Edit or Insert state,
// so the change goes through the record rules' field handlers.
void setField(engine::Table &t, const char *name, const QVariant &v)
{
    t.fieldByName(QString::fromLatin1(name))->setValue(v);
}

} // namespace

// QtTest runs each private slot as one test case, in declaration order. Every slot builds its own
// Collection, so the cases share no data.
class TstMediumRecords : public QObject
{
    Q_OBJECT
private slots:
    // Per-kind numbering: a medium is identified by its kind and its number together. The trailing
    // bool of each locate call picks the cursor, as the checks show: true moves Table1 or
    // filmTable, false moves Table11 or Table2.
    void locatePerKind()
    {
        Collection c;
        // Arguments are kind, number, the medium's Len in minutes, and films given as {film
        // number, length}; the DVD and the VHS-KK medium get Len 0.
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, 90}, {2, 60}});
        c.addMedium(QStringLiteral("DVD"), 1, 0, {{1, 120}});
        c.addMedium(QStringLiteral("VHS-KK"), 2, 0, {{1, 100}});
        c.open();
        const MainDataSets ds = c.sets();

        QVERIFY(LocateMedium(ds, QStringLiteral("DVD"), 1, true));
        QCOMPARE(kindOf(c.Table1), QStringLiteral("DVD"));
        // Cut to six characters, then exact; letter case counts; a failed
        // locate leaves the card where it was.
        QVERIFY(LocateMedium(ds, QStringLiteral("VHS-SBxyz"), 1, true));
        QCOMPARE(kindOf(c.Table1), QStringLiteral("VHS-SB"));
        QVERIFY(!LocateMedium(ds, QStringLiteral("dvd"), 1, true));
        QVERIFY(!LocateMedium(ds, QStringLiteral("DVD"), 2, true));
        QCOMPARE(kindOf(c.Table1), QStringLiteral("VHS-SB"));
        // Per kind the number alone is not enough.
        QVERIFY(!LocateMedium(ds, QStringLiteral("Hi8"), 1, false));

        // With number 2 and the last argument false, Table11 lands on VHS-KK 2. The check on the
        // next line but one shows that Table1 is untouched.
        QVERIFY(LocateMediumByKind(ds, 2, true, true, false)); // bought wins over DVD
        QCOMPARE(kindOf(c.Table11), QStringLiteral("VHS-KK"));
        QCOMPARE(kindOf(c.Table1), QStringLiteral("VHS-SB")); // the card did not move
        // The same call with the last argument true moves Table1 instead; it lands on DVD 1.
        QVERIFY(LocateMediumByKind(ds, 1, false, true, true));
        QCOMPARE(kindOf(c.Table1), QStringLiteral("DVD"));
        // Number 2 occurs under one kind only, so the number alone is enough to find VHS-KK 2.
        QVERIFY(LocateMediumByNr(ds, 2));
        QCOMPARE(kindOf(c.Table1), QStringLiteral("VHS-KK"));

        // Film 2 of VHS-SB 1 has 60 minutes, so the Len check proves filmTable, not Table2, moved.
        QVERIFY(LocateFilm(ds, QStringLiteral("VHS-SB"), 1, 2, true));
        QCOMPARE(c.filmTable.fieldByName(QStringLiteral("Len"))->asInteger(), 60);
        QVERIFY(LocateFilmByKind(ds, 2, true, true, 1, false));
        QCOMPARE(kindOf(c.Table2), QStringLiteral("VHS-KK"));
        // VHS-SB 1 has no film 3. filmTable stays on film 2, as the next check shows.
        QVERIFY(!LocateFilm(ds, QStringLiteral("VHS-SB"), 1, 3, true));
        QCOMPARE(c.filmTable.fieldByName(QStringLiteral("FilmNr"))->asInteger(), 2);

        // Before this call Table1 was on VHS-KK 2. It ends on VHS-SB 1, the medium of filmTable's
        // current film.
        QVERIFY(LocateMediumOfCurrentFilm(ds)); // film window on VHS-SB 1
        QCOMPARE(kindOf(c.Table1), QStringLiteral("VHS-SB"));
        QCOMPARE(nrOf(c.Table1), 1);
        QVERIFY(LocateMedium(ds, QStringLiteral("DVD"), 1, false));
        // Table11 is on DVD 1 and Table1 on VHS-SB 1. The 120-minute result is DVD film 1, so the
        // first bool false takes Table11's medium and the second true moves filmTable.
        QVERIFY(LocateFilmOfCurrentMedium(ds, 1, false, true));
        QCOMPARE(c.filmTable.fieldByName(QStringLiteral("Len"))->asInteger(), 120);
        // With the flags reversed, Table1's medium VHS-SB 1 is used and Table2 moves. Its film 2
        // has 60 minutes.
        QVERIFY(LocateFilmOfCurrentMedium(ds, 2, true, false));
        QCOMPARE(c.Table2.fieldByName(QStringLiteral("Len"))->asInteger(), 60);
    }

    // Across-all numbering: the number identifies the medium and the kind only settles a tie
    // between equal numbers.
    void locateAcrossAllMedia()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1);
        c.addMedium(QStringLiteral("DVD"), 2);
        // Numbers are not forced unique across kinds: 3 twice.
        c.addMedium(QStringLiteral("DVD"), 3);
        c.addMedium(QStringLiteral("VHS-SB"), 3);
        // open(true) opens the collection in across-all mode, which the next line confirms.
        c.open(true);
        QCOMPARE(c.rec->numberingMode(), NumberingMode::AcrossAll);
        const MainDataSets ds = c.sets();

        // Found by its number whatever kind is passed...
        QVERIFY(LocateMedium(ds, QStringLiteral("Hi8"), 2, true));
        QCOMPARE(kindOf(c.Table1), QStringLiteral("DVD"));
        // ...but of two media with the number, the kind asked for wins.
        QVERIFY(LocateMedium(ds, QStringLiteral("VHS-SB"), 3, true));
        QCOMPARE(kindOf(c.Table1), QStringLiteral("VHS-SB"));
        QVERIFY(LocateMedium(ds, QStringLiteral("DVD"), 3, true));
        QCOMPARE(kindOf(c.Table1), QStringLiteral("DVD"));
        // No medium has number 4, so the locate fails even though DVD is a kind in use.
        QVERIFY(!LocateMedium(ds, QStringLiteral("DVD"), 4, true));
    }

    // NextFreeNumber returns the lowest unused number from 1 upward, counted per kind or across
    // all media depending on the mode.
    void nextFreeNumberOnTheTables()
    {
        Collection c;
        for (int n : {1, 2, 3, 5})
            c.addMedium(QStringLiteral("DVD"), n, 0);
        c.addMedium(QStringLiteral("VHS-SB"), 4);
        MediumRecords &r = c.open();
        // The DVD numbers are 1, 2, 3 and 5, so the first gap is 4. VHS-SB 4 is another kind and
        // is ignored in per-kind mode.
        QCOMPARE(r.NextFreeNumber(QStringLiteral("DVD")), 4);
        // VHS-SB holds only 4, so 1 is free. A kind with no media, like the next one, also gets 1.
        QCOMPARE(r.NextFreeNumber(QStringLiteral("VHS-SB")), 1);
        QCOMPARE(r.NextFreeNumber(QStringLiteral("Laserdisc")), 1);
        c.addMedium(QStringLiteral("DVD"), 4, 0);
        // DVD now holds 1 to 5, so the answer moves past the top to 6.
        QCOMPARE(r.NextFreeNumber(QStringLiteral("DVD")), 6);
        c.addMedium(QStringLiteral("DVD"), -3, 0); // below 1: no gap there
        // The gap cache is emptied by hand so the query reads the table again and sees the row
        // numbered -3.
        r.gapCache.clear();
        QCOMPARE(r.NextFreeNumber(QStringLiteral("DVD")), 6);

        Collection all;
        all.addMedium(QStringLiteral("VHS-SB"), 1);
        all.addMedium(QStringLiteral("DVD"), 2, 0);
        // Across all media the numbers 1 and 2 are in use whatever their kind, so any kind gets 3,
        // even Hi8, which has no media.
        MediumRecords &a = all.open(true);
        QCOMPARE(a.NextFreeNumber(QStringLiteral("Hi8")), 3);

        // The top of the 16-bit range: refused with a message, nothing wraps.
        Collection full;
        full.addMedium(QStringLiteral("DVD"), 1, 0);
        // DVD holds 1 and 32767; the gap at 2 is found long before the top.
        full.addMedium(QStringLiteral("DVD"), 32767, 0);
        MediumRecords &f = full.open();
        QCOMPARE(f.NextFreeNumber(QStringLiteral("DVD")), 2);
        full.addMedium(QStringLiteral("Hi8"), 1, 0);
        // Hi8 gets 1 here and 0, which lies below 1, so the fill below uses up every number from 1
        // to 32767 for Hi8.
        full.addMedium(QStringLiteral("Hi8"), 0, 0);
        {
            // Fill Hi8 2..32767 in one statement.
            engine::Session::Transaction tx(full.session);
            // The recursive CTE counts x from 2 to 32767 and inserts one Hi8 row for each value,
            // inside one transaction.
            recordsql::change(full.Table1,
                              QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT x + 1 "
                                             "FROM n WHERE x < 32767) INSERT INTO %1 (Medium, Nr, Len) "
                                             "SELECT 'Hi8', x, 0 FROM n")
                                  .arg(recordsql::tableRef(full.Table1)));
            tx.commit();
        }
        // The presenter is created before the call so that it captures the refusal box.
        kit::ScriptedPresenter p;
        // Every Hi8 number is taken and the next would be 32768. The call does not complete, and
        // the test expects exactly one message naming the limit.
        QVERIFY(!runs([&] { f.NextFreeNumber(QStringLiteral("Hi8")); }));
        QCOMPARE(p.shown().size(), 1);
        QVERIFY(p.last().text.contains(QStringLiteral("32767")));
    }

    // Inserting on the card copies the current kind and fills in the lowest free number of that
    // kind. DBMedChange recomputes the number only while a record is being inserted.
    void insertTakesTheNextNumber()
    {
        Collection c;
        c.addMedium(QStringLiteral("DVD"), 1, 0);
        c.addMedium(QStringLiteral("DVD"), 3, 0);
        c.addMedium(QStringLiteral("VHS-SB"), 1);
        c.open();
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("DVD"), 3, true));
        // The card is on DVD 3 and DVD holds 1 and 3, so the new record becomes DVD 2.
        c.Table1.insert();
        QCOMPARE(kindOf(c.Table1), QStringLiteral("DVD"));
        QCOMPARE(nrOf(c.Table1), 2);
        // A change of the kind edit while inserting renumbers.
        setField(c.Table1, "Medium", QStringLiteral("VHS-SB"));
        // VHS-SB holds only 1, so the lowest free number is again 2.
        c.rec->DBMedChange(QStringLiteral("VHS-SB"));
        QCOMPARE(nrOf(c.Table1), 2);
        setField(c.Table1, "Medium", QStringLiteral("Hi8"));
        // Hi8 has no media, so the number drops to 1.
        c.rec->DBMedChange(QStringLiteral("Hi8"));
        QCOMPARE(nrOf(c.Table1), 1);
        setField(c.Table1, "Len", 180);
        c.Table1.post();
        // The posted record is stored under its final key, Hi8/1.
        QVERIFY(c.media().contains(QStringLiteral("Hi8/1")));
        // Outside an insert the kind edit leaves the number alone.
        c.Table1.edit();
        c.rec->DBMedChange(QStringLiteral("DVD"));
        QCOMPARE(nrOf(c.Table1), 1);
        c.Table1.cancel();
        // cancel() ends the edit, so the records object clears its editing flag.
        QVERIFY(!c.rec->editing);
    }

    // Posting a new number renames the medium and moves all its films to the new key. Media with
    // other keys keep their films.
    void keyChangeRenamesTheFilms()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, 90}, {2, 60}});
        c.addMedium(QStringLiteral("VHS-SB"), 2, 240, {{1, 30}});
        c.open();
        kit::ScriptedPresenter p;
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("VHS-SB"), 1, true));
        c.Table1.edit();
        // Entering edit stores the number the medium had before editing in OldNr, and sets the
        // editing flag that post and cancel clear.
        QCOMPARE(c.rec->OldNr, 1);
        QVERIFY(c.rec->editing);
        setField(c.Table1, "Nr", 7);
        c.Table1.post();
        QVERIFY(!c.rec->editing);
        QCOMPARE(p.shown().size(), 0); // a number change asks nothing
        // Medium 1 became 7 and both its films followed; medium 2 and its film are unchanged.
        QCOMPARE(c.media(), (QStringList{"VHS-SB/2", "VHS-SB/7"}));
        QCOMPARE(c.films(), (QStringList{"VHS-SB/2/1 Film 1", "VHS-SB/7/1 Film 1", "VHS-SB/7/2 Film 2"}));
        QCOMPARE(nrOf(c.Table1), 7);
    }

    // A key is refused as taken if another medium holds it, or if film rows alone still use it, as
    // number 5 does here.
    void takenKeysAreRefused()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, 90}});
        c.addMedium(QStringLiteral("VHS-SB"), 2, 240, {{1, 30}});
        // Orphan film rows of a medium that no longer exists.
        c.addFilms(QStringLiteral("VHS-SB"), 5, {{1, 10}});
        c.open();
        kit::ScriptedPresenter p;
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("VHS-SB"), 1, true));
        for (int taken : {2, 5}) {
            p.clear();
            c.Table1.edit();
            setField(c.Table1, "Nr", taken);
            // The post does not complete; the test expects one box whose caption is checked on the
            // next line.
            QVERIFY(!runs([&] { c.Table1.post(); }));
            QCOMPARE(p.shown().size(), 1);
            QCOMPARE(p.last().caption, QStringLiteral("Fehler"));
            QVERIFY(p.last().text.contains(QStringLiteral("(die Mediennummer)")));
            // Still in edit with the old key back.
            QCOMPARE(c.Table1.state(), engine::DataSetState::Edit);
            QCOMPARE(nrOf(c.Table1), 1);
            QVERIFY(c.rec->editing);
            c.Table1.cancel();
        }
        // The refused posts changed no film rows; the orphan films of number 5 are still there.
        QCOMPARE(c.films(), (QStringList{"VHS-SB/1/1 Film 1", "VHS-SB/2/1 Film 1", "VHS-SB/5/1 Film 1"}));
        // Both parts changed, onto a taken key.
        c.addMedium(QStringLiteral("DVD"), 9, 0);
        // The card is refreshed after the fixture adds DVD 9 and before it is edited onto that
        // key.
        c.Table1.refresh();
        c.Table1.edit();
        setField(c.Table1, "Medium", QStringLiteral("DVD"));
        setField(c.Table1, "Nr", 9);
        p.clear();
        QVERIFY(!runs([&] { c.Table1.post(); }));
        // When kind and number both change, the message names both parts of the key.
        QVERIFY(p.last().text.contains(QStringLiteral("(den Medientyp und die Mediennummer)")));
        c.Table1.cancel();
    }

    // A change of kind asks for confirmation and, on Yes, renames the films too. A No restores the
    // old kind and number but keeps the other edits. dvdKkNur1Film starts true here, as
    // oneFilmRuleMenuToggles also shows.
    void kindChangeIsConfirmed()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, 90}, {2, 60}, {3, 30}});
        c.addMedium(QStringLiteral("VHS-SB"), 2, 240);
        c.open();
        kit::ScriptedPresenter p;
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("VHS-SB"), 1, true));

        // Three films may not become a DVD while the one-film rule is on.
        c.Table1.edit();
        // The refusal comes as soon as the field is set, before any post. The card keeps VHS-SB.
        QVERIFY(!runs([&] { setField(c.Table1, "Medium", QStringLiteral("DVD")); }));
        QCOMPARE(p.last().text, OneFilmRuleText());
        QCOMPARE(kindOf(c.Table1), QStringLiteral("VHS-SB"));
        c.Table1.cancel();

        // No: the old key stays and the post goes on.
        c.rec->dvdKkNur1Film = false;
        c.Table1.edit();
        setField(c.Table1, "Medium", QStringLiteral("DVD"));
        setField(c.Table1, "Free1", QStringLiteral("Notiz"));
        p.clear();
        p.answer(mrNo);
        // The answer is No: the post still completes with the old key, and the Free1 text is
        // saved.
        c.Table1.post();
        QCOMPARE(p.shown().size(), 1);
        QCOMPARE(p.last().caption, QStringLiteral("Sind Sie sicher?"));
        QCOMPARE(p.last().kind, QStringLiteral("MessageBox"));
        QCOMPARE(p.last().buttons.size(), 2);
        // The question text is built from the old kind and the new kind.
        QCOMPARE(p.last().text, KindChangeQuestion(QStringLiteral("VHS-SB"), QStringLiteral("DVD")));
        QCOMPARE(c.media(), (QStringList{"VHS-SB/1", "VHS-SB/2"}));
        QCOMPARE(c.Table1.fieldByName(QStringLiteral("Free1"))->asString(), QStringLiteral("Notiz"));
        QCOMPARE(c.Table1.fieldByName(QStringLiteral("Len"))->asInteger(), 240);

        // Yes: renamed with its films; a DVD keeps no capacity.
        c.Table1.edit();
        setField(c.Table1, "Medium", QStringLiteral("DVD"));
        p.answer(mrYes);
        // The answer is Yes: the medium and its three films become DVD 1, and its Len is reset to
        // 0.
        c.Table1.post();
        QCOMPARE(c.media(), (QStringList{"DVD/1", "VHS-SB/2"}));
        QCOMPARE(c.films(), (QStringList{"DVD/1/1 Film 1", "DVD/1/2 Film 2", "DVD/1/3 Film 3"}));
        QCOMPARE(c.Table1.fieldByName(QStringLiteral("Len"))->asInteger(), 0);

        // Back from a DVD with three films, answered No, with the rule on:
        // the old kind comes back without the one-film refusal.
        c.rec->dvdKkNur1Film = true;
        c.Table1.edit();
        setField(c.Table1, "Medium", QStringLiteral("VHS-SB"));
        // Kind and number change together. After No, neither is applied; DVD/1 stays as it was.
        setField(c.Table1, "Nr", 5);
        p.clear();
        p.answer(mrNo);
        c.Table1.post();
        QCOMPARE(p.shown().size(), 1);
        QCOMPARE(c.Table1.state(), engine::DataSetState::Browse);
        QCOMPARE(c.media(), (QStringList{"DVD/1", "VHS-SB/2"}));
        // Onto a taken key: refused, the old kind back, still in edit.
        c.Table1.edit();
        setField(c.Table1, "Medium", QStringLiteral("VHS-SB"));
        setField(c.Table1, "Nr", 2);
        // VHS-SB 2 exists, so the post is refused. The card keeps its old kind DVD and remains in
        // Edit state.
        QVERIFY(!runs([&] { c.Table1.post(); }));
        QCOMPARE(kindOf(c.Table1), QStringLiteral("DVD"));
        QCOMPARE(c.Table1.state(), engine::DataSetState::Edit);
        c.Table1.cancel();

        // A medium with one film may become a bought cassette with the rule on.
        c.rec->dvdKkNur1Film = true;
        // The added film gives VHS-SB 2 exactly one film, so the rule allows the change to VHS-KK.
        c.addFilms(QStringLiteral("VHS-SB"), 2, {{1, 100}});
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("VHS-SB"), 2, true));
        c.Table1.edit();
        setField(c.Table1, "Medium", QStringLiteral("VHS-KK"));
        p.answer(mrYes);
        c.Table1.post();
        QVERIFY(c.media().contains(QStringLiteral("VHS-KK/2")));
    }

    // An empty or blank kind is refused at post time, before any question is asked.
    void emptyKindIsRefused()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, 90}});
        c.addMedium(QStringLiteral("VHS-SB"), 2, 240);
        c.open();
        kit::ScriptedPresenter p;
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("VHS-SB"), 1, true));
        // Emptied or a blank, even with Yes ready for the question: refused
        // before it, the old kind back, nothing renamed.
        for (const QVariant &kind : {QVariant(), QVariant(QStringLiteral(" "))}) {
            c.Table1.edit();
            setField(c.Table1, "Medium", kind);
            p.clear();
            p.answer(mrYes);
            // Yes is already scripted, yet only one box is shown, so no question was asked.
            QVERIFY(!runs([&] { c.Table1.post(); }));
            QCOMPARE(p.shown().size(), 1);
            QCOMPARE(p.last().text, KindMissingText());
            QCOMPARE(kindOf(c.Table1), QStringLiteral("VHS-SB"));
            c.Table1.cancel();
            p.clear();
        }
        QCOMPARE(c.media(), (QStringList{"VHS-SB/1", "VHS-SB/2"}));
        QCOMPARE(c.films(), QStringList{"VHS-SB/1/1 Film 1"});
        // A new medium without a kind waits for one.
        c.Table1.append();
        setField(c.Table1, "Medium", QVariant());
        QVERIFY(!runs([&] { c.Table1.post(); }));
        QCOMPARE(c.Table1.state(), engine::DataSetState::Insert);
        c.Table1.cancel();
        QCOMPARE(c.media(), (QStringList{"VHS-SB/1", "VHS-SB/2"}));
    }

    // The menu item flips both the records object's copy of the rule and the global
    // dvd_kk_nur1film, fires filmsChanged once, and writes the value to the registry.
    void oneFilmRuleMenuToggles()
    {
        // The setting follows and is saved at once, in a store of the test's own.
        SettingsFixture settings;
        // setUp() gives the test its own settings store, which the registry check below reads
        // back.
        settings.setUp();
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1);
        MediumRecords &r = c.open();
        int redraws = 0;
        bool shownSetting = true;
        // The callback copies the global value at redraw time, to show that the global is already
        // updated when filmsChanged fires.
        r.doors().filmsChanged = [&] { ++redraws; shownSetting = dvd_kk_nur1film; };
        QVERIFY(r.dvdKkNur1Film);
        QVERIFY(dvd_kk_nur1film);
        // The rule starts true, so one click turns it off.
        r.Men_dvd_kk_nur1filmClick();
        QVERIFY(!r.dvdKkNur1Film);
        QVERIFY(!dvd_kk_nur1film);
        QCOMPARE(redraws, 1);
        QVERIFY(!shownSetting);   // the redraw reads the new setting
        // The key is opened without creating it, so it must have been written by the click. The
        // stored value is false.
        platform::Registry reg;
        QVERIFY(reg.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), false));
        QVERIFY(reg.valueExists(QStringLiteral("dvd_kk_nur1film")));
        QVERIFY(!reg.readBool(QStringLiteral("dvd_kk_nur1film")));
    }

    // A lending date or return date without a borrower is cleared with a correction box, and the
    // post still completes. With a borrower the lending date is saved silently.
    void lendingDateWithoutBorrower()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1);
        c.open();
        kit::ScriptedPresenter p;
        c.Table1.edit();
        // The borrower field is empty on this new medium, so the date is cleared.
        setField(c.Table1, "Verleihdatum", QDate(2026, 12, 1));
        c.Table1.post();
        QCOMPARE(p.shown().size(), 1);
        QCOMPARE(p.last().caption, QStringLiteral("Korrektur!"));
        QCOMPARE(p.last().kind, QStringLiteral("TWMsgBoxMetal"));
        QVERIFY(c.Table1.fieldByName(QStringLiteral("Verleihdatum"))->isNull());
        QCOMPARE(c.Table1.state(), engine::DataSetState::Browse);

        p.clear();
        c.Table1.edit();
        setField(c.Table1, "Verliehen", QStringLiteral("Anna"));
        // With a borrower set, the same date is kept and no box appears.
        setField(c.Table1, "Verleihdatum", QDate(2026, 12, 1));
        c.Table1.post();
        QCOMPARE(p.shown().size(), 0);
        QCOMPARE(c.Table1.fieldByName(QStringLiteral("Verleihdatum"))->asDate(), QDate(2026, 12, 1));

        // A return date without a borrower goes the same way.
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("VHS-SB"), 1, true));
        c.Table1.edit();
        setField(c.Table1, "Verliehen", QVariant());
        setField(c.Table1, "Verleihdatum", QVariant());
        // The borrower and lending date are emptied first, so only the return date is left without
        // a borrower.
        setField(c.Table1, "Rueckgabedatum", QDate(2026, 12, 2));
        c.Table1.post();
        QCOMPARE(p.shown().size(), 1);
        QCOMPARE(p.last().caption, QStringLiteral("Korrektur!"));
        QCOMPARE(p.last().text, QString::fromUtf8(kReturnCorrectionText));
        // The card is refreshed so the check reads the stored row.
        c.Table1.refresh();
        QVERIFY(c.Table1.fieldByName(QStringLiteral("Rueckgabedatum"))->isNull());
    }

    // Deleting a medium also deletes its films, invalidates the gap cache and fires
    // afterDeleteRefresh once. Deleting the only medium left throws, and nothing is removed.
    void deleteRemovesTheFilms()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, 90}, {2, 60}});
        c.addMedium(QStringLiteral("VHS-SB"), 2, 240, {{1, 30}});
        MediumRecords &r = c.open();
        // Computing a next number first fills the gap cache, so the delete can be seen to
        // invalidate it.
        r.NextFreeNumber(QStringLiteral("VHS-SB"));
        QVERIFY(r.gapCache.valid);
        int refreshed = 0;
        r.doors().afterDeleteRefresh = [&] { ++refreshed; };
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("VHS-SB"), 1, true));
        c.Table1.deleteRecord();
        QCOMPARE(c.media(), (QStringList{"VHS-SB/2"}));
        QCOMPARE(c.films(), (QStringList{"VHS-SB/2/1 Film 1"}));
        QVERIFY(!r.gapCache.valid);
        QCOMPARE(refreshed, 1);

        // The last medium stays, with its film.
        try {
            // Only VHS-SB 2 is left, so the delete must throw kLastMediumText. QFAIL on the next
            // line marks the case where it did not throw.
            c.Table1.deleteRecord();
            QFAIL("the last medium was deleted");
        } catch (const engine::EngineError &e) {
            QCOMPARE(e.message(), QString::fromUtf8(kLastMediumText));
        }
        QCOMPARE(c.media(), (QStringList{"VHS-SB/2"}));
        QCOMPARE(c.films(), (QStringList{"VHS-SB/2/1 Film 1"}));
    }

    // The last-medium check counts every row in the table, not the filtered ones.
    void lastMediumCountsTheWholeTable()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, 90}});
        c.addMedium(QStringLiteral("DVD"), 1, 0, {{1, 100}});
        c.open();
        // A filter that lets only one medium through does not make it the last.
        c.Table1.onFilterRecord = [](engine::DataSet &ds) {
            return ds.fieldByName(QStringLiteral("Medium"))->asString() == QLatin1String("DVD");
        };
        c.Table1.setFiltered(true);
        QCOMPARE(c.Table1.recordCount(), 1);
        c.Table1.first();
        // The DVD and its film are deleted, because VHS-SB 1 is still in the table.
        c.Table1.deleteRecord();
        QCOMPARE(c.media(), (QStringList{"VHS-SB/1"}));
        QCOMPARE(c.films(), (QStringList{"VHS-SB/1/1 Film 1"}));
    }

    // In network mode the split, push-down, key-change and delete operations lock the film table.
    // Each test path, whether it cancels, refuses, throws or completes, is checked to leave the
    // table unlocked. A film given as {number, length, false, true} is a free area.
    void networkLockIsReleasedOnEveryPath()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, 90, false, true}, {2, 30}});
        c.addMedium(QStringLiteral("VHS-SB"), 2, 240);
        MediumRecords &r = c.open();
        r.networkMode = true;
        kit::ScriptedPresenter p;
        bool sawLock = false;
        // Cancel of the split dialog.
        r.doors().execSplitFreeDialog = [&](int &, bool &) {
            sawLock = c.filmTable.tableLocked();
            return false;
        };
        QVERIFY(!r.SplitFreeArea(1, 90));
        QVERIFY(sawLock);
        QVERIFY(!c.filmTable.tableLocked());
        // "Unmöglich".
        r.doors().execSplitFreeDialog = [](int &m, bool &lp) {
            m = 95;
            lp = false;
            return true;
        };
        QVERIFY(!r.SplitFreeArea(1, 90));
        QCOMPARE(p.last().caption, QStringLiteral("Unmöglich"));
        QVERIFY(!c.filmTable.tableLocked());
        // An error on the way.
        r.doors().execSplitFreeDialog = [](int &, bool &) -> bool {
            engine::raise(engine::ErrIo, QStringLiteral("Lesefehler"));
        };
        QVERIFY_THROWS_EXCEPTION(engine::EngineError, r.SplitFreeArea(1, 90));
        QVERIFY(!c.filmTable.tableLocked());
        // Push down answered with Cancel.
        p.answer(mrCancel);
        QVERIFY(!r.SpB5PushDownClick());
        QVERIFY(!c.filmTable.tableLocked());
        // An error inside the key change (taken key) and a successful one.
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("VHS-SB"), 1, true));
        c.Table1.edit();
        setField(c.Table1, "Nr", 2);
        QVERIFY(!runs([&] { c.Table1.post(); }));
        QVERIFY(!c.filmTable.tableLocked());
        // The refused post left the card in Edit, so the number can be changed again; 3 is free.
        setField(c.Table1, "Nr", 3);
        c.Table1.post();
        QVERIFY(!c.filmTable.tableLocked());
        // Delete.
        c.Table1.deleteRecord();
        QVERIFY(!c.filmTable.tableLocked());
        QCOMPARE(c.films(), QStringList());
    }

    // More media than are read one by one: the rest are served by one pass
    // over all films, with the same values as the statement per medium.
    void remainingTimeFilterOverManyMedia()
    {
        // Sixty-three tape media are added, which is enough to go past the ones read one at a
        // time.
        Collection c;
        // Medium i: film 1 of 2i minutes, film 2 of 30 in long play (15):
        // rest 225 - 2i, and with no free film the largest area is the rest.
        for (int i = 1; i <= 60; ++i)
            c.addMedium(QStringLiteral("VHS-SB"), i, 240, {{1, 2 * i}, {2, 30, true}});
        c.addMedium(QStringLiteral("VHS-SB"), 61, 240, {{2, 100}});   // no film 1: 240
        c.addMedium(QStringLiteral("VHS-SB"), 62, 240, {{1, 0}});     // unknown length: 0
        // Films stored out of order: rest 240 - 70 = 170, free 40 + 170 = 210.
        c.addMedium(QStringLiteral("VHS-SB"), 63, 240, {{3, 40, false, true}, {1, 20}, {2, 10}});
        c.addMedium(QStringLiteral("DVD"), 1, 240, {{1, 50}});         // no tape arithmetic
        c.open();
        // Expected rest per medium: 0 for the DVD and for medium 62, 240 for medium 61, 170 for
        // medium 63, and 225 - 2i for the others. For example, medium 10 has 240 - 20 - 15 = 205.
        const auto expectedRest = [](const QString &kind, int nr) {
            if (kind == QLatin1String("DVD") || nr == 62)
                return 0;
            return nr == 61 ? 240 : nr == 63 ? 170 : 225 - 2 * nr;
        };
        // minRest and onMaxFree are captured by reference. The filter reads their current values
        // each time filteredCount refilters.
        int minRest = 150;
        bool onMaxFree = false;
        // The filter compares either bRest or bMaxFree, depending on onMaxFree, against minRest
        // for each record.
        c.Table1.onFilterRecord = [&](engine::DataSet &ds) {
            return RemainingTimeFilterAccepts(ds.fieldByName(QStringLiteral("bRest"))->asInteger(),
                                              ds.fieldByName(QStringLiteral("bMaxFree"))->asInteger(), minRest,
                                              onMaxFree);
        };
        // Turning filtering off and on again makes the filter run over every record with the
        // current settings.
        const auto filteredCount = [&] {
            c.Table1.setFiltered(false);
            c.Table1.setFiltered(true);
            return c.Table1.recordCount();
        };
        // 1..37, 61 and 63.
        QCOMPARE(filteredCount(), 39);
        // Field indices are taken once so that valueAt can read any row without moving the cursor.
        const int rest = c.Table1.fieldByName(QStringLiteral("bRest"))->index();
        const int maxFree = c.Table1.fieldByName(QStringLiteral("bMaxFree"))->index();
        const int nrField = c.Table1.fieldByName(QStringLiteral("Nr"))->index();
        const int kindField = c.Table1.fieldByName(QStringLiteral("Medium"))->index();
        for (int row = 0; row < c.Table1.recordCount(); ++row) {
            const QString kind = c.Table1.valueAt(row, kindField).toString();
            const int nr = c.Table1.valueAt(row, nrField).toInt();
            QCOMPARE(c.Table1.valueAt(row, rest).toInt(), expectedRest(kind, nr));
        }
        // The largest free area: 1..12, 61 (240) and 63 (210).
        minRest = 200;
        onMaxFree = true;
        QCOMPARE(filteredCount(), 14);
        c.Table1.setFiltered(false);
        for (int row = 0; row < c.Table1.recordCount(); ++row)
            if (c.Table1.valueAt(row, nrField).toInt() == 63)
                QCOMPARE(c.Table1.valueAt(row, maxFree).toInt(), 210);
        // A film changed meanwhile counts at once: medium 5 now has 240 - 100 - 15.
        QVERIFY(c.filmTable.locate(QStringLiteral("Medium;KassNr;FilmNr"),
                                   QVariantList{QStringLiteral("VHS-SB"), 5, 1}));
        c.filmTable.edit();
        c.filmTable.fieldByName(QStringLiteral("Len"))->setAsInteger(100);
        c.filmTable.post();
        minRest = 150;
        onMaxFree = false;
        QCOMPARE(filteredCount(), 38);
        // Back in the event loop the films are read afresh, with the same result.
        QCoreApplication::processEvents();
        QCOMPARE(filteredCount(), 38);
    }

    // The bRest and bMaxFree fields and CalcRestAndMaxFree compute their values without moving any
    // cursor. They return 0 when the film cursor is closed.
    void calculatedFieldsLeaveTheCursorsAlone()
    {
        Collection c;
        // The tape is 240 minutes, film 1 is 90 in long play (45), and films 2 and 3 are free. The
        // rest is 240 - 45 - 60 - 30 = 105. The largest free area joins 60 + 30 with the rest:
        // 195.
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240,
                    {{1, 90, true}, {2, 60, false, true}, {3, 30, false, true}});
        c.addMedium(QStringLiteral("DVD"), 1, 0, {{1, 120, false, true}});
        c.addMedium(QStringLiteral("VHS-SB"), 2, 180);
        MediumRecords &r = c.open();
        QVERIFY(LocateFilm(c.sets(), QStringLiteral("DVD"), 1, 1, false));
        // VHS-SB 2 has no films, so this locate fails.
        QVERIFY(LocateFilm(c.sets(), QStringLiteral("VHS-SB"), 2, 1, true) == false);
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("VHS-SB"), 1, true));
        QCOMPARE(c.Table1.fieldByName(QStringLiteral("bRest"))->asInteger(), 105);
        QCOMPARE(c.Table1.fieldByName(QStringLiteral("bMaxFree"))->asInteger(), 195);
        // With true, the medium used is the one on Table1; with false, the one on Table11.
        RestAndMaxFree x = r.CalcRestAndMaxFree(true);
        QCOMPARE(x.rest, 105);
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("VHS-SB"), 2, false));
        QCOMPARE(c.Table11.fieldByName(QStringLiteral("bRest"))->asInteger(), 180);
        // VHS-SB 2 has no films, so its largest free area is its whole 180 minutes.
        QCOMPARE(r.CalcRestAndMaxFree(false).maxFree, 180);
        QVERIFY(LocateMedium(c.sets(), QStringLiteral("DVD"), 1, false));
        QCOMPARE(c.Table11.fieldByName(QStringLiteral("bMaxFree"))->asInteger(), 0);
        // Table2 is still on the DVD's film.
        QCOMPARE(kindOf(c.Table2), QStringLiteral("DVD"));
        // Every row of a grid gets its values without moving anything.
        for (int row = 0; row < c.Table1.recordCount(); ++row)
            c.Table1.valueAt(row, c.Table1.fieldByName(QStringLiteral("bRest"))->index());
        QCOMPARE(kindOf(c.Table2), QStringLiteral("DVD"));
        QCOMPARE(nrOf(c.Table1), 1);
        QCOMPARE(kindOf(c.Table1), QStringLiteral("VHS-SB"));
        // With the film cursor closed there is nothing to compute.
        c.Table2.close();
        // Table2 is closed, so nothing is computed and the rest is 0.
        QCOMPARE(r.CalcRestAndMaxFree(true).rest, 0);
        // The kept statement does not hold the film file: it can go and come back.
        c.filmTable.close();
        // Only one file remains attached to the session after filmTable is closed.
        QCOMPARE(c.session.attachedCount(), 1);
        c.Table2.open();
        // Reopening Table2 brings the computed value back to 105.
        QCOMPARE(r.CalcRestAndMaxFree(true).rest, 105);
    }

    // Split, join, push-down, renumbering and finalise all work on one tape of 240 minutes. Its
    // films are 30, then 60 free, then 20, then 10.
    void tapeOperations()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240,
                    {{1, 30}, {2, 60, false, true, QStringLiteral("Frei")}, {3, 20}, {4, 10}});
        MediumRecords &r = c.open();
        kit::ScriptedPresenter p;
        int redraws = 0;
        QList<int> cards;
        r.doors().filmsChanged = [&] { ++redraws; };
        r.doors().showFilmWindow = [&](int n) { cards << n; };
        // The dialog asks for a first part of 100 minutes in long play. That is 50 minutes of
        // tape, leaving 10 minutes as a second free area.
        r.doors().execSplitFreeDialog = [](int &m, bool &lp) {
            m = 100;
            lp = true;
            return true;
        };
        // The second free area becomes film 3, and the later films move up by one.
        QVERIFY(r.SplitFreeArea(2, 60));
        QCOMPARE(p.last().caption, QStringLiteral("Bereich geteilt"));
        QCOMPARE(redraws, 1);
        QCOMPARE(cards, QList<int>{2}); // the card on the first part
        QCOMPARE(c.films(), (QStringList{"VHS-SB/1/1 Film 1", "VHS-SB/1/2 Freier Bereich 1",
                                         "VHS-SB/1/3 Freier Bereich 2", "VHS-SB/1/4 Film 3",
                                         "VHS-SB/1/5 Film 4"}));
        QVERIFY(LocateFilm(c.sets(), QStringLiteral("VHS-SB"), 1, 3, true));
        QCOMPARE(c.filmTable.fieldByName(QStringLiteral("Len"))->asInteger(), 10);
        QVERIFY(c.filmTable.fieldByName(QStringLiteral("Frei"))->asBoolean());
        QVERIFY(LocateFilm(c.sets(), QStringLiteral("VHS-SB"), 1, 2, true));
        QCOMPARE(c.filmTable.fieldByName(QStringLiteral("Len"))->asInteger(), 100);
        QVERIFY(c.filmTable.fieldByName(QStringLiteral("LP"))->asBoolean());
        // The remaining time is unchanged by the split.
        QCOMPARE(r.CalcRestAndMaxFree(true).rest, 120);

        // Joining them again: one area in standard play of 50 + 10 minutes.
        QVERIFY(r.JoinFreeArea(3));
        QCOMPARE(c.films(), (QStringList{"VHS-SB/1/1 Film 1", "VHS-SB/1/2 Freier Bereich 1",
                                         "VHS-SB/1/3 Film 3", "VHS-SB/1/4 Film 4"}));
        QVERIFY(LocateFilm(c.sets(), QStringLiteral("VHS-SB"), 1, 2, true));
        QCOMPARE(c.filmTable.fieldByName(QStringLiteral("Len"))->asInteger(), 60);
        QVERIFY(!c.filmTable.fieldByName(QStringLiteral("LP"))->asBoolean());
        QCOMPARE(c.filmTable.fieldByName(QStringLiteral("Untertitel"))->asString(),
                 QStringLiteral(" + Freier Bereich 2"));

        // Push down from film 5.
        c.addFilms(QStringLiteral("VHS-SB"), 1, {{5, 15}, {6, 15}, {8, 5}});
        p.answer(mrOk);
        // After a confirmation box answered Ok, films 5 and 6 each move up one number into the
        // free 7, and film 8 keeps its number.
        QVERIFY(r.SpB5PushDownClick());
        QCOMPARE(p.last().caption, QStringLiteral("Achtung!"));
        QCOMPARE(p.last().buttons.size(), 2);
        const QStringList films = c.films();
        QCOMPARE(films.mid(4), (QStringList{"VHS-SB/1/6 Film 5", "VHS-SB/1/7 Film 6", "VHS-SB/1/8 Film 8"}));

        // Renumbering single films.
        QVERIFY(r.RenumberFilmDown(6));
        // Film 9 does not exist, so this move fails. Moving film 6 down and film 5 back up leaves
        // the list as it was after the push-down.
        QVERIFY(!r.RenumberFilmDown(9));
        QVERIFY(r.RenumberFilmUp(5));
        QCOMPARE(c.films().mid(4), (QStringList{"VHS-SB/1/6 Film 5", "VHS-SB/1/7 Film 6", "VHS-SB/1/8 Film 8"}));

        // Finalise: no remaining time left.
        r.rest1to5 = false;
        QVERIFY(r.CalcRestAndMaxFree(true).rest > 0);
        // Finalising uses up the remaining time: the rest becomes 0, including in the card's bRest
        // field, and the card returns to Browse.
        QVERIFY(r.SpBFinalizeClick());
        QCOMPARE(c.Table1.state(), engine::DataSetState::Browse);
        QCOMPARE(r.CalcRestAndMaxFree(true).rest, 0);
        QCOMPARE(c.Table1.fieldByName(QStringLiteral("bRest"))->asInteger(), 0);
    }

    // The menu switch between numbering per kind and across all media adds or drops the index
    // iNrExcl, reopens all four cursors, and reports the new menu state. Each click resets the
    // insert focus once.
    void numberingModeSwitches()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, 90}});
        c.addMedium(QStringLiteral("DVD"), 1, 0, {{1, 90}});
        MediumRecords &r = c.open();
        QList<NumberingMenuState> menus;
        int focusResets = 0;
        r.doors().onNumberingMenu = [&](NumberingMenuState s) { menus << s; };
        r.doors().resetInsertFocus = [&] { ++focusResets; };
        QCOMPARE(r.numberingMode(), NumberingMode::PerKind);
        QVERIFY(c.Table1.indexName().isEmpty());

        r.MenNumAlleMedienClick();
        QCOMPARE(focusResets, 1);
        QCOMPARE(r.numberingMode(), NumberingMode::AcrossAll);
        QCOMPARE(menus.last(), NumberingMenuState::AcrossAll);
        QCOMPARE(c.Table1.indexName(), QStringLiteral("iNrExcl"));
        QVERIFY(c.Table1.active() && c.Table11.active() && c.Table2.active() && c.filmTable.active());
        QVERIFY(c.Table2.readOnly());
        QVERIFY(c.Table2.indexNames().contains(QStringLiteral("iNrExcl"), Qt::CaseInsensitive));
        // In across-all mode the number 1 is used by both media, so even Hi8 gets 2.
        QCOMPARE(r.NextFreeNumber(QStringLiteral("Hi8")), 2);
        // Switching again when the index is there changes nothing on disk.
        r.MenNumAlleMedienClick();
        QCOMPARE(r.numberingMode(), NumberingMode::AcrossAll);

        r.MenNumProMedTypClick();
        // Three clicks so far, one of them a repeat of across-all, so the focus was reset three
        // times.
        QCOMPARE(focusResets, 3);
        QCOMPARE(r.numberingMode(), NumberingMode::PerKind);
        QCOMPARE(menus.last(), NumberingMenuState::PerKind);
        QVERIFY(c.Table1.indexName().isEmpty());
        QVERIFY(!c.Table1.indexNames().contains(QStringLiteral("iNrExcl"), Qt::CaseInsensitive));
        QVERIFY(!c.Table2.indexNames().contains(QStringLiteral("iNrExcl"), Qt::CaseInsensitive));
        QVERIFY(c.Table1.active() && c.Table11.active() && c.Table2.active() && c.filmTable.active());
        // Back in per-kind mode, Hi8 has no media and gets 1.
        QCOMPARE(r.NextFreeNumber(QStringLiteral("Hi8")), 1);
    }

    // The numbering index is removed from the media file behind the cursors' back. Opening the
    // cursors again must report it once and fall back to per-kind numbering.
    void damagedNumberingIndex()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1);
        // open(true) creates the index. All four cursors are closed before the file is opened
        // directly with sqlite3.
        c.open(true);
        c.Table11.close();
        c.Table1.close();
        c.filmTable.close();
        c.Table2.close();
        // The index is registered in the file but its tree is gone.
        {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(c.mediaPath().toUtf8().constData(), &db), SQLITE_OK);
            sqlite3_stmt *st = nullptr;
            // The index's name is looked up in sqlite_master, then dropped with a quoted DROP
            // INDEX.
            sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%NrExcl%'",
                               -1, &st, nullptr);
            QCOMPARE(sqlite3_step(st), SQLITE_ROW);
            const QByteArray name = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
            QCOMPARE(sqlite3_exec(db, ("DROP INDEX \"" + name + "\"").constData(), nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        QList<NumberingMenuState> menus;
        c.rec->doors().onNumberingMenu = [&](NumberingMenuState s) { menus << s; };
        kit::ScriptedPresenter p;
        // The first cursor to open shows one box whose text starts with the fixed prefix, reports
        // the menu state None, and sets per-kind numbering.
        c.Table1.open();
        QCOMPARE(p.shown().size(), 1);
        QCOMPARE(p.last().caption, QStringLiteral("Indexfehler"));
        QVERIFY(p.last().text.startsWith(QStringLiteral("BDE meldet Fehler \"")));
        QCOMPARE(menus, QList<NumberingMenuState>{NumberingMenuState::None});
        QCOMPARE(c.rec->numberingMode(), NumberingMode::PerKind);
        // On the second cursor the same error only means "per kind".
        c.Table11.open();
        QCOMPARE(p.shown().size(), 1);
        QCOMPARE(menus.last(), NumberingMenuState::PerKind);
    }

    // afterPostRefresh fires after a post only while Table1 and Table2 are both open. A film
    // deleted through Table2 invalidates the gap cache.
    void afterPostAndFilmDeletes()
    {
        Collection c;
        c.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, 90}, {2, 30}});
        c.addMedium(QStringLiteral("VHS-SB"), 2);
        MediumRecords &r = c.open();
        int refreshed = 0;
        r.doors().afterPostRefresh = [&] { ++refreshed; };
        c.Table1.edit();
        setField(c.Table1, "Free1", QStringLiteral("x"));
        c.Table1.post();
        QCOMPARE(refreshed, 1);
        c.Table2.close();
        c.Table1.edit();
        setField(c.Table1, "Free1", QStringLiteral("y"));
        c.Table1.post();
        QCOMPARE(refreshed, 1); // only with both tables open
        // A film deleted through the main window's film cursor clears the gap cache.
        c.Table2.setReadOnly(false);
        c.Table2.open();
        r.NextFreeNumber(QStringLiteral("VHS-SB"));
        QVERIFY(r.gapCache.valid);
        c.Table2.last();
        // Table2 is on the last film in its order, so its deletion must invalidate the cache
        // filled just before.
        c.Table2.deleteRecord();
        QVERIFY(!r.gapCache.valid);
    }
};

// QTEST_MAIN creates the application object that processEvents needs, then runs every private slot
// of TstMediumRecords.
QTEST_MAIN(TstMediumRecords)
#include "tst_mediumrecords.moc"

// The record rules' boxes reach the scripted presenters through the program's dialogs.
static ProgramDialogs programDialogs;

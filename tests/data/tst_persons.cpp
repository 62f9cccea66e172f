// The person card file's rules on real tables: the rename carried into the
// films (exact matches only), the duplicate check in upper case with "%"
// and "_" as characters, the person's films through the two halves of the
// UNION, the person list, the import's merge rules, the source check, the
// captions file of a source, the choice of the person file and the picture
// check.
#include "app/settingsfixture.h"
#include "data/freefieldlabels.h"
#include "data/filmpersons.h"
#include "data/persons.h"
#include "engine/engineerror.h"
#include "data/tableschemas.h"
#include "engine/query.h"
#include "engine/session.h"
#include "engine/table.h"
#include "engine/tablefile.h"
#include "kit/scriptedpresenter.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Each slot runs on a fresh settings fixture and on empty film and person tables that init
// creates, so no test sees rows or free-field flags left by another.
class TstPersons : public QObject
{
    Q_OBJECT
    SettingsFixture fx;
    // Full paths of Film.DB and Pers.DB under the fixture's db/DB folder, set anew in init before
    // every slot.
    QString films, persons;

    // Appends one film keyed VHS-SB, cassette 1, film number nr; the subtitle and every free value
    // are written only when non-empty, so the others stay unset.
    void addFilm(int nr, const QString &title, const QString &sub, const QStringList &free)
    {
        engine::Table t;
        t.setTableName(films);
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("Medium"))->setAsString(QStringLiteral("VHS-SB"));
        t.fieldByName(QStringLiteral("KassNr"))->setAsInteger(1);
        t.fieldByName(QStringLiteral("FilmNr"))->setAsInteger(nr);
        t.fieldByName(QStringLiteral("Titel"))->setAsString(title);
        if (!sub.isEmpty())
            t.fieldByName(QStringLiteral("Untertitel"))->setAsString(sub);
        // Entry i of the list goes into Free(i+1), so {{}, "Ridley Scott"} fills only Free2 and a
        // list of fifteen reaches Free15.
        for (int i = 0; i < free.size(); ++i)
            if (!free[i].isEmpty())
                t.fieldByName(QStringLiteral("Free%1").arg(i + 1))->setAsString(free[i]);
        t.post();
    }
    // Takes the table path rather than using the persons member, so the same helper also fills the
    // import source in mergeCompletesOverwritesOrSkips; each optional field is set only when
    // given, and the picture goes into Grafik as raw bytes.
    static void addPerson(const QString &table, const QString &name, const QString &mf = QString(),
                          const QStringList &free = {}, const QString &memo = QString(),
                          const QByteArray &picture = QByteArray())
    {
        engine::Table t;
        t.setTableName(table);
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("Name"))->setAsString(name);
        if (!mf.isEmpty())
            t.fieldByName(QStringLiteral("MF"))->setAsString(mf);
        for (int i = 0; i < free.size(); ++i)
            if (!free[i].isEmpty())
                t.fieldByName(QStringLiteral("Free%1").arg(i + 1))->setAsString(free[i]);
        if (!memo.isEmpty())
            t.fieldByName(QStringLiteral("Memo"))->setAsString(memo);
        if (!picture.isEmpty())
            t.fieldByName(QStringLiteral("Grafik"))->setAsBytes(picture);
        t.post();
    }
    static QString field(engine::Table &t, const QString &name, const QString &f)
    {
        t.refresh();
        if (!t.locate(QStringLiteral("Name"), name))
            return QStringLiteral("<none>");
        return t.fieldByName(f)->asString();
    }

private slots:
    // Free-field labels are reset before the tables are made, so person and file-link flags set by
    // an earlier slot cannot change which fields a test treats as person fields.
    void init()
    {
        fx.setUp();
        ResetFreeFieldLabels();
        const QString db = fx.path(QStringLiteral("db/DB"));
        QDir().mkpath(db);
        films = db + QStringLiteral("/Film.DB");
        persons = db + QStringLiteral("/Pers.DB");
        engine::createTableFile(films, FilmTableDef());
        engine::createTableFile(persons, PersonTableDef());
    }
    // Resets the labels again so flags set here do not reach the next test.
    void cleanup() { ResetFreeFieldLabels(); }

    // Free1 and Free15 are person fields, Free2 is not; of the five "Meier"-like values only film
    // 1's Free1 and film 2's Free15 are exact matches in a person field, hence the count of 2.
    void renameChangesExactMatchesOfPersonFieldsOnly()
    {
        SetFilmFreeIsPerson(1, true);
        SetFilmFreeIsPerson(15, true);
        addFilm(1, QStringLiteral("A"), {}, {QStringLiteral("Meier"), QStringLiteral("Meier")});
        addFilm(2, QStringLiteral("B"), {},
                {QStringLiteral("Meier, Hans"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("Meier")});
        addFilm(3, QStringLiteral("C"), {}, {QStringLiteral("meier")});
        engine::Table t;
        t.setTableName(films);
        t.open();
        QCOMPARE(PropagatePersonRename(t, QStringLiteral("Meier"), QStringLiteral("Maier")), 2);
        t.refresh();
        // Finds the film by its three-part key and reads Free<f>; the locate result is not
        // checked, so the film number must exist.
        auto at = [&](int nr, int f) {
            t.locate(QStringLiteral("Medium;KassNr;FilmNr"), {QStringLiteral("VHS-SB"), 1, nr});
            return t.fieldByName(QStringLiteral("Free%1").arg(f))->asString();
        };
        QCOMPARE(at(1, 1), QStringLiteral("Maier"));
        QCOMPARE(at(1, 2), QStringLiteral("Meier"));       // not a person field
        QCOMPARE(at(2, 1), QStringLiteral("Meier, Hans")); // inside a longer text
        QCOMPARE(at(2, 15), QStringLiteral("Maier"));
        QCOMPARE(at(3, 1), QStringLiteral("meier"));       // letter case counts
        // Nothing to carry for a new record or an unchanged name.
        QCOMPARE(PropagatePersonRename(t, QString(), QStringLiteral("Maier")), 0);
        QCOMPARE(PropagatePersonRename(t, QStringLiteral("Maier"), QStringLiteral("Maier")), 0);
    }

    // The second argument is the name to test, the third the name the person has now (empty for a
    // new one); "%" and "_" must match only themselves.
    void duplicateCheckIsExactInUpperCase()
    {
        addPerson(persons, QStringLiteral("Maier"));
        addPerson(persons, QStringLiteral("A%B"));
        addPerson(persons, QStringLiteral("Müller"));
        engine::Table t;
        t.setTableName(persons);
        t.open();
        QVERIFY(PersonNameTaken(t, QStringLiteral("MAIER"), QString()));
        QVERIFY(PersonNameTaken(t, QStringLiteral("maier"), QStringLiteral("Schulz")));
        // "MÜLLER" finds "Müller", so the upper-casing covers letters outside ASCII.
        QVERIFY(PersonNameTaken(t, QStringLiteral("MÜLLER"), QString()));
        QVERIFY(!PersonNameTaken(t, QStringLiteral("Mai%"), QString()));
        QVERIFY(!PersonNameTaken(t, QStringLiteral("M_ier"), QString()));
        QVERIFY(!PersonNameTaken(t, QStringLiteral("A_B"), QString()));
        // "a%b" matches the stored "A%B" because only letter case is ignored, while "A_B" in the
        // line above does not, since "_" is no wildcard.
        QVERIFY(PersonNameTaken(t, QStringLiteral("a%b"), QString()));
        // A person may change the letter case of its own name.
        QVERIFY(!PersonNameTaken(t, QStringLiteral("MAIER"), QStringLiteral("Maier")));
    }

    void namesKeepTheirFieldsSize()
    {
        // Free7 holds 40 characters, Free14 100, a person's name 60.
        SetFilmFreeIsPerson(7, true);
        // Free14 is a person field too but empty in the film, so only the size of Free7, the field
        // that holds the old name, decides.
        SetFilmFreeIsPerson(14, true);
        addFilm(1, QStringLiteral("A"), {}, {{}, {}, {}, {}, {}, {}, QStringLiteral("Meier")});
        addPerson(persons, QStringLiteral("Meier"));
        addPerson(persons, QStringLiteral("Schulz"));
        engine::Table f, t;
        f.setTableName(films);
        f.open();
        t.setTableName(persons);
        t.open();
        // A 49-character name does not fit Free7 that holds the old name:
        // refused, nothing written.
        const QString long49 = QString(49, u'x');
        try {
            PropagatePersonRename(f, QStringLiteral("Meier"), long49);
            QFAIL("a name longer than the field was written");
        } catch (const engine::EngineError &e) {
            // The refusal names the 40-character limit of Free7.
            QVERIFY(e.message().contains(QStringLiteral("nimmt aber nur 40 Zeichen auf")));
        }
        // After the refusal Free7 still holds "Meier": the rename is all or nothing.
        f.refresh();
        QVERIFY(f.locate(QStringLiteral("Free7"), QStringLiteral("Meier")));
        // 40 characters with an emoji as the 40th fit whole.
        const QString fits = QString(39, u'y') + QStringLiteral("😀");
        // The string is 39 letters plus one emoji, 41 UTF-16 units but 40 characters, and it is
        // accepted, so the limit counts characters, not code units.
        QCOMPARE(PropagatePersonRename(f, QStringLiteral("Meier"), fits), 1);
        // A new person of 71 characters is refused, never cut to 60 (a later
        // look-up of the full name would make a second one); 60 fit whole.
        QVERIFY_THROWS_EXCEPTION(engine::EngineError, InsertPersonName(t, QString(71, u'z')));
        QVERIFY_THROWS_EXCEPTION(engine::EngineError, InsertPerson(t, QString(61, u'z')));
        InsertPersonName(t, QString(60, u'z'));
        QVERIFY(PersonExists(t, QString(60, u'z')));
        // Names that differ only in letter case: no second person, no
        // rename onto one.
        try {
            // "SCHULZ" clashes with the stored "Schulz" in upper case, and the refusal carries the
            // shared duplicate message.
            InsertPersonName(t, QStringLiteral("SCHULZ"));
            QFAIL("a second Schulz was made");
        } catch (const engine::EngineError &e) {
            QCOMPARE(e.message(), DuplicatePersonMessage);
        }
        // Each entry of renames is an old and a new name; "schulz" collides with "Schulz", so the
        // whole plan throws and Meier keeps its name.
        PersonPlan plan;
        plan.renames.append({QStringLiteral("Meier"), QStringLiteral("schulz")});
        QVERIFY_THROWS_EXCEPTION(engine::EngineError, ApplyPersonPlan(t, plan));
        QVERIFY(PersonExists(t, QStringLiteral("Meier")));
        QVERIFY(!PersonExists(t, QStringLiteral("schulz")));
        // Its own letter case a person may change.
        plan.renames = {{QStringLiteral("Meier"), QStringLiteral("MEIER")}};
        ApplyPersonPlan(t, plan);
        QVERIFY(PersonExists(t, QStringLiteral("MEIER")));
    }

    // Only Free2 is a person field: films 1 and 2 match there, film 3 holds the name in another
    // order and film 4 holds it in Free1, which is not searched.
    void filmsOfAPersonThroughBothHalves()
    {
        SetFilmFreeIsPerson(2, true);
        addFilm(1, QStringLiteral("Alien"), QStringLiteral("Director's Cut"), {{}, QStringLiteral("Ridley Scott")});
        addFilm(2, QStringLiteral("Blade"), QStringLiteral(">runner"), {{}, QStringLiteral("Ridley Scott")});
        addFilm(3, QStringLiteral("Gladiator"), {}, {{}, QStringLiteral("Scott, Ridley")});
        addFilm(4, QStringLiteral("Other"), {}, {QStringLiteral("Ridley Scott")}); // not a person field
        engine::Query q;
        // The table path is wrapped in double quotes so it stands as one SQL identifier.
        q.setSql(PersonFilmsSql(u'"' + films + u'"', PersonFilmFields()));
        // The search text is lower case yet finds "Ridley Scott", so the match ignores letter
        // case.
        q.paramByName(QStringLiteral("N")).setAsString(PersonLikeParam(QStringLiteral("ridley scott")));
        q.open();
        QStringList titles;
        // Column 0 is the display title; it is trimmed before comparing, and the list is sorted
        // because the row order is not part of the rule.
        for (q.first(); !q.eof(); q.next())
            titles << q.field(0)->asString().trimmed();
        titles.sort();
        // A subtitle is joined with " - ", except one starting with ">", which is appended
        // directly without the ">": "Blade" and ">runner" give "Bladerunner".
        QCOMPARE(titles, (QStringList{QStringLiteral("Alien - Director's Cut"), QStringLiteral("Bladerunner")}));
        q.close();
        // Without person fields every non-link field is searched.
        SetFilmFreeIsPerson(2, false);
        SetFilmFreeIsFileLink(1, true);
        QCOMPARE(PersonFilmFields().size(), 14);
        QVERIFY(!PersonFilmFields().contains(1));
    }

    // With Filter false the name parameter is ignored and all three persons are listed; with
    // Filter true only names containing "EI" in any letter case remain, which is Meier alone.
    void personListWithAndWithoutFilter()
    {
        for (const char *n : {"Maier", "Meier", "Schulz"})
            addPerson(persons, QLatin1String(n));
        engine::Query q;
        q.setSql(PersonListSql(u'"' + persons + u'"'));
        q.paramByName(QStringLiteral("Filter")).setAsBoolean(false);
        q.paramByName(QStringLiteral("N")).setAsString(PersonLikeParam(QStringLiteral("EI")));
        q.open();
        QCOMPARE(q.recordCount(), 3);
        q.close();
        q.paramByName(QStringLiteral("Filter")).setAsBoolean(true);
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName(QStringLiteral("Name"))->asString(), QStringLiteral("Meier"));
        // With the first argument true the caption closes the list; with it false the second
        // argument picks between "Ihre" and "Seine".
        QCOMPARE(PersonExpandCaption(false, true), QStringLiteral("Ihre &Filme >>"));
        QCOMPARE(PersonExpandCaption(false, false), QStringLiteral("Seine &Filme >>"));
        QCOMPARE(PersonExpandCaption(true, true), QStringLiteral("<< &Liste schließen"));
    }

    // The source holds the new person Neu and Alt; the target already holds Alt with Free1 equal,
    // Free2 empty and Free3 different, and with a memo of its own.
    void mergeCompletesOverwritesOrSkips()
    {
        const QString src = fx.path(QStringLiteral("other.Pers.DB"));
        engine::createTableFile(src, PersonTableDef());
        addPerson(src, QStringLiteral("Neu"), QStringLiteral("F"), {QStringLiteral("n1")}, QStringLiteral("m"));
        addPerson(src, QStringLiteral("Alt"), QStringLiteral("M"),
                  {QStringLiteral("same"), QStringLiteral("s2"), QStringLiteral("s3")}, QStringLiteral("neu"));
        addPerson(persons, QStringLiteral("Alt"), QString(), {QStringLiteral("same"), QString(), QStringLiteral("t3")},
                  QStringLiteral("alt"));
        PersonImportOptions o;
        o.memo = true;
        // Seven import rows, of which only the first three are on; target maps each row to a
        // target field, and the captions label the rows where they are written into the memo.
        o.rowOn = {true, true, true, false, false, false, false};
        o.target = {0, 1, 2, 3, 4, 5, 6};
        o.caption = {QStringLiteral("Geburtstag"), QStringLiteral("Ort"), QStringLiteral("Beruf"), {}, {}, {}, {}};
        engine::Table s, t;
        s.setTableName(src);
        s.open();
        t.setTableName(persons);
        t.open();
        // Both source persons count: Neu is added and Alt is completed; the empty MF and Free2
        // take the source's values, Free1 is equal and Free3 keeps "t3".
        QCOMPARE(ImportPersons(s, t, o), 2);
        QCOMPARE(field(t, QStringLiteral("Neu"), QStringLiteral("Free1")), QStringLiteral("n1"));
        QCOMPARE(field(t, QStringLiteral("Neu"), QStringLiteral("MF")), QStringLiteral("F"));
        QCOMPARE(field(t, QStringLiteral("Alt"), QStringLiteral("MF")), QStringLiteral("M"));
        QCOMPARE(field(t, QStringLiteral("Alt"), QStringLiteral("Free2")), QStringLiteral("s2")); // was empty
        QCOMPARE(field(t, QStringLiteral("Alt"), QStringLiteral("Free3")), QStringLiteral("t3")); // kept
        // The differing value goes in front of the memo, the memo is completed.
        QCOMPARE(field(t, QStringLiteral("Alt"), QStringLiteral("Memo")),
                 QStringLiteral("Beruf: s3\ralt\r\rErgänzung durch Import:\rneu"));

        // Skip leaves an existing person alone.
        o.mode = PersonImportMode::Skip;
        // Both persons now exist in the target, so Skip imports none of them.
        QCOMPARE(ImportPersons(s, t, o), 0);
        // Overwrite takes the source's values; a row into the memo, in field order.
        o.mode = PersonImportMode::Overwrite;
        // Target 7 sends rows 0 and 1 into the memo; both persons are overwritten again, Free3
        // takes "s3" and the memo becomes the two captioned lines followed by the source memo
        // "neu".
        o.target = {7, 7, 2, 3, 4, 5, 6};
        QCOMPARE(ImportPersons(s, t, o), 2);
        QCOMPARE(field(t, QStringLiteral("Alt"), QStringLiteral("Free3")), QStringLiteral("s3"));
        QCOMPARE(field(t, QStringLiteral("Alt"), QStringLiteral("Memo")),
                 QStringLiteral("Geburtstag: same\rOrt: s2\rneu"));
    }

    // A source is valid only when its file exists and it is not the target table itself.
    void importSourceAndCaptions()
    {
        const QString src = fx.path(QStringLiteral("other.Pers.DB"));
        engine::createTableFile(src, PersonTableDef());
        QVERIFY(PersonImportSourceValid(src, persons));
        QVERIFY(!PersonImportSourceValid(persons, persons));
        QVERIFY(!PersonImportSourceValid(fx.path(QStringLiteral("missing.Pers.DB")), persons));
        const QString lab = PersonImportCaptionsPath(src);
        // The captions file sits beside the source, with the .DB ending replaced by .LAB.
        QCOMPARE(lab, fx.path(QStringLiteral("other.Pers.LAB")));
        // A missing captions file gives an empty list, and the message for it starts with the
        // file's path.
        QVERIFY(ReadPersonCaptions(lab).isEmpty());
        QVERIFY(MissingCaptionsMessage(lab).startsWith(QStringLiteral("Die Datei ") + lab));
        QFile f(lab);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Eight CRLF lines are written, yet seven captions come back with "Regie" at index 6, so
        // the line holding only a control character is dropped.
        f.write("Geburtstag\r\nFrei&2\r\nBeruf\r\nfree4\r\nOrt\r\nWebseite\r\n\x05\r\nRegie\r\n");
        f.close();
        const QStringList c = ReadPersonCaptions(lab);
        QCOMPARE(c.size(), 7);
        QCOMPARE(c[0], QStringLiteral("Geburtstag"));
        QCOMPARE(c[6], QStringLiteral("Regie"));
        // A real caption marks its row for import; "Frei&2" and "free4" do not.
        QVERIFY(PersonImportRowChecked(c[0]));
        QVERIFY(!PersonImportRowChecked(c[1]));
        QVERIFY(!PersonImportRowChecked(c[3]));
    }

    // With true and no path the setting is cleared and true returned; with false, an empty or
    // missing path returns false, keeps the setting and shows a "Hinweis" or "Fehler" message.
    void personFileChoice()
    {
        QString setting = QStringLiteral("/x/Shared.Pers");
        QVERIFY(ApplyPersonFileChoice(true, QString(), setting));
        QVERIFY(setting.isEmpty());
        setting = QStringLiteral("keep");
        QVERIFY(!ApplyPersonFileChoice(false, QString(), setting));
        QCOMPARE(setting, QStringLiteral("keep"));
        QCOMPARE(fx.presenter->last().caption, QStringLiteral("Hinweis"));
        QVERIFY(!ApplyPersonFileChoice(false, fx.path(QStringLiteral("none.Pers.DB")), setting));
        QCOMPARE(fx.presenter->last().caption, QStringLiteral("Fehler"));
        QCOMPARE(setting, QStringLiteral("keep"));
        const QString shared = fx.path(QStringLiteral("Shared.Pers.DB"));
        engine::createTableFile(shared, PersonTableDef());
        // An existing file is accepted and stored without its ".DB" ending.
        QVERIFY(ApplyPersonFileChoice(false, shared, setting));
        QCOMPARE(setting, fx.path(QStringLiteral("Shared.Pers")));
        // An existing stored base is used as it is; one whose file is gone falls back to DB/Pers
        // under the given folder.
        QCOMPARE(PersonBaseFor(QStringLiteral("/db/"), setting), setting);
        QCOMPARE(PersonBaseFor(QStringLiteral("/db/"), QStringLiteral("/gone/X.Pers")), QStringLiteral("/db/DB/Pers"));
    }

    // Person C has no picture and is not counted: two pictures are checked, the one the check
    // rejects is found invalid and removed, and the summary reports these numbers.
    void invalidPicturesAreRemoved()
    {
        addPerson(persons, QStringLiteral("A"), {}, {}, {}, QByteArray("good"));
        addPerson(persons, QStringLiteral("B"), {}, {}, {}, QByteArray("bad"));
        addPerson(persons, QStringLiteral("C"));
        engine::Table t;
        t.setTableName(persons);
        t.open();
        PictureScanResult r;
        QVERIFY(ScanPersonPictures(t, [](const QByteArray &b) { return b == "good"; }, &r));
        QCOMPARE(r.checked, 2);
        QCOMPARE(r.invalid, 1);
        QCOMPARE(r.removed, 1);
        QCOMPARE(fx.presenter->last().caption, QStringLiteral("Fertig"));
        QCOMPARE(fx.presenter->last().text,
                 QStringLiteral("Es wurden 2 Personen-Grafiken überprüft, davon wurden 1 als ungültig erkannt und 1 "
                                "erfolgreich gelöscht!"));
        t.refresh();
        QVERIFY(t.locate(QStringLiteral("Name"), QStringLiteral("B")));
        // B's Grafik is set to null, not to an empty value.
        QVERIFY(t.fieldByName(QStringLiteral("Grafik"))->isNull());
        // With every remaining picture accepted, the scan returns false.
        QVERIFY(!ScanPersonPictures(t, [](const QByteArray &) { return true; }, &r));
    }

    // Locating by name is exact in letter case; InsertPerson leaves the new record current and
    // returns false on a read-only table without adding a row.
    void locateAndInsert()
    {
        addPerson(persons, QStringLiteral("Maier"));
        engine::Table t;
        t.setTableName(persons);
        t.open();
        QVERIFY(LocatePersonByName(t, QStringLiteral("Maier")));
        QVERIFY(!LocatePersonByName(t, QStringLiteral("maier")));
        QVERIFY(InsertPerson(t, QStringLiteral("Neu")));
        QCOMPARE(t.fieldByName(QStringLiteral("Name"))->asString(), QStringLiteral("Neu"));
        QCOMPARE(t.recordCount(), 2);
        t.close();
        t.setReadOnly(true);
        t.open();
        QVERIFY(!InsertPerson(t, QStringLiteral("Nie")));
        QCOMPARE(t.recordCount(), 2);
    }
};

QTEST_MAIN(TstPersons)
#include "tst_persons.moc"

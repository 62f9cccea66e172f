// The free-field captions against the caption table and the person file, the
// value lists and type-ahead, and storing file links.
#include "app/settings.h"
#include "data/freefieldlabels.h"
#include "data/freefieldlinks.h"
#include "data/tableschemas.h"
#include "engine/session.h"
#include "engine/table.h"
#include "engine/tablefile.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One row for the caption table: set goes to ANH, nr to FreeNr, label to Label, fl to FreeIsFL and
// person to FreeIsPerson, so {"KASS", 1, "&Regal", true} is a link caption that is not a person
// field.
struct Row
{
    QString set;
    int nr;
    QString label;
    bool fl = false;
    bool person = false;
};

} // namespace

// Each slot runs against its own database folder, made fresh in init; lab is the caption table,
// and messages collects whatever the code under test reports through sink(), so tests can count
// and inspect the messages.
class TestFreeFieldLabels : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // Always ends with a slash, so the tests append "DB/..." and "LNK/..." to it directly.
    QString base;
    // Owns the session that lab and every engine::Table of a test are built on; cleanup resets lab
    // before it.
    std::unique_ptr<engine::Session> session;
    std::unique_ptr<engine::Table> lab;
    // Cleared in init, so a count such as messages.size() == 1 covers only the current test.
    QList<TUserMessage> messages;

    // The callback captures this and appends each message, so it stays valid while the test object
    // lives.
    TMessageSink sink()
    {
        return [this](const TUserMessage &m) { messages << m; };
    }

    void addRows(const QList<Row> &rows)
    {
        // A failing QVERIFY here returns only from addRows; the test is still marked failed. The
        // caption table is opened again on each call, so rows can be added after a load or save
        // has used lab.
        QVERIFY(OpenCaptionTable(*lab, base));
        for (const Row &r : rows) {
            lab->append();
            lab->fieldByName("ANH")->setAsString(r.set);
            lab->fieldByName("FreeNr")->setAsInteger(r.nr);
            lab->fieldByName("Label")->setAsString(r.label);
            lab->fieldByName("FreeIsFL")->setAsBoolean(r.fl);
            lab->fieldByName("FreeIsPerson")->setAsBoolean(r.person);
            lab->post();
        }
    }

    // A fresh media table of the test's database, open in t.
    void openMedia(engine::Table &t)
    {
        // A new table file is created at DB/Med.DB each time, so every test that calls this starts
        // with an empty media table.
        const QString media = base + "DB/Med.DB";
        engine::createTableFile(media, MediaTableDef());
        t.setTableName(media);
        t.open();
    }

    // Every row of the table as "SET/nr=label" (with "+L" for a link, "+P" for a person field).
    QStringList rows()
    {
        // Each row is turned into a plain string, so a whole table can be compared with one
        // QCOMPARE.
        QStringList out;
        for (lab->first(); !lab->eof(); lab->next()) {
            QString s = lab->fieldByName("ANH")->asString() + QLatin1Char('/')
                        + lab->fieldByName("FreeNr")->asString() + QLatin1Char('=')
                        + lab->fieldByName("Label")->asString();
            if (lab->fieldByName("FreeIsFL")->asBoolean())
                s += QStringLiteral("+L");
            if (lab->fieldByName("FreeIsPerson")->asBoolean())
                s += QStringLiteral("+P");
            out << s;
        }
        // Sorting is by string, not by number, so "FILM/15=..." comes before "FILM/2=..." (see
        // saveFilmSkipsEmpty). The sort also keeps comparisons independent of the table's order.
        out.sort();
        return out;
    }

private slots:
    void init()
    {
        // The folder is named after the running slot, e.g. "SammlloadWithoutTable/", so no test
        // sees another test's files.
        base = QDir(tmp.path()).filePath(QStringLiteral("Samml%1/").arg(QTest::currentTestFunction()));
        QVERIFY(QDir().mkpath(base + "DB"));
        QVERIFY(QDir().mkpath(base + "LNK"));
        // The global database base points at this test's folder, as captionChild does for the
        // child process.
        DBBase = base;
        // Every test starts with an empty caption table file at CaptionTablePath(base).
        engine::createTableFile(CaptionTablePath(base), CaptionTableDef());
        session = std::make_unique<engine::Session>();
        lab = std::make_unique<engine::Table>(session.get());
        messages.clear();
        // The free-field captions are global state, so they are reset here; otherwise values set
        // by one test would be seen by the next.
        ResetFreeFieldLabels();
    }
    void cleanup()
    {
        // lab holds a pointer to session, so it is destroyed first.
        lab.reset();
        session.reset();
    }

    // The cases show the check ignores letter case and outer spaces but needs the whole word:
    // "kass" and " KASS " are reserved, "FILMS" and "KAS" are not.
    void reservedKinds()
    {
        for (const char *k : {"FILM", "kass", "Pers", " KASS "})
            QVERIFY2(IsReservedCaptionSet(QLatin1String(k)), k);
        for (const char *k : {"DVD", "VHS-SB", "FILMS", "KAS"})
            QVERIFY2(!IsReservedCaptionSet(QLatin1String(k)), k);
        // The message quotes the kind exactly as it was given, here in lower case.
        QVERIFY(ReservedKindText("film").contains("\"film\""));
    }

    void numbersAndAmpersands()
    {
        QCOMPARE(DefaultFreeCaption(12), QStringLiteral("Frei&12"));
        QCOMPARE(FreeNrToStr(15), QStringLiteral("15"));
        // Field numbers outside 1..15 come out as "1": both 0 and 16 give "1".
        QCOMPARE(FreeNrToStr(0), QStringLiteral("1"));
        QCOMPARE(FreeNrToStr(16), QStringLiteral("1"));
        // Every ampersand is dropped, including both halves of "&&", so the two spaces around it
        // remain.
        QCOMPARE(StripAmpersands("&Regie && Buch"), QStringLiteral("Regie  Buch"));
        // Out of range: ignored, getters empty.
        SetMediumFreeLabel(6, "x");
        QCOMPARE(GetMediumFreeLabel(6), QString());
        // Index 0 is out of range too, and the getter gives false.
        QVERIFY(!GetFilmFreeIsPerson(0));
    }

    // A film field cannot be both a person field and a file link: turning one on clears the other.
    void filmFlagsExclude()
    {
        SetFilmFreeIsPerson(3, true);
        SetFilmFreeIsFileLink(3, true);
        QVERIFY(GetFilmFreeIsFileLink(3));
        QVERIFY(!GetFilmFreeIsPerson(3));
        SetFilmFreeIsPerson(3, true);
        QVERIFY(!GetFilmFreeIsFileLink(3));
        // Switching one off leaves the other as it was.
        SetFilmFreeIsFileLink(3, false);
        QVERIFY(GetFilmFreeIsPerson(3));
    }

    void listenersHearChanges()
    {
        QList<int> heard;
        // The listener is told the kind and the field number of each change; the returned id is
        // what unsubscribes it.
        const int id = SubscribeFreeFieldLabels([&](TFreeKind k, int n) {
            if (k == TFreeKind::Medium)
                heard << n;
        });
        SetMediumFreeLabel(2, "Preis");
        SetMediumFreeLabel(2, "Preis"); // unchanged: no notice
        SetMediumFreeIsFileLink(4, true);
        UnsubscribeFreeFieldLabels(id);
        SetMediumFreeLabel(1, "y");
        // 2 comes from the first label change and 4 from the flag. The repeated label and the
        // change made after unsubscribing add nothing.
        QCOMPARE(heard, (QList<int>{2, 4}));
    }

    // For kind DVD each field takes DVD's own row, else the KASS row with its link flag, else the
    // default: field 2 shows "&Sprache", field 1 "&Regal", field 3 "Frei&3".
    void loadFallsBackToKassThenDefault()
    {
        addRows({{"KASS", 1, "&Regal", true}, {"KASS", 2, "&Preis"}, {"DVD", 2, "&Sprache"}});
        QVERIFY(LoadMediumFreeFieldLabels(*lab, base, "DVD", sink()));
        QCOMPARE(GetMediumFreeLabel(1), QStringLiteral("&Regal"));
        QVERIFY(GetMediumFreeIsFileLink(1));
        QCOMPARE(GetMediumFreeLabel(2), QStringLiteral("&Sprache"));
        QCOMPARE(GetMediumFreeLabel(3), QStringLiteral("Frei&3"));
        QVERIFY(!GetMediumFreeIsFileLink(3));
        // The kind is cut to six characters; letter case counts.
        QVERIFY(LoadMediumFreeFieldLabels(*lab, base, "dvd", sink()));
        // "dvd" matches no DVD row, so field 2 falls back to the KASS caption "&Preis".
        QCOMPARE(GetMediumFreeLabel(2), QStringLiteral("&Preis"));
        QVERIFY(messages.isEmpty());
    }

    // Without the caption table the load fails and reports one "Fehler" message. The medium
    // captions go back to their defaults, while the link flags and the film captions keep their
    // values.
    void loadWithoutTable()
    {
        SetMediumFreeIsFileLink(2, true);
        SetFilmFreeLabel(1, "Regie");
        QFile::remove(CaptionTablePath(base));
        QVERIFY(!LoadFreeFieldLabels(*lab, base, "DVD", QString(), sink()));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].caption, QStringLiteral("Fehler"));
        // The message shows that CaptionTablePath(base) is base + "DB/LAB.DB".
        QVERIFY(messages[0].text.startsWith("Die Label-Datenbank " + base + "DB/LAB.DB, die die"));
        QCOMPARE(GetMediumFreeLabel(2), QStringLiteral("Frei&2"));
        QVERIFY(GetMediumFreeIsFileLink(2));                // flags stay
        QCOMPARE(GetFilmFreeLabel(1), QStringLiteral("Regie")); // film captions stay
    }

    // FILM rows are loaded whatever medium kind is passed (here VHS-SB). A film field with no row,
    // like 4, is reset to its default, which clears the "stale" caption.
    void loadFilmRows()
    {
        addRows({{"FILM", 1, "&Regie", false, true}, {"FILM", 2, "Both", true, true}, {"FILM", 3, "Datei", true}});
        SetFilmFreeLabel(4, "stale");
        QVERIFY(LoadFreeFieldLabels(*lab, base, "VHS-SB", QString(), sink()));
        QVERIFY(GetFilmFreeIsPerson(1));
        QVERIFY(GetFilmFreeIsPerson(2));
        QVERIFY(!GetFilmFreeIsFileLink(2)); // both on: a person field
        QVERIFY(GetFilmFreeIsFileLink(3));
        QCOMPARE(GetFilmFreeLabel(4), QStringLiteral("Frei&4"));
    }

    // Saving a kind other than KASS writes a row only where the kind's caption or link flag
    // differs from the KASS value, and removes its rows when they match again. before includes the
    // KASS row 5 with an empty label.
    void saveKindAgainstKass()
    {
        addRows({{"KASS", 1, "&Regal"}, {"KASS", 2, "&Preis", true}, {"KASS", 3, "Frei&3"},
                 {"KASS", 4, "Frei&4"}, {"KASS", 5, ""}});
        QVERIFY(LoadMediumFreeFieldLabels(*lab, base, "VHS-SB", sink()));
        const QStringList before = rows();

        // Unchanged: the kind inherits everything, no row is made.
        QVERIFY(SaveFreeFieldLabels(*lab, base, "VHS-SB", QString(), sink()));
        QCOMPARE(rows(), before);

        // One caption changed: exactly that row.
        SetMediumFreeLabel(2, "&Wert");
        QVERIFY(SaveFreeFieldLabels(*lab, base, "VHS-SB", QString(), sink()));
        // Only the caption was changed, yet the new row also carries the KASS link flag (+L) that
        // field 2 had inherited.
        QCOMPARE(rows(), QStringList(before) << "VHS-SB/2=&Wert+L");

        // Only the flag differs: a row too.
        SetMediumFreeIsFileLink(1, true);
        QVERIFY(SaveFreeFieldLabels(*lab, base, "VHS-SB", QString(), sink()));
        QVERIFY(rows().contains("VHS-SB/1=&Regal+L"));

        // Back to the general value: the rows go again.
        SetMediumFreeLabel(2, "&Preis");
        SetMediumFreeIsFileLink(1, false);
        QVERIFY(SaveFreeFieldLabels(*lab, base, "VHS-SB", QString(), sink()));
        QCOMPARE(rows(), before);

        // An own row whose caption is emptied is deleted.
        addRows({{"VHS-SB", 4, "&Ort"}});
        QVERIFY(LoadMediumFreeFieldLabels(*lab, base, "VHS-SB", sink()));
        SetMediumFreeLabel(4, QString());
        QVERIFY(SaveFreeFieldLabels(*lab, base, "VHS-SB", QString(), sink()));
        QCOMPARE(rows(), before);
        QVERIFY(messages.isEmpty());
    }

    // A kind whose general captions lack rows: saved unchanged it makes no
    // rows; an emptied caption without a row of its own falls back to the
    // general one (here the default) and makes none either.
    void kindFallsBackWhereGeneralRowsLack()
    {
        addRows({{"KASS", 1, "&Regal"}});
        QVERIFY(LoadMediumFreeFieldLabels(*lab, base, "DVD", sink()));
        QVERIFY(SaveFreeFieldLabels(*lab, base, "DVD", QString(), sink()));
        // Field 2 has no KASS row, and saving DVD unchanged adds no DVD row for it either.
        QCOMPARE(rows(), QStringList{"KASS/1=&Regal"});
        SetMediumFreeLabel(2, QString());
        QVERIFY(SaveFreeFieldLabels(*lab, base, "DVD", QString(), sink()));
        QCOMPARE(rows(), QStringList{"KASS/1=&Regal"});
        QCOMPARE(GetMediumFreeLabel(2), QStringLiteral("Frei&2"));
        // The general caption then reaches the kind.
        addRows({{"KASS", 2, "&Preis"}});
        QVERIFY(LoadMediumFreeFieldLabels(*lab, base, "DVD", sink()));
        QCOMPARE(GetMediumFreeLabel(2), QStringLiteral("&Preis"));
    }

    // Saving KASS itself writes the changed caption 1 and deletes row 3, whose caption was
    // emptied. Field 4 had no row and still has none, so only KASS/1=Fach remains.
    void saveKassWritesChanged()
    {
        addRows({{"KASS", 1, "&Regal"}, {"KASS", 3, "Ort"}});
        QVERIFY(LoadMediumFreeFieldLabels(*lab, base, "KASS", sink()));
        SetMediumFreeLabel(1, "Fach");
        SetMediumFreeLabel(3, QString());
        SetMediumFreeLabel(4, QString());
        QVERIFY(SaveFreeFieldLabels(*lab, base, "KASS", QString(), sink()));
        // An emptied general caption goes back to the default.
        QCOMPARE(rows(), QStringList{"KASS/1=Fach"});
        QCOMPARE(GetMediumFreeLabel(3), QStringLiteral("Frei&3"));
        QCOMPARE(GetMediumFreeLabel(4), QStringLiteral("Frei&4"));
    }

    // Empty film captions are not stored: the user is told, and the fields
    // show what is stored, switches included.
    void saveFilmSkipsEmpty()
    {
        // The existing row "FILM/2=alt" is what field 2 falls back to after its emptied caption is
        // refused.
        addRows({{"FILM", 2, "alt"}});
        QVERIFY(LoadFreeFieldLabels(*lab, base, "DVD", QString(), sink()));
        SetFilmFreeLabel(1, QString());
        SetFilmFreeLabel(2, QString());
        SetFilmFreeIsFileLink(2, true);
        SetFilmFreeLabel(3, "&Regie");
        SetFilmFreeIsPerson(3, true);
        SetFilmFreeLabel(15, "Datei");
        SetFilmFreeIsFileLink(15, true);
        QVERIFY(SaveFreeFieldLabels(*lab, base, "FILM", QString(), sink()));
        // Fields 1 and 2 are not written. Field 15 keeps its link flag and field 3 its person
        // flag. "FILM/15" sorts before "FILM/2" as strings.
        QCOMPARE(rows(), (QStringList{"FILM/15=Datei+L", "FILM/2=alt", "FILM/3=&Regie+P"}));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().text.contains("Felder 1, 2"));
        QCOMPARE(GetFilmFreeLabel(1), QStringLiteral("Frei&1"));
        QCOMPARE(GetFilmFreeLabel(2), QStringLiteral("alt"));
        // Field 2's link switch, turned on before the save, is back off because the stored row has
        // no link flag.
        QVERIFY(!GetFilmFreeIsFileLink(2));
        QVERIFY(GetFilmFreeIsPerson(3));
    }

    // A caption pasted with a line break stays one line of the person file;
    // a character its code page lacks is refused, the file unchanged.
    void personCaptionsStayOneLineInTheCodePage()
    {
        const QString path = base + "DB/Pers.LAB";
        // Each of CR LF, tab and LF becomes one space, so "Geburts\r\ntag\tund\nOrt" is stored as
        // "Geburts tag und Ort".
        SetPersonFreeLabel(1, "Geburts\r\ntag\tund\nOrt");
        QCOMPARE(GetPersonFreeLabel(1), QStringLiteral("Geburts tag und Ort"));
        QVERIFY(SaveFreeFieldLabels(*lab, base, "PERS", path, sink()));
        const QByteArray saved = platform::readFileBytes(path).value();
        // Eight line ends: the first six captions, a line holding the flag byte, and the seventh
        // caption, as the layout in personFileBytes shows.
        QCOMPARE(saved.count("\r\n"), 8);
        QVERIFY(saved.startsWith("Geburts tag und Ort\r\nFrei&2\r\n"));
        // Ω (U+03A9) has no Windows-1252 code, so the save is refused, the message quotes the
        // character, and the bytes on disk equal saved.
        SetPersonFreeLabel(2, QStringLiteral("Widerstand \u03a9"));
        QVERIFY(!SaveFreeFieldLabels(*lab, base, "PERS", path, sink()));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().text.contains(QStringLiteral("\"\u03a9\"")));
        QCOMPARE(platform::readFileBytes(path).value(), saved);
    }

    // Two programs saving the person captions 150 times each at once while
    // a third reads the file: never half-written, and each keeps the
    // other's caption.
    void personFileSavedByTwoAtOnce()
    {
        const QString path = base + "DB/Pers.LAB";
        // The person file is written once first, so the reader loop below always finds a complete
        // file.
        QVERIFY(SaveFreeFieldLabels(*lab, base, "PERS", path, sink()));
        const QString self = QCoreApplication::applicationFilePath();
        QProcess a, b;
        // Each child runs captionChild's --persloop branch: A writes field 1, B field 2, 150 saves
        // each.
        a.start(self, {"--persloop", base, "1", "A"});
        b.start(self, {"--persloop", base, "2", "B"});
        QVERIFY(a.waitForStarted() && b.waitForStarted());
        // While either child runs, every read must succeed and show all eight line ends; a torn
        // write would fail one of these checks.
        while (a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) {
            const auto bytes = platform::readFileBytes(path);
            QVERIFY(bytes);
            QCOMPARE(bytes->count("\r\n"), 8);
            // A 1 ms wait keeps the loop polling the file many times while the children work.
            a.waitForFinished(1);
            b.waitForFinished(1);
        }
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        ParsePersonLabels(platform::readFileBytes(path).value());
        // 149 is the last i of the 0..149 loop, so each child's final save survived the other's
        // saves.
        QCOMPARE(GetPersonFreeLabel(1), QStringLiteral("A149"));
        QCOMPARE(GetPersonFreeLabel(2), QStringLiteral("B149"));
    }

    // Two programs on one database, taking turns: A (a child process)
    // changes a caption, B (loaded before) another: both are stored. When
    // B changed the same caption, B is told and shown A's.
    void twoProgramsKeepEachOthersCaptions()
    {
        const QString pers = base + "DB/Pers.LAB";
        QVERIFY(LoadFreeFieldLabels(*lab, base, "DVD", pers, sink()));
        // Runs this binary in --caption mode as program A; the child loads, sets one caption,
        // saves, and must exit with 0.
        const auto a = [&](const QString &set, int nr, const QString &text) {
            QCOMPARE(QProcess::execute(QCoreApplication::applicationFilePath(),
                                       {"--caption", base, set, QString::number(nr), text}),
                     0);
        };
        for (const char *set : {"FILM", "KASS", "PERS"}) {
            messages.clear();
            a(set, 3, "von A");
            // This process is program B and loaded before A's changes. The two flags select the
            // medium captions for KASS and the person captions for PERS; with both off, the film
            // captions are set. A changed 3 and B changed 5, so the save succeeds without a
            // message.
            SetFreeFieldCaption(5, "von B", qstrcmp(set, "KASS") == 0, qstrcmp(set, "PERS") == 0);
            QVERIFY(SaveFreeFieldLabels(*lab, base, set, pers, sink()));
            QVERIFY(messages.isEmpty());
            a(set, 5, "wieder A");
            SetFreeFieldCaption(5, "wieder B", qstrcmp(set, "KASS") == 0, qstrcmp(set, "PERS") == 0);
            // Now both changed caption 5, so B's save is refused with one message.
            QVERIFY(!SaveFreeFieldLabels(*lab, base, set, pers, sink()));
            QCOMPARE(messages.size(), 1);
            QVERIFY(messages.first().text.contains("anderen Programm"));
            // Shown now: what is stored; a retry stores B's caption.
            const auto shown = [&](int nr) {
                return qstrcmp(set, "KASS") == 0   ? GetMediumFreeLabel(nr)
                       : qstrcmp(set, "PERS") == 0 ? GetPersonFreeLabel(nr)
                                                   : GetFilmFreeLabel(nr);
            };
            // After the refusal B shows the stored values, A's "von A" and "wieder A", and the
            // retry then stores "wieder B" over A's caption.
            QVERIFY2(shown(3) == QStringLiteral("von A"), set);
            QCOMPARE(shown(5), QStringLiteral("wieder A"));
            SetFreeFieldCaption(5, "wieder B", qstrcmp(set, "KASS") == 0, qstrcmp(set, "PERS") == 0);
            QVERIFY(SaveFreeFieldLabels(*lab, base, set, pers, sink()));
        }
        // The table is refreshed so rows() sees the rows written by the child processes as well.
        lab->refresh();
        QCOMPARE(rows(), (QStringList{"FILM/3=von A", "FILM/5=wieder B", "KASS/3=von A", "KASS/5=wieder B"}));
        const QByteArray file = platform::readFileBytes(pers).value();
        // Person captions 3 and 5 hold the final values; fields 1, 2 and 4 keep their defaults.
        QVERIFY(file.startsWith("Frei&1\r\nFrei&2\r\nvon A\r\nFrei&4\r\nwieder B\r\n"));
    }

    // WriteTemplate puts template tables under ProgDir, from which the missing caption table is
    // made during the save.
    void saveMakesMissingTable()
    {
        // The table file is gone: it is made from the template, then saved.
        WriteTemplate();
        QFile::remove(CaptionTablePath(base));
        SetMediumFreeLabel(1, "Fach");
        QVERIFY(SaveFreeFieldLabels(*lab, base, "KASS", QString(), sink()));
        QVERIFY(rows().contains("KASS/1=Fach"));
    }

    void saveRefusedWithoutTemplate()
    {
        // ProgDir names a folder that is never created, so there is no template to make the
        // caption table from.
        ProgDir = QDir(tmp.path()).filePath("noprog/");
        QFile::remove(CaptionTablePath(base));
        QVERIFY(!SaveFreeFieldLabels(*lab, base, "KASS", QString(), sink()));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].caption, QStringLiteral("Speichern von Beschriftungen fehlgeschlagen!"));
        QVERIFY(messages[0].text.endsWith("existiert nicht und lässt sich auch nicht neu erzeugen!"));
    }

    // Bits 0–2 give flags 1–3, bit 3 is skipped, bits 4–6 give flags 4–6 and bit 7 gives flag 7:
    // 16 sets only flag 4, 8 sets none, and 0x85 sets flags 1, 3 and 7. All seven on gives 0xF7,
    // every bit except 0x08.
    void personFlagBits()
    {
        bool f[7];
        PersonFlagsFromByte(16, f);
        QCOMPARE(QList<bool>(f, f + 7), (QList<bool>{false, false, false, true, false, false, false}));
        PersonFlagsFromByte(8, f);
        QCOMPARE(QList<bool>(f, f + 7), (QList<bool>(7, false)));
        PersonFlagsFromByte(0x80 | 0x04 | 0x01, f);
        QCOMPARE(QList<bool>(f, f + 7), (QList<bool>{true, false, true, false, false, false, true}));
        bool all[7] = {true, true, true, true, true, true, true};
        QCOMPARE(int(PersonFlagsToByte(all)), 0xF7);
    }

    void personFileBytes()
    {
        // Field 7 a link: the flag byte is above 127 and must come back as is.
        const QByteArray bytes = "Geb&urtstag\r\nAdresse\r\nTel\r\nHomepage\r\nE-Mail\r\nNotiz\r\n\x90\r\nFoto\r\n";
        ParsePersonLabels(bytes);
        QCOMPARE(GetPersonFreeLabel(1), QStringLiteral("Geb&urtstag"));
        QCOMPARE(GetPersonFreeLabel(7), QStringLiteral("Foto"));
        QVERIFY(GetPersonFreeIsFileLink(4)); // 0x90: bits 4 and 7
        QVERIFY(GetPersonFreeIsFileLink(7));
        QVERIFY(!GetPersonFreeIsFileLink(1));
        // Writing the captions back gives the very bytes that were read, including the 0x90 flag
        // byte.
        QCOMPARE(FormatPersonLabels(), bytes);

        // A NUL flag byte and Windows-1252 text survive a write and read.
        const QString path = base + "DB/Pers.LAB";
        ParsePersonLabels(QByteArray("Gr\xf6\xdf" "e\r\n2\r\n3\r\n4\r\n5\r\n6\r\n") + QByteArray(1, '\0') + "\r\n7\r\n");
        QCOMPARE(GetPersonFreeLabel(1), QStringLiteral("Größe"));
        QVERIFY(SaveFreeFieldLabels(*lab, base, "PERS", path, sink()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Gr\xf6\xdf" "e\r\n2\r\n3\r\n4\r\n5\r\n6\r\n") + QByteArray(1, '\0') + "\r\n7\r\n");
        QVERIFY(!lab->active()); // the person captions never touch the table
        // Without a person table there is no file to write.
        QCOMPARE(PersonLabelsPath(QString()), QString());
        // With no person file path, the PERS save fails and tells the user once.
        QVERIFY(!SaveFreeFieldLabels(*lab, base, "PERS", QString(), sink()));
        QCOMPARE(messages.size(), 1);
    }

    void personFileShort()
    {
        SetPersonFreeIsFileLink(2, true);
        // Only two lines are read: fields 3 to 7 get their defaults, and with no flag line every
        // link flag is cleared, including field 2's.
        ParsePersonLabels("Eins\r\nZwei\r\n");
        QCOMPARE(GetPersonFreeLabel(2), QStringLiteral("Zwei"));
        QCOMPARE(GetPersonFreeLabel(3), QStringLiteral("Frei&3"));
        QCOMPARE(GetPersonFreeLabel(7), QStringLiteral("Frei&7"));
        QVERIFY(!GetPersonFreeIsFileLink(2));
        // A missing file leaves the person captions alone.
        SetPersonFreeLabel(1, "bleibt");
        // The result is ignored; only the effect on the person captions is checked.
        LoadFreeFieldLabels(*lab, base, "DVD", base + "DB/fehlt.LAB", sink());
        QCOMPARE(GetPersonFreeLabel(1), QStringLiteral("bleibt"));
    }

    // Under LNK the text is the bare file name; elsewhere under base it is relative to LNK
    // ("../x/a.pdf"); outside base it is the full path. The 13-character "/home/u/a.pdf" does not
    // fit into 12, so the result is empty.
    void linkTexts()
    {
        QCOMPARE(LinkTextForPath(base, base + "LNK/a.pdf", 40), QStringLiteral("a.pdf"));
        QCOMPARE(LinkTextForPath(base, base + "x/a.pdf", 40), QStringLiteral("../x/a.pdf"));
        QCOMPARE(LinkTextForPath(base, "/home/u/a.pdf", 40), QStringLiteral("/home/u/a.pdf"));
        QCOMPARE(LinkTextForPath(base, "/home/u/a.pdf", 12), QString());
        // The lower-case "lnk" still counts as the link folder, so this check ignores letter case.
        QVERIFY(IsInLinkFolder(base, base + "lnk/a.pdf"));
        QVERIFY(!IsInLinkFolder(base, base + "x/a.pdf"));
    }

    // The path under base is stored relative to LNK. The 67-character path outside base exceeds
    // the field's 40, so it is refused, the field keeps its old text and one message names the
    // limit.
    void storeLinkInField()
    {
        engine::Table t(session.get());
        openMedia(t);
        t.append();
        engine::Field *f = t.fieldByName("Free1"); // 40 characters
        QVERIFY(StoreLinkPath(*f, base + "x/a.pdf", sink()));
        QCOMPARE(f->asString(), QStringLiteral("../x/a.pdf"));
        const QString longPath = "/" + QString(60, 'd') + "/a.pdf";
        QVERIFY(!StoreLinkPath(*f, longPath, sink()));
        QCOMPARE(f->asString(), QStringLiteral("../x/a.pdf"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].caption, QStringLiteral("Dateiverknüpfung nicht möglich!"));
        QVERIFY(messages[0].text.contains("fasst nur 40 Zeichen"));
        t.cancel();
    }

    // The file is copied into LNK and the field gets its name. Copying the same file again just
    // links the copy already there, silently. A different file of the same name is not copied; the
    // field gets that file's full path, one message is shown, and LNK/a.txt keeps "eins".
    void copyIntoLinkFolder()
    {
        engine::Table t(session.get());
        openMedia(t);
        t.append();
        engine::Field *f = t.fieldByName("Free5");
        QTemporaryDir outside;
        auto write = [](const QString &p, const QByteArray &b) {
            QFile file(p);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(b);
        };
        write(outside.filePath("a.txt"), "eins");
        QVERIFY(CopyFileIntoLinkFolder(*f, outside.filePath("a.txt"), sink()));
        QCOMPARE(f->asString(), QStringLiteral("a.txt"));
        // The same file again: the copy there is linked.
        QVERIFY(CopyFileIntoLinkFolder(*f, outside.filePath("a.txt"), sink()));
        QVERIFY(messages.isEmpty());
        // Another file of that name: never overwritten, the original linked.
        QTemporaryDir other;
        write(other.filePath("a.txt"), "zwei");
        QVERIFY(CopyFileIntoLinkFolder(*f, other.filePath("a.txt"), sink()));
        QCOMPARE(f->asString(), other.filePath("a.txt"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].caption, QStringLiteral("Datei konnte nicht kopiert werden!"));
        QFile kept(base + "LNK/a.txt");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("eins"));
        t.cancel();
    }

    // The callback may rename the folder and returns false to cancel. Appending "b" yields the
    // folder LNK/DVD-Nr7b; the record is posted (state Browse), Free5 holds the folder name and
    // one message confirms it.
    void collectionFolder()
    {
        engine::Table t(session.get());
        openMedia(t);
        t.append();
        t.fieldByName("Medium")->setAsString("DVD");
        t.fieldByName("Nr")->setAsInteger(7);
        t.fieldByName("Len")->setAsInteger(0);
        // Cancelled: nothing happens.
        QVERIFY(!CreateCollectionFolder(t, *t.fieldByName("Free5"), "DVD-Nr7", [](QString &) { return false; },
                                        sink()));
        QVERIFY(!QFileInfo::exists(base + "LNK/DVD-Nr7"));
        QVERIFY(CreateCollectionFolder(t, *t.fieldByName("Free5"), "DVD-Nr7",
                                       [](QString &n) { n += "b"; return true; }, sink()));
        QVERIFY(QFileInfo(base + "LNK/DVD-Nr7b").isDir());
        QCOMPARE(t.state(), engine::DataSetState::Browse);
        QCOMPARE(t.fieldByName("Free5")->asString(), QStringLiteral("DVD-Nr7b"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].caption, QStringLiteral("Sammelorder erstellt"));
    }

    // 300 films: Free1 has 300 distinct values and the list stops at 255, sorted from "Wert 000".
    // Free2 has only four distinct values, with "x%y" repeated 297 times.
    void valueListsAndTypeAhead()
    {
        const QString films = base + "DB/Film.DB";
        engine::createTableFile(films, FilmTableDef());
        engine::Table t(session.get());
        t.setTableName(films);
        t.open();
        for (int i = 0; i < 300; ++i) {
            t.append();
            t.fieldByName("Medium")->setAsString("DVD");
            t.fieldByName("KassNr")->setAsInteger(1);
            t.fieldByName("FilmNr")->setAsInteger(i + 1);
            t.fieldByName("Free1")->setAsString(QStringLiteral("Wert %1").arg(i, 3, 10, QLatin1Char('0')));
            t.fieldByName("Free2")->setAsString(i == 0 ? "Abd" : i == 1 ? "Abc" : i == 2 ? "Ab" : "x%y");
            t.post();
        }
        QStringList items;
        FillFreeFieldValueList(t, 1, false, QString(), nullptr, items);
        QCOMPARE(items.size(), 255);
        QCOMPARE(items.first(), QStringLiteral("Wert 000"));
        // Filled once until the list is cleared.
        items = QStringList{"alt"};
        // A list that is not empty is left as it is.
        FillFreeFieldValueList(t, 1, false, QString(), nullptr, items);
        QCOMPARE(items, QStringList{"alt"});
        QCOMPARE(FreeFieldValues(t, 2, false, QString(), nullptr), (QStringList{"Ab", "Abc", "Abd", "x%y"}));

        // The completion is the first stored value, in sort order, that is longer than the typed
        // text and begins with it: "Ab" gives "Abc", not the equal "Ab" or the later "Abd".
        // Nothing is longer than "Abc" and starts with it.
        QCOMPARE(FindTypeAheadCompletion(t, 2, "Ab"), QStringLiteral("Abc"));
        QCOMPARE(FindTypeAheadCompletion(t, 2, "Abc"), QString());
        QCOMPARE(FindTypeAheadCompletion(t, 2, "ab"), QString()); // letter case counts
        QCOMPARE(FindTypeAheadCompletion(t, 2, "x%"), QStringLiteral("x%y"));
        QCOMPARE(FindTypeAheadCompletion(t, 2, "%"), QString()); // a typed % is no wildcard
        // Quotes in the typed text find nothing and do not break the lookup.
        QCOMPARE(FindTypeAheadCompletion(t, 2, "\"'"), QString());

        // The fields are text, cursor, selStart, selLength, as mid below shows. Completing "Ab" to
        // "Abc" leaves the cursor at 2 and selects the added "c" (start 2, length 1), which Undo
        // then removes.
        TTypeAheadText typed{"Ab", 2};
        TTypeAheadText done = ApplyCompletion(typed, "Abc");
        QCOMPARE(done.text, QStringLiteral("Abc"));
        QCOMPARE(done.cursor, 2);
        QCOMPARE(done.selStart, 2);
        QCOMPARE(done.selLength, 1);
        QVERIFY(UndoCompletion(done));
        QCOMPARE(done.text, QStringLiteral("Ab"));
        QCOMPARE(done.cursor, 2);
        QVERIFY(!UndoCompletion(done)); // nothing more to undo
        TTypeAheadText mid{"Abc", 1, 0, 1}; // a selection not reaching the end
        QVERIFY(!UndoCompletion(mid));
    }

    // With medium set and kind DVD, values of field 3 come from every kind while DVD has no
    // caption row of its own for that field. Once a DVD row exists, only DVD's media are listed.
    void mediumValueListFollowsOwnRow()
    {
        engine::Table t(session.get());
        openMedia(t);
        const QList<std::pair<QString, QString>> rowsIn{{"DVD", "d1"}, {"VHS-SB", "v1"}, {"DVD", "d2"}};
        int nr = 1;
        for (const auto &r : rowsIn) {
            t.append();
            t.fieldByName("Medium")->setAsString(r.first);
            t.fieldByName("Nr")->setAsInteger(nr++);
            t.fieldByName("Len")->setAsInteger(0);
            t.fieldByName("Free3")->setAsString(r.second);
            t.post();
        }
        addRows({{"KASS", 3, "Ort"}});
        QCOMPARE(FreeFieldValues(t, 3, true, "DVD", lab.get()), (QStringList{"d1", "d2", "v1"}));
        addRows({{"DVD", 3, "Sprache"}});
        QCOMPARE(FreeFieldValues(t, 3, true, "DVD", lab.get()), (QStringList{"d1", "d2"}));
        // A kind with a double quote is bound, not spliced.
        QCOMPARE(FreeFieldValues(t, 3, true, "D\"V", lab.get()).size(), 3);
    }

private:
    // Used by saveMakesMissingTable, which needs templates to make the caption table from.
    void WriteTemplate()
    {
        ProgDir = QDir(tmp.path()).filePath("prog/");
        QDir().mkpath(ProgDir);
        CreateTemplateTables(ProgDir);
    }
};

// The other program of the tests: loads the captions of the database at
// base, changes one caption of a set and saves it.
int captionChild(const QStringList &args)
{
    // --persloop takes base, a field number and a prefix. It starts from the stored person file
    // and exits with 1 at the first failed save.
    if (args.at(1) == QLatin1String("--persloop")) {
        // One person caption saved again and again: field nr, texts "<prefix><i>".
        const QString path = args.at(2) + "DB/Pers.LAB";
        if (const auto bytes = platform::readFileBytes(path))
            ParsePersonLabels(*bytes);
        engine::Session session;
        engine::Table lab(&session);
        for (int i = 0; i < 150; ++i) {
            SetPersonFreeLabel(args.at(3).toInt(), args.at(4) + QString::number(i));
            // lab is never opened: the person captions are written without the caption table.
            if (!SaveFreeFieldLabels(lab, args.at(2), "PERS", path, {}))
                return 1;
        }
        return 0;
    }
    // --caption takes base, set, field number and text. The exit code is 2 if the load fails, 1 if
    // the save fails and 0 on success, which is what the parent checks.
    const QString base = args.at(2), set = args.at(3);
    DBBase = base;
    engine::Session session;
    engine::Table lab(&session);
    const QString pers = base + "DB/Pers.LAB";
    if (!LoadFreeFieldLabels(lab, base, "DVD", pers, {}))
        return 2;
    SetFreeFieldCaption(args.at(4).toInt(), args.at(5), set == "KASS", set == "PERS");
    return SaveFreeFieldLabels(lab, base, set, pers, {}) ? 0 : 1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The counts include the program name: six arguments for --caption, five for --persloop. Any
    // other call runs the tests.
    if ((app.arguments().size() == 6 && app.arguments().at(1) == QLatin1String("--caption"))
        || (app.arguments().size() == 5 && app.arguments().at(1) == QLatin1String("--persloop")))
        return captionChild(app.arguments());
    TestFreeFieldLabels test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_freefieldlabels.moc"

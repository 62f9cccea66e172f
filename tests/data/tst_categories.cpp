// The category codes, the "KAT" file, and the reordering of categories with
// the recoding of the films.
#include "app/settings.h"
#include "data/categories.h"
#include "data/tableschemas.h"
#include "engine/session.h"
#include "engine/table.h"
#include "engine/tablefile.h"
#include "platform/textfile.h"
#include "data/stracekill.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCategories : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    std::unique_ptr<engine::Session> session;
    std::unique_ptr<engine::Table> films, media;
    int filmCount = 0;

    void addFilm(QChar code, const QString &kind = "DVD", int nr = 1)
    {
        films->append();
        films->fieldByName("Medium")->setAsString(kind);
        films->fieldByName("KassNr")->setAsInteger(nr);
        films->fieldByName("FilmNr")->setAsInteger(++filmCount);
        films->fieldByName("Kateg")->setAsString(QString(code));
        films->post();
    }

    // How many films carry each code, as "code:count" in code order.
    QMap<QChar, int> codes()
    {
        QMap<QChar, int> out;
        for (films->first(); !films->eof(); films->next())
            ++out[films->fieldByName("Kateg")->asString().at(0)];
        return out;
    }

    // The films take the codes the reordering gave their categories.
    void recode(const TCategoryReorder &r)
    {
        engine::Session::Transaction tx(*session);
        RecodeCategoryFilms(*films, r.origin());
        tx.commit();
    }

    static TCategoryTable named(const QStringList &names)
    {
        TCategoryTable t;
        for (int i = 0; i < names.size(); ++i)
            t[size_t(i)].name = names[i];
        return t;
    }

private slots:
    void init()
    {
        const QString folder = QDir(tmp.path()).filePath(QTest::currentTestFunction());
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        engine::createTableFile(folder + "/Film.DB", FilmTableDef());
        engine::createTableFile(folder + "/Med.DB", MediaTableDef());
        session = std::make_unique<engine::Session>();
        films = std::make_unique<engine::Table>(session.get());
        films->setTableName(folder + "/Film.DB");
        films->open();
        media = std::make_unique<engine::Table>(session.get());
        media->setTableName(folder + "/Med.DB");
        media->open();
        filmCount = 0;
        ProgDir = QDir(tmp.path()).filePath("prog/");
        QDir().mkpath(ProgDir + "Symbole");
    }
    void cleanup()
    {
        films.reset();
        media.reset();
        session.reset();
    }

    void codeMapping()
    {
        QCOMPARE(KategIndexToChar(1), QChar('1'));
        QCOMPARE(KategIndexToChar(9), QChar('9'));
        QCOMPARE(KategIndexToChar(10), QChar('0'));
        QCOMPARE(KategIndexToChar(11), QChar('a'));
        QCOMPARE(KategIndexToChar(36), QChar('z'));
        QCOMPARE(KategIndexToChar(37), QChar('A'));
        QCOMPARE(KategIndexToChar(62), QChar('Z'));
        QCOMPARE(KategIndexToChar(0), QChar('1'));
        QCOMPARE(KategIndexToChar(63), QChar('1'));
        for (int n = 1; n <= 62; ++n)
            QCOMPARE(KategCharToIndex(KategIndexToChar(n)), n);
        QCOMPARE(KategCharToIndex('0'), 10);
        QCOMPARE(KategCharToIndex('a'), 11);
        QCOMPARE(KategCharToIndex('A'), 37);
        QCOMPARE(KategCharToIndex('#'), 1);
        QCOMPARE(KategCharToIndex(QChar(0x00E4)), 1);
    }

    void shortFileGrowsToFullLayout()
    {
        // 124 lines: names and symbols only, one with a Windows-1252 umlaut.
        QFile sym(ProgDir + "Symbole/info.bmp");
        QVERIFY(sym.open(QIODevice::WriteOnly));
        sym.close();
        QByteArray in;
        for (int n = 1; n <= 62; ++n) {
            in += n == 1 ? QByteArray("B\xfchne") : n == 2 ? QByteArray("Reportage") : QByteArray();
            in += "\r\n";
            in += n == 2 ? "Symbole\\info.bmp" : "";
            in += "\r\n";
        }
        TCategoryTable t;
        t[4].font = TCategoryFont{"Arial", 255, 1}; // loading frees old fonts
        ParseCategories(in, t);
        QCOMPARE(t[0].name, QStringLiteral("Bühne"));
        QCOMPARE(t[1].symbol, QStringLiteral("Symbole\\info.bmp"));
        for (const TCategory &c : t)
            QVERIFY(!c.font);
        const QByteArray out = FormatCategories(t);
        QCOMPARE(out.count("\r\n"), 310);
        QCOMPARE(out.left(in.size()), in);
        QCOMPARE(out.mid(in.size()), QByteArray(186 * 2, '\0').replace(QByteArray(2, '\0'), "\r\n"));
    }

    void fontsRoundTrip()
    {
        TCategoryTable t;
        t[0].name = "Krimi";
        t[0].font = TCategoryFont{"Times New Roman", 0x0000FF, 0}; // style 0: a NUL character
        t[61].name = "Letzte";
        t[61].font = TCategoryFont{"Arial", 16777215, 1 | 2 | 8};
        const QByteArray bytes = FormatCategories(t);
        QVERIFY(bytes.contains(QByteArray("Times New Roman\r\n255\r\n") + QByteArray(1, '\0') + "\r\n"));
        QVERIFY(bytes.endsWith("Arial\r\n16777215\r\n\x0b\r\n"));
        TCategoryTable back;
        ParseCategories(bytes, back);
        QCOMPARE(back, t);
        QCOMPARE(FormatCategories(back), bytes);

        const QString path = QDir(tmp.path()).filePath("KAT");
        QVERIFY(SaveCategories(path, t));
        TCategoryTable loaded;
        QVERIFY(LoadCategories(path, loaded));
        QCOMPARE(loaded, t);
        // A missing file leaves the table as it was.
        QVERIFY(!LoadCategories(path + "x", loaded));
        QCOMPARE(loaded, t);
    }

    void symbolFallBacks()
    {
        for (const char *f : {"Symbole/teddy.bmp", "eigen.bmp"}) {
            QFile file(ProgDir + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(ResolveCategorySymbol("Symbole\\teddy.bmp"), QStringLiteral("Symbole\\teddy.bmp"));
        QCOMPARE(ResolveCategorySymbol("C:\\Programme\\Tarvo\\Symbole\\teddy.bmp"), QStringLiteral("Symbole\\teddy.bmp"));
        QCOMPARE(ResolveCategorySymbol("C:\\Alt\\eigen.bmp"), QStringLiteral("eigen.bmp"));
        QCOMPARE(ResolveCategorySymbol("C:\\Alt\\fehlt.bmp"), QStringLiteral("fehlt.bmp"));
        QCOMPARE(ResolveCategorySymbol(QString()), QString());
        QCOMPARE(StoredSymbolName(ProgDir + "eigen.bmp"), QStringLiteral("eigen.bmp"));
        // Below the program folder as the built-in symbols are stored.
        QCOMPARE(StoredSymbolName(ProgDir + "Symbole/teddy.bmp"), QStringLiteral("Symbole\\teddy.bmp"));
        QCOMPARE(StoredSymbolName("/anderswo/teddy.bmp"), QStringLiteral("/anderswo/teddy.bmp"));
    }

    void namesAndSearch()
    {
        const TCategoryTable t = named({"Keine", "", "Komödie"});
        QCOMPARE(NamedCategories(t), (QList<int>{1, 3}));
        QCOMPARE(FindCategoryByName("KOMÖDIE", t), 3);
        QCOMPARE(FindCategoryByName("Kom", t), 0);
        QCOMPARE(FindCategoryByName(QString(), t), 0);
    }

    void spareCodes()
    {
        TCategoryTable t;
        TCategoryReorder none(t, films.get(), {});
        for (int n = 2; n <= 62; ++n)
            addFilm(KategIndexToChar(n));
        QVERIFY(!none.hasSpare());
        QVERIFY(!none.canMoveUp(5));
        QVERIFY(!none.canMoveDown(5));

        // One spare (code of 40): both spares are 40.
        films->last();
        while (films->fieldByName("Kateg")->asString() != QString(KategIndexToChar(40)))
            films->prior();
        films->deleteRecord();
        TCategoryReorder one(t, films.get(), {});
        QCOMPARE(one.spare(), 40);
        QCOMPARE(one.secondSpare(), 40);
        QVERIFY(!one.canMoveUp(2));
        QVERIFY(one.canMoveUp(3));
        QVERIFY(one.canMoveUp(62));
        QVERIFY(one.canMoveDown(2));
        QVERIFY(!one.canMoveDown(62));
        QVERIFY(!one.canMoveDown(1));
    }

    void swapRecodesFilms()
    {
        TCategoryTable t = named({"Keine", "Krimi", "Western", "Doku"});
        addFilm('2');
        addFilm('2');
        addFilm('3');
        addFilm('1');
        TCategoryReorder r(t, films.get(), {});
        QCOMPARE(r.spare(), 62);
        QCOMPARE(r.secondSpare(), 61);
        r.swap(2, 3, r.spare());
        QCOMPARE(codes().value('2'), 2); // recoded only when stored
        recode(r);
        QCOMPARE(t[1].name, QStringLiteral("Western"));
        QCOMPARE(t[2].name, QStringLiteral("Krimi"));
        const QMap<QChar, int> after = codes();
        QCOMPARE(after.value('3'), 2);
        QCOMPARE(after.value('2'), 1);
        QCOMPARE(after.value('1'), 1);
        QVERIFY(!after.contains('Z'));
        QCOMPARE(after.size(), 3);
    }

    void arrowsJumpTheSpare()
    {
        // Every code used but 2: row 3 moving up would land on row 1.
        TCategoryTable t = named({"Keine", "frei", "Drei", "Vier"});
        addFilm('1');
        for (int n = 3; n <= 62; ++n)
            addFilm(KategIndexToChar(n));
        int asked = 0;
        TCategoryReorder r(t, films.get(), [&] { ++asked; return true; });
        QCOMPARE(r.spare(), 2);
        QCOMPARE(r.moveUp(3), 0);
        QCOMPARE(t[2].name, QStringLiteral("Drei"));
        // Down from row 1 never; row 4 up swaps with 3.
        QCOMPARE(r.moveUp(4), 3);
        QCOMPARE(t[2].name, QStringLiteral("Vier"));
        QCOMPARE(t[3].name, QStringLiteral("Drei"));
        // Moving the spare row itself: the other row's films take its code.
        QCOMPARE(r.moveDown(2), 3);
        QCOMPARE(t[1].name, QStringLiteral("Vier"));
        QCOMPARE(r.spare(), 3); // searched again, through the codes to come
        QCOMPARE(asked, 1);     // asked once per run
        recode(r);
        QCOMPARE(codes().value('2'), 1);
        QCOMPARE(codes().value('3'), 0);
        QCOMPARE(codes().value('4'), 1);
    }

    void refusedConfirmationChangesNothing()
    {
        TCategoryTable t = named({"Keine", "A", "B"});
        addFilm('2');
        TCategoryReorder r(t, films.get(), [] { return false; });
        QCOMPARE(r.moveUp(3), 0);
        QVERIFY(!r.sort());
        QCOMPARE(t[1].name, QStringLiteral("A"));
        QCOMPARE(codes().value('2'), 1);
    }

    void sortRules()
    {
        // Row 10 named, an empty row exists: "0" is kept free.
        QStringList names{"Keine", "Zoo", "", "Anime", "mittel", "Berge"};
        while (names.size() < 9)
            names << QString();
        names << "Zehn" << "Elf";
        TCategoryTable t = named(names);
        addFilm('2'); // Zoo
        addFilm('4'); // Anime
        addFilm('4');
        addFilm('0'); // Zehn
        addFilm('a'); // Elf
        TCategoryReorder r(t, films.get(), [] { return true; });
        QVERIFY(r.sort());
        // Empty rows never move; row 10 goes to the first empty row (3)
        // and stays free; rows after it are sorted among themselves.
        QCOMPARE(t[0].name, QStringLiteral("Keine"));
        QCOMPARE(t[1].name, QStringLiteral("Anime"));
        QCOMPARE(t[2].name, QStringLiteral("Zehn"));
        QCOMPARE(t[3].name, QStringLiteral("Berge"));
        QCOMPARE(t[4].name, QStringLiteral("Elf"));
        QCOMPARE(t[5].name, QStringLiteral("mittel"));
        QCOMPARE(t[6].name, QString());
        QCOMPARE(t[9].name, QString()); // code "0" free
        QCOMPARE(t[10].name, QStringLiteral("Zoo"));
        recode(r);
        // The films followed their categories; the spare codes stay unused.
        const QMap<QChar, int> c = codes();
        QCOMPARE(c.value('2'), 2); // Anime
        QCOMPARE(c.value('3'), 1); // Zehn
        QCOMPARE(c.value('5'), 1); // Elf
        QCOMPARE(c.value('a'), 1); // Zoo
        QCOMPARE(c.size(), 4);
    }

    void sortTypicalTable()
    {
        // Names in rows 1..12: the name reaching row 10 moves to the first empty row, code "0" stays free.
        TCategoryTable t = named({"Keine", "L", "K", "J", "I", "H", "G", "F", "E", "D", "C", "B"});
        addFilm('0');
        TCategoryReorder r(t, films.get(), [] { return true; });
        QVERIFY(r.sort());
        QStringList got;
        for (int i = 0; i < 14; ++i)
            got << t[size_t(i)].name;
        QCOMPARE(got, (QStringList{"Keine", "B", "C", "D", "E", "F", "G", "H", "I", "", "J", "K", "L", ""}));
        recode(r);
        QCOMPARE(codes().value('4'), 1); // D's film moved with it to row 4
        QCOMPARE(codes().value('0'), 0);
    }

    // Two programs on one database, each saving what its editor did from
    // the file it had read: nothing of the other's change is lost.
    void twoProgramsSaveTheirEdits()
    {
        const QString kat = QDir(tmp.path()).filePath(QString(QTest::currentTestFunction()) + "/KAT");
        QVERIFY(SaveCategories(kat, named({"Keine", "Krimi", "Western", "Doku", "Anime"})));
        addFilm('2');
        addFilm('2');
        addFilm('3');
        auto start = [&] {
            TCategoryEdit e;
            LoadCategories(kat, e.loaded, &e.loadedBytes);
            e.table = e.loaded;
            return e;
        };
        TCategoryEdit a = start(), b = start(), c = start();
        TCategoryTable stored;
        QByteArray bytes;
        QString error;
        // A swaps Krimi and Western; the films follow.
        TCategoryReorder ra(a.table, films.get(), [] { return true; });
        QCOMPARE(ra.moveUp(3), 2);
        a.origin = ra.origin();
        QCOMPARE(SaveCategoryEdit(kat, films.get(), a, stored, bytes, &error), TCategorySave::Saved);
        QCOMPARE(codes().value('3'), 2);
        QCOMPARE(codes().value('2'), 1);
        const QByteArray afterA = platform::readFileBytes(kat).value();
        QCOMPARE(bytes, afterA);
        QVERIFY(!QFile::exists(PendingCategoryFilePath(kat)));
        // B opens and closes the editor: nothing is written.
        QCOMPARE(SaveCategoryEdit(kat, films.get(), b, stored, bytes, &error), TCategorySave::Unchanged);
        QCOMPARE(platform::readFileBytes(kat).value(), afterA);
        // B renames a row A did not touch: both changes are in the file.
        b.table[4].name = "Trickfilm";
        QCOMPARE(SaveCategoryEdit(kat, films.get(), b, stored, bytes, &error), TCategorySave::Saved);
        TCategoryTable file;
        LoadCategories(kat, file);
        QCOMPARE(file[1].name, QStringLiteral("Western"));
        QCOMPARE(file[2].name, QStringLiteral("Krimi"));
        QCOMPARE(file[4].name, QStringLiteral("Trickfilm"));
        QCOMPARE(stored, file);
        // C renames Krimi in row 2, which A moved: refused, told, the file kept.
        const QByteArray afterB = platform::readFileBytes(kat).value();
        c.table[1].name = "Kriminalfilm";
        QCOMPARE(SaveCategoryEdit(kat, films.get(), c, stored, bytes, &error), TCategorySave::ChangedElsewhere);
        QVERIFY(error.contains("anderen Programm"));
        QCOMPARE(platform::readFileBytes(kat).value(), afterB);
        QCOMPARE(stored, file);
        // A swap of C over rows another program renamed is refused too; the films stay.
        TCategoryEdit d = c;
        d.table = d.loaded;
        TCategoryReorder rd(d.table, films.get(), [] { return true; });
        QVERIFY(rd.moveDown(4));
        d.origin = rd.origin();
        QCOMPARE(SaveCategoryEdit(kat, films.get(), d, stored, bytes, &error), TCategorySave::ChangedElsewhere);
        QCOMPARE(codes().value('3'), 2);
    }

    // The editor's save killed at every write, sync, truncation, link and
    // rename: the films keep the category names they showed, with the old
    // codes and the old "KAT" or the new codes and the new "KAT".
    void killedSaveKeepsFilmsAndFileTogether_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("Fertig mit Umkodierung") << QStringLiteral("--recode");
        QTest::newRow("nur KAT") << QStringLiteral("--rename");
    }
    void killedSaveKeepsFilmsAndFileTogether()
    {
        QFETCH(QString, mode);
        if (const QString why = StraceKillUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        cleanup();
        const QString folder = QDir(tmp.path()).filePath("kill" + mode.mid(2));
        const QString kat = folder + "/KAT";
        const TCategoryTable oldTable = named({"Keine", "Krimi", "Western"});
        TCategoryTable newTable = named({"Ohne Kategorie", "Krimi", "Western"});
        if (mode == "--recode")
            std::swap(newTable[1], newTable[2]);
        const QByteArray oldKat = FormatCategories(oldTable), newKat = FormatCategories(newTable);
        // The name each film shows: film number -> category name.
        const QMap<int, QString> shown{{1, "Krimi"}, {2, "Krimi"}, {3, "Western"}, {4, "Keine"}};
        const auto reset = [&] {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            engine::createTableFile(folder + "/Film.DB", FilmTableDef());
            engine::Session s;
            engine::Table f(&s);
            f.setTableName(folder + "/Film.DB");
            f.open();
            int nr = 0;
            for (QChar code : {'2', '2', '3', '1'}) {
                f.append();
                f.fieldByName("Medium")->setAsString("DVD");
                f.fieldByName("KassNr")->setAsInteger(1);
                f.fieldByName("FilmNr")->setAsInteger(++nr);
                f.fieldByName("Kateg")->setAsString(QString(code));
                f.post();
            }
            QVERIFY(platform::writeFileBytes(kat, oldKat));
        };
        int olds = 0, news = 0;
        const auto check = [&](const TKillChildEnd &end, const QString &when) {
            QVERIFY2(end.killed || end.exitCode == 0, qPrintable(when));
            // Opened again as the program opens it.
            engine::Session s;
            engine::Table f(&s);
            f.setTableName(folder + "/Film.DB");
            f.open();
            FinishCategoryRecode(kat, f);
            QVERIFY2(!QFile::exists(PendingCategoryFilePath(kat)), qPrintable(when));
            QByteArray bytes;
            TCategoryTable t;
            QVERIFY(LoadCategories(kat, t, &bytes));
            QVERIFY2(bytes == oldKat || bytes == newKat, qPrintable(when));
            (bytes == oldKat ? olds : news)++;
            const QString keine = bytes == oldKat ? "Keine" : "Ohne Kategorie";
            for (f.first(); !f.eof(); f.next()) {
                const int nr = f.fieldByName("FilmNr")->asInteger();
                const QString name = t[size_t(KategCharToIndex(f.fieldByName("Kateg")->asString().at(0)) - 1)].name;
                const QString want = shown.value(nr) == "Keine" ? keine : shown.value(nr);
                QVERIFY2(name == want, qPrintable(when + ": Film " + QString::number(nr) + " zeigt " + name));
            }
        };
        const int points = KillAtEverySyscall({mode, folder}, FileChangingSyscalls(), reset, check);
        qInfo("%s: %d Abbruchstellen, %d alt, %d neu", qPrintable(mode), points, olds, news);
        QVERIFY(points > 3);
        QVERIFY(olds > 0 && news > 0);
    }
};

namespace {

// The child of the kill tests: one save of the category editor over the
// films and "KAT" in folder, as the editor's "Fertig" stores it.
int killChild(const QString &mode, const QString &folder)
{
    engine::Session session;
    engine::Table films(&session);
    films.setTableName(folder + "/Film.DB");
    films.open();
    const QString kat = folder + "/KAT";
    TCategoryEdit e;
    LoadCategories(kat, e.loaded, &e.loadedBytes);
    e.table = e.loaded;
    if (mode == "--recode") {
        TCategoryReorder r(e.table, &films, [] { return true; });
        r.moveUp(3); // Krimi and Western change places
        e.origin = r.origin();
    }
    e.table[0].name = QStringLiteral("Ohne Kategorie");
    TCategoryTable stored;
    QByteArray bytes;
    QString error;
    return SaveCategoryEdit(kat, &films, e, stored, bytes, &error) == TCategorySave::Saved ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && (qstrcmp(argv[1], "--recode") == 0 || qstrcmp(argv[1], "--rename") == 0)) {
        QCoreApplication app(argc, argv);
        return killChild(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestCategories test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_categories.moc"

// Every operation that writes holds against a kill at any of its writes,
// syncs, truncations, renames and removals: a child (this program, started
// with "--kill-child") opens a database as the program does, does one
// operation and is killed at the n-th call of one kind. Afterwards the
// database opens again without a word, and every table (the digest of all
// its rows), the category file, the person captions, the settings and the
// export file are all as before the operation or all as after it.
#include "app/settings.h"
#include "app/appfixture.h"
#include "data/database.h"
#include "data/freefieldlabels.h"
#include "data/maindatasets.h"
#include "data/mediumrecords.h"
#include "data/persons.h"
#include "data/printedflag.h"
#include "data/syscallkill.h"
#include "data/tabletools.h"
#include "data/templatefixture.h"
#include "platform/scripteddialogs.h"
#include "engine/field.h"
#include "engine/session.h"
#include "engine/table.h"
#include "exchange/tableexport.h"
#include "platform/registry.h"
#include "platform/textfile.h"

#include <QGuiApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

const QString kPassword = QStringLiteral("Sesam");

// The program's folders below one root, the same in the test and its child.
void UseFolders(const QString &root)
{
    for (const char *folder : {"/prog", "/data", "/config", "/dbs"})
        QDir().mkpath(root + QLatin1String(folder));
    platform::setUserRegistryFile(root + QStringLiteral("/config/user.reg"));
    platform::setMachineRegistryFiles(root + QStringLiteral("/nosys/machine.reg"),
                                      root + QStringLiteral("/config/machine.reg"));
    InitSettingsDefaults(root + QStringLiteral("/prog"));
    SetProfileBaseDir(root + QStringLiteral("/data"));
    DBsDir = root + QStringLiteral("/dbs/");
}

// The data sets of the windows over the open database.
struct Tables {
    engine::Table t1, t11, t2, film, pers;
    Tables()
    {
        t2.setReadOnly(true);
        DBTables = TDatabaseTables{&t1, &t11, &t2, &film, &pers, nullptr};
        // A protected table is opened with the one password the tests use.
        engine::Session::instance().onPassword = [](const QString &, QString &password) {
            password = kPassword;
            return true;
        };
    }
    ~Tables()
    {
        CloseDatabaseTables();
        DBTables = TDatabaseTables();
    }
};

QString DatabaseBase(const QString &root) { return root + QStringLiteral("/dbs/A/"); }

// Opens the database as the program does at its start (read-only, as the
// edit lock starts); false when a table does not open.
bool OpenAtStart(const QString &root)
{
    return OpenDatabaseTablesAtStart(DatabaseBase(root), DatabaseBase(root) + QStringLiteral("DB/Pers"));
}
QString ExportFile(const QString &root) { return root + QStringLiteral("/export.txt"); }

void Digest(QCryptographicHash &h, engine::Table &t)
{
    for (t.first(); !t.eof(); t.next())
        for (int i = 0; i < t.fieldCount(); ++i) {
            const QVariant v = t.field(i)->value();
            h.addData(v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8());
            h.addData("\x1f");
        }
}

// What the database and the files around it hold, one line a part; empty
// parts when the database does not open (with the boxes shown).
QStringList State(const QString &root, ScriptedDialogs &p)
{
    QStringList parts;
    {
        Tables tables;
        p.clear();
        if (!OpenAtStart(root) || !p.shown().isEmpty()) {
            for (const auto &b : p.shown())
                parts << QStringLiteral("Box: ") + b.text;
            return parts << QStringLiteral("nicht geöffnet");
        }
        for (engine::Table *t : {&tables.t1, &tables.film, &tables.pers}) {
            QCryptographicHash h(QCryptographicHash::Sha1);
            Digest(h, *t);
            const bool open = platform::readFileBytes(t->tableName()).value_or(QByteArray()).startsWith("SQLite format 3");
            parts << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(QFileInfo(t->tableName()).fileName())
                         .arg(t->recordCount())
                         .arg(t->indexNames().join(QLatin1Char(',')), QString::fromLatin1(h.result().toHex()),
                              open ? QStringLiteral("offen") : QStringLiteral("geschützt"));
        }
    }
    for (const QString &file : {root + QStringLiteral("/dbs/A/DB/KAT"), root + QStringLiteral("/dbs/A/DB/Pers.LAB"),
                                root + QStringLiteral("/config/user.reg"), ExportFile(root)})
        parts << QFileInfo(file).fileName() + QLatin1Char(' ')
                     + QString::fromLatin1(QCryptographicHash::hash(platform::readFileBytes(file).value_or("-"),
                                                                    QCryptographicHash::Sha1)
                                               .toHex());
    return parts;
}

// A picture of 3 MB whose bytes do not repeat.
QByteArray BigPicture()
{
    QByteArray b(3 * 1024 * 1024, '\0');
    quint32 x = 12345;
    for (char &c : b) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return b;
}

// The database every run starts from.
void MakeDatabase(const QString &root)
{
    UseFolders(root);
    SettingsStore::seedReturningUser();
    WriteTestTemplates();
    Tables tables;
    QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
    engine::Session::Transaction tx(engine::Session::instance());
    for (int nr = 2; nr <= 40; ++nr) {
        tables.t1.append();
        tables.t1.fieldByName(QStringLiteral("Medium"))->setAsString(QStringLiteral("VHS-SB"));
        tables.t1.fieldByName(QStringLiteral("Nr"))->setAsInteger(nr);
        tables.t1.fieldByName(QStringLiteral("Len"))->setAsInteger(240);
        tables.t1.fieldByName(QStringLiteral("Memo"))->setAsString(QString(400, QLatin1Char('m')));
        tables.t1.post();
        for (int f = 1; f <= 3; ++f) {
            tables.film.append();
            tables.film.fieldByName(QStringLiteral("Medium"))->setAsString(QStringLiteral("VHS-SB"));
            tables.film.fieldByName(QStringLiteral("KassNr"))->setAsInteger(nr);
            tables.film.fieldByName(QStringLiteral("FilmNr"))->setAsInteger(f);
            tables.film.fieldByName(QStringLiteral("Len"))->setAsInteger(60);
            tables.film.fieldByName(QStringLiteral("Titel"))->setAsString(QStringLiteral("Film %1.%2").arg(nr).arg(f));
            tables.film.fieldByName(QStringLiteral("Free1"))->setAsString(nr % 2 ? QStringLiteral("Anna Alt")
                                                                                  : QStringLiteral("Bert Bau"));
            tables.film.fieldByName(QStringLiteral("Memo"))->setAsString(QString(300, QLatin1Char('f')));
            tables.film.post();
        }
    }
    for (const QString &name : {QStringLiteral("Anna Alt"), QStringLiteral("Bert Bau")})
        QVERIFY(InsertPerson(tables.pers, name));
    tx.commit();
    QFile::remove(ExportFile(root));
    QVERIFY(platform::writeFileBytes(ExportFile(root), QByteArray(5000, 'e')));
}

// ---- the child: one operation --------------------------------------------------------------

int RunOperation(const QString &root, const QString &what)
{
    UseFolders(root);
    ScriptedDialogs p;
    Tables tables;
    LoadSettings();
    if (!OpenAtStart(root))
        return 2;
    // Editing unlocked, as the lock button does.
    for (engine::Table *t : {&tables.t1, &tables.film, &tables.pers}) {
        t->close();
        t->setReadOnly(false);
        t->open();
    }
    std::unique_ptr<MediumRecords> records;
    if (what == QLatin1String("numbering"))
        records = std::make_unique<MediumRecords>(MainDataSets{&tables.t1, &tables.t11, &tables.t2, &tables.film});
    if (what == QLatin1String("film") || what == QLatin1String("person"))
        tables.film.first();
    SetFilmFreeIsPerson(1, true); // the films name their persons in the first free field
    SyscallKillChildReady();
    bool ok = true;
    if (what == QLatin1String("medium")) {
        tables.t1.last();
        tables.t1.edit();
        tables.t1.fieldByName(QStringLiteral("Free1"))->setAsString(QStringLiteral("geändert"));
        tables.t1.fieldByName(QStringLiteral("Memo"))->setAsString(QString(20000, QLatin1Char('n')));
        tables.t1.post();
    } else if (what == QLatin1String("film")) {
        tables.film.edit();
        tables.film.fieldByName(QStringLiteral("Memo"))->setAsString(QString(30000, QLatin1Char('g')));
        tables.film.fieldByName(QStringLiteral("Grafik"))->setAsBytes(BigPicture());
        tables.film.post();
    } else if (what == QLatin1String("numbering")) {
        records->MenNumAlleMedienClick();
    } else if (what == QLatin1String("settings")) {
        dvd_kk_nur1film = !dvd_kk_nur1film;
        SaveSettings();
    } else if (what == QLatin1String("person")) {
        // As the person card posts a rename: the person and the films together.
        ok = LocatePersonByName(tables.pers, QStringLiteral("Anna Alt"));
        engine::Session::Transaction tx(engine::Session::instance());
        tables.pers.edit();
        tables.pers.fieldByName(QStringLiteral("Name"))->setAsString(QStringLiteral("Anna Neu"));
        ok = ok && PropagatePersonRename(tables.film, QStringLiteral("Anna Alt"), QStringLiteral("Anna Neu")) > 0;
        tables.pers.post();
        tx.commit();
    } else if (what == QLatin1String("pack")) {
        PackDatabaseTables(true, true, true);
    } else if (what == QLatin1String("password")) {
        tables.t11.close();
        SetTablePassword(tables.t1, kPassword);
    } else if (what == QLatin1String("printed")) {
        TMediumNrPairCollection media;
        for (int nr = 2; nr <= 40; ++nr)
            media.AddPair(QStringLiteral("VHS-SB"), nr);
        ok = SetPrintedFlag(tables.t1, TMediumSelection{&media}, true) > 0;
    } else if (what == QLatin1String("export")) {
        TableExportOptions options;
        options.fileName = ExportFile(root);
        ok = ExportTable(tables.film, {{QStringLiteral("Titel"), QStringLiteral("Titel")},
                                       {QStringLiteral("Memo"), QStringLiteral("Memo")}},
                         ExportSource::FilmGrid, options, {});
    } else if (what != QLatin1String("none")) {
        ok = false;
    }
    for (const auto &b : p.shown())
        qWarning("Box: %s", qPrintable(b.text));
    SyscallKillChildDone(ok && p.shown().isEmpty());
}

} // namespace

class TstKillPoints : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_pristine; // the database as every run starts
    QString m_root;     // where the runs work
    ScriptedDialogs m_dialogs;

    static void copyTree(const QString &from, const QString &to)
    {
        QDir(to).removeRecursively();
        QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QDir().mkpath(to);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = to + path.mid(from.size());
            if (it.fileInfo().isDir())
                QDir().mkpath(target);
            else
                QVERIFY(QFile::copy(path, target));
        }
    }

    // Kills the child at the calls of one operation; every state seen must be
    // the one before or the one after it.
    void killOperation(const QString &what, int sample)
    {
        // What the child's start writes (the settings) belongs to the state
        // before the operation.
        copyTree(m_pristine, m_root);
        QVERIFY(!RunSyscallKillChild({QStringLiteral("--kill-child"), m_root, QStringLiteral("none")}, {}).killed);
        const QStringList before = State(m_root, m_dialogs);
        QVERIFY2(!before.contains(QStringLiteral("nicht geöffnet")), qPrintable(before.join(QLatin1Char('\n'))));
        QStringList after;
        int held = 0;
        int all = 0;
        const int tried = KillAtSyscalls(
            {QStringLiteral("--kill-child"), m_root, what}, sample, [&] { copyTree(m_pristine, m_root); },
            [&](const TKillChildEnd &end, const TSyscallKillPoint &at) {
                if (at.call.isEmpty()) {
                    QVERIFY2(!end.killed && end.exitCode == 0, "the operation did not run whole");
                    after = State(m_root, m_dialogs);
                    // Packing changes no row: the rows are the same before and after.
                    QVERIFY2(after != before || what == QLatin1String("pack"), "the operation changed nothing");
                    return;
                }
                const QStringList now = State(m_root, m_dialogs);
                QVERIFY2(now == before || now == after,
                         qPrintable(QStringLiteral("%1 (%2): weder alt noch neu:\n%3\nalt:\n%4\nneu:\n%5")
                                        .arg(what, at.text(), now.join(QLatin1Char('\n')),
                                             before.join(QLatin1Char('\n')), after.join(QLatin1Char('\n')))));
                ++held;
            },
            &all);
        if (tried < 0)
            QSKIP("strace kann sich nicht an den Kindprozess hängen");
        qInfo("%s: %d von %d Tötungspunkten versucht, %d gehalten", qPrintable(what), tried, all, held);
        QCOMPARE(held, tried);
    }

private slots:
    void initTestCase()
    {
        const QString why = SyscallKillUnavailable();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        m_pristine = m_dir.filePath(QStringLiteral("vorher"));
        m_root = m_dir.filePath(QStringLiteral("lauf"));
        MakeDatabase(m_pristine);
        UseFolders(m_root);
    }
    void init() { UseFolders(m_root); }

    void mediumPost() { killOperation(QStringLiteral("medium"), 12); }
    void filmPostWithPictureAndMemo() { killOperation(QStringLiteral("film"), 12); }
    void numberingSwitch() { killOperation(QStringLiteral("numbering"), 12); }
    void settingsSave() { killOperation(QStringLiteral("settings"), 6); }
    void personRename() { killOperation(QStringLiteral("person"), 10); }
    void pack() { killOperation(QStringLiteral("pack"), 12); }
    void password() { killOperation(QStringLiteral("password"), 12); }
    void printedFlag() { killOperation(QStringLiteral("printed"), 8); }
    void exportOverAnExistingFile() { killOperation(QStringLiteral("export"), 8); }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--kill-child") == 0)
        return RunOperation(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TstKillPoints t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_killpoints.moc"

/*
 * Tests of platform::Registry, a store of keys and typed values with backslash paths, kept in JSON
 * files. setUserRegistryFile and setMachineRegistryFiles point the stores at a temporary folder.
 * resetRegistryStores drops what is held in memory, so the next Registry reads the files again.
 * takeRegistryDamageMessage hands over the report about a store that could not be loaded. The
 * cases cover value kinds and case, subkeys, damaged and hostile files, failed writes,
 * RegistryBatch, merging with another process's changes and the machine store's fallback, and main
 * doubles as the writer child for the concurrent case.
 */
#include "platform/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <sys/stat.h>
#include <QTemporaryDir>
#include <QtTest>

using platform::Registry;
using platform::RegistryError;
using platform::RegistryRoot;
using platform::RegValueKind;

class TstRegistry : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Builds a path inside the folder that every case shares, so init must clear it first.
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    // Runs before each case. It removes the files left in the folder (subfolders stay) and points
    // the user store and both machine stores there.
    void init()
    {
        for (const QString &f : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(f));
        platform::setUserRegistryFile(path("user.reg"));
        // The first machine file is the system location and the second the per-user fallback, as
        // machineStoreFallsBackPerUser shows.
        platform::setMachineRegistryFiles(path("sys/machine.reg"), path("machine.reg"));
    }

    void kindsAreKeptApartAndNamesIgnoreCase()
    {
        {
            Registry r;
            bool created = false;
            // The third argument reports whether the key was newly made.
            QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), true, &created));
            QVERIFY(created);
            r.writeString(QStringLiteral("LFont"), QStringLiteral("Arial Ü"));
            r.writeInteger(QStringLiteral("NetRefreshInterval"), -5);
            r.writeBool(QStringLiteral("ATTS"), true);
            const char raw[3] = {1, 2, char(255)};
            r.writeBinaryData(QStringLiteral("PrintFlags"), raw, 3);
            r.writeBinary(QStringLiteral("Empty"), QByteArray());
        }
        // After the reset nothing is held in memory, so the reads below prove each write was
        // stored to disk without a separate save.
        platform::resetRegistryStores(); // read back from disk
        Registry r;
        // Set to true first, so the check below sees openKey clear it for a key that already
        // exists.
        bool created = true;
        // The path is given in another case and must still find the key.
        QVERIFY(r.openKey(QStringLiteral("software\\OZO-software\\tarvo"), false, &created));
        QVERIFY(!created);
        QCOMPARE(r.readString(QStringLiteral("lfont")), QStringLiteral("Arial Ü"));
        QCOMPARE(r.readInteger(QStringLiteral("NETREFRESHINTERVAL")), -5);
        QVERIFY(r.readBool(QStringLiteral("atts")));
        QCOMPARE(r.valueKind(QStringLiteral("PrintFlags")), RegValueKind::Binary);
        QCOMPARE(r.valueKind(QStringLiteral("Empty")), RegValueKind::Binary);
        QCOMPARE(r.valueKind(QStringLiteral("Nothing")), RegValueKind::None);
        unsigned char buf[4] = {9, 9, 9, 9};
        // readBinaryData returns the count of bytes copied, 3, and leaves buf[3] untouched.
        QCOMPARE(r.readBinaryData(QStringLiteral("printflags"), buf, 4), 3);
        QCOMPARE(buf[2], 255);
        QCOMPARE(buf[3], 9);
        // Missing values: strings read empty, raw values leave the buffer,
        // numbers fail.
        QCOMPARE(r.readString(QStringLiteral("Missing")), QString());
        unsigned char one = 7;
        QCOMPARE(r.readBinaryData(QStringLiteral("Missing"), &one, 1), -1);
        QCOMPARE(one, 7);
        QVERIFY_THROWS_EXCEPTION(RegistryError, r.readInteger(QStringLiteral("Missing")));
        // Wrong kinds and oversized raw values fail.
        QVERIFY_THROWS_EXCEPTION(RegistryError, r.readInteger(QStringLiteral("LFont")));
        QVERIFY_THROWS_EXCEPTION(RegistryError, r.readString(QStringLiteral("ATTS")));
        QVERIFY_THROWS_EXCEPTION(RegistryError, r.readBinaryData(QStringLiteral("LFont"), &one, 1));
        // The 3-byte value does not fit a 1-byte buffer, so the read throws instead of truncating.
        QVERIFY_THROWS_EXCEPTION(RegistryError, r.readBinaryData(QStringLiteral("PrintFlags"), &one, 1));
        // Writing under another case keeps one value, with its first name.
        r.writeString(QStringLiteral("LFONT"), QStringLiteral("Courier"));
        // count() compares case-sensitively, so this proves exactly one value under the original
        // spelling.
        QCOMPARE(r.valueNames().count(QStringLiteral("LFont")), 1);
        QVERIFY(!r.valueNames().contains(QStringLiteral("LFONT")));
    }

    void subKeysAndDeletion()
    {
        Registry r;
        // Opening a missing key without create fails and leaves a message in lastError.
        QVERIFY(!r.openKey(QStringLiteral("Software\\X"), false));
        QVERIFY(!r.lastError().isEmpty());
        // The missing parent key is made together with the last one.
        QVERIFY(r.openKey(QStringLiteral("Software\\X\\FreeQueryMen3"), true));
        r.writeString(QStringLiteral("SQL"), QStringLiteral("SELECT 1"));
        QVERIFY(r.openKey(QStringLiteral("Software\\X"), false));
        QCOMPARE(r.subKeyNames(), QStringList{QStringLiteral("FreeQueryMen3")});
        // deleteKey takes a full path with case ignored and removes only that key, while its
        // parent stays.
        QVERIFY(r.deleteKey(QStringLiteral("software\\x\\freequerymen3")));
        QVERIFY(!r.keyExists(QStringLiteral("Software\\X\\FreeQueryMen3")));
        QVERIFY(r.keyExists(QStringLiteral("Software\\X")));
    }

    void damagedFileIsCopiedAsideAndReported()
    {
        // The user store holds text that is not JSON. The next Registry finds it damaged, copies
        // it aside as "user.reg.beschaedigt-" plus a suffix, and starts empty.
        QFile f(path("user.reg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{ this is not a store");
        f.close();
        platform::resetRegistryStores();
        Registry r;
        const QString msg = platform::takeRegistryDamageMessage(RegistryRoot::CurrentUser);
        QVERIFY(msg.contains(QStringLiteral("beschädigt")));
        const QStringList copies = QDir(m_dir.path()).entryList({QStringLiteral("user.reg.beschaedigt-*")});
        QCOMPARE(copies.size(), 1);
        QFile c(m_dir.filePath(copies.first()));
        QVERIFY(c.open(QIODevice::ReadOnly));
        QCOMPARE(c.readAll(), QByteArray("{ this is not a store"));
        // The store starts empty and can be written again.
        QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), true));
        r.writeString(QStringLiteral("A"), QStringLiteral("b"));
        // The damage message is handed over once, and a second take returns it empty.
        QVERIFY(platform::takeRegistryDamageMessage(RegistryRoot::CurrentUser).isEmpty());
    }

    // The file as another program (or an attacker) might leave it.
    void writeStore(const QByteArray &keys)
    {
        QFile f(path("user.reg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The envelope the loader accepts: a format name, version 1 and a keys array of objects
        // that have a path and may have values.
        f.write("{\"format\": \"Tarvo-Registry\", \"version\": 1, \"keys\": [" + keys + "]}");
        f.close();
        platform::resetRegistryStores();
    }

    void hostileStoreFiles()
    {
        // 200,000 levels: no recursion may walk it; the file is damaged.
        QByteArray deep = "{\"path\": \"";
        for (int i = 0; i < 200000; ++i)
            deep += "k\\\\";
        deep += "k\"}";
        writeStore(deep);
        {
            Registry r;
            QVERIFY(platform::takeRegistryDamageMessage(RegistryRoot::CurrentUser)
                        .contains(QStringLiteral("mehr als 512 Ebenen")));
            QVERIFY(r.openKey(QStringLiteral("Software"), true));
        }
        // The deepest allowed chain is written once, not once per level.
        QString chain;
        // The chain has 512 levels and ends in a separator, and appending "zu tief" makes a 513th
        // level, which is refused.
        for (int i = 0; i < 512; ++i)
            chain += QStringLiteral("Ebene%1\\").arg(i);
        platform::resetRegistryStores();
        {
            Registry r;
            QVERIFY(r.openKey(chain, true));
            r.writeInteger(QStringLiteral("N"), 1);
            QVERIFY(!r.openKey(chain + QStringLiteral("zu tief"), true));
            QVERIFY(r.lastError().contains(QStringLiteral("zu tief")));
        }
        // The file stays under about twice the chain's length plus a margin, so the deep path is
        // stored once and not once for each prefix, which would grow with the square of the depth.
        QVERIFY(QFileInfo(path("user.reg")).size() < 2 * chain.size() + 2000);
        platform::resetRegistryStores();
        {
            Registry r;
            QVERIFY(r.openKey(chain, false));
            QCOMPARE(r.readInteger(QStringLiteral("N")), 1);
            // The levels on the way are keys of their own.
            QVERIFY(r.openKey(QStringLiteral("Ebene0\\Ebene1"), false));
        }

        // Bad Base64 is a damaged value, not silently taken.
        writeStore("{\"path\": \"K\", \"values\": [{\"name\": \"Bild\", \"kind\": \"binary\", \"data\": \"a*b!\"}]}");
        {
            Registry r;
            const QString msg = platform::takeRegistryDamageMessage(RegistryRoot::CurrentUser);
            QVERIFY2(msg.contains(QStringLiteral("ungültige Binärdaten im Wert \"Bild\"")), qPrintable(msg));
            QVERIFY(!r.keyExists(QStringLiteral("K")));
        }
        // The same entry with valid Base64 loads without any message.
        writeStore("{\"path\": \"K\", \"values\": [{\"name\": \"Bild\", \"kind\": \"binary\", \"data\": \"AQID\"}]}");
        {
            Registry r;
            QVERIFY(platform::takeRegistryDamageMessage(RegistryRoot::CurrentUser).isEmpty());
            QVERIFY(r.openKey(QStringLiteral("K"), false));
            QCOMPARE(r.readBinary(QStringLiteral("Bild")), QByteArray("\x01\x02\x03"));
        }

        // A FIFO in place of the file: the start goes on with the defaults
        // and the FIFO is never written over.
        QFile::remove(path("user.reg"));
        // mkfifo puts a named pipe at the store's path. The load must report it as unreadable
        // without blocking on it, and must not replace it when a key is created.
        QCOMPARE(::mkfifo(QFile::encodeName(path("user.reg")).constData(), 0600), 0);
        platform::resetRegistryStores();
        {
            Registry r;
            QVERIFY(platform::takeRegistryDamageMessage(RegistryRoot::CurrentUser)
                        .contains(QStringLiteral("kann nicht gelesen werden")));
            QVERIFY(!r.openKey(QStringLiteral("Software"), true));
        }
        QFile::remove(path("user.reg"));
    }

    void failedWriteChangesNothing()
    {
        // The store's folder cannot be made (a file stands in its place):
        // creating a key fails with a message and leaves nothing behind.
        QFile blocker(path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // "blocker" is a plain file, so the folder for user.reg under it cannot be made.
        platform::setUserRegistryFile(path("blocker/user.reg"));
        Registry r;
        QVERIFY(!r.openKey(QStringLiteral("K"), true));
        QVERIFY(!r.lastError().isEmpty());
        QVERIFY(!r.keyExists(QStringLiteral("K")));
        // The failed open does not leave a current key behind.
        QVERIFY(!r.hasCurrentKey());
    }

    void batchesStoreOnceOrNotAtAll()
    {
        Registry r;
        QVERIFY(r.openKey(QStringLiteral("K"), true));
        {
            // Within the batch, writes are visible to reads at once but are not stored until
            // commit.
            platform::RegistryBatch batch(r);
            r.writeString(QStringLiteral("A"), QStringLiteral("1"));
            r.writeInteger(QStringLiteral("B"), 2);
            QCOMPARE(r.readString(QStringLiteral("A")), QStringLiteral("1")); // seen at once
            platform::resetRegistryStores();
            QVERIFY(!Registry().keyExists(QStringLiteral("K\\A")));
        }
        // Left without commit: forgotten.
        Registry r2;
        // K was made by openKey before the batch and so is on disk, unlike the batch's values.
        QVERIFY(r2.openKey(QStringLiteral("K"), false));
        {
            platform::RegistryBatch batch(r2);
            r2.writeString(QStringLiteral("A"), QStringLiteral("x"));
        }
        QVERIFY(!r2.valueExists(QStringLiteral("A")));
        {
            platform::RegistryBatch batch(r2);
            r2.writeString(QStringLiteral("A"), QStringLiteral("y"));
            r2.writeString(QStringLiteral("C"), QStringLiteral("z"));
            // commit stores all the batch's writes together, and the next reading of the file
            // holds both.
            batch.commit();
        }
        platform::resetRegistryStores();
        Registry r3;
        QVERIFY(r3.openKey(QStringLiteral("K"), false));
        QCOMPARE(r3.readString(QStringLiteral("A")), QStringLiteral("y"));
        QCOMPARE(r3.readString(QStringLiteral("C")), QStringLiteral("z"));
    }

    // Two programs on one store, taking turns: B read its values before A
    // changed one; B's save of all its values keeps A's change.
    void anotherProgramsChangeIsKept()
    {
        Registry b;
        QVERIFY(b.openKey(QStringLiteral("K"), true));
        b.writeString(QStringLiteral("Keep"), QStringLiteral("alt"));
        b.writeString(QStringLiteral("Mine"), QStringLiteral("alt"));
        QCOMPARE(b.readString(QStringLiteral("Keep")), QStringLiteral("alt"));
        // A: a program of its own changes "Keep".
        QFile store(path("user.reg"));
        QVERIFY(store.open(QIODevice::ReadOnly));
        QByteArray json = store.readAll();
        store.close();
        // Every "alt" in the file, both Keep and Mine, becomes "neu von A", while B's copy in
        // memory still holds "alt".
        json.replace("\"alt\"", "\"neu von A\"");
        QVERIFY(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        store.write(json);
        store.close();
        // B stores every value as it holds it, "Mine" changed.
        {
            platform::RegistryBatch batch(b);
            // Writing back the value B read is no change, so the store keeps A's newer Keep. Mine
            // was changed by B, so B's value is stored.
            b.writeString(QStringLiteral("Keep"), QStringLiteral("alt"));
            b.writeString(QStringLiteral("Mine"), QStringLiteral("neu von B"));
            batch.commit();
        }
        platform::resetRegistryStores();
        Registry c;
        QVERIFY(c.openKey(QStringLiteral("K"), false));
        QCOMPARE(c.readString(QStringLiteral("Keep")), QStringLiteral("neu von A"));
        QCOMPARE(c.readString(QStringLiteral("Mine")), QStringLiteral("neu von B"));
    }

    // Two programs writing 150 values each at the same time while a third
    // reads the file: it is never half-written, and every value is there.
    void concurrentWritersLoseNothing()
    {
        const QString file = path("user.reg");
        const QString self = QCoreApplication::applicationFilePath();
        QProcess a, b;
        // The test program starts itself twice as writers (see main): A stores each value on its
        // own, and B writes them all in one batch.
        a.start(self, {"--single", file, "A", "150"});
        b.start(self, {"--batch", file, "B", "150"});
        QVERIFY(a.waitForStarted() && b.waitForStarted());
        int reads = 0;
        // While either child runs, the file is read again and again, and each read must parse as
        // complete JSON, so a store never leaves a partly written file visible.
        while (a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = f.readAll();
                QJsonParseError e;
                QJsonDocument::fromJson(bytes, &e);
                QVERIFY2(e.error == QJsonParseError::NoError, bytes.left(200).constData());
                ++reads;
            }
            // Waits of one millisecond keep the loop polling often while the children run.
            a.waitForFinished(1);
            b.waitForFinished(1);
        }
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        QVERIFY(reads > 0);
        platform::resetRegistryStores();
        Registry r;
        QVERIFY(r.openKey(QStringLiteral("K"), false));
        int present = 0;
        for (const char *prefix : {"A", "B"})
            for (int i = 0; i < 150; ++i)
                present += r.valueExists(QLatin1String(prefix) + QString::number(i));
        // All 300 values are present, so neither writer's store dropped the other's values.
        QCOMPARE(present, 300);
    }

    void machineStoreFallsBackPerUser()
    {
        // No writable system folder: the per-user fallback is used.
        Registry m(RegistryRoot::LocalMachine);
        bool created = false;
        // The fourth argument sets the key's class, which keyClass reads back.
        QVERIFY(m.openKey(QStringLiteral("SOFTWARE\\Ozo-Software\\TARVO"), true, &created, QStringLiteral("MyClass")));
        QVERIFY(created);
        QCOMPARE(m.keyClass(), QStringLiteral("MyClass"));
        m.writeInteger(QStringLiteral("ZFRTop"), 184);
        QVERIFY(QFile::exists(path("machine.reg")));
        QVERIFY(!QFile::exists(path("sys/machine.reg")));
        // A writable system folder takes the machine values there.
        QFile::remove(path("machine.reg"));
        // Once the folder exists and the stores are reset, the machine values go to the system
        // file.
        QDir().mkpath(path("sys"));
        platform::resetRegistryStores();
        Registry m2(RegistryRoot::LocalMachine);
        QVERIFY(m2.openKey(QStringLiteral("SOFTWARE\\Ozo-Software\\TARVO"), true));
        m2.writeInteger(QStringLiteral("ZFRTop"), 185);
        QVERIFY(QFile::exists(path("sys/machine.reg")));
    }
};

namespace {

// The child of the tests of two programs: writes count values "<prefix>0"..
// into the key, one store each, as the settings' single values are written;
// with "--batch" all in one batch that also writes keep (the value it read
// at its start) unchanged, as a save of all settings does.
int writerChild(const QStringList &args)
{
    // The arguments are the mode, the store file, the prefix of the value names and the count.
    platform::setUserRegistryFile(args.at(2));
    Registry r;
    // Exit code 2 means K could not be opened, and the parent sees it as a non-zero exit.
    if (!r.openKey(QStringLiteral("K"), true))
        return 2;
    const QString prefix = args.at(3);
    const int count = args.at(4).toInt();
    if (args.at(1) == QLatin1String("--batch")) {
        const QString keep = r.readString(QStringLiteral("Keep"));
        platform::RegistryBatch b(r);
        r.writeString(QStringLiteral("Keep"), keep);
        for (int i = 0; i < count; ++i)
            r.writeString(prefix + QString::number(i), QStringLiteral("v"));
        b.commit();
        return 0;
    }
    // Without a batch, each write is stored on its own.
    for (int i = 0; i < count; ++i)
        r.writeString(prefix + QString::number(i), QStringLiteral("v"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly five arguments with a writer mode make this process a child. Any other call runs the
    // tests.
    if (args.size() == 5 && (args.at(1) == QLatin1String("--single") || args.at(1) == QLatin1String("--batch")))
        return writerChild(args);
    TstRegistry test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_registry.moc"

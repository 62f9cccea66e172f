/*
 * Recognizes, creates and maintains table files, each a SQLite database holding a data table plus
 * three bookkeeping tables for the format marker, the field list and the index list. inspectFile
 * sorts a path into a FileKind from its header bytes, after letting SQLite roll back a hot
 * journal, and checkKind turns the kinds that cannot be opened into German errors. TableFile keeps
 * the definition read by readDefinition through the session's connection, a saved page-cache size,
 * change listeners, and byte locks on a sidecar .LCK file: byte 0 for opening (shared or
 * exclusive) and byte 1 for writing. Maintenance on closed files runs through a PrivateDb, a
 * connection of its own that is opened only after an exclusive open lock. On attached files the
 * same index statements run in a session transaction, and the definition is reloaded after the
 * commit.
 */
#include "engine/tablefile.h"

#include "engine/engineerror.h"
#include "engine/session.h"
#include "engine/sqlutil.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

// Written under the key 'format' when a file is created; readDefinition refuses any file whose
// meta table holds a different value.
static const char kFormat[] = "Tarvo-Tabelle";


// ---------------------------------------------------------------- inspection

static quint32 be(const QByteArray &b, int at, int n)
{
    // Reads n bytes from offset at as one big-endian unsigned number, the byte order of SQLite's
    // header: the bytes 0x10 0x00 give 4096. n must be at most 4, and at + n must lie within b.
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// A commit that a crash cut short leaves the table's journal beside it, its
// first byte set. The file itself may then be shorter than its header says
// or hold pages of the new state: nothing is lost, SQLite puts the old state
// back from the journal when it first reads the file.
static bool hasHotJournal(const QString &path)
{
    QFile journal(path + QStringLiteral("-journal"));
    char first = 0;
    // Only a journal that can be read and whose first byte is non-zero counts; a missing,
    // unreadable or empty journal gives false.
    return journal.open(QIODevice::ReadOnly) && journal.read(&first, 1) == 1 && first != 0;
}

// Lets SQLite roll the table back from its journal. A protected table does
// not open without its key; it is rolled back when it is attached.
static void rollBackHotJournal(const QString &path)
{
    configureSqlite();
    sqlite3 *db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    // Opening alone does not touch the journal. The first read of the schema makes SQLite take its
    // lock and roll the file back, and the 3 s busy wait lets a program that is committing at that
    // moment finish first.
    if (sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 3000);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    // Closing a null handle is a no-op in SQLite, so this also runs when the open failed.
    sqlite3_close_v2(db);
}

FileKind inspectFile(const QString &path)
{
    QFileInfo fi(path);
    if (!fi.exists())
        return FileKind::Missing;
    if (!fi.isFile())
        return FileKind::NotAFile; // a folder, a device, a pipe
    // The rollback comes before any size check, because a hot journal can leave the file shorter
    // than its header says. The journal is then tested again and the size refreshed, so the checks
    // below see the restored file.
    bool journal = hasHotJournal(path);
    if (journal) {
        rollBackHotJournal(path);
        journal = hasHotJournal(path);
        fi.refresh();
    }
    qint64 size = fi.size();
    if (size == 0)
        return FileKind::Empty;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileKind::Unreadable;
    QByteArray h = f.read(100);
    // The 16-byte magic includes its terminating NUL.
    if (h.startsWith(QByteArray("SQLite format 3\0", 16))) {
        if (h.size() < 100)
            return FileKind::Truncated;
        // The page size sits at offset 16, and the value 1 stands for 65536. A power of two has no
        // bits in common with itself minus one: 4096 & 4095 is 0, but 3000 & 2999 is not.
        qint64 pageSize = be(h, 16, 2);
        if (pageSize == 1)
            pageSize = 65536;
        if (pageSize < 512 || (pageSize & (pageSize - 1)))
            return FileKind::Foreign;
        // A journal that could not be rolled back yet (a read-only folder,
        // another program committing now): SQLite decides when it opens.
        if (journal)
            return FileKind::Table;
        // The file must hold whole pages. With 4096-byte pages, a file of 10000 bytes is
        // Truncated.
        if (size < pageSize || size % pageSize)
            return FileKind::Truncated;
        quint32 pages = be(h, 28, 4);
        // The page count at offset 28 is trusted only while the change counter at 24 equals the
        // version-valid-for number at 92. For example, 10 pages of 4096 bytes need 40960 bytes, so
        // a file of 32768 bytes is Truncated. A count of 0 skips this test.
        if (pages && be(h, 24, 4) == be(h, 92, 4) && size < qint64(pages) * pageSize)
            return FileKind::Truncated;
        return FileKind::Table;
    }
    // Failing the SQLite magic, the bytes are tested for an older binary table format. The test
    // needs a non-zero little-endian 16-bit value at bytes 2–3 that is divisible by 0x400, byte 4
    // equal to 0 or 2, and byte 0x39 between 3 and 12. h must hold at least 0x3A bytes for this.
    if (h.size() >= 0x3A) {
        quint32 headerSize = quint8(h[2]) | (quint8(h[3]) << 8);
        quint8 type = quint8(h[4]);
        quint8 version = quint8(h[0x39]);
        if (headerSize && headerSize % 0x400 == 0 && (type == 0 || type == 2) && version >= 3
            && version <= 12)
            return FileKind::Paradox;
    }
    // An encrypted table looks like random bytes from its first byte on; a
    // text does not.
    bool text = true;
    // Only the bytes read are tested, at most 100. A single control byte other than CR, LF or tab,
    // or a byte of 0x7F, makes the header non-text.
    for (char c : h)
        text = text && ((uchar(c) >= 0x20 && uchar(c) != 0x7F) || c == '\r' || c == '\n' || c == '\t');
    // A non-text file of 3072 bytes is taken as Protected; one of 3000 bytes, or any text file, is
    // Foreign.
    if (size >= 1024 && size % 1024 == 0 && !text)
        return FileKind::Protected;
    return FileKind::Foreign;
}

void checkTablePathLength(const QString &path)
{
    // The absolute path is measured in the file system's encoding. A relative path therefore
    // counts at its full resolved length, and non-ASCII letters count by their encoded bytes.
    const qsizetype bytes = QFile::encodeName(QFileInfo(path).absoluteFilePath()).size();
    if (bytes > kMaxTablePathBytes)
        throw EngineError(ErrIo, QStringLiteral("Der Pfad der Tabelle \"%1\" ist zu lang (%2 Bytes). Der Pfad einer "
                                                "Tabelle darf höchstens %3 Bytes lang sein; bitte legen Sie die "
                                                "Datenbank in einen Ordner mit kürzerem Pfad.")
                                     .arg(nativeName(path)).arg(bytes).arg(kMaxTablePathBytes));
}

// ------------------------------------------------------------------- TableFile

TableFile::TableFile(Session *session, QString path, QString alias)
    : m_session(session), m_path(std::move(path)), m_alias(std::move(alias))
{
}

TableFile::~TableFile()
{
    // Closing the descriptor gives up every byte lock taken through it.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QStringList TableFile::indexNames() const
{
    QStringList names;
    for (const IndexDef &ix : m_def.indexes)
        names << ix.name;
    return names;
}

const IndexDef *TableFile::findIndex(const QString &name) const
{
    // The pointer refers into m_def.indexes and must not be kept across reload, which replaces the
    // definition. The primary index is never in that list, so it is not found here.
    for (const IndexDef &ix : m_def.indexes)
        if (ix.name.compare(name, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

bool TableFile::indexUsable(const QString &name) const
{
    return m_usable.contains(name, Qt::CaseInsensitive);
}

// The SQL name of an index: "pk" for the primary index, and "ix_" followed by the name otherwise,
// so an index named ByName is built as ix_ByName.
static QString indexSqlName(const IndexDef &ix) { return ix.primary ? QStringLiteral("pk") : QStringLiteral("ix_") + ix.name; }

// Reads the definition from a connection where the file is schema `schema`.
static void readDefinition(sqlite3 *db, const QString &schema, const QString &path, TableDef &def,
                           bool &hasPrimary, QStringList &usable)
{
    const QString s = quoteIdent(schema) + QLatin1Char('.');
    auto damaged = [&]() -> EngineError {
        return EngineError(ErrNotATable, QStringLiteral("Die Datei \"%1\" ist keine Tarvo-Tabelle oder sie ist beschädigt.").arg(nativeName(path)));
    };
    {
        Stmt st(db, QStringLiteral("SELECT value FROM %1tarvo_meta WHERE key='format'").arg(s));
        if (!st.ok()) {
            // SQLite reports a wrong or missing key as "file is not a database", so an error text
            // with that phrase or with "encrypted" becomes a password error rather than damage.
            if (st.error().contains(QLatin1String("not a database"), Qt::CaseInsensitive)
                || st.error().contains(QLatin1String("encrypted"), Qt::CaseInsensitive))
                throw EngineError(ErrPassword, QStringLiteral("Die Tabelle \"%1\" ist passwortgeschützt; ohne das richtige Passwort lässt sie sich nicht öffnen.").arg(nativeName(path)));
            throw damaged();
        }
        if (st.step() != SQLITE_ROW || st.text(0) != QLatin1String(kFormat))
            throw damaged();
    }
    QStringList built;
    {
        // A table file holds our tables and their indexes only. A trigger
        // would run on the user's edits, a view or virtual table could reach
        // anything: such a file is refused before any statement touches it.
        // The same pass names the indexes the file has built.
        const QString ours = QStringLiteral("(%1='data' OR %1='tarvo_meta' OR %1='tarvo_fields' OR %1='tarvo_indexes')");
        // Each row gives the object's name, whether it is an index, and 1 when it is foreign. A
        // table counts as foreign unless it is one of the four known tables and not virtual, or is
        // one of SQLite's own sqlite_ tables. An index counts as foreign unless it belongs to one
        // of the four tables.
        Stmt st(db, QStringLiteral("SELECT name, type='index', NOT ("
                                   "(type='table' AND %2 AND sql NOT LIKE 'CREATE VIRTUAL%%') "
                                   "OR (type='index' AND %3) "
                                   "OR (type='table' AND name LIKE 'sqlite\\_%%' ESCAPE '\\')) FROM %1sqlite_master")
                        .arg(s, ours.arg(QLatin1String("name")), ours.arg(QLatin1String("tbl_name"))));
        if (!st.ok())
            throw damaged();
        bool foreign = false;
        while (st.step() == SQLITE_ROW) {
            if (st.integer(1) != 0)
                built << st.text(0);
            foreign = foreign || st.integer(2) == 1;
        }
        // A step that ended in an error instead of SQLITE_DONE counts as damage, even after some
        // rows were read.
        if (st.rc() != SQLITE_DONE)
            throw damaged();
        if (foreign)
            throw EngineError(ErrNotATable, QStringLiteral("Die Tabelle \"%1\" ist beschädigt: die Datei enthält fremde Bestandteile (Trigger, Sichten oder fremde Tabellen) und wird nicht geöffnet.").arg(nativeName(path)));
    }
    def = TableDef();
    // completeBaseName drops only the last suffix: "/d/Kunden.alt.DB" gives "Kunden.alt".
    def.name = QFileInfo(path).completeBaseName();
    {
        // Fields are read in pos order, so a field's index in def.fields follows the positions
        // written when the file was built.
        Stmt st(db, QStringLiteral("SELECT name, type, size, required, defval FROM %1tarvo_fields ORDER BY pos").arg(s));
        if (!st.ok())
            throw damaged();
        while (st.step() == SQLITE_ROW) {
            FieldDef f;
            f.name = st.text(0);
            bool ok = false;
            f.type = fieldTypeFromName(st.text(1), &ok);
            // An unknown type name or an empty field name marks the file as damaged; a file with
            // no fields at all is damaged too.
            if (!ok || f.name.isEmpty())
                throw damaged();
            f.size = int(st.integer(2));
            f.required = st.integer(3) != 0;
            f.defaultValue = st.column(4, f.type);
            def.fields << f;
        }
        if (st.rc() != SQLITE_DONE || def.fields.isEmpty())
            throw damaged();
    }
    hasPrimary = false;
    usable.clear();
    {
        Stmt st(db, QStringLiteral("SELECT name, fields, isprimary, isunique, descending, collation FROM %1tarvo_indexes").arg(s));
        if (!st.ok())
            throw damaged();
        while (st.step() == SQLITE_ROW) {
            IndexDef ix;
            ix.name = st.text(0);
            ix.fields = st.text(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            ix.primary = st.integer(2) != 0;
            ix.unique = st.integer(3) != 0;
            ix.descending = st.integer(4) != 0;
            ix.collation = collationFromName(st.text(5));
            // An index counts as present only when SQLite has built it under its SQL name and
            // every one of its fields still exists.
            bool present = built.contains(indexSqlName(ix));
            for (const QString &f : ix.fields)
                if (def.fieldIndex(f) < 0)
                    present = false;
            // The primary index never enters def.indexes. It only sets primaryKeyFields, and it
            // leaves hasPrimary false when it is not present.
            if (ix.primary) {
                if (present) {
                    hasPrimary = true;
                    def.primaryKeyFields = int(ix.fields.size());
                }
                continue;
            }
            // A secondary index is listed even when it is not present, but only present ones enter
            // usable. indexNames thus shows it while indexUsable rejects it.
            def.indexes << ix;
            if (present)
                usable << ix.name;
        }
    }
}

void TableFile::reload()
{
    // Reads through the session's shared connection, where this file is attached under m_alias.
    readDefinition(m_session->handle(), m_alias, m_path, m_def, m_hasPrimary, m_usable);
}

void TableFile::overrideCacheSize(int size)
{
    sqlite3 *db = m_session->handle();
    const QString pragma = QStringLiteral("PRAGMA %1.cache_size").arg(quoteIdent(m_alias));
    // The original size is read once and kept, so a second override still restores the first
    // value. When it cannot be read, nothing is overridden and restoreCacheSize does nothing.
    if (!m_cacheSize) {
        Stmt st(db, pragma);
        if (!st.ok() || st.step() != SQLITE_ROW)
            return;
        m_cacheSize = int(st.integer(0));
    }
    m_overridden = true;
    sqlite3_exec(db, (pragma + QLatin1Char('=') + QString::number(size)).toUtf8().constData(), nullptr, nullptr, nullptr);
}

void TableFile::restoreCacheSize()
{
    if (!m_overridden)
        return;
    m_overridden = false;
    const QString sql = QStringLiteral("PRAGMA %1.cache_size=%2").arg(quoteIdent(m_alias)).arg(*m_cacheSize);
    sqlite3_exec(m_session->handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

void TableFile::addListener(const void *owner, std::function<void()> fn)
{
    m_listeners.emplace_back(owner, std::move(fn));
}

void TableFile::removeListener(const void *owner)
{
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [owner](const auto &l) { return l.first == owner; }),
                      m_listeners.end());
}

void TableFile::announce()
{
    // Listeners run at most once per value of generation. The list is copied first, so a listener
    // may add or remove listeners while the calls run.
    if (generation == m_announced)
        return;
    m_announced = generation;
    const auto listeners = m_listeners;
    for (const auto &l : listeners)
        l.second();
}

QString TableFile::lockFilePath(const QString &tablePath)
{
    QFileInfo fi(tablePath);
    QString base = fi.fileName();
    // The suffix ".DB" is matched in any case and replaced: "/d/Kunden.db" gives "/d/Kunden.LCK",
    // and "/d/data" gives "/d/data.LCK".
    if (base.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        base.chop(3);
    return fi.absolutePath() + QLatin1Char('/') + base + QLatin1String(".LCK");
}

bool TableFile::ensureLockFd()
{
    if (m_lockFd >= 0)
        return true;
    if (m_lockFdTried)
        return false;
    // The open is attempted once per object; after a failure every later call returns false at
    // once.
    m_lockFdTried = true;
    QByteArray p = QFile::encodeName(lockFilePath(m_path));
    // The file is created if it does not exist. A read-only descriptor is the fallback, and it can
    // hold only shared locks.
    m_lockFd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_lockFd < 0)
        m_lockFd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    return m_lockFd >= 0;
}

bool TableFile::setLock(int byte, int mode)
{
    if (!ensureLockFd())
        return true; // a folder without write access: nobody can lock, nobody can write
    struct flock fl = {};
    // Modes: 0 unlocks, 1 takes a shared lock, 2 takes an exclusive lock, always on the single
    // byte given.
    fl.l_type = short(mode == 0 ? F_UNLCK : mode == 1 ? F_RDLCK : F_WRLCK);
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    fl.l_pid = 0;
    // F_OFD_SETLK locks belong to the open file description and do not wait. Two TableFile objects
    // in the same process, each with its own descriptor, therefore block each other, which
    // process-owned fcntl locks would not do.
    if (::fcntl(m_lockFd, F_OFD_SETLK, &fl) == 0)
        return true;
    if (errno == EINVAL || errno == EBADF) { // read-only descriptor cannot take a write lock
        return mode != 2;
    }
    return false;
}

bool TableFile::lockOpen(bool exclusiveOpen)
{
    int mode = exclusiveOpen ? 2 : 1;
    // A request for the mode already held returns at once. Asking for the other mode replaces the
    // lock, for example exclusive to shared.
    if (m_openMode == mode)
        return true;
    if (!setLock(0, mode))
        return false;
    m_openMode = mode;
    return true;
}

void TableFile::unlockOpen()
{
    if (m_openMode) {
        setLock(0, 0);
        m_openMode = 0;
    }
}

bool TableFile::lockWrite(bool exclusiveLock, int waitMs)
{
    int mode = exclusiveLock ? 2 : 1;
    // An exclusive lock already held satisfies a shared request; a shared lock is upgraded by
    // asking for an exclusive one.
    if (m_writeMode >= mode)
        return true;
    // Tries every 20 ms until waitMs is reached. With waitMs 100 that makes six attempts; with 0,
    // one attempt.
    for (int waited = 0;; waited += 20) {
        if (setLock(1, mode)) {
            m_writeMode = mode;
            return true;
        }
        if (waited >= waitMs)
            return false;
        ::usleep(20000);
    }
}

void TableFile::unlockWrite()
{
    if (m_writeMode) {
        setLock(1, 0);
        m_writeMode = 0;
    }
}

// ------------------------------------------------------- private connections

namespace {

// A connection of its own to one table file, with nobody else using it:
// the maintenance operations work through it.
class PrivateDb {
public:
    PrivateDb(Session &session, const QString &path)
        : m_session(session), m_path(QFileInfo(path).absoluteFilePath())
    {
        // A file this session has attached is refused, because its shared connection would be
        // using the file alongside the private one.
        if (session.attached(m_path))
            throw EngineError(ErrInUse, QStringLiteral("Die Tabelle \"%1\" ist noch geöffnet und kann nicht exklusiv bearbeitet werden.").arg(nativeName(m_path)));
        checkTablePathLength(m_path);
        // inspectFile runs first, so a hot journal is rolled back before the exclusive lock is
        // taken.
        FileKind kind = inspectFile(m_path);
        checkKind(kind);
        // Exclusive against other processes for the whole operation.
        m_lockFile = std::make_unique<TableFile>(&session, m_path, QString());
        if (!m_lockFile->lockOpen(true))
            throw EngineError(ErrInUse, QStringLiteral("Die Tabelle \"%1\" wird von einem anderen Benutzer verwendet und kann nicht exklusiv geöffnet werden.").arg(nativeName(m_path)));
        // The session supplies candidate keys to openWith until one opens the file; a wrong key
        // makes openWith return false.
        m_password = session.unlock(m_path, kind == FileKind::Protected, [this](const QString &key) {
            return openWith(key);
        });
        readDefinition(m_db, QStringLiteral("main"), m_path, m_def, m_hasPrimary, m_usable);
    }
    // closeDb runs in the body, before m_lockFile is destroyed, so the connection closes before
    // the exclusive lock is released.
    ~PrivateDb() { closeDb(); }

    static void checkKind(FileKind kind, const QString &path);
    void checkKind(FileKind kind) { checkKind(kind, m_path); }

    sqlite3 *db() const { return m_db; }
    const QString &password() const { return m_password; }
    const TableDef &def() const { return m_def; }
    bool hasPrimary() const { return m_hasPrimary; }
    const QString &path() const { return m_path; }

    void exec(const QString &sql) { m_session.execOn(m_db, sql, m_lockFile.get()); }
    // Runs statements as one transaction.
    void execAll(const QStringList &statements)
    {
        exec(QStringLiteral("BEGIN"));
        try {
            for (const QString &sql : statements)
                exec(sql);
            exec(QStringLiteral("COMMIT"));
        } catch (...) {
            // The rollback's own result is ignored, so the first error is the one rethrown.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    void closeDb()
    {
        if (m_db) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
    }

private:
    bool openWith(const QString &key)
    {
        // Each key attempt starts on a fresh connection, because a key takes effect only before
        // the first read.
        closeDb();
        QByteArray p = QFile::encodeName(m_path);
        configureSqlite();
        int rc = sqlite3_open_v2(p.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            closeDb();
            throw EngineError(ErrIo, QStringLiteral("Die Tabelle \"%1\" lässt sich nicht zum Schreiben öffnen.").arg(nativeName(m_path)));
        }
        // Collations are registered before any statement that touches string indexes built with
        // them.
        registerCollations(m_db);
        sqlite3_busy_timeout(m_db, 3000);
        if (!key.isEmpty()) {
            QByteArray k = key.toUtf8();
            sqlite3_key(m_db, k.constData(), int(k.size()));
        }
        rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        // SQLITE_NOTADB means the key does not fit and the next candidate may be tried; any other
        // failure is treated as damage.
        if (rc == SQLITE_NOTADB)
            return false;
        if (rc != SQLITE_OK)
            throw EngineError(ErrNotATable, QStringLiteral("Die Datei \"%1\" ist keine Tarvo-Tabelle oder sie ist beschädigt.").arg(nativeName(m_path)));
        return true;
    }

    Session &m_session;
    QString m_path;
    sqlite3 *m_db = nullptr;
    QString m_password;
    TableDef m_def;
    bool m_hasPrimary = false;
    QStringList m_usable;
    std::unique_ptr<TableFile> m_lockFile;
};

void PrivateDb::checkKind(FileKind kind, const QString &path)
{
    const QString n = nativeName(path);
    switch (kind) {
    case FileKind::Missing:
        throw EngineError(ErrNotFound, QStringLiteral("Die Tabelle \"%1\" existiert nicht.").arg(n));
    case FileKind::Empty:
        throw EngineError(ErrNotATable, QStringLiteral("Die Datei \"%1\" ist leer; sie ist keine Tarvo-Tabelle.").arg(n));
    case FileKind::Truncated:
        throw EngineError(ErrNotATable, QStringLiteral("Die Tabelle \"%1\" ist beschädigt: die Datei ist unvollständig.").arg(n));
    case FileKind::Paradox:
        throw EngineError(ErrOldParadox, QStringLiteral("Die Datei \"%1\" ist eine Paradox-Tabelle einer älteren Programmversion. Sie kann nur über den Import übernommen werden.").arg(n));
    case FileKind::Foreign:
        throw EngineError(ErrNotATable, QStringLiteral("Die Datei \"%1\" ist keine Tarvo-Tabelle.").arg(n));
    case FileKind::NotAFile:
        throw EngineError(ErrNotATable, QStringLiteral("\"%1\" ist keine gewöhnliche Datei (sondern ein Ordner oder ein Gerät) und damit keine Tarvo-Tabelle.").arg(n));
    case FileKind::Unreadable:
        throw EngineError(ErrIo, QStringLiteral("Die Tabelle \"%1\" lässt sich nicht lesen: es fehlt die Leseberechtigung.").arg(n));
    default:
        break;
    }
}

QString indexColumns(const TableDef &def, const IndexDef &ix)
{
    QStringList cols;
    for (const QString &f : ix.fields) {
        int fi = def.fieldIndex(f);
        if (fi < 0)
            throw EngineError(ErrFieldNotFound, QStringLiteral("Feld \"%1\" nicht gefunden.").arg(f));
        QString c = quoteIdent(def.fields[fi].name);
        FieldType t = def.fields[fi].type;
        // Only String and Memo columns get the index's collation, while DESC goes on every column.
        // An index on Name (String) and Nr therefore gives Name with COLLATE and DESC, and Nr with
        // DESC only.
        if (t == FieldType::String || t == FieldType::Memo)
            c += QLatin1String(" COLLATE ") + collationName(ix.collation);
        if (ix.descending)
            c += QLatin1String(" DESC");
        cols << c;
    }
    return cols.join(QLatin1Char(','));
}

QString createIndexSql(const QString &schemaPrefix, const TableDef &def, const IndexDef &ix)
{
    // SQLite takes the schema on the index name and needs the table unqualified, so the prefix is
    // placed before the index name and not before data.
    return QStringLiteral("CREATE %1INDEX %2%3 ON data(%4)")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), schemaPrefix,
             quoteIdent(indexSqlName(ix)), indexColumns(def, ix));
}

QString registerIndexSql(const QString &schemaPrefix, const IndexDef &ix)
{
    // tarvo_indexes has name as its primary key, so registering again replaces the row. The
    // primary index is stored under an empty name, and its fields are joined with ';', which
    // readDefinition splits again.
    return QStringLiteral("INSERT OR REPLACE INTO %1tarvo_indexes(name, fields, isprimary, isunique, descending, collation) VALUES(%2, %3, %4, %5, %6, %7)")
        .arg(schemaPrefix, quoteLiteral(ix.primary ? QString() : ix.name), quoteLiteral(ix.fields.join(QLatin1Char(';'))))
        .arg(ix.primary ? 1 : 0).arg(ix.unique ? 1 : 0).arg(ix.descending ? 1 : 0)
        .arg(quoteLiteral(collationName(ix.collation)));
}

// Statements that (re)build an index and register it, or drop it.
QStringList addIndexStatements(const QString &schemaPrefix, const TableDef &def, const IndexDef &ix)
{
    // The old index is dropped first, so adding an existing name rebuilds it with the new
    // definition.
    return {QStringLiteral("DROP INDEX IF EXISTS %1%2").arg(schemaPrefix, quoteIdent(indexSqlName(ix))),
            createIndexSql(schemaPrefix, def, ix), registerIndexSql(schemaPrefix, ix)};
}

QStringList dropIndexStatements(const QString &schemaPrefix, const TableDef &def, const QString &name)
{
    const IndexDef *ix = nullptr;
    // Names are compared case-insensitively. The primary index is never in def.indexes as read, so
    // it cannot be dropped through this.
    for (const IndexDef &i : def.indexes)
        if (i.name.compare(name, Qt::CaseInsensitive) == 0)
            ix = &i;
    if (!ix)
        throw EngineError(ErrIndexNotFound, QStringLiteral("Index \"%1\" nicht gefunden.").arg(name));
    return {QStringLiteral("DROP INDEX IF EXISTS %1%2").arg(schemaPrefix, quoteIdent(indexSqlName(*ix))),
            QStringLiteral("DELETE FROM %1tarvo_indexes WHERE name=%2").arg(schemaPrefix, quoteLiteral(ix->name))};
}

QString literalFor(FieldType type, const QVariant &v)
{
    QVariant s = storedForm(type, v);
    // Whatever storedForm cannot convert, or converts to null, is written as NULL.
    if (!s.isValid() || s.isNull())
        return QStringLiteral("NULL");
    switch (s.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return QString::number(s.toLongLong());
    case QMetaType::Double:
        // 17 significant digits give back the same double when read: 0.1 is written as
        // 0.10000000000000001.
        return QString::number(s.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        // Binary values become a hex blob literal; a true Bool becomes 1.
        return QStringLiteral("X'") + QString::fromLatin1(s.toByteArray().toHex()) + QLatin1Char('\'');
    default:
        return quoteLiteral(s.toString());
    }
}

} // namespace

void checkFileKindForOpen(FileKind kind, const QString &path) { PrivateDb::checkKind(kind, path); }

// ------------------------------------------------------------- file operations

// The cause of a failed step in German where the user can act on it, else
// SQLite's own text.
static QString causeText(int rc, const QString &sqliteText)
{
    // Masking with 0xFF turns an extended result code into its primary code: SQLITE_IOERR_WRITE
    // (778) becomes SQLITE_IOERR (10).
    switch (rc & 0xFF) {
    case SQLITE_FULL: return QStringLiteral("Der Datenträger ist voll.");
    case SQLITE_IOERR: return QStringLiteral("Ein- oder Ausgabefehler des Datenträgers.");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY: return QStringLiteral("Der Ordner fehlt, ist schreibgeschützt oder nicht zugänglich.");
    default: return sqliteText;
    }
}

void createTableFile(const QString &path, const TableDef &def, const QString &password)
{
    checkTablePathLength(path);
    QFileInfo fi(path);
    if (fi.exists())
        throw EngineError(ErrIo, QStringLiteral("Die Tabelle \"%1\" existiert bereits.").arg(nativeName(path)));
    if (def.fields.isEmpty())
        throw EngineError(ErrGeneral, QStringLiteral("Eine Tabelle braucht mindestens ein Feld."));
    // The file is built under a hidden name in the same folder: "/d/Kunden.DB" is built as
    // "/d/.Kunden.DB.new". A failed run therefore never leaves a partial file under the table's
    // name, and any leftover from an earlier run is removed first.
    QString tmp = fi.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + fi.fileName() + QLatin1String(".new");
    QFile::remove(tmp);
    sqlite3 *db = nullptr;
    QByteArray p = QFile::encodeName(tmp);
    configureSqlite();
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // fail closes the connection, deletes the temporary file and throws, so it never returns, even
    // when called inside the loops below.
    auto fail = [&](const QString &why) {
        if (db)
            sqlite3_close_v2(db);
        QFile::remove(tmp);
        throw EngineError(ErrIo, QStringLiteral("Die Tabelle \"%1\" konnte nicht angelegt werden: %2").arg(nativeName(path), why));
    };
    if (rc != SQLITE_OK)
        fail(causeText(rc, QString::fromUtf8(sqlite3_errstr(rc))));
    registerCollations(db);
    // The key is set before anything is written, so every page of the new file is written under
    // it.
    if (!password.isEmpty()) {
        QByteArray k = password.toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
    }
    QStringList sql;
    sql << QStringLiteral("BEGIN");
    sql << QStringLiteral("CREATE TABLE tarvo_meta(key TEXT PRIMARY KEY, value)");
    sql << QStringLiteral("INSERT INTO tarvo_meta VALUES('format', %1)").arg(quoteLiteral(QLatin1String(kFormat)));
    sql << QStringLiteral("INSERT INTO tarvo_meta VALUES('version', 1)");
    sql << QStringLiteral("CREATE TABLE tarvo_fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL, size INTEGER, required INTEGER, defval)");
    sql << QStringLiteral("CREATE TABLE tarvo_indexes(name TEXT PRIMARY KEY, fields TEXT, isprimary INTEGER, isunique INTEGER, descending INTEGER, collation TEXT)");
    QStringList cols;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef &f = def.fields[i];
        // Field names must differ regardless of case: "Name" and "NAME" make the creation fail.
        for (int j = 0; j < i; ++j)
            if (def.fields[j].name.compare(f.name, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("Feld \"%1\" doppelt").arg(f.name));
        cols << quoteIdent(f.name) + QLatin1Char(' ') + columnType(f.type);
        sql << QStringLiteral("INSERT INTO tarvo_fields VALUES(%1, %2, %3, %4, %5, %6)")
                   .arg(i).arg(quoteLiteral(f.name), quoteLiteral(fieldTypeName(f.type)))
                   .arg(f.size).arg(f.required ? 1 : 0).arg(literalFor(f.type, f.defaultValue));
    }
    sql << QStringLiteral("CREATE TABLE data(%1)").arg(cols.join(QLatin1Char(',')));
    try {
        // Index statements are built inside the same transaction. An index naming an unknown field
        // makes indexColumns throw, and that becomes fail.
        if (def.primaryKeyFields > 0) {
            IndexDef pk = def.primaryIndex();
            sql << createIndexSql(QString(), def, pk) << registerIndexSql(QString(), pk);
        }
        for (const IndexDef &ix : def.indexes)
            sql << createIndexSql(QString(), def, ix) << registerIndexSql(QString(), ix);
    } catch (const EngineError &e) {
        fail(e.message());
    }
    sql << QStringLiteral("COMMIT");
    for (const QString &s : sql) {
        QByteArray u = s.toUtf8();
        char *err = nullptr;
        const int rc = sqlite3_exec(db, u.constData(), nullptr, nullptr, &err);
        // When any statement fails, fail closes the connection with the transaction still open, so
        // nothing is committed, and the file is deleted.
        if (rc != SQLITE_OK) {
            QString m = QString::fromUtf8(err ? err : "?");
            sqlite3_free(err);
            fail(causeText(rc, m));
        }
    }
    // The connection is closed before the rename, so no handle refers to the temporary name
    // afterwards.
    sqlite3_close_v2(db);
    db = nullptr;
    // QFile::rename does not overwrite, so a file that appeared at path since the existence check
    // makes this fail.
    if (!QFile::rename(tmp, path))
        fail(QStringLiteral("Umbenennen fehlgeschlagen"));
}

void packTableFile(Session &session, const QString &path)
{
    PrivateDb pdb(session, path);
    // VACUUM rewrites the whole file, which is why it runs on the private connection while the
    // exclusive lock is held.
    pdb.exec(QStringLiteral("VACUUM"));
}

void setTableFilePassword(Session &session, const QString &path, const QString &password)
{
    if (!password.isEmpty())
        session.addPassword(password);
    PrivateDb pdb(session, path);
    // When the file already opens with the requested password, nothing is rewritten.
    if (pdb.password() == password)
        return;
    QFileInfo fi(pdb.path());
    QString tmp = fi.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + fi.fileName() + QLatin1String(".crypt");
    QFile::remove(tmp);
    // A URI file name is accepted because the private connection was opened with SQLITE_OPEN_URI.
    // '/' stays unencoded, and mode=rwc lets ATTACH create the file.
    QString attach = QStringLiteral("ATTACH DATABASE %1 AS crypt KEY %2")
                         .arg(quoteLiteral(QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(tmp, "/")) + QStringLiteral("?mode=rwc")),
                              quoteLiteral(password));
    try {
        pdb.exec(attach);
        // sqlcipher_export copies the whole content into the attached database, which is written
        // under its own KEY.
        pdb.exec(QStringLiteral("SELECT sqlcipher_export('crypt')"));
        pdb.exec(QStringLiteral("DETACH DATABASE crypt"));
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    // The connection is closed before the rename. The exclusive open lock stays held until pdb is
    // destroyed when the function returns.
    pdb.closeDb();
    // The new file replaces the old one in one step: a crash leaves either.
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(pdb.path()).constData()) != 0) {
        QFile::remove(tmp);
        throw EngineError(ErrIo, QStringLiteral("Die Tabelle \"%1\" konnte nicht ersetzt werden.").arg(nativeName(path)));
    }
}

void setTableFieldValidity(Session &session, const QString &path, const QString &field,
                           const QVariant &defaultValue, bool required, bool drop)
{
    PrivateDb pdb(session, path);
    int fi = pdb.def().fieldIndex(field);
    if (fi < 0)
        throw EngineError(ErrFieldNotFound, QStringLiteral("Feld \"%1\" nicht gefunden.").arg(field));
    const FieldDef &f = pdb.def().fields[fi];
    // drop clears both the default and the required flag, whatever values were passed.
    QString def = drop ? QStringLiteral("NULL") : literalFor(f.type, defaultValue);
    // The row is chosen by pos equal to the field's index. These match because fields are created
    // at pos 0, 1, … and read back in pos order.
    pdb.exec(QStringLiteral("UPDATE tarvo_fields SET required=%1, defval=%2 WHERE pos=%3")
                 .arg(drop ? 0 : (required ? 1 : 0)).arg(def).arg(fi));
}

void rebuildPrimaryIndexFile(Session &session, const QString &path, int keyFields)
{
    PrivateDb pdb(session, path);
    TableDef def = pdb.def();
    // keyFields must lie between 1 and the field count: 0, or 4 on a table of three fields, is
    // refused.
    if (keyFields < 1 || keyFields > def.fields.size())
        throw EngineError(ErrGeneral, QStringLiteral("Ungültige Anzahl von Schlüsselfeldern: %1").arg(keyFields));
    def.primaryKeyFields = keyFields;
    // The primary index is dropped, rebuilt and registered in one transaction, so a failing build,
    // such as a unique violation, leaves the old one in place.
    pdb.execAll(addIndexStatements(QString(), def, def.primaryIndex()));
}

void addIndexToFile(Session &session, const QString &path, const IndexDef &index)
{
    PrivateDb pdb(session, path);
    pdb.execAll(addIndexStatements(QString(), pdb.def(), index));
}

void dropIndexFromFile(Session &session, const QString &path, const QString &name)
{
    PrivateDb pdb(session, path);
    pdb.execAll(dropIndexStatements(QString(), pdb.def(), name));
}

bool tableFileHasPrimaryIndex(Session &session, const QString &path)
{
    // An attached file answers from its loaded definition; otherwise the file is attached just for
    // this and released again.
    if (auto f = session.attached(path))
        return f->hasPrimaryIndex();
    auto f = session.attach(path);
    bool has = f->hasPrimaryIndex();
    session.release(f);
    return has;
}

TableDef readTableDef(Session &session, const QString &path)
{
    if (auto f = session.attached(path))
        return f->def();
    auto f = session.attach(path);
    // The definition is copied before the release, so it stays valid after the file is let go.
    TableDef def = f->def();
    session.release(f);
    return def;
}

void addFieldToTable(Session &session, const QString &path, const FieldDef &field)
{
    auto f = session.attach(path);
    struct Releaser {
        Session &s;
        std::shared_ptr<TableFile> f;
        // Releases the file however the function ends, including when it throws.
        ~Releaser() { s.release(f); }
    } rel{session, f};
    if (f->def().fieldIndex(field.name) >= 0)
        throw EngineError(ErrGeneral, QStringLiteral("Das Feld \"%1\" existiert bereits.").arg(field.name));
    const QString s = quoteIdent(f->alias()) + QLatin1Char('.');
    Session::Transaction tx(session);
    session.admitWrite(*f);
    session.exec(QStringLiteral("ALTER TABLE %1data ADD COLUMN %2 %3").arg(s, quoteIdent(field.name), columnType(field.type)));
    // The new field's pos is the current field count, so after the reload its index in the
    // definition equals its pos.
    session.exec(QStringLiteral("INSERT INTO %1tarvo_fields VALUES(%2, %3, %4, %5, %6, %7)")
                     .arg(s).arg(f->def().fields.size()).arg(quoteLiteral(field.name), quoteLiteral(fieldTypeName(field.type)))
                     .arg(field.size).arg(field.required ? 1 : 0).arg(literalFor(field.type, field.defaultValue)));
    tx.commit();
    // Reloading after the commit lets the in-memory definition include the new column.
    f->reload();
}

} // namespace engine

namespace engine {

static void runAttached(Session &session, TableFile &file, const QStringList &statements)
{
    // admitWrite runs inside the transaction, before any statement changes the file.
    Session::Transaction tx(session);
    session.admitWrite(file);
    for (const QString &sql : statements)
        session.exec(sql);
    tx.commit();
    file.reload();
}

void addIndexAttached(Session &session, TableFile &file, const IndexDef &index)
{
    runAttached(session, file, addIndexStatements(quoteIdent(file.alias()) + QLatin1Char('.'), file.def(), index));
}

void dropIndexAttached(Session &session, TableFile &file, const QString &name)
{
    runAttached(session, file, dropIndexStatements(quoteIdent(file.alias()) + QLatin1Char('.'), file.def(), name));
}

} // namespace engine

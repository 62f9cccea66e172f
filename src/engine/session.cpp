/*
 * Keeps one SQLite connection per session, anchored to a throwaway main database file, and
 * attaches each table file to it under a short alias so that statements and transactions can span
 * several tables. attach resolves a path to a key, locks the file, unlocks it with a stored or
 * prompted password and registers it in m_files, m_byAlias and m_keyOfPath. release and
 * detachPending undo that once no user remains and no transaction is open. Transactions nest
 * through savepoints, collect the write locks taken by admitWrite and drop them on commit or
 * rollback, then announce changes. fail turns SQLite failures into EngineError codes with German
 * messages, and the update hook bumps a table's generation counter for every changed row.
 */
#include "engine/session.h"

#include "engine/sqlfunctions.h"
#include "engine/sqlutil.h"
#include "engine/tablefile.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace engine {


Session::Session() = default;

// Table locks are released before the connection closes. Only the main file and its -journal are
// removed here; other files named after this session are swept by removeStaleSessionFiles once
// this process is gone.
Session::~Session()
{
    for (auto &f : m_files)
        f->unlockWrite(), f->unlockOpen();
    if (m_db)
        sqlite3_close_v2(m_db);
    if (!m_mainPath.isEmpty()) {
        QFile::remove(m_mainPath);
        QFile::remove(m_mainPath + QLatin1String("-journal"));
    }
}

// Constructed on the first call and destroyed at program exit, so the destructor then deletes this
// instance's session files.
Session &Session::instance()
{
    static Session s;
    return s;
}

// Empty passwords and duplicates are ignored, so unlock tries each stored password once, in the
// order they were added.
void Session::addPassword(const QString &password)
{
    if (!password.isEmpty() && !m_passwords.contains(password))
        m_passwords << password;
}

void Session::removePassword(const QString &password) { m_passwords.removeAll(password); }
void Session::removeAllPasswords() { m_passwords.clear(); }

void Session::setNetFileDir(const QString &dir) { m_netDir = dir; }

// Stored for connections opened later and, when a connection exists already, applied to it at
// once; the value is in milliseconds.
void Session::setBusyTimeout(int ms)
{
    m_busyTimeout = ms;
    if (m_db)
        sqlite3_busy_timeout(m_db, ms);
}

QString Session::sessionFolder(const QString &netDir)
{
    // Not the temporary folder: it may be emptied at the next start, and a
    // super-journal lost there would make an interrupted commit look done.
    if (!netDir.isEmpty() && QFileInfo(netDir).isDir())
        return netDir;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tarvo/sessions");
    if (QDir().mkpath(dir)) {
        // call_once runs the sweep only on the first call in the process whose mkpath succeeded;
        // later calls skip it.
        static std::once_flag cleaned;
        std::call_once(cleaned, [&dir] { removeStaleSessionFiles(dir); });
        return dir;
    }
    // Last resort when the data folder cannot be created, accepting the risk described above.
    return QDir::tempPath();
}

namespace {

bool processAlive(qint64 pid)
{
    // Signal 0 sends nothing and only checks that the process exists; EPERM means it exists under
    // another user, so it counts as alive. Zero and negative ids count as dead, which keeps kill
    // from addressing process groups.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

int Session::removeStaleSessionFiles(const QString &folder)
{
    // Files are named "tarvo-<process>-<n>-<session>.ses", with "-journal"
    // or a super-journal ("-mj...") beside them. A super-journal stays while
    // a table's journal still names it: that table's interrupted commit is
    // rolled back from it when the table is opened next.
    int removed = 0;
    const QDir dir(folder);
    const QString prefix = QStringLiteral("tarvo-");
    for (const QString &name : platform::namesStartingWith(folder, prefix, QDir::Files | QDir::Hidden)) {
        // Only names with ".ses" somewhere after the prefix are session files; the check ignores
        // case.
        if (name.indexOf(QLatin1String(".ses"), prefix.size(), Qt::CaseInsensitive) < 0)
            continue;
        bool ok = false;
        // The second dash-separated part is the process id, e.g. 4242 for a name whose parts after
        // the prefix are 4242, 0 and 7f3a.ses. Unparsable ids and running processes are skipped,
        // so files of a live session are never touched.
        const qint64 pid = name.section(u'-', 1, 1).toLongLong(&ok);
        if (!ok || processAlive(pid))
            continue;
        const QString path = dir.absoluteFilePath(name);
        // A super-journal lists NUL-separated paths of child journals; it is kept while any of
        // them still exists. Unreadable files and files over 1 << 20 bytes (1 MiB) are skipped
        // rather than parsed.
        if (name.contains(QLatin1String(".ses-mj"))) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly) || f.size() > 1 << 20)
                continue;
            bool needed = false;
            for (const QByteArray &child : f.readAll().split('\0'))
                needed = needed || (!child.isEmpty() && QFileInfo::exists(QFile::decodeName(child)));
            if (needed)
                continue;
        }
        // Only files actually deleted are counted; a failed removal is simply left for a later
        // sweep.
        if (QFile::remove(path))
            ++removed;
    }
    return removed;
}

static sqlite3 *openMain(Session *self, const QString &netDir, QString &mainPath, int busy)
{
    // The main database only anchors the connection; it must be a real file
    // so that a transaction over several tables commits atomically (its
    // super-journal lives beside it). In network mode it lives in the shared
    // control folder so that every client sees an interrupted commit.
    static std::atomic<int> counter{0};
    QString dir = Session::sessionFolder(netDir);
    // The name joins process id, a per-process counter and this session's address in hex: pid
    // 4242, counter 0 and address 0x7f3a give a name ending in -4242-0-7f3a.ses. Two sessions in
    // one process or two processes in a shared folder thus never share a file, and the pid part is
    // what the sweep reads.
    mainPath = QDir(dir).absoluteFilePath(QStringLiteral("tarvo-%1-%2-%3.ses")
                                              .arg(QString::number(::getpid()), QString::number(counter++),
                                                   QString::number(quintptr(self), 16)));
    // A leftover file with the same name would otherwise be opened as this session's main
    // database.
    QFile::remove(mainPath);
    sqlite3 *db = nullptr;
    QByteArray p = QFile::encodeName(mainPath);
    // The program uses its connections from one thread only: without
    // SQLite's own mutex, no lock is taken around each column read.
    configureSqlite();
    int rc = sqlite3_open_v2(p.constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (db)
            sqlite3_close_v2(db);
        throw EngineError(ErrIo, QStringLiteral("Die Datenbanksitzung konnte nicht angelegt werden (%1).").arg(nativeName(mainPath)));
    }
    registerCollations(db);
    sqlite3_busy_timeout(db, busy);
    // Each attached table takes one slot, so at most 125 tables can be attached in one session at
    // a time.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 125);
    // Every row change on this connection reaches updateHook with this session as context.
    sqlite3_update_hook(db, &Session::updateHook, self);
    return db;
}

// Looks up by the same key attach stores: the canonical path for an existing file, so links and
// relative paths to it match, else the absolute path. Returns null when the table is not attached.
std::shared_ptr<TableFile> Session::attached(const QString &path) const
{
    QFileInfo fi(path);
    QString key = fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    return m_files.value(key);
}

QString Session::sqlTableName(const TableFile &file)
{
    // Every attached table keeps its rows in a table named data inside its alias's schema: the
    // quoted alias followed by .data.
    return quoteIdent(file.alias()) + QLatin1String(".data");
}

// Tries keys in a fixed order and returns the one that opened the file: the empty key for
// unprotected files, then each stored password, then one asked from onPassword, which is stored
// before it is tried. tryKey returns false only for a wrong key and throws on other failures, so
// those end the search at once.
QString Session::unlock(const QString &path, bool isProtected,
                        const std::function<bool(const QString &)> &tryKey)
{
    if (!isProtected) {
        if (tryKey(QString()))
            return QString();
        throw EngineError(ErrNotATable, QStringLiteral("Die Datei \"%1\" ist keine Tarvo-Tabelle oder sie ist beschädigt.").arg(nativeName(path)));
    }
    for (const QString &pw : std::as_const(m_passwords))
        if (tryKey(pw))
            return pw;
    QString pw;
    if (onPassword && onPassword(path, pw) && !pw.isEmpty()) {
        addPassword(pw);
        if (tryKey(pw))
            return pw;
        throw EngineError(ErrPassword, QStringLiteral("Das Passwort für die Tabelle \"%1\" ist falsch (oder die Datei ist keine Tarvo-Tabelle).").arg(nativeName(path)));
    }
    throw EngineError(ErrPassword, QStringLiteral("Die Tabelle \"%1\" ist passwortgeschützt (oder keine Tarvo-Tabelle); ohne das richtige Passwort lässt sie sich nicht öffnen.").arg(nativeName(path)));
}

std::shared_ptr<TableFile> Session::attach(const QString &path)
{
    // A table attached already under the path asked for is found without
    // resolving the path again (each statement over it asks).
    const auto known = m_keyOfPath.constFind(path);
    if (known != m_keyOfPath.constEnd()) {
        // The shortcut is only taken while the cached key still maps to an attached file;
        // otherwise the path is resolved again below.
        if (auto f = m_files.value(*known)) {
            ++f->attachUsers;
            // A table waiting to be detached is taken back into use, so detachPending skips it.
            m_toDetach.removeAll(f);
            return f;
        }
    }
    QFileInfo fi(path);
    QString key = fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    if (auto f = m_files.value(key)) {
        ++f->attachUsers;
        m_toDetach.removeAll(f);
        // Only absolute paths are cached, since a relative one depends on the working directory.
        if (QDir::isAbsolutePath(path))
            m_keyOfPath.insert(path, key);
        return f;
    }
    checkTablePathLength(key);
    FileKind kind = inspectFile(key);
    if (kind != FileKind::Table && kind != FileKind::Protected)
        checkFileKindForOpen(kind, key);
    if (!m_db)
        m_db = openMain(this, m_netDir, m_mainPath, m_busyTimeout);
    // SQLite refuses ATTACH inside a transaction, so this is checked before the file is locked or
    // an alias is spent.
    if (m_txDepth > 0)
        throw EngineError(ErrGeneral, QStringLiteral("Die Tabelle \"%1\" kann nicht während einer Transaktion geöffnet werden.").arg(nativeName(key)));

    // Aliases t0, t1, ... are never reused within a session, so a stale alias cannot name a newly
    // attached table.
    QString alias = QStringLiteral("t%1").arg(m_nextAlias++);
    auto file = std::make_shared<TableFile>(this, key, alias);
    // The open lock is held from here until detach or destruction; each failure below must release
    // it, as the catch does.
    if (!file->lockOpen(false))
        throw EngineError(ErrInUse, QStringLiteral("Die Tabelle \"%1\" wird von einem anderen Benutzer exklusiv verwendet.").arg(nativeName(key)));

    // A file: URI with the path percent-encoded except slashes, so spaces, '?' or '#' in a name do
    // not end the path, e.g. /data/a b.tbl gives file:/data/a%20b.tbl.
    QString uri = QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(key, "/"));
    bool attachedNow = false;
    QString lastError;
    int lastRc = SQLITE_OK;
    // Detaches only what this attempt attached, so a retry with another key starts with the alias
    // free.
    auto detach = [&]() {
        if (attachedNow) {
            exec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(alias)));
            attachedNow = false;
        }
    };
    auto tryKey = [&](const QString &pw) -> bool {
        detach();
        // Read-write is tried first, read-only second; the file is writable only when the first
        // mode succeeded.
        for (const char *mode : {"rw", "ro"}) {
            QString sql = QStringLiteral("ATTACH DATABASE %1 AS %2 KEY %3")
                              .arg(quoteLiteral(uri + QStringLiteral("?mode=") + QLatin1String(mode)),
                                   quoteIdent(alias), quoteLiteral(pw));
            QByteArray u = sql.toUtf8();
            char *err = nullptr;
            int arc = sqlite3_exec(m_db, u.constData(), nullptr, nullptr, &err);
            if (err) { lastError = QString::fromUtf8(err); sqlite3_free(err); }
            if (arc == SQLITE_NOTADB)
                return false; // wrong key: the file's first page does not decrypt
            lastRc = sqlite3_extended_errcode(m_db);
            if (arc == SQLITE_OK) {
                attachedNow = true;
                file->m_writable = (qstrcmp(mode, "rw") == 0);
                break;
            }
        }
        // When neither mode attached, fail maps the last SQLite code to a German error naming the
        // table; a plain ErrSql result is replaced by an ErrIo message carrying SQLite's own text.
        if (!attachedNow) {
            // In German, naming the cause; SQLite's own text only for the rest.
            try {
                fail(lastRc, lastError, file.get());
            } catch (const EngineError &e) {
                if (e.code() != ErrSql)
                    throw EngineError(e.code(),
                                      QStringLiteral("Die Tabelle \"%1\" lässt sich nicht öffnen. %2").arg(nativeName(key), e.message()));
            }
            throw EngineError(ErrIo, QStringLiteral("Die Tabelle \"%1\" lässt sich nicht öffnen (%2).").arg(nativeName(key), lastError));
        }
        // Reading the schema checks that the key really opens the file: NOTADB here counts as a
        // wrong key, and the attachment is undone before any other error is reported.
        QByteArray test = QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quoteIdent(alias)).toUtf8();
        int rc = sqlite3_exec(m_db, test.constData(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        const int ext = sqlite3_extended_errcode(m_db);
        const QString why = QString::fromUtf8(sqlite3_errmsg(m_db));
        detach();
        if (rc == SQLITE_NOTADB)
            return false;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw EngineError(ErrLocked, QStringLiteral("Die Tabelle \"%1\" ist gerade von einem anderen Benutzer gesperrt. Bitte versuchen Sie es später noch einmal.").arg(nativeName(key)));
        // A full disk, a refused permission or a journal that cannot be
        // made (a read-only folder) is no damage of the file.
        if (rc == SQLITE_FULL || rc == SQLITE_IOERR || rc == SQLITE_CANTOPEN || rc == SQLITE_PERM || rc == SQLITE_READONLY)
            fail(ext, why, file.get());
        throw EngineError(ErrNotATable, QStringLiteral("Die Datei \"%1\" ist keine Tarvo-Tabelle oder sie ist beschädigt.").arg(nativeName(key)));
    };
    try {
        // The alias is registered before reload so the update hook can find this file from then
        // on. On any failure the alias, the attachment and the open lock are all undone before the
        // error propagates.
        file->m_password = unlock(key, kind == FileKind::Protected, tryKey);
        m_byAlias.insert(alias.toLatin1(), file.get());
        forgetHookFile();
        file->reload();
    } catch (...) {
        m_byAlias.remove(alias.toLatin1());
        forgetHookFile();
        // Errors while detaching are swallowed so that the original exception is the one rethrown.
        try { detach(); } catch (...) {}
        file->unlockOpen();
        throw;
    }
    // Only a fully opened table is published; the caller is its first user.
    file->attachUsers = 1;
    m_files.insert(key, file);
    if (QDir::isAbsolutePath(path))
        m_keyOfPath.insert(path, key);
    return file;
}

void Session::release(const std::shared_ptr<TableFile> &file)
{
    // Null files are ignored. At zero users the table is queued, and detached at once unless a
    // transaction is open; commit or rollback then detaches it.
    if (!file || --file->attachUsers > 0)
        return;
    // Resets to zero so extra releases cannot push the count below zero.
    file->attachUsers = 0;
    if (!m_toDetach.contains(file))
        m_toDetach << file;
    if (m_txDepth == 0)
        detachPending();
}

void Session::detachPending()
{
    // Iterates over a copy because entries leave m_toDetach during the loop. A table that regained
    // users is only dropped from the queue; one whose DETACH fails stays queued for the next call.
    const auto pending = m_toDetach;
    for (const auto &f : pending) {
        if (f->attachUsers > 0) {
            m_toDetach.removeAll(f);
            continue;
        }
        QByteArray sql = QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(f->alias())).toUtf8();
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            continue; // a statement still runs on it; tried again later
        m_toDetach.removeAll(f);
        // The table is forgotten under alias, key and every cached path before its locks are
        // released.
        m_byAlias.remove(f->alias().toLatin1());
        forgetHookFile();
        m_files.remove(f->path());
        m_keyOfPath.removeIf([&](const auto &e) { return e.value() == f->path(); });
        f->unlockWrite();
        f->unlockOpen();
    }
}

void Session::startTransaction()
{
    // Opening the main database here lets a transaction begin before any table is attached.
    if (!m_db)
        m_db = openMain(this, m_netDir, m_mainPath, m_busyTimeout);
    // Inner levels are savepoints: a failed inner step takes back only its
    // own changes, never the work of the outer transaction.
    exec(m_txDepth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT tarvo%1").arg(m_txDepth));
    // The depth counts levels: BEGIN at depth 0, then SAVEPOINT tarvo1 at 1, tarvo2 at 2, so each
    // savepoint is named by the depth before the increment.
    ++m_txDepth;
}

void Session::commit()
{
    // Without an open transaction this does nothing.
    if (m_txDepth <= 0)
        return;
    // An inner commit releases the savepoint of its level: at depth 3 the depth drops to 2 and
    // tarvo2 is released, the name startTransaction gave it.
    if (m_txDepth > 1) {
        --m_txDepth;
        exec(QStringLiteral("RELEASE tarvo%1").arg(m_txDepth));
        return;
    }
    int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        int ext = sqlite3_extended_errcode(m_db);
        QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        // The message names the table when the commit wrote one only.
        const TableFile *written = m_txWriteLocks.size() == 1 ? m_txWriteLocks.first() : nullptr;
        // Holding a shared_ptr keeps the file alive while rollback may detach it, so fail can
        // still read its path.
        const std::shared_ptr<TableFile> keep = written ? m_files.value(written->path()) : nullptr;
        rollback();
        // fail throws on every path, so the steps below run only after a successful COMMIT.
        fail(ext, msg, keep.get());
    }
    // Locks are dropped and pending detaches done only after the commit, so no table leaves the
    // connection mid-transaction.
    m_txDepth = 0;
    finishTransactionLocks();
    detachPending();
    announceChanges();
}

void Session::announceChanges()
{
    // A copy of the list is walked, so tables added or removed while announcing do not disturb the
    // loop.
    const auto files = m_files.values();
    for (const auto &f : files)
        f->announce();
}

void Session::rollback()
{
    if (m_txDepth <= 0)
        return;
    // Rows seen by cursors may have been taken back.
    for (auto &f : m_files)
        ++f->generation;
    if (m_txDepth > 1) {
        --m_txDepth;
        // At depth 3 this rolls back to tarvo2 and then releases it; ROLLBACK TO alone would leave
        // the savepoint open.
        QByteArray sql = QStringLiteral("ROLLBACK TO tarvo%1; RELEASE tarvo%1").arg(m_txDepth).toUtf8();
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            return;
        // The savepoint is gone (SQLite ended the transaction itself): all of it.
    }
    m_txDepth = 0;
    // The result is ignored: the transaction may already be gone, and the cleanup below must run
    // anyway.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    finishTransactionLocks();
    detachPending();
    announceChanges();
}

void Session::finishTransactionLocks()
{
    // Write locks taken during the transaction are released, except on tables whose tableLockCount
    // is nonzero, which keep theirs.
    for (TableFile *f : std::as_const(m_txWriteLocks))
        if (f->tableLockCount == 0)
            f->unlockWrite();
    m_txWriteLocks.clear();
}

namespace {
// One entry per open reader across all sessions: owner identifies it, session tells whose it is,
// and close shuts it.
struct OpenReader {
    const void *owner;
    const Session *session;
    std::function<void()> close;
};

std::vector<OpenReader> &openReaders()
{
    // A single list shared by every Session in the process, created on first use.
    static std::vector<OpenReader> readers;
    return readers;
}
} // namespace

void Session::addOpenReader(const void *owner, const Session *session, std::function<void()> close)
{
    // Adding an owner again replaces its entry, so each owner appears once.
    removeOpenReader(owner);
    openReaders().push_back({owner, session, std::move(close)});
}

void Session::removeOpenReader(const void *owner)
{
    // Removes the first entry for owner; an owner without an entry is ignored.
    auto &r = openReaders();
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i].owner == owner) {
            r.erase(r.begin() + std::ptrdiff_t(i));
            return;
        }
}

void Session::closeOthersOpenReaders() const
{
    // Each close takes its reader off the list.
    std::vector<std::function<void()>> closes;
    // The closes are copied first because each one edits the list being walked.
    for (const OpenReader &r : openReaders())
        if (r.session != this)
            closes.push_back(r.close);
    for (const auto &close : closes)
        close();
}

void Session::admitWrite(TableFile &file)
{
    // Readers of other sessions are closed first. The write lock is then taken unless held
    // exclusively already. Inside a transaction it is kept until commit or rollback; outside one
    // it is dropped at once unless a table lock holds it.
    closeOthersOpenReaders();
    if (!file.writable())
        throw EngineError(ErrReadOnly, QStringLiteral("Die Tabelle \"%1\" ist schreibgeschützt und kann nicht geändert werden.").arg(nativeName(file.path())));
    if (file.writeLockExclusive())
        return;
    if (!file.lockWrite(false, m_busyTimeout))
        throw EngineError(ErrLocked, QStringLiteral("Die Tabelle \"%1\" ist von einem anderen Benutzer gesperrt. Bitte versuchen Sie es später noch einmal.").arg(nativeName(file.path())));
    if (m_txDepth > 0) {
        if (!m_txWriteLocks.contains(&file))
            m_txWriteLocks << &file;
    } else if (file.tableLockCount == 0) {
        file.unlockWrite();
    }
}

quint64 Session::generation(const TableFile &file) const { return file.generation; }

void Session::exec(const QString &sql)
{
    // The main database is opened on first use, so SQL can run before any table is attached.
    if (!m_db)
        m_db = openMain(this, m_netDir, m_mainPath, m_busyTimeout);
    execOn(m_db, sql);
}

void Session::execOn(sqlite3 *db, const QString &sql, const TableFile *file) const
{
    // sql may hold several statements. Failures become an EngineError naming file when it is
    // given; err carries SQLite's own message, sqlite3_errstr the generic text for the code.
    QByteArray u = sql.toUtf8();
    char *err = nullptr;
    int rc = sqlite3_exec(db, u.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        fail(sqlite3_extended_errcode(db), msg, file);
    }
}

// " \"name\"" after a word when the file is known, else nothing.
static QString quoted(const QString &name, const TableFile *file)
{
    return file ? QStringLiteral(" \"%1\"").arg(name) : QString();
}

void Session::fail(int rc, const QString &context, const TableFile *file) const
{
    // The extended code is matched by its primary code in the low byte, e.g.
    // SQLITE_CONSTRAINT_UNIQUE (2067) & 0xFF gives 19, SQLITE_CONSTRAINT, and only then by the
    // message text. Every path throws.
    QString name = file ? nativeName(file->path()) : QString();
    QString where = file ? QStringLiteral(" (Tabelle \"%1\")").arg(name) : QString();
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw EngineError(ErrLocked, QStringLiteral("Die Tabelle%1 ist gerade von einem anderen Benutzer gesperrt. Bitte versuchen Sie es später noch einmal.").arg(file ? QStringLiteral(" \"%1\"").arg(name) : QString()));
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
            const QStringList fields = keyViolationFields(context);
            throw EngineError(ErrKeyViolation, QStringLiteral("Schlüsselverletzung: Es gibt bereits einen Datensatz mit diesem Schlüssel%1%2.")
                                                   .arg(fields.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(fields.join(QStringLiteral(", "))), where));
        }
        // Other constraint failures fall through to the text checks below.
        break;
    case SQLITE_READONLY:
        if (rc == SQLITE_READONLY_DBMOVED)
            throw EngineError(ErrIo, QStringLiteral("Die Tabelle%1 wurde von einem anderen Programm ersetzt, verschoben oder gelöscht, während sie geöffnet war. Bitte öffnen Sie die Datenbank neu.").arg(quoted(name, file)));
        if (rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_CANTLOCK)
            throw EngineError(ErrReadOnly, QStringLiteral("Der Ordner der Tabelle%1 ist schreibgeschützt: die Tabelle kann dort nicht geändert werden.").arg(quoted(name, file)));
        throw EngineError(ErrReadOnly, QStringLiteral("Die Tabelle%1 ist schreibgeschützt und kann nicht geändert werden.").arg(quoted(name, file)));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        throw EngineError(ErrNotATable, QStringLiteral("Die Tabelle ist beschädigt%1.").arg(where));
    // SQLite's own texts are English: the user gets the cause in German.
    case SQLITE_FULL:
        throw EngineError(ErrIo, QStringLiteral("Die Tabelle%1 kann nicht geschrieben werden: Der Datenträger ist voll.").arg(quoted(name, file)));
    case SQLITE_IOERR:
        throw EngineError(ErrIo, QStringLiteral("Fehler beim Lesen oder Schreiben der Tabelle%1: Ein- oder Ausgabefehler des Datenträgers (Code %2).").arg(quoted(name, file)).arg(rc));
    case SQLITE_CANTOPEN:
        throw EngineError(ErrIo, QStringLiteral("Die Tabelle%1 oder ihre Hilfsdatei (Journal) lässt sich nicht öffnen: Der Ordner fehlt, ist schreibgeschützt oder nicht zugänglich.").arg(quoted(name, file)));
    case SQLITE_PERM:
        throw EngineError(ErrIo, QStringLiteral("Zugriff auf die Tabelle%1 verweigert (keine Berechtigung).").arg(quoted(name, file)));
    default:
        break;
    }
    // Messages carrying the own error mark are shown with the mark cut off.
    if (context.startsWith(QLatin1String(sql::OwnErrorMark)))
        throw EngineError(ErrSql, context.mid(qsizetype(std::strlen(sql::OwnErrorMark))));
    // What SQLite says of a damaged file's structure, in German.
    for (const char *damaged : {"malformed", "no such collation", "unsupported file format", "no such table",
                                "no such column", "corrupt", "not a database"})
        if (context.contains(QLatin1String(damaged), Qt::CaseInsensitive))
            throw EngineError(ErrNotATable, QStringLiteral("Die Tabelle%1 ist beschädigt: ihr Aufbau lässt sich nicht lesen.")
                                                .arg(file ? QStringLiteral(" \"%1\"").arg(name) : QString()));
    // Limits on statement size, term count or value length all end up here as one "too large"
    // error.
    if (context.contains(QLatin1String("too many"), Qt::CaseInsensitive)
        || context.contains(QLatin1String("too large"), Qt::CaseInsensitive)
        || context.contains(QLatin1String("too big"), Qt::CaseInsensitive))
        throw EngineError(ErrSql, QStringLiteral("Die Anweisung ist für die Datenbank zu umfangreich%1.").arg(where));
    throw EngineError(ErrSql, QStringLiteral("Datenbankfehler%1: %2").arg(where, context));
}

QStringList Session::keyViolationFields(const QString &sqliteMessage)
{
    // "UNIQUE constraint failed: data.Medium, data.Nr"
    const qsizetype colon = sqliteMessage.indexOf(QLatin1String("failed: "));
    if (colon < 0)
        return {};
    // For the example above this yields Medium and Nr; a message without the marker gives an empty
    // list, and empty parts are dropped.
    QStringList fields;
    // 8 is the length of "failed: ".
    for (const QString &part : sqliteMessage.mid(colon + 8).split(u','))
        fields << part.trimmed().section(u'.', -1);
    fields.removeAll(QString());
    return fields;
}

void Session::updateHook(void *ctx, int op, const char *db, const char *table, qint64 rowid)
{
    // Only changes to tables named data count, the table every attached file keeps its rows in.
    if (std::strcmp(table, "data") != 0)
        return;
    auto self = static_cast<Session *>(ctx);
    // The rows of a statement mostly belong to one file: its name is
    // compared instead of looked up again for every row.
    if (self->m_hookAlias.isNull() || std::strcmp(db, self->m_hookAlias.constData()) != 0) {
        self->m_hookAlias = QByteArray(db);
        // Unknown aliases such as main or temp cache null and are then ignored until another alias
        // appears.
        self->m_hookFile = self->m_byAlias.value(self->m_hookAlias);
    }
    if (TableFile *f = self->m_hookFile) {
        // Each changed row bumps the table's generation; inserts and updates of the collected file
        // also append their rowid when a list is set.
        ++f->generation;
        if (f == self->m_collectFile && self->m_collectRows && op != SQLITE_DELETE)
            self->m_collectRows->push_back(rowid);
    }
}

} // namespace engine

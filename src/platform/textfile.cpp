/*
 * Reads and writes whole files as raw bytes, and turns Windows-1252 bytes into text lines with CR
 * LF and back, giving a German message for each failure. Reading opens without blocking, uses
 * fstat to check that it holds a regular file, and caps the size both before and during the read.
 * Writing goes through SafeFileWriter in the order open, write, commit. open makes a fresh
 * temporary file beside the target, write loops until all bytes are out, and commit syncs,
 * compares the size, closes, renames and syncs the folder. cancel runs on each failure and in the
 * destructor, and removes whatever is left.
 */
#include "platform/textfile.h"

#include "platform/cp1252.h"
#include "platform/paths.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<QByteArray> readFileBytes(const QString &path, QString *error, qint64 maxBytes)
{
    // Each failure path closes the descriptor itself before calling this. The lambda only fills
    // the message, and does so only when error is non-null, then yields nullopt.
    auto fail = [&](const QString &why) -> std::optional<QByteArray> {
        if (error)
            *error = QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden: %2").arg(path, why);
        return std::nullopt;
    };
    // Opened without blocking, so that a FIFO put in a file's place cannot
    // hold the program; what was opened is then checked, not the name.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // errno is read here, directly after open, before any other call can change it.
    if (fd < 0)
        return fail(systemErrorText(errno));
    struct stat st;
    // The check is made on the opened descriptor, so directories, FIFOs and devices are refused.
    // Because open follows links, a link to a regular file passes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("Sie ist keine gewöhnliche Datei."));
    }
    // The reported size is a first check only, and a file of exactly maxBytes is accepted. With
    // the default of 67108864 bytes, a file of 67108865 bytes fails here.
    if (st.st_size > maxBytes) {
        ::close(fd);
        return fail(QStringLiteral("Sie ist mit %1 Bytes zu groß (höchstens %2).")
                        .arg(qint64(st.st_size)).arg(maxBytes));
    }
    QByteArray bytes;
    // Reserving the reported size saves repeated growth. The loop below still stops only at end of
    // file, not at st_size.
    bytes.reserve(qsizetype(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // An interrupted read is tried again; it is not an error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // errno is saved before close, because close may overwrite it.
            const int e = errno;
            ::close(fd);
            return fail(systemErrorText(e));
        }
        // A read of 0 bytes is end of file and the only normal way out of the loop.
        if (n == 0)
            break;
        // The file may grow while it is read.
        if (bytes.size() + n > maxBytes) {
            ::close(fd);
            return fail(QStringLiteral("Sie ist zu groß (höchstens %1 Bytes).").arg(maxBytes));
        }
        bytes.append(buf, n);
    }
    ::close(fd);
    return bytes;
}

// Maps the errno values that the file code meets to German sentences. EACCES and EPERM share one
// text. Any other code, 0 included, gives the general text with its number, so errorText of a
// writer that never failed reads "Systemfehler Nummer 0.".
QString systemErrorText(int code)
{
    switch (code) {
    case ENOSPC: return QStringLiteral("Der Datenträger ist voll.");
    case EDQUOT: return QStringLiteral("Der zugeteilte Speicherplatz (Quota) ist erschöpft.");
    case EACCES:
    case EPERM: return QStringLiteral("Zugriff verweigert (keine Schreibberechtigung).");
    case EROFS: return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT: return QStringLiteral("Der Ordner existiert nicht.");
    case ENOTDIR: return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case ENAMETOOLONG: return QStringLiteral("Der Pfad ist zu lang.");
    case EISDIR: return QStringLiteral("Unter diesem Namen steht ein Ordner.");
    case EIO: return QStringLiteral("Ein- oder Ausgabefehler des Datenträgers.");
    case EMFILE:
    case ENFILE: return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    default: return QStringLiteral("Systemfehler Nummer %1.").arg(code);
    }
}

// Only four Qt errors have their own text. Every other value, NoError included, falls to the
// general write-failure text.
QString fileErrorText(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::PermissionsError: return QStringLiteral("Zugriff verweigert (keine Schreibberechtigung).");
    case QFileDevice::OpenError: return QStringLiteral("Die Datei oder ihr Ordner kann nicht geöffnet werden.");
    case QFileDevice::ResourceError: return QStringLiteral("Der Datenträger ist voll.");
    case QFileDevice::ReadError: return QStringLiteral("Die Datei kann nicht gelesen werden.");
    default: return QStringLiteral("Schreibfehler (z.B. Datenträger voll oder schreibgeschützt).");
    }
}

SafeFileWriter::SafeFileWriter(const QString &path) : m_path(path) {}

SafeFileWriter::~SafeFileWriter() { cancel(); }

// A code of 0 is stored as EIO, so errorCode is non-zero after any failure. cancel then closes the
// descriptor and removes the temporary file, and false is returned so that callers can return the
// result directly.
bool SafeFileWriter::failWith(int code)
{
    m_code = code ? code : EIO;
    cancel();
    return false;
}

bool SafeFileWriter::open()
{
    // A link is followed: the file it names is replaced, the link stays.
    const QFileInfo linkInfo(m_path);
    // The temporary file is made in the folder of the file that is finally replaced, so the rename
    // happens within that folder.
    m_target = linkInfo.isSymLink() ? linkInfo.symLinkTarget() : m_path;
    const QFileInfo fi(m_target);
    // The counter is shared by all writers in the process. Together with the pid it makes each
    // name unique, for example ".liste.txt.tarvo-neu-4711-3" for process 4711's third writer.
    static int counter = 0;
    const QString tempPrefix = QLatin1Char('.') + fi.fileName() + QStringLiteral(".tarvo-neu-");
    // What a writer killed before its rename left: removed once its process is gone.
    for (const QString &stale : namesStartingWith(fi.absolutePath(), tempPrefix, QDir::Files | QDir::Hidden | QDir::System)) {
        // The pid is the part after the prefix up to the next '-'. A name that does not parse
        // gives 0 and is kept. Signal 0 only tests whether the process exists. Only ESRCH removes
        // the file, so an EPERM answer (the process exists under another user) keeps it. The
        // writer's own pid is skipped, so temporaries of other writers in this process stay.
        const qint64 pid = stale.mid(tempPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong();
        if (pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            ::unlink(QFile::encodeName(fi.absolutePath() + QLatin1Char('/') + stale).constData());
    }
    m_temp = fi.absolutePath() + QLatin1Char('/') + tempPrefix + QStringLiteral("%1-%2").arg(::getpid()).arg(++counter);
    // Both are reset, so a writer opened again after a failure starts with no code and no count.
    m_code = 0;
    m_written = 0;
    // O_EXCL makes open fail instead of taking over a file that already has this name. The mode
    // 0666 is reduced by the umask.
    m_fd = ::open(QFile::encodeName(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        const int code = errno;
        m_temp.clear(); // nothing made that would need removing
        return failWith(code);
    }
    struct stat old;
    // When the target is an existing regular file, its permission bits (07777) go to the new file,
    // so the replacement keeps its mode. A new target keeps the umask mode.
    if (::stat(QFile::encodeName(m_target).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_fd, old.st_mode & 07777);
    return true;
}

// Returns false at once when the writer is not open, which includes any time after a failure has
// closed it. A short write goes on with the rest. A write of 0 bytes is taken as EIO so that the
// loop cannot spin. m_written counts the bytes for the size comparison in commit.
bool SafeFileWriter::write(const char *data, qsizetype size)
{
    if (m_fd < 0)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failWith(n < 0 ? errno : EIO);
        data += n;
        size -= n;
        m_written += n;
    }
    return true;
}

bool SafeFileWriter::commit()
{
    if (m_fd < 0)
        return false;
    // Nothing that a library reports is taken on trust: the data is synced
    // and its size compared before the rename, so a full disk or a crash
    // leaves the old file as it was.
    struct stat written;
    if (::fsync(m_fd) != 0)
        return failWith(errno);
    if (::fstat(m_fd, &written) != 0 || written.st_size != m_written)
        return failWith(EIO);
    // m_fd is cleared before the result is checked, because the descriptor is released either way
    // and cancel must not close it a second time.
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        return failWith(errno);
    // rename replaces the target in one step. On failure, failWith removes the temporary file and
    // the old file keeps its content.
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        return failWith(errno);
    // This is cleared only after the rename, so neither cancel nor the destructor can unlink the
    // file that now carries the target's name.
    m_temp.clear();
    // The rename itself reaches the disc with its folder.
    const int dir = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced does not make commit fail, because the file is
    // already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Can be called any number of times: both steps check their state and reset it. After a successful
// commit it does nothing.
void SafeFileWriter::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
}

QString SafeFileWriter::errorText() const { return systemErrorText(m_code); }

bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    SafeFileWriter file(path);
    // The && chain stops at the first failed step. That step's failWith has already cancelled, so
    // the destructor has nothing left to remove.
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error) {
        // A refusal of the folder is told with the folder's name.
        const int code = file.errorCode();
        // Only a refusal asks whyNotWritable. When that finds nothing, the errno text is used
        // instead.
        const bool refused = code == EACCES || code == EPERM || code == EROFS;
        const QString why = refused ? whyNotWritable(path) : QString();
        *error = QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2")
                     .arg(QDir::toNativeSeparators(path), why.isEmpty() ? file.errorText() : why);
    }
    return false;
}

QString whyNotWritable(const QString &path)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    const QByteArray dir = QFile::encodeName(folder);
    // The folder is checked first, because the new file is created there.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(folder);
    // The file is replaced by a new one beside it: the folder decides.
    if (::access(dir.constData(), W_OK) != 0) {
        if (errno == EROFS)
            return QStringLiteral("Der Ordner \"%1\" liegt auf einem schreibgeschützten Datenträger.").arg(folder);
        return QStringLiteral("Sie haben keine Schreibberechtigung im Ordner \"%1\".").arg(folder);
    }
    // Only an existing file is checked itself. A missing file is decided by its folder alone.
    if (file.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return QStringLiteral("Die Datei ist schreibgeschützt.");
    return {};
}

// Example: "a\r\nb\n\rc" gives "a", "b" and "\rc". Empty bytes give an empty list, and a single
// "\n" gives one empty line.
QStringList splitCp1252Lines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] != '\n')
            continue;
        qsizetype end = i;
        // The end > start guard keeps an empty line from looking back before its own start, for
        // example at index -1 when the data begins with LF.
        if (end > start && bytes[end - 1] == '\r')
            --end;
        lines.append(fromCp1252(QByteArrayView(bytes).sliced(start, end - start)));
        start = i + 1;
    }
    if (start < n)
        lines.append(fromCp1252(QByteArrayView(bytes).sliced(start)));
    return lines;
}

// The last line also gets CR LF, which splitCp1252Lines drops again instead of adding an empty
// line. An empty list gives empty bytes. A line that holds an LF comes back from splitting as two
// lines.
QByteArray joinCp1252Lines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += toCp1252(line);
        out += "\r\n";
    }
    return out;
}

std::optional<QStringList> readTextLines(const QString &path, QString *error)
{
    // Uses the default size limit. The error pointer is passed on, so the message is the one from
    // readFileBytes.
    auto bytes = readFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return splitCp1252Lines(*bytes);
}

bool writeTextLines(const QString &path, const QStringList &lines, QString *error)
{
    return writeFileBytes(path, joinCp1252Lines(lines), error);
}

} // namespace platform

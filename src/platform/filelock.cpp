/*
 * Takes an exclusive flock on the folder of a file, trying again without blocking until it
 * succeeds, fails or times out. The destructor releases the lock by closing the descriptor. A
 * failure leaves m_fd at -1 and a German message in m_error. fileStamp sums up the file at a path
 * as "inode/size/seconds.nanoseconds".
 */
#include "platform/filelock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileLock::FileLock(const QString &file, int timeoutMs)
{
    const QString folder = QFileInfo(file).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_error = QStringLiteral("Der Ordner \"%1\" kann nicht gesperrt werden: %2")
                      .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Non-blocking tries every 5 ms, instead of a blocking lock, let the wait end after
        // timeoutMs.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return;
        }
        // Only contention and interruption are retried; any other error ends the wait at once.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_error = QStringLiteral("Der Ordner \"%1\" kann nicht gesperrt werden: %2")
                          .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        if (clock.elapsed() >= timeoutMs) {
            m_error = QStringLiteral("Die Datei \"%1\" wird gerade von einem anderen Programm geändert; "
                                     "bitte versuchen Sie es gleich noch einmal.")
                          .arg(file);
            break;
        }
        QThread::msleep(5);
    }
    ::close(fd);
}

QString fileStamp(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1/%2/%3.%4")
        .arg(qulonglong(st.st_ino))
        .arg(qlonglong(st.st_size))
        .arg(qlonglong(st.st_mtim.tv_sec))
        .arg(qlonglong(st.st_mtim.tv_nsec));
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing lets go of the lock
}

} // namespace platform

// A small file system of a test's own: a tmpfs of a few kilobytes mounted on
// a temporary folder, which the test fills up to leave little or nothing
// free. Mounting needs the right to mount (root in CI); where it is missing
// the test is skipped with the reason printed.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes)
    {
        const QByteArray where = QFile::encodeName(m_mountPoint.path());
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
        if (::mount("tarvo-test", where.constData(), "tmpfs", 0, options.constData()) == 0)
            m_mounted = true;
        else
            m_reason = QStringLiteral("kein kleines Dateisystem: mount(tmpfs) ging nicht (%1)")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &reason() const { return m_reason; }
    QString path() const { return m_mountPoint.path(); }
    QString filePath(const QString &name) const { return m_mountPoint.filePath(name); }

    // Fills the disk with a file of its own until nothing is free, then
    // gives `leave` bytes back (rounded to the file system's pages).
    void fill(qint64 leave = 0)
    {
        const QByteArray name = QFile::encodeName(filePath(QStringLiteral(".fuellung")));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        const QByteArray block(4096, 'f');
        qint64 size = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n <= 0)
                break;
            size += n;
        }
        QVERIFY(::ftruncate(fd, qMax<qint64>(0, size - leave)) == 0);
        ::close(fd);
    }
    // Mounts the disk read-only (a write-protected medium).
    bool makeReadOnly()
    {
        return ::mount(nullptr, QFile::encodeName(path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Frees the disk again.
    void empty() { QFile::remove(filePath(QStringLiteral(".fuellung"))); }

    // What the folder holds besides the filling, for "nothing left behind".
    QStringList entries(const QString &folder = QString()) const
    {
        QStringList names = QDir(folder.isEmpty() ? path() : folder)
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(QStringLiteral(".fuellung"));
        return names;
    }

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
    QString m_reason;
};

#define SKIP_WITHOUT_SMALL_DISK(disk)                                                                                  \
    do {                                                                                                               \
        if (!(disk).mounted())                                                                                         \
            QSKIP(qPrintable((disk).reason()));                                                                        \
    } while (false)

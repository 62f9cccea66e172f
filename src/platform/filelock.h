// A lock between programs over one file: an exclusive flock on the folder
// that holds it, held while the file is read again, changed and renamed into
// place, so that two programs on one file never lose each other's change.
// Nothing is left beside the file; the system lets go of the lock when the
// process ends, however it ends. One lock covers every file of the folder,
// so a holder takes no second one of the same folder.
#pragma once

#include <QString>

namespace platform {

class FileLock
{
public:
    // Waits up to timeoutMs for the lock of file's folder.
    explicit FileLock(const QString &file, int timeoutMs = 10000);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool locked() const { return m_fd >= 0; }
    // Why the lock could not be taken, in German (empty when it was).
    QString error() const { return m_error; }

private:
    int m_fd = -1;
    QString m_error;
};

// Which file stands at path: its inode, size and modification time (empty
// when there is none). A file another program renamed into place, or wrote,
// gives another stamp, even within the clock's resolution.
QString fileStamp(const QString &path);

} // namespace platform

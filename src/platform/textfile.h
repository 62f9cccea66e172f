// Text files of the program and its databases: Windows-1252 with CR LF,
// read and written as bytes so that nothing is changed on the way.
#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The largest file the program reads whole: its text and settings files and
// pictures stay far below this.
constexpr qint64 kMaxReadFileBytes = qint64(64) * 1024 * 1024;

// Whole file as bytes; nullopt and a German message when it cannot be read.
// Only a regular file (or a link to one) of at most maxBytes is read: a FIFO
// or device never blocks the call, and nothing larger is taken into memory.
std::optional<QByteArray> readFileBytes(const QString &path, QString *error = nullptr,
                                        qint64 maxBytes = kMaxReadFileBytes);

// A file written through a temporary file beside it: every write checked,
// the data synced and its size compared before it is renamed over the file
// (its folder synced too). Nothing a library reports is taken on trust; a
// failure, a cancel or the writer's end without commit leaves the old file
// untouched and nothing behind.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    bool open();
    bool write(const char *data, qsizetype size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    bool commit();
    void cancel();
    bool isOpen() const { return m_fd >= 0; }
    // The cause of the last failure in German ("Der Datenträger ist voll.").
    QString errorText() const;
    // The errno of the last failure (0 when none).
    int errorCode() const { return m_code; }

private:
    bool failWith(int code);

    QString m_path, m_target, m_temp;
    int m_fd = -1;
    int m_code = 0;
    qint64 m_written = 0;
};

// Writes through a temporary file beside the target, synced and its size
// checked, then renamed over the target: a failure or a crash part-way
// leaves the old file untouched and nothing behind. The error names the
// file and the cause in German.
bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The cause of a failed system call (errno) in German.
QString systemErrorText(int code);
// The cause of a failed file operation of Qt in German (Qt's texts are English).
QString fileErrorText(QFileDevice::FileError error);
// Why the file at path cannot be written, in German, as far as its folder
// and the file tell (a missing folder, no right to write, a read-only file
// system); empty when nothing speaks against it.
QString whyNotWritable(const QString &path);

// Splits Windows-1252 bytes into lines at CR LF (a lone LF also ends a line;
// a lone CR is kept as part of the line). A last line without an end is kept;
// a file that ends with a line end has no empty last line.
QStringList splitCp1252Lines(const QByteArray &bytes);

// Joins lines with CR LF after each one.
QByteArray joinCp1252Lines(const QStringList &lines);

std::optional<QStringList> readTextLines(const QString &path, QString *error = nullptr);
bool writeTextLines(const QString &path, const QStringList &lines, QString *error = nullptr);

} // namespace platform

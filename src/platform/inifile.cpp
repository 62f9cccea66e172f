/*
 * Holds an INI file as its list of text lines and reads and edits entries in place, so comments,
 * blank lines and spelling survive a save. Sections are found through an index built on first use,
 * from case-folded name to the half-open range of lines after the header. Every change that adds
 * or removes lines drops the index, so the next lookup rebuilds it. Keys match without regard to
 * case within that range, and writes keep a key's original spelling.
 */
#include "platform/inifile.h"

#include "platform/textfile.h"

#include <QFileInfo>

namespace platform {

namespace {

// The section name and the entry of a line as views into it, so that a
// look-up over many lines makes no copies.
bool sectionView(QStringView line, QStringView *name)
{
    const QStringView t = line.trimmed();
    // A header is at least "[]", and the name between the brackets is trimmed, so "[ Setup ]"
    // gives "Setup".
    if (t.size() < 2 || t.front() != u'[' || t.back() != u']')
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool entryView(QStringView line, QStringView *key, QStringView *value)
{
    const QStringView t = line.trimmed();
    if (t.isEmpty() || t.front() == u';' || t.front() == u'#' || t.front() == u'[')
        return false;
    const qsizetype eq = t.indexOf(u'=');
    // A line with no "=" gives -1, and an empty key such as "=x" gives 0; neither is an entry.
    if (eq <= 0)
        return false;
    if (key)
        *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

} // namespace

bool parseIniSection(const QString &line, QString *name)
{
    QStringView n;
    if (!sectionView(line, &n))
        return false;
    if (name)
        *name = n.toString();
    return true;
}

bool parseIniEntry(const QString &line, QString *key, QString *value)
{
    QStringView k, v;
    if (!entryView(line, &k, &v))
        return false;
    if (key)
        *key = k.toString();
    if (value)
        *value = v.toString();
    return true;
}

bool IniFile::load(QString *error)
{
    m_lines.clear();
    dropIndex();
    // A missing file loads as empty and counts as success, so a later save can create it.
    if (!QFileInfo::exists(m_fileName))
        return true;
    auto lines = readTextLines(m_fileName, error);
    if (!lines)
        return false;
    m_lines = *lines;
    return true;
}

bool IniFile::save(QString *error) const
{
    return writeTextLines(m_fileName, m_lines, error);
}

void IniFile::setBytes(const QByteArray &bytes)
{
    m_lines = splitCp1252Lines(bytes);
    dropIndex();
}

QByteArray IniFile::toBytes() const
{
    return joinCp1252Lines(m_lines);
}

QStringList IniFile::sections() const
{
    QStringList out;
    QString name;
    for (const QString &l : m_lines)
        if (parseIniSection(l, &name))
            out.append(name);
    return out;
}

bool IniFile::sectionExists(const QString &section) const
{
    return sectionBody(section).first >= 0;
}

void IniFile::indexSections() const
{
    if (m_indexed)
        return;
    m_sections.clear();
    m_sections.reserve(m_lines.size() / 4);
    QStringView name;
    QString open;
    int begin = -1;
    auto close = [&](int end) {
        // Only the first section of a name is indexed. A later duplicate header only ends the
        // earlier range, and the lines under it are never found.
        if (begin >= 0 && !m_sections.contains(open))
            m_sections.insert(open, {begin, end});
    };
    for (int i = 0; i < m_lines.size(); ++i) {
        if (!sectionView(m_lines[i], &name))
            continue;
        close(i);
        open = name.toString().toCaseFolded();
        begin = i + 1;
    }
    close(int(m_lines.size()));
    m_indexed = true;
}

QPair<int, int> IniFile::sectionBody(const QString &section) const
{
    indexSections();
    return m_sections.value(section.toCaseFolded(), {-1, -1});
}

QList<QPair<QString, QString>> IniFile::sectionValues(const QString &section) const
{
    QList<QPair<QString, QString>> out;
    const auto [begin, end] = sectionBody(section);
    QString k, v;
    // An unknown section gives begin -1, so the loop does not run.
    for (int i = begin; i >= 0 && i < end; ++i)
        if (parseIniEntry(m_lines[i], &k, &v))
            out.append({k, v});
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    for (const auto &kv : sectionValues(section))
        out.append(kv.first);
    return out;
}

int IniFile::findEntry(const QString &section, const QString &key) const
{
    const auto [begin, end] = sectionBody(section);
    QStringView k;
    for (int i = begin; i >= 0 && i < end; ++i)
        if (entryView(m_lines[i], &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return findEntry(section, key) >= 0;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int i = findEntry(section, key);
    if (i < 0)
        return def;
    QStringView v;
    entryView(m_lines[i], nullptr, &v);
    return v.toString();
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString s = readString(section, key);
    bool ok = false;
    int v = 0;
    // "$1F" and "0x1f" both read as 31; text that does not parse, or a missing entry, yields def.
    if (s.startsWith(u'$'))
        v = s.mid(1).toInt(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = s.mid(2).toInt(&ok, 16);
    else
        v = s.toInt(&ok);
    return ok ? v : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // Any non-zero number reads as true, e.g. "2"; a value that is not a number gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString entry = key + u'=' + value;
    const int i = findEntry(section, key);
    if (i >= 0) {
        // Keep the key as it was spelt in the file.
        QString written;
        parseIniEntry(m_lines[i], &written, nullptr);
        // Replacing one line keeps the line count, so the index stays valid.
        m_lines[i] = written + u'=' + value;
        return;
    }
    const auto [begin, end] = sectionBody(section);
    // The index is dropped before any line is inserted, since every later header moves down.
    dropIndex();
    if (begin < 0) {
        m_lines.append(u'[' + section + u']');
        m_lines.append(entry);
        return;
    }
    // After the section's last non-blank line, so blank separators stay in place.
    int at = end;
    while (at > begin && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, entry);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    const int i = findEntry(section, key);
    if (i >= 0) {
        m_lines.removeAt(i);
        dropIndex();
    }
}

void IniFile::eraseSection(const QString &section)
{
    const auto [begin, end] = sectionBody(section);
    if (begin < 0)
        return;
    // begin - 1 is the header line, so the header and every line up to the next header are
    // removed.
    m_lines.erase(m_lines.begin() + (begin - 1), m_lines.begin() + end);
    dropIndex();
}

} // namespace platform

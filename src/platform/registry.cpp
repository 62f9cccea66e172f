/*
 * Keeps registry-style settings, a tree of keys holding named string, binary and 32-bit values, in
 * one JSON file per root, with key and value names compared by case folding. Registry objects open
 * one key by its backslash path and read or write through the RegistryStore of their root, made on
 * first use by storeFor and shared. Each write is a Change closure: under the file lock the store
 * rereads a file another process changed, runs the closures on that tree and writes the file; on
 * failure it puts back its tree and throws RegistryError. RegistryBatch gathers writes into one
 * store, and values last read or stored are remembered so that writing them again unchanged writes
 * nothing.
 */
#include "platform/registry.h"

#include "platform/filelock.h"
#include "platform/textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <functional>
#include <map>
#include <vector>

namespace platform {

namespace {

// Only the member that matches kind carries data; the writers leave the other two empty or zero,
// and isSeen compares all three.
struct RegValue
{
    QString name;
    RegValueKind kind = RegValueKind::None;
    QString text;
    QByteArray bytes;
    quint32 dword = 0;
};

// name keeps the spelling the key was made with, while children is keyed by the case-folded name,
// so "Foo" and "FOO" are one subkey and subkeys are ordered by folded name; values keep insertion
// order.
struct RegNode
{
    QString name;
    QString keyClass;
    std::vector<RegValue> values;
    std::map<QString, std::unique_ptr<RegNode>> children; // by folded name

    RegValue *value(const QString &n)
    {
        // Linear search; the first value whose name folds equal is returned, and parse and
        // putValue overwrite that one in place instead of adding another.
        const QString f = n.toCaseFolded();
        for (auto &v : values)
            if (v.name.toCaseFolded() == f)
                return &v;
        return nullptr;
    }
    RegNode *child(const QString &n) const
    {
        auto it = children.find(n.toCaseFolded());
        return it == children.end() ? nullptr : it->second.get();
    }
    RegNode() = default;
    RegNode(const RegNode &) = delete;
    RegNode &operator=(const RegNode &) = delete;
    // Deep trees are taken apart level by level, never by recursion.
    ~RegNode()
    {
        // Each node's children are moved out before the node is freed, so every destructor that
        // runs here finds its map empty and goes no deeper.
        std::vector<std::unique_ptr<RegNode>> doomed;
        for (auto &[k, ch] : children)
            doomed.push_back(std::move(ch));
        children.clear();
        while (!doomed.empty()) {
            std::unique_ptr<RegNode> n = std::move(doomed.back());
            doomed.pop_back();
            for (auto &[k, ch] : n->children)
                doomed.push_back(std::move(ch));
            n->children.clear();
        }
    }
    std::unique_ptr<RegNode> clone() const
    {
        auto top = std::make_unique<RegNode>();
        // An explicit stack of (source, copy) pairs, for the same reason as the destructor; each
        // copy is entered in its parent's map at once and filled when it is popped.
        std::vector<std::pair<const RegNode *, RegNode *>> todo{{this, top.get()}};
        while (!todo.empty()) {
            auto [from, to] = todo.back();
            todo.pop_back();
            to->name = from->name;
            to->keyClass = from->keyClass;
            to->values = from->values;
            for (const auto &[k, ch] : from->children) {
                auto c = std::make_unique<RegNode>();
                todo.emplace_back(ch.get(), c.get());
                to->children.emplace(k, std::move(c));
            }
        }
        return top;
    }
};

// The key at parts below root, made where missing (a new key with keyClass).
RegNode *makePath(RegNode &root, const QStringList &parts, const QString &keyClass)
{
    // Keys already on the way keep their class; only keys made here get keyClass. Example: parts
    // A, B, C with only A present make B and C with keyClass.
    RegNode *n = &root;
    for (const QString &p : parts) {
        RegNode *c = n->child(p);
        if (!c) {
            auto nn = std::make_unique<RegNode>();
            nn->name = p;
            nn->keyClass = keyClass;
            c = nn.get();
            n->children.emplace(p.toCaseFolded(), std::move(nn));
        }
        n = c;
    }
    return n;
}

// Keys nest no deeper than this (the Windows registry allows as many);
// a deeper path in a store file marks the file as damaged.
constexpr int kMaxKeyDepth = 512;

QString tooDeep()
{
    return QStringLiteral("Schlüssel mit mehr als %1 Ebenen").arg(kMaxKeyDepth);
}

// Empty pieces are dropped, so "\A\\B\" gives A and B, and a path of backslashes only gives an
// empty list, which callers turn away.
QStringList splitKeyPath(const QString &path)
{
    QStringList parts;
    for (const QString &p : path.split(QLatin1Char('\\')))
        if (!p.isEmpty())
            parts.append(p);
    return parts;
}

// The names written as "kind" in the file; parse accepts only the first three.
const char *kindName(RegValueKind k)
{
    switch (k) {
    case RegValueKind::String: return "string";
    case RegValueKind::Binary: return "binary";
    case RegValueKind::DWord: return "dword";
    case RegValueKind::None: break;
    }
    return "none";
}

// Ends with "/" so a file name can be appended directly.
QString defaultConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Ozo-Software/TARVO/");
}

// Set by setUserRegistryFile and setMachineRegistryFiles; the flags tell whether a setter ran,
// since without one the default paths are used.
QString g_userFile;
QString g_machineSystemFile;
QString g_machineFallbackFile;
bool g_userFileSet = false;
bool g_machineFilesSet = false;

} // namespace

// One tree of keys mirrored from one file, shared by every Registry of a root.
class RegistryStore
{
public:
    // readPath: where the store is read from; writePath: where it is written
    // (they differ only for a read-only system-wide machine store).
    RegistryStore(QString readPath, QString writePath)
        : m_readPath(std::move(readPath)), m_writePath(std::move(writePath))
    {
        // load moves the current tree aside before reading, so one must exist first.
        m_root = std::make_unique<RegNode>();
        load();
    }

    // Every access through root, and so through find, first takes up a newer file written by
    // another process, unless a batch is open or the file is unreadable.
    RegNode *root() { refreshIfChanged(); return m_root.get(); }

    RegNode *find(const QStringList &parts)
    {
        RegNode *n = root();
        for (const QString &p : parts) {
            n = n->child(p);
            if (!n)
                return nullptr;
        }
        return n;
    }

    // A change of the tree, made again on what is on disk when it is stored.
    using Change = std::function<void(RegNode &)>;

    // Stores a change: under the lock of the file, the file is read again,
    // the change made on what it holds and the file written, so that another
    // program's change of other values stays. On failure memory stays as it
    // was and the German reason is thrown. seenKey/seen: the value this
    // program then knows as stored (see noteSeen).
    void change(Change f, const QString &seenKey = QString(), const RegValue *seen = nullptr)
    {
        // Kept apart and moved into m_seen only after the write succeeded; a failed store drops
        // it.
        if (seen)
            m_pendingSeen.emplace_back(seenKey, *seen);
        // Inside a batch the change is made at once so reads see it, and kept to be run again when
        // the batch is stored; nothing is written or thrown here.
        if (m_batchDepth > 0) {
            f(*m_root);
            m_changes.push_back(std::move(f));
            return;
        }
        std::vector<Change> one;
        one.push_back(std::move(f));
        // The tree before the change, put back if storing fails; the change itself is made only in
        // storeChanges.
        auto backup = m_root->clone();
        storeChanges(one, std::move(backup));
    }

    // Batches nest: an inner one left without commit takes back its own
    // writes only; the outermost one stores them all with one write.
    void beginBatch()
    {
        // Only the outermost batch catches up with the file; an inner one must not reread, since
        // the tree then holds unstored writes.
        if (m_batchBackups.empty())
            refreshIfChanged();
        m_batchBackups.push_back(m_root->clone());
        m_batchMarks.emplace_back(m_changes.size(), m_pendingSeen.size());
        ++m_batchDepth;
    }

    void endBatch(bool store)
    {
        if (m_batchDepth == 0)
            return;
        --m_batchDepth;
        auto backup = std::move(m_batchBackups.back());
        m_batchBackups.pop_back();
        // Example: an outer batch writes X, an inner one writes Y and ends without store: the tree
        // returns to the inner backup, holding X only, and m_changes is cut back to the change for
        // X.
        const auto [changes, seen] = m_batchMarks.back();
        m_batchMarks.pop_back();
        if (!store) {
            m_root = std::move(backup);
            m_changes.resize(changes);
            m_pendingSeen.resize(seen);
            return;
        }
        // An inner commit only drops its backup; its changes stay in m_changes, and the outer
        // backup still covers them.
        if (m_batchDepth > 0)
            return;
        std::vector<Change> all = std::move(m_changes);
        m_changes.clear();
        if (all.empty()) {
            m_pendingSeen.clear();
            return;
        }
        // The backup is the tree from before the outermost batch. storeChanges runs all changes
        // once more, on the reread tree or on the one that already holds them, so each change must
        // give the same tree when run twice, as making a path, setting a value and erasing do.
        storeChanges(all, std::move(backup));
    }

    // A value this program read or wrote: writing it again unchanged is no
    // change, and is left out, so that it never undoes another program's.
    static QString seenKey(const QString &path, const QString &name)
    {
        // Example: path "Software\X" and name "Size" give "software\x\size".
        return path.toCaseFolded() + QLatin1Char('\\') + name.toCaseFolded();
    }
    void noteSeen(const QString &path, const RegValue &v) { m_seen[seenKey(path, v.name)] = v; }
    bool isSeen(const QString &path, const RegValue &v) const
    {
        const auto it = m_seen.find(seenKey(path, v.name));
        if (it == m_seen.end() || it->second.kind != v.kind)
            return false;
        const RegValue &o = it->second;
        return o.text == v.text && o.bytes == v.bytes && o.dword == v.dword;
    }

    QString takeDamageMessage() { QString m = m_damage; m_damage.clear(); return m; }

private:
    // Reads the file. A damaged file is copied aside and the user told so
    // (takeDamageMessage). At start the settings then begin empty; when the
    // file was damaged while the program ran (reload), the settings it read
    // before stay, and the next write stores them again.
    void load(bool reload = false)
    {
        // Kept so that a reload that fails can fall back to the tree read before.
        std::unique_ptr<RegNode> before = std::move(m_root);
        m_root = std::make_unique<RegNode>();
        QFileInfo fi(m_readPath);
        // Taken before reading, so a write by another process during the read makes the stamps
        // differ and is taken up by the next check.
        m_stamp = stamp(m_readPath);
        // A missing file gives an empty tree without a message, also on reload.
        if (!fi.exists())
            return;
        const QString kept = reload ? QStringLiteral("Tarvo arbeitet mit den Einstellungen weiter, die es zuvor gelesen hat.")
                                    : QStringLiteral("Tarvo arbeitet mit den Standard-Einstellungen.");
        QString err;
        auto bytes = readFileBytes(m_readPath, &err);
        // m_unreadable stops both rereading in refreshIfChanged and writing in save, so this file
        // is not overwritten while the program runs.
        if (!bytes) {
            if (reload)
                m_root = std::move(before);
            m_damage = QStringLiteral("Ihre Einstellungen konnten nicht gelesen werden: die Datei \"%1\" kann nicht gelesen werden (%2). ")
                           .arg(m_readPath, err)
                       + kept;
            m_unreadable = true;
            return;
        }
        QString why;
        if (!parse(*bytes, &why)) {
            m_root = reload ? std::move(before) : std::make_unique<RegNode>();
            const QString aside = m_readPath + QStringLiteral(".beschaedigt-")
                                  + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            QString copy = aside;
            // Suffixes -2 to -99 are tried for a free name; QFile::copy does not overwrite, so
            // when all are taken the copy fails and the store becomes unwritable as below.
            for (int n = 2; QFileInfo::exists(copy) && n < 100; ++n)
                copy = aside + QStringLiteral("-%1").arg(n);
            const bool copied = QFile::copy(m_readPath, copy);
            m_damage = QStringLiteral("Ihre Einstellungen konnten nicht gelesen werden: die Datei \"%1\" ist beschädigt (%2).\r")
                           .arg(m_readPath, why);
            // With the copy kept, m_unreadable stays false and the next write replaces the damaged
            // file with the tree in memory.
            if (copied)
                m_damage += QStringLiteral("Die beschädigte Datei wurde unter \"%1\" aufbewahrt. ").arg(copy) + kept;
            else {
                m_damage += QStringLiteral("Sie konnte nicht gesichert werden und wird daher nicht "
                                           "überschrieben; Einstellungen werden nicht gespeichert. ")
                            + kept;
                m_unreadable = true;
            }
        }
    }

    static QString stamp(const QString &path) { return fileStamp(path); }

    void refreshIfChanged()
    {
        // Within a batch the tree holds writes not yet stored: never reread.
        if (m_unreadable || m_batchDepth > 0)
            return;
        // Another program instance may have written the file meanwhile.
        if (stamp(m_readPath) != m_stamp)
            load(true);
    }

    bool parse(const QByteArray &bytes, QString *why)
    {
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
            *why = QStringLiteral("kein gültiges Format");
            return false;
        }
        const QJsonObject top = doc.object();
        if (top.value(QStringLiteral("format")).toString() != QStringLiteral("Tarvo-Registry")) {
            *why = QStringLiteral("unbekannter Dateityp");
            return false;
        }
        const QJsonValue keysVal = top.value(QStringLiteral("keys"));
        if (!keysVal.isArray()) {
            *why = QStringLiteral("Schlüsselliste fehlt");
            return false;
        }
        // Any fault rejects the whole file; the partly built m_root is then replaced by load.
        for (const QJsonValue &kv : keysVal.toArray()) {
            if (!kv.isObject()) {
                *why = QStringLiteral("ungültiger Schlüssel");
                return false;
            }
            const QJsonObject ko = kv.toObject();
            const QStringList parts = splitKeyPath(ko.value(QStringLiteral("path")).toString());
            if (parts.isEmpty()) {
                *why = QStringLiteral("Schlüssel ohne Namen");
                return false;
            }
            if (parts.size() > kMaxKeyDepth) {
                *why = tooDeep();
                return false;
            }
            // A key listed twice, in any letter case, is one node and the later class wins; keys
            // made here only as parents of a deeper path keep an empty class.
            RegNode *n = m_root.get();
            for (const QString &p : parts) {
                RegNode *c = n->child(p);
                if (!c) {
                    auto nn = std::make_unique<RegNode>();
                    nn->name = p;
                    c = nn.get();
                    n->children.emplace(p.toCaseFolded(), std::move(nn));
                }
                n = c;
            }
            n->keyClass = ko.value(QStringLiteral("class")).toString();
            const QJsonValue vals = ko.value(QStringLiteral("values"));
            // A missing "values" entry is an empty list; any other entry that is no array counts
            // as damage.
            if (!vals.isUndefined() && !vals.isArray()) {
                *why = QStringLiteral("ungültige Werteliste");
                return false;
            }
            for (const QJsonValue &vv : vals.toArray()) {
                // A value that is no object has empty name and kind and is rejected below.
                const QJsonObject vo = vv.toObject();
                RegValue v;
                v.name = vo.value(QStringLiteral("name")).toString();
                const QString kind = vo.value(QStringLiteral("kind")).toString();
                const QJsonValue data = vo.value(QStringLiteral("data"));
                if (kind == QLatin1String("string") && data.isString()) {
                    v.kind = RegValueKind::String;
                    v.text = data.toString();
                } else if (kind == QLatin1String("binary") && data.isString()) {
                    const QByteArray hex = data.toString().toLatin1();
                    // Binary data is base64, decoded strictly so that a bad character counts as
                    // damage.
                    auto res = QByteArray::fromBase64Encoding(
                        hex, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
                    if (!res) {
                        *why = QStringLiteral("ungültige Binärdaten im Wert \"%1\"").arg(v.name);
                        return false;
                    }
                    v.kind = RegValueKind::Binary;
                    v.bytes = *res;
                } else if (kind == QLatin1String("dword") && data.isDouble()) {
                    const double d = data.toDouble();
                    // Only whole numbers from 0 to 4294967295 are taken; -1, 1.5 and 4294967296
                    // are rejected.
                    if (d < 0 || d > 4294967295.0 || d != static_cast<double>(static_cast<qint64>(d))) {
                        *why = QStringLiteral("ungültige Zahl");
                        return false;
                    }
                    v.kind = RegValueKind::DWord;
                    v.dword = static_cast<quint32>(static_cast<qint64>(d));
                } else {
                    *why = QStringLiteral("ungültiger Wert \"%1\"").arg(v.name);
                    return false;
                }
                // A value named twice in one key keeps its first position and takes the later
                // entry, spelling of the name included.
                if (RegValue *old = n->value(v.name))
                    *old = v;
                else
                    n->values.push_back(v);
            }
        }
        return true;
    }

    // Keys in path order, each written once with its full path. A key with
    // neither values nor class that has subkeys is implied by their paths
    // and left out, so a long chain of keys is not written once per level.
    static void dump(const RegNode &top, QJsonArray &out)
    {
        // Children are pushed in reverse so the stack pops them in map order: a depth-first walk
        // with each key before its subkeys and siblings sorted by folded name.
        std::vector<std::pair<const RegNode *, QString>> todo;
        for (auto it = top.children.rbegin(); it != top.children.rend(); ++it)
            todo.emplace_back(it->second.get(), it->second->name);
        while (!todo.empty()) {
            auto [n, path] = todo.back();
            todo.pop_back();
            // Example: A whose only content is subkey B with a value gives just "A\B", and parse
            // makes A again on the way. A key with no values, class or subkeys is written so that
            // it survives.
            if (!n->values.empty() || !n->keyClass.isEmpty() || n->children.empty())
                out.append(keyObject(*n, path));
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
                todo.emplace_back(it->second.get(), path + QLatin1Char('\\') + it->second->name);
        }
    }

    static QJsonObject keyObject(const RegNode &n, const QString &path)
    {
        QJsonObject ko;
        ko.insert(QStringLiteral("path"), path);
        // Left out when empty; parse then reads the missing entry as an empty class, so it comes
        // back the same.
        if (!n.keyClass.isEmpty())
            ko.insert(QStringLiteral("class"), n.keyClass);
        QJsonArray vals;
        for (const RegValue &v : n.values) {
            QJsonObject vo;
            vo.insert(QStringLiteral("name"), v.name);
            vo.insert(QStringLiteral("kind"), QLatin1String(kindName(v.kind)));
            switch (v.kind) {
            case RegValueKind::String: vo.insert(QStringLiteral("data"), v.text); break;
            case RegValueKind::Binary:
                vo.insert(QStringLiteral("data"), QString::fromLatin1(v.bytes.toBase64()));
                break;
            // Every 32-bit value is exact as a double, which is how JSON numbers are held.
            case RegValueKind::DWord: vo.insert(QStringLiteral("data"), static_cast<double>(v.dword)); break;
            case RegValueKind::None: break;
            }
            vals.append(vo);
        }
        ko.insert(QStringLiteral("values"), vals);
        return ko;
    }

    void storeChanges(const std::vector<Change> &changes, std::unique_ptr<RegNode> backup)
    {
        QString err;
        const QFileInfo fi(m_writePath);
        // On this failure no change has been made yet, so putting back the backup only drops a
        // batch's unstored writes.
        if (!QDir().mkpath(fi.absolutePath())) {
            m_root = std::move(backup);
            m_pendingSeen.clear();
            throw RegistryError(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(fi.absolutePath()));
        }
        // Held from reading the file again to the rename of the new one.
        FileLock lock(m_writePath);
        bool ok = lock.locked();
        if (!ok)
            err = lock.error();
        if (ok) {
            // Another program's change is read before this one is made on it.
            if (!m_unreadable && stamp(m_readPath) != m_stamp)
                load(true);
            // The changes run on whatever m_root now holds: the reread tree, or the previous one
            // when load(true) kept it after a failed reread.
            for (const Change &c : changes)
                c(*m_root);
            ok = save(&err);
        }
        // A lock or write failure puts back the tree from before the change or batch, so memory
        // keeps no change that did not reach the file.
        if (!ok) {
            m_root = std::move(backup);
            m_pendingSeen.clear();
            throw RegistryError(err);
        }
        for (const auto &[key, v] : m_pendingSeen)
            m_seen[key] = v;
        m_pendingSeen.clear();
    }

    bool save(QString *err)
    {
        // Set for a file that could not be read or copied aside; the refusal reaches the caller as
        // a RegistryError.
        if (m_unreadable) {
            *err = QStringLiteral("Die Einstellungsdatei \"%1\" ist beschädigt oder unlesbar und "
                                  "wird nicht überschrieben.").arg(m_readPath);
            return false;
        }
        QJsonArray keys;
        dump(*m_root, keys);
        QJsonObject top;
        top.insert(QStringLiteral("format"), QStringLiteral("Tarvo-Registry"));
        top.insert(QStringLiteral("version"), 1);
        top.insert(QStringLiteral("keys"), keys);
        const QByteArray bytes = QJsonDocument(top).toJson(QJsonDocument::Indented);
        const QFileInfo fi(m_writePath);
        if (!QDir().mkpath(fi.absolutePath())) {
            *err = QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(fi.absolutePath());
            return false;
        }
        if (!writeFileBytes(m_writePath, bytes, err))
            return false;
        // A machine store that read the system file and wrote the per-user one reads from there
        // from now on; the new stamp keeps this process's own write from counting as another's.
        m_readPath = m_writePath;
        m_stamp = stamp(m_readPath);
        return true;
    }

    QString m_readPath;
    QString m_writePath;
    QString m_stamp;
    QString m_damage;
    bool m_unreadable = false;
    std::unique_ptr<RegNode> m_root;
    int m_batchDepth = 0;
    std::vector<std::unique_ptr<RegNode>> m_batchBackups; // one per open batch
    std::vector<std::pair<size_t, size_t>> m_batchMarks;  // sizes of the two lists below at its start
    std::vector<Change> m_changes;                         // of the open batches
    std::vector<std::pair<QString, RegValue>> m_pendingSeen;
    std::map<QString, RegValue> m_seen;
};

namespace {

// Index 0 for CurrentUser, 1 for the machine root; made on first use by storeFor.
std::shared_ptr<RegistryStore> g_stores[2];

QString machineSystemFile()
{
    return g_machineFilesSet ? g_machineSystemFile : QStringLiteral("/var/lib/tarvo/machine.reg");
}
QString machineFallbackFile()
{
    return g_machineFilesSet ? g_machineFallbackFile : defaultConfigFolder() + QStringLiteral("machine.reg");
}

// A missing file counts as writable when its folder exists and is writable.
bool fileWritable(const QString &path)
{
    QFileInfo fi(path);
    if (fi.exists())
        return fi.isWritable();
    QFileInfo dir(fi.absolutePath());
    return dir.isDir() && dir.isWritable();
}

std::shared_ptr<RegistryStore> storeFor(RegistryRoot root)
{
    auto &s = g_stores[root == RegistryRoot::CurrentUser ? 0 : 1];
    if (!s) {
        if (root == RegistryRoot::CurrentUser) {
            const QString f = userRegistryFile();
            s = std::make_shared<RegistryStore>(f, f);
        } else {
            const QString sys = machineSystemFile();
            const QString fb = machineFallbackFile();
            // An existing per-user machine file wins; then a writable system file is used both
            // ways; then an existing read-only system file is read while writes go to the per-user
            // file, which wins from then on; otherwise the per-user file alone.
            if (QFileInfo::exists(fb))
                s = std::make_shared<RegistryStore>(fb, fb);
            else if (fileWritable(sys))
                s = std::make_shared<RegistryStore>(sys, sys);
            else if (QFileInfo::exists(sys)) // read the machine's values, keep changes per user
                s = std::make_shared<RegistryStore>(sys, fb);
            else
                s = std::make_shared<RegistryStore>(fb, fb);
        }
    }
    return s;
}

} // namespace

// Drops only the cached store; Registry objects made before keep their shared pointer to the old
// store and its file.
void setUserRegistryFile(const QString &path)
{
    g_userFile = path;
    g_userFileSet = true;
    g_stores[0].reset();
}

void setMachineRegistryFiles(const QString &systemPath, const QString &fallbackPath)
{
    g_machineSystemFile = systemPath;
    g_machineFallbackFile = fallbackPath;
    g_machineFilesSet = true;
    g_stores[1].reset();
}

QString userRegistryFile()
{
    return g_userFileSet ? g_userFile : defaultConfigFolder() + QStringLiteral("user.reg");
}

void resetRegistryStores()
{
    g_stores[0].reset();
    g_stores[1].reset();
}

QString takeRegistryDamageMessage(RegistryRoot root)
{
    // Builds the store if needed, so a damaged file is reported even before any Registry is made;
    // the message is cleared once taken.
    return storeFor(root)->takeDamageMessage();
}

Registry::Registry(RegistryRoot root) : m_store(storeFor(root)), m_root(root) {}

Registry::~Registry() = default;

bool Registry::openKey(const QString &path, bool canCreate, bool *created, const QString &keyClass)
{
    // Closing first means a failed open leaves no key open.
    closeKey();
    if (created)
        *created = false;
    const QStringList parts = splitKeyPath(path);
    if (parts.isEmpty()) {
        m_lastError = QStringLiteral("Leerer Schlüsselname.");
        return false;
    }
    if (parts.size() > kMaxKeyDepth) {
        m_lastError = QStringLiteral("Der Schlüssel \"%1\" ist zu tief verschachtelt (%2).").arg(path, tooDeep());
        return false;
    }
    // m_path holds the cleaned form, so "\A\\b\" opens as "A\b" and every later call looks it up
    // by that.
    if (m_store->find(parts)) {
        m_path = parts.join(QLatin1Char('\\'));
        return true;
    }
    if (!canCreate) {
        m_lastError = QStringLiteral("Der Schlüssel \"%1\" existiert nicht.").arg(path);
        return false;
    }
    try {
        // Stored at once, or with an open batch; a failed store leaves the key unopened and the
        // reason in m_lastError.
        m_store->change([parts, keyClass](RegNode &root) { makePath(root, parts, keyClass); });
    } catch (const RegistryError &e) {
        m_lastError = e.message();
        return false;
    }
    if (created)
        *created = true;
    m_path = parts.join(QLatin1Char('\\'));
    return true;
}

RegistryBatch::RegistryBatch(Registry &reg) : m_store(reg.m_store)
{
    m_store->beginBatch();
}

RegistryBatch::~RegistryBatch()
{
    // Without commit the batch's writes are taken back from memory; none of them had reached the
    // file.
    if (!m_done)
        m_store->endBatch(false);
}

void RegistryBatch::commit()
{
    // Set before storing: endBatch may throw from the write, and the destructor must not end the
    // same batch again.
    m_done = true;
    m_store->endBatch(true);
}

void Registry::closeKey()
{
    m_path.clear();
}

bool Registry::keyExists(const QString &path) const
{
    return m_store->find(splitKeyPath(path)) != nullptr;
}

// Throws when no key is open, or when the open key is gone, for example removed by another process
// and taken up by a reread.
static RegNode *currentNode(RegistryStore &store, const QString &path)
{
    if (path.isEmpty())
        throw RegistryError(QStringLiteral("Kein Registry-Schlüssel geöffnet."));
    RegNode *n = store.find(splitKeyPath(path));
    if (!n)
        throw RegistryError(QStringLiteral("Der Schlüssel \"%1\" existiert nicht mehr.").arg(path));
    return n;
}

QString Registry::keyClass() const
{
    return currentNode(*m_store, m_path)->keyClass;
}

QStringList Registry::valueNames() const
{
    QStringList out;
    for (const RegValue &v : currentNode(*m_store, m_path)->values)
        out.append(v.name);
    return out;
}

QStringList Registry::subKeyNames() const
{
    QStringList out;
    for (const auto &[k, ch] : currentNode(*m_store, m_path)->children)
        out.append(ch->name);
    return out;
}

bool Registry::valueExists(const QString &name) const
{
    return valueKind(name) != RegValueKind::None;
}

// Unlike the readers it never throws: no open key or a vanished key gives None.
RegValueKind Registry::valueKind(const QString &name) const
{
    if (m_path.isEmpty())
        return RegValueKind::None;
    RegNode *n = m_store->find(splitKeyPath(m_path));
    if (!n)
        return RegValueKind::None;
    RegValue *v = n->value(name);
    return v ? v->kind : RegValueKind::None;
}

static QString wrongKind(const QString &name)
{
    return QStringLiteral("Ungültiger Datentyp für den Registry-Wert \"%1\".").arg(name);
}

QString Registry::readString(const QString &name) const
{
    RegValue *v = currentNode(*m_store, m_path)->value(name);
    if (!v)
        return QString();
    if (v->kind != RegValueKind::String)
        throw RegistryError(wrongKind(name));
    // Reading marks the value as seen, so writing the same value back makes no write.
    m_store->noteSeen(m_path, *v);
    return v->text;
}

qint32 Registry::readInteger(const QString &name) const
{
    RegValue *v = currentNode(*m_store, m_path)->value(name);
    if (!v)
        throw RegistryError(QStringLiteral("Der Registry-Wert \"%1\" fehlt.").arg(name));
    if (v->kind != RegValueKind::DWord)
        throw RegistryError(wrongKind(name));
    m_store->noteSeen(m_path, *v);
    // The bits are kept: a stored 4294967295 comes back as -1.
    return static_cast<qint32>(v->dword);
}

bool Registry::readBool(const QString &name) const
{
    return readInteger(name) != 0;
}

// Returns -1 when the value is missing, else the count of bytes copied; a value longer than size
// throws and copies nothing.
int Registry::readBinaryData(const QString &name, void *buf, int size) const
{
    RegValue *v = currentNode(*m_store, m_path)->value(name);
    if (!v)
        return -1;
    if (v->kind != RegValueKind::Binary)
        throw RegistryError(wrongKind(name));
    if (v->bytes.size() > size)
        throw RegistryError(QStringLiteral("Der Registry-Wert \"%1\" ist zu groß.").arg(name));
    m_store->noteSeen(m_path, *v);
    if (!v->bytes.isEmpty())
        memcpy(buf, v->bytes.constData(), static_cast<size_t>(v->bytes.size()));
    return static_cast<int>(v->bytes.size());
}

QByteArray Registry::readBinary(const QString &name) const
{
    RegValue *v = currentNode(*m_store, m_path)->value(name);
    if (!v)
        return QByteArray();
    if (v->kind != RegValueKind::Binary)
        throw RegistryError(wrongKind(name));
    m_store->noteSeen(m_path, *v);
    return v->bytes;
}

static void putValue(RegistryStore &store, const QString &path, const RegValue &nv)
{
    // Called for its throw only: the open key must still exist in memory.
    currentNode(store, path);
    // The value as this program knows it stored: nothing to change.
    if (store.isSeen(path, nv))
        return;
    const QStringList parts = splitKeyPath(path);
    store.change([parts, nv](RegNode &root) {
        // makePath, because the key may be gone from the reread file; it is then made again with
        // an empty class.
        RegNode *n = makePath(root, parts, QString());
        if (RegValue *old = n->value(nv.name)) {
            // The stored spelling of the name stays; only kind and data are taken from nv.
            const QString keepName = old->name;
            *old = nv;
            old->name = keepName;
        } else {
            n->values.push_back(nv);
        }
    }, RegistryStore::seenKey(path, nv.name), &nv);
}

void Registry::writeString(const QString &name, const QString &value)
{
    RegValue v;
    v.name = name;
    v.kind = RegValueKind::String;
    v.text = value;
    putValue(*m_store, m_path, v);
}

void Registry::writeInteger(const QString &name, qint32 value)
{
    RegValue v;
    v.name = name;
    v.kind = RegValueKind::DWord;
    // Negative numbers keep their bits, so -1 is stored as 4294967295.
    v.dword = static_cast<quint32>(value);
    putValue(*m_store, m_path, v);
}

void Registry::writeBool(const QString &name, bool value)
{
    writeInteger(name, value ? 1 : 0);
}

void Registry::writeBinaryData(const QString &name, const void *buf, int size)
{
    writeBinary(name, QByteArray(static_cast<const char *>(buf), size));
}

void Registry::writeBinary(const QString &name, const QByteArray &value)
{
    RegValue v;
    v.name = name;
    v.kind = RegValueKind::Binary;
    v.bytes = value;
    putValue(*m_store, m_path, v);
}

bool Registry::deleteValue(const QString &name)
{
    // valueExists is also false with no open key, so this returns false instead of throwing.
    if (!valueExists(name))
        return false;
    const QStringList parts = splitKeyPath(m_path);
    try {
        m_store->change([parts, name](RegNode &root) {
            RegNode *n = &root;
            for (const QString &p : parts)
                if (!(n = n->child(p)))
                    return; // gone on disk already
            const QString f = name.toCaseFolded();
            std::erase_if(n->values, [&](const RegValue &v) { return v.name.toCaseFolded() == f; });
        });
    } catch (const RegistryError &e) {
        m_lastError = e.message();
        return false;
    }
    return true;
}

bool Registry::deleteKey(const QString &path)
{
    const QStringList parts = splitKeyPath(path);
    // False for an empty path or a key not present now; otherwise the key goes with all its
    // subkeys.
    if (parts.isEmpty() || !m_store->find(parts))
        return false;
    try {
        m_store->change([parts](RegNode &root) {
            RegNode *n = &root;
            for (int i = 0; i + 1 < parts.size(); ++i)
                if (!(n = n->child(parts[i])))
                    return; // gone on disk already
            n->children.erase(parts.last().toCaseFolded());
        });
    } catch (const RegistryError &e) {
        m_lastError = e.message();
        return false;
    }
    // The open key is closed if it lay in the removed subtree, since reads on it would throw.
    if (!m_path.isEmpty() && !m_store->find(splitKeyPath(m_path)))
        m_path.clear();
    return true;
}

} // namespace platform

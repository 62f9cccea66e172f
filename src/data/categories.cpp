/*
 * Keeps a database's category table. It converts category numbers to and from the one-character
 * codes films store, finds symbol files, and reads and writes the line-based "KAT" file.
 * SaveCategoryEdit stores an editor's changes under a file lock, keeping rows another program
 * changed and refusing rows both sides changed. When rows moved, it writes "KAT.neu" carrying the
 * next user_version stamp, recodes the films and sets that stamp in one transaction, then puts the
 * file in place. FinishCategoryRecode settles a pending file left by an interrupted save.
 * TCategoryReorder swaps rows through a code no film uses and records each move in the origin
 * array the save recodes from.
 */
#include "data/categories.h"

#include "app/apppaths.h"
#include "app/settings.h"
#include "data/recordsql.h"
#include "engine/session.h"
#include "engine/table.h"
#include "engine/engineerror.h"
#include "engine/sqlutil.h"
#include "engine/tablefile.h"
#include "platform/filelock.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TCategoryTable CategoryTable;
QByteArray CategoryFileBytes;

QChar KategIndexToChar(int n)
{
    if (n >= 1 && n <= 9)
        return QChar(u'0' + n);
    if (n == 10)
        return QChar(u'0');
    if (n >= 11 && n <= 36)
        return QChar(u'a' + (n - 11));
    if (n >= 37 && n <= 62)
        return QChar(u'A' + (n - 37));
    // Any number outside 1..62 gives category 1's code, so KategCharToIndex(KategIndexToChar(0))
    // is 1, not 0.
    return QChar(u'1');
}

int KategCharToIndex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'1' && u <= u'9')
        return u - u'0';
    if (u == u'0')
        return 10;
    if (u >= u'a' && u <= u'z')
        return 11 + (u - u'a');
    if (u >= u'A' && u <= u'Z')
        return 37 + (u - u'A');
    return 1;
}

QString CategoryFilePath(const QString &dbBase)
{
    // Plain concatenation, so dbBase must already end in a separator: "/data/Name/" gives
    // "/data/Name/DB/KAT".
    return dbBase + QStringLiteral("DB/KAT");
}

namespace {

// The name after the last separator of either spelling.
QString bareName(const QString &s)
{
    // lastIndexOf gives -1 for an absent separator, so the later of the two wins, and with neither
    // the whole text is returned; "Symbole\x.bmp" and "a/b/x.bmp" both give "x.bmp".
    const qsizetype i = std::max(s.lastIndexOf(u'\\'), s.lastIndexOf(u'/'));
    return i < 0 ? s : s.mid(i + 1);
}

bool exists(const QString &stored)
{
    const QString path = ExpandProgramPath(stored);
    return QFileInfo(path).isFile();
}

} // namespace

QString ResolveCategorySymbol(const QString &stored)
{
    // An empty name means no symbol; a name that already points at a file is kept exactly as
    // stored.
    if (stored.isEmpty() || exists(stored))
        return stored;
    const QString bare = bareName(stored);
    if (exists(bare))
        return bare;
    // The file keeps the Windows spelling of its names.
    const QString inSymbols = QStringLiteral("Symbole\\") + bare;
    if (exists(inSymbols))
        return inSymbols;
    // When nothing is found, the bare name is still returned, so the row's old folder part is lost
    // once the table is saved again.
    return bare;
}

QString CategorySymbolFile(const QString &stored)
{
    return stored.isEmpty() ? QString() : ExpandProgramPath(stored);
}

QString StoredSymbolName(const QString &file)
{
    if (file.isEmpty())
        return {};
    // Relative, so that the database goes with the program to another folder.
    const QString program = QDir(ProgDir).absolutePath() + QLatin1Char('/');
    const QString path = QFileInfo(file).absoluteFilePath();
    // The appended '/' keeps a sibling such as "/opt/tarvo2" from matching "/opt/tarvo"; with that
    // ProgDir, "/opt/tarvo/Symbole/x.bmp" is stored as "Symbole\x.bmp".
    if (path.startsWith(program))
        return path.mid(program.size()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    return file;
}

void ParseCategories(const QByteArray &bytes, TCategoryTable &table)
{
    const QStringList lines = platform::splitCp1252Lines(bytes);
    qsizetype pos = 0;
    // Past the last line next() yields empty text, so a short or empty file fills the remaining
    // names and symbols with empty strings instead of failing.
    auto next = [&] { return pos < lines.size() ? lines.at(pos++) : QString(); };
    for (TCategory &c : table) {
        c.name = next();
        c.symbol = ResolveCategorySymbol(next());
        // Fonts are cleared first, so a file that ends after its 124 name and symbol lines keeps
        // no font from whatever the table held before.
        c.font.reset();
    }
    for (TCategory &c : table) {
        if (pos >= lines.size())
            break;
        const QString face = next();
        if (face.isEmpty()) {
            // An empty face skips its colour and style lines; pos may then pass the end, which
            // next() and the check above both handle.
            pos += 2;
            continue;
        }
        TCategoryFont f;
        f.face = face;
        const QString color = next();
        if (!color.isEmpty())
            f.color = qint32(color.toLongLong());
        const QString style = next();
        if (!style.isEmpty())
            f.style = quint8(style.at(0).unicode() & 0x0F);
        c.font = f;
    }
}

QByteArray FormatCategories(const TCategoryTable &table)
{
    QStringList lines;
    // Each row gives two lines in the first section and three in the second: 62 × 5 = 310.
    lines.reserve(CategoryCount * 5);
    for (const TCategory &c : table)
        lines << c.name << c.symbol;
    for (const TCategory &c : table) {
        // A row without a font still gets three empty lines, so the triples stay aligned with
        // their rows when parsed back.
        if (c.font)
            lines << c.font->face << QString::number(c.font->color) << QString(QChar(char16_t(c.font->style)));
        else
            lines << QString() << QString() << QString();
    }
    return platform::joinCp1252Lines(lines);
}

bool LoadCategories(const QString &path, TCategoryTable &table, QByteArray *bytesRead)
{
    if (bytesRead)
        bytesRead->clear();
    // A missing file or a failed read returns before any parse, leaving table untouched; bytesRead
    // is filled only after a successful parse.
    if (!QFileInfo::exists(path))
        return false;
    const auto bytes = platform::readFileBytes(path);
    if (!bytes)
        return false;
    ParseCategories(*bytes, table);
    if (bytesRead)
        *bytesRead = *bytes;
    return true;
}

bool SaveCategories(const QString &path, const TCategoryTable &table, QString *error)
{
    return platform::writeFileBytes(path, FormatCategories(table), error);
}

QList<int> NamedCategories(const TCategoryTable &table)
{
    QList<int> out;
    for (int n = 1; n <= CategoryCount; ++n)
        if (!table[size_t(n - 1)].name.isEmpty())
            out << n;
    return out;
}

int FindCategoryByName(const QString &text, const TCategoryTable &table)
{
    // Checked first so that empty text cannot match the empty name of an unused row.
    if (text.isEmpty())
        return 0;
    for (int n = 1; n <= CategoryCount; ++n)
        if (table[size_t(n - 1)].name.compare(text, Qt::CaseInsensitive) == 0)
            return n;
    return 0;
}

// ---- Saving an edit -------------------------------------------------------------

TCategoryOrigin IdentityOrigin()
{
    // Every row carries its own films: the origin that TCategoryEdit::recodes treats as no move.
    TCategoryOrigin o;
    for (int i = 0; i < CategoryCount; ++i)
        o[size_t(i)] = i + 1;
    return o;
}

int RecodeCategoryFilms(const engine::Table &films, const TCategoryOrigin &origin)
{
    // One statement moves every code at once, so no film passes through a
    // code another category still uses.
    QString cases, codes;
    QVariantList binds;
    // Rows 2 and 3 swapped (origin[1] = 3, origin[2] = 2): binds become '3','2','2','3', cases "
    // WHEN ?1 THEN ?2 WHEN ?3 THEN ?4", codes "?1, ?3", and the WHERE clause reuses the bound
    // values.
    for (int r = 1; r <= CategoryCount; ++r) {
        const int from = origin[size_t(r - 1)];
        if (from == r)
            continue;
        binds << QString(KategIndexToChar(from)) << QString(KategIndexToChar(r));
        cases += QStringLiteral(" WHEN ?%1 THEN ?%2").arg(binds.size() - 1).arg(binds.size());
        codes += (codes.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?")) + QString::number(binds.size() - 1);
    }
    if (binds.isEmpty())
        return 0;
    // COLLATE BINARY makes both comparisons case-sensitive, which matters because 'a' (11) and 'A'
    // (37) are different categories.
    const QString sql = QStringLiteral("UPDATE %1 SET Kateg = CASE Kateg COLLATE BINARY%2 END "
                                       "WHERE Kateg COLLATE BINARY IN (%3)")
                            .arg(recordsql::tableRef(films), cases, codes);
    return recordsql::change(films, sql, binds);
}

QString PendingCategoryFilePath(const QString &path)
{
    return path + QStringLiteral(".neu");
}

namespace {

// The number the film table's file carries in its header: raised by one
// with every recode, in the recode's transaction.
QString recodeStampSql(const engine::Table &films)
{
    recordsql::tableRef(films); // an open table, else the engine's error
    return QStringLiteral("PRAGMA %1.user_version").arg(engine::quoteIdent(films.file()->alias()));
}

qint64 recodeStamp(const engine::Table &films)
{
    return recordsql::count(films.session(), recodeStampSql(films));
}

// "KAT.neu": the stamp the recode sets, then the new file's bytes.
QByteArray pendingBytes(qint64 stamp, const QByteArray &kat)
{
    return QByteArray::number(stamp) + "\r\n" + kat;
}

bool parsePending(const QByteArray &bytes, qint64 &stamp, QByteArray &kat)
{
    const qsizetype eol = bytes.indexOf("\r\n");
    // A missing line end, or one at position 0 (an empty stamp), rejects the file; a first line
    // that is not a number fails through ok.
    if (eol <= 0)
        return false;
    bool ok = false;
    stamp = bytes.left(eol).toLongLong(&ok);
    kat = bytes.mid(eol + 2);
    return ok;
}

bool removeFile(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    if (error)
        *error = QStringLiteral("Die Datei \"%1\" kann nicht gelöscht werden.").arg(QDir::toNativeSeparators(path));
    return false;
}

const QString kChangedElsewhere = QStringLiteral(
    "Die Kategorien wurden inzwischen von einem anderen Programm geändert, und zwar dieselben, die Sie geändert "
    "haben. Ihre Änderungen wurden daher nicht gespeichert; es gelten nun die Kategorien, die das andere Programm "
    "gespeichert hat. Bitte nehmen Sie Ihre Änderungen gegebenenfalls noch einmal vor.");

} // namespace

bool FinishCategoryRecode(const QString &path, const engine::Table &films, QString *error)
{
    const QString pending = PendingCategoryFilePath(path);
    // With no pending file, or with the films closed, nothing is read and the pending file stays
    // for a later call.
    if (!QFileInfo::exists(pending) || !films.active())
        return false;
    const auto bytes = platform::readFileBytes(pending, error);
    if (!bytes)
        return false;
    // The save wrote the current user_version plus one into the pending file before its
    // transaction: equality now means the transaction committed, anything else means it never did,
    // and the file is then dropped.
    qint64 stamp = 0;
    QByteArray kat;
    // A file cut short never got renamed into place: only a whole one is read.
    if (parsePending(*bytes, stamp, kat) && stamp == recodeStamp(films)) {
        // The films carry the new codes: the new file belongs to them.
        if (!platform::writeFileBytes(path, kat, error))
            return false;
        // KAT is already replaced, so a failed removal still returns true, with its message left
        // in error.
        removeFile(pending, error);
        return true;
    }
    removeFile(pending, error);
    return false;
}

TCategorySave SaveCategoryEdit(const QString &path, const engine::Table *films, const TCategoryEdit &edit,
                               TCategoryTable &result, QByteArray &resultBytes, QString *error)
{
    if (!edit.changed())
        return TCategorySave::Unchanged;
    // Declared outside the try, so the lock is still held while the catch block settles the
    // pending file.
    platform::FileLock lock(path);
    if (!lock.locked()) {
        if (error)
            *error = lock.error();
        return TCategorySave::Failed;
    }
    const bool recode = edit.recodes() && films && films->active();
    try {
        // A pending file from an earlier interrupted save is settled first, so the KAT read next
        // matches the codes the films carry.
        if (films && films->active())
            FinishCategoryRecode(path, *films, error);
        // What is on disk now, against what the editor started from.
        QByteArray disk;
        // Starting from loaded means that with the file unchanged or missing, no row counts as
        // changed by the other program.
        TCategoryTable now = edit.loaded;
        if (QFileInfo::exists(path)) {
            const auto bytes = platform::readFileBytes(path, error);
            if (!bytes)
                return TCategorySave::Failed;
            disk = *bytes;
            if (disk != edit.loadedBytes)
                ParseCategories(disk, now);
        }
        TCategoryTable merged = edit.table;
        if (disk != edit.loadedBytes) {
            // Rows the other program changed are kept; a row both changed,
            // or one a recode of either side moved, refuses the edit.
            merged = now;
            for (size_t i = 0; i < size_t(CategoryCount); ++i) {
                const bool theirs = !(now[i] == edit.loaded[i]);
                // A row whose content is equal but whose films came from another row still counts
                // as changed by this edit.
                const bool ours = !(edit.table[i] == edit.loaded[i]) || edit.origin[i] != int(i) + 1;
                if (theirs && ours) {
                    // Refusal hands back the other program's table and bytes, so the caller shows
                    // what is stored now.
                    result = now;
                    resultBytes = disk;
                    if (error)
                        *error = kChangedElsewhere;
                    return TCategorySave::ChangedElsewhere;
                }
                if (ours)
                    merged[i] = edit.table[i];
            }
            for (size_t i = 0; i < size_t(CategoryCount); ++i) {
                const size_t from = size_t(edit.origin[i] - 1);
                // A moved row is also refused when the other program changed the row its films
                // came from.
                if (from != i && !(now[from] == edit.loaded[from])) {
                    result = now;
                    resultBytes = disk;
                    if (error)
                        *error = kChangedElsewhere;
                    return TCategorySave::ChangedElsewhere;
                }
            }
        }
        const QByteArray bytes = FormatCategories(merged);
        if (!recode) {
            if (!platform::writeFileBytes(path, bytes, error))
                return TCategorySave::Failed;
        } else {
            // One above the current stamp and written into the pending file before the
            // transaction, so FinishCategoryRecode can later tell whether the commit happened.
            const qint64 stamp = recodeStamp(*films) + 1;
            const QString pending = PendingCategoryFilePath(path);
            if (!platform::writeFileBytes(pending, pendingBytes(stamp, bytes), error))
                return TCategorySave::Failed;
            {
                // The recode and the new stamp are committed together; an engine error before
                // commit skips commit and lands in the catch below.
                engine::Session::Transaction tx(films->session());
                RecodeCategoryFilms(*films, edit.origin);
                recordsql::change(*films, recodeStampSql(*films) + QStringLiteral(" = ") + QString::number(stamp));
                tx.commit();
            }
            // Set before the final write: the films already carry the new codes, so the caller
            // must see the merged table even if KAT cannot be written.
            result = merged;
            resultBytes = bytes;
            // The films are recoded: from here the new file is theirs, and
            // the next open puts it in place if this fails.
            if (!platform::writeFileBytes(path, bytes, error)) {
                if (error)
                    *error += QStringLiteral("\rDie Filme sind bereits umgruppiert; die neue Kategorien-Datei "
                                             "wird beim nächsten Öffnen der Datenbank an ihren Platz gebracht.");
                // Saved, not Failed: the pending file stays, and FinishCategoryRecode puts it in
                // place on a later call with the films open.
                return TCategorySave::Saved;
            }
            removeFile(pending, error);
        }
        result = merged;
        resultBytes = bytes;
        return TCategorySave::Saved;
    } catch (const engine::EngineError &e) {
        if (error)
            *error = e.message();
        // No error pointer is passed, so the engine message stays; the stamp check drops the
        // pending file if the transaction did not commit, or places it if it did.
        if (films && films->active())
            FinishCategoryRecode(path, *films);
        return TCategorySave::Failed;
    }
}

// ---- Reordering ---------------------------------------------------------------------

TCategoryReorder::TCategoryReorder(TCategoryTable &table, const engine::Table *films, std::function<bool()> confirm)
    : m_table(table), m_films(films), m_confirm(std::move(confirm))
{
}

// Cached until resetSpare. Rows 62 down to 2 are tested by the code their films still carry, so
// row 1's code is never a spare. The first unused code becomes the spare, the next the second, and
// the loop stops. If no film carries the codes of rows 62 and 58, spare is 62 and second is 58.
void TCategoryReorder::search()
{
    if (m_searched)
        return;
    m_searched = true;
    m_spare = m_second = 0;
    // Without an open film table both stay 0, so hasSpare is false and the arrows and sort do
    // nothing.
    if (!m_films || !m_films->active())
        return;
    const QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE Kateg = ?1 COLLATE BINARY)")
                            .arg(recordsql::tableRef(*m_films));
    for (int n = CategoryCount; n >= 2; --n) {
        // Row n's films still carry the code of the category it came from.
        const int stored = m_origin[size_t(n - 1)];
        if (recordsql::count(m_films->session(), sql, {QString(KategIndexToChar(stored))}) != 0)
            continue;
        if (!m_spare) {
            m_spare = n;
        } else {
            m_second = n;
            break;
        }
    }
    if (m_spare && !m_second)
        m_second = m_spare;
}

int TCategoryReorder::spare()
{
    search();
    return m_spare;
}

int TCategoryReorder::secondSpare()
{
    search();
    return m_second;
}

bool TCategoryReorder::confirmed()
{
    // A null confirm counts as yes; a refusal leaves the flag false, so the question comes again
    // on the next move or sort.
    if (!m_confirmed)
        m_confirmed = !m_confirm || m_confirm();
    return m_confirmed;
}

void TCategoryReorder::swap(int a, int b, int temp)
{
    if (a == b || a < 1 || b < 1 || a > CategoryCount || b > CategoryCount)
        return;
    std::swap(m_table[size_t(a - 1)], m_table[size_t(b - 1)]);
    // Origin moves with the row, so each row knows which stored code its films carry until the
    // save recodes them.
    std::swap(m_origin[size_t(a - 1)], m_origin[size_t(b - 1)]);
    if (temp == a || temp == b)
        resetSpare(); // the spare code now carries films
}

int TCategoryReorder::move(int row, int step)
{
    if (!(step < 0 ? canMoveUp(row) : canMoveDown(row)))
        return 0;
    int temp = spare();
    int target = row + step;
    bool reset = false;
    // Moving row 61 down onto spare 62: with a second spare 60, row 60's code serves as temp and
    // rows 61 and 62 swap; with a lone spare the target becomes 63, which is refused below.
    if (target == temp) {
        if (secondSpare() != temp) {
            temp = secondSpare();
            reset = true;
        } else {
            target = row + 2 * step; // the spare row is jumped over
        }
    }
    // A target of 1 or less keeps row 1 in place, e.g. moveUp(3) over a lone spare at 2;
    // confirmation is asked only once the move is otherwise possible.
    if (target <= 1 || target > CategoryCount || !confirmed())
        return 0;
    swap(row, target, temp);
    if (reset)
        resetSpare();
    return target;
}

int TCategoryReorder::moveUp(int row)
{
    return move(row, -1);
}

int TCategoryReorder::moveDown(int row)
{
    return move(row, +1);
}

bool TCategoryReorder::sort()
{
    if (!hasSpare() || !confirmed())
        return false;
    auto name = [&](int p) { return m_table[size_t(p - 1)].name; };
    // The first empty row from 2 upward other than the spare, looked for once.
    int empty = 0;
    for (int p = 2; p <= CategoryCount && !empty; ++p)
        if (name(p).isEmpty() && p != spare())
            empty = p;
    bool reset = false;
    // Selection sort over rows 2..61: each position takes the alphabetically smallest uppercased
    // name among the rows after it, and row 62 is never a position or a candidate.
    for (int p = 2; p <= CategoryCount - 1; ++p) {
        int candidate = 0;
        // When row 10 is named and an empty row was found, row 10's category is swapped into that
        // empty row instead of being sorted, leaving code "0" unused.
        if (p == 10 && !name(10).isEmpty() && empty) {
            candidate = empty; // code "0" stays free
        } else {
            QString best;
            for (int q = p + 1; q <= CategoryCount - 1; ++q) {
                const QString n = name(q).toUpper();
                if (!n.isEmpty() && (!candidate || n < best)) {
                    candidate = q;
                    best = n;
                }
            }
            const QString own = name(p).toUpper();
            // Positions with an empty name, or whose name is not greater than the best later one,
            // are left alone.
            if (!candidate || own.isEmpty() || !(best < own))
                continue;
        }
        int temp = spare();
        // When either row is the spare, the second spare becomes temp; with only one spare this
        // position is skipped.
        if (p == temp || candidate == temp) {
            if (secondSpare() != temp) {
                temp = secondSpare();
                reset = true;
            }
            if (p == temp || candidate == temp)
                continue;
        }
        swap(p, candidate, temp);
    }
    if (reset)
        resetSpare();
    return true;
}

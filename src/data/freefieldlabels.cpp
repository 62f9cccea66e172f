/*
 * Keeps the captions and two switches (file link, person) of the medium, film and person free
 * fields in one process-wide state, and tells subscribers about every real change. Medium and film
 * captions are loaded from and saved to the caption table, whose rows are keyed by set name and
 * field number; person captions live in a separate text file with a packed flag byte. For each
 * kind the state also holds a stored copy of what was last read or written. A save reads the store
 * afresh, writes only the fields the user changed, and refuses when another program changed the
 * same fields meanwhile, showing the stored values instead. Display-label helpers push the current
 * captions onto the open datasets' fields.
 */
#include "data/freefieldlabels.h"

#include "data/database.h"
#include "data/databasefiles.h"
#include "data/tabletools.h"
#include "engine/engineerror.h"
#include "engine/session.h"
#include "engine/table.h"
#include "platform/cp1252.h"
#include "platform/filelock.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace {

// One free field; the defaulted == compares caption and both switches, which is how the save paths
// spot a changed field.
struct TFieldState
{
    QString caption;
    bool fileLink = false;
    bool person = false;
    bool operator==(const TFieldState &) const = default;
};

// Current values as shown, the stored copies and the listeners; it exists once, behind state().
struct TLabelsState
{
    TFieldState medium[MediumFreeCount];
    TFieldState film[FilmFreeCount];
    TFieldState person[PersonFreeCount];
    // As this program last read them from their store or wrote them: a
    // save writes only what differs, and sees another program's change.
    TFieldState storedMedium[MediumFreeCount];
    TFieldState storedFilm[FilmFreeCount];
    TFieldState storedPerson[PersonFreeCount];
    QString storedMediumSet; // the caption set the medium captions came from
    // Keyed by the id SubscribeFreeFieldLabels returned; since ids only grow, the map calls
    // listeners in the order they subscribed.
    std::map<int, std::function<void(TFreeKind, int)>> listeners;
    // Only increases, so an id that was removed is not handed out again.
    int nextId = 1;

    // Every field starts at its numbered default, e.g. index 0 gets DefaultFreeCaption(1), with
    // both switches off.
    TLabelsState() { reset(); }
    // Sets current and stored alike, so right afterwards no field counts as changed by a save;
    // listeners and nextId are untouched and nobody is notified (ResetFreeFieldLabels does that).
    void reset()
    {
        for (int i = 0; i < MediumFreeCount; ++i)
            storedMedium[i] = medium[i] = {DefaultFreeCaption(i + 1), false, false};
        for (int i = 0; i < FilmFreeCount; ++i)
            storedFilm[i] = film[i] = {DefaultFreeCaption(i + 1), false, false};
        for (int i = 0; i < PersonFreeCount; ++i)
            storedPerson[i] = person[i] = {DefaultFreeCaption(i + 1), false, false};
        // An empty set name matches no non-empty set, so the first medium save after a reset skips
        // conflict detection.
        storedMediumSet.clear();
    }
};

// Function-local static: built on first use and shared by every function here.
TLabelsState &state()
{
    static TLabelsState s;
    return s;
}

// The trailing return covers a value outside the enum; fieldOf then rejects every number for it.
int countOf(TFreeKind kind)
{
    switch (kind) {
    case TFreeKind::Medium: return MediumFreeCount;
    case TFreeKind::Film: return FilmFreeCount;
    case TFreeKind::Person: return PersonFreeCount;
    }
    return 0;
}

// The field's state, or null outside the kind's range.
TFieldState *fieldOf(TFreeKind kind, int nr)
{
    // Field numbers are 1-based: for Film, 1..FilmFreeCount map to indices 0..count-1.
    if (nr < 1 || nr > countOf(kind))
        return nullptr;
    TLabelsState &s = state();
    switch (kind) {
    case TFreeKind::Medium: return &s.medium[nr - 1];
    case TFreeKind::Film: return &s.film[nr - 1];
    case TFreeKind::Person: return &s.person[nr - 1];
    }
    return nullptr;
}

// Each listener gets the kind and the 1-based field number.
void changed(TFreeKind kind, int nr)
{
    // A listener may unsubscribe while it runs: iterate over a copy.
    const auto listeners = state().listeners;
    for (const auto &l : listeners)
        l.second(kind, nr);
}

// A caption is one line: a pasted line break or tab becomes a blank, other
// control characters go.
QString oneLine(const QString &text)
{
    // Example: "A\r\nB\tC" plus a 0x01 becomes "A B C": the CR of CR LF is skipped, LF and tab
    // turn into blanks, 0x01 is dropped. Everything from 0x20 up except 0x7F is kept unchanged.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A lone CR, with no LF after it, still becomes a blank below.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // CR LF: one blank, at the LF
        if (c == u'\r' || c == u'\n' || c == u'\t')
            out += QLatin1Char(' ');
        else if (c >= 0x20 && c != 0x7F)
            out += QChar(c);
    }
    return out;
}

// The text is cleaned before the comparison, so pasting something that cleans to the current
// caption notifies nobody; an out-of-range number is ignored without a word.
void setCaption(TFreeKind kind, int nr, const QString &text)
{
    const QString caption = oneLine(text);
    if (TFieldState *f = fieldOf(kind, nr)) {
        if (f->caption == caption)
            return;
        f->caption = caption;
        changed(kind, nr);
    }
}

// Sets both switches exactly as given; the public setters decide which combinations are allowed.
void setFlags(TFreeKind kind, int nr, bool fileLink, bool person)
{
    if (TFieldState *f = fieldOf(kind, nr)) {
        if (f->fileLink == fileLink && f->person == person)
            return;
        f->fileLink = fileLink;
        f->person = person;
        changed(kind, nr);
    }
}

// Out of range gives an empty string.
QString caption(TFreeKind kind, int nr)
{
    const TFieldState *f = fieldOf(kind, nr);
    return f ? f->caption : QString();
}

// Reserved set names: KASS holds the general medium captions, FILM the film captions, and PERS
// sends SaveFreeFieldLabels to the person file.
const QString kKass = QStringLiteral("KASS");
const QString kFilm = QStringLiteral("FILM");
const QString kPers = QStringLiteral("PERS");

QString labPathText(const QString &dbBase)
{
    // The message names the file as the user knows it.
    return dbBase + QStringLiteral("DB/LAB.DB");
}

// Callers use the result directly, so the caption table is expected to hold Label, FreeIsFL,
// FreeIsPerson, ANH and FreeNr.
engine::Field *field(engine::Table &lab, const char *name)
{
    return lab.fieldByName(QLatin1String(name));
}

} // namespace

// Field 3 gives "Frei&3"; StripAmpersands turns that into "Frei3" for display labels.
QString DefaultFreeCaption(int nr)
{
    return QStringLiteral("Frei&") + QString::number(nr);
}

// Numbers outside 1..15 give "1": 0 and 16 both yield "1", 7 yields "7".
QString FreeNrToStr(int nr)
{
    if (nr < 1 || nr > 15)
        return QStringLiteral("1");
    return QString::number(nr);
}

QString StripAmpersands(const QString &text)
{
    return QString(text).remove(QLatin1Char('&'));
}

// Trimmed and upper-cased first, so " kass " counts as reserved.
bool IsReservedCaptionSet(const QString &kind)
{
    const QString k = kind.trimmed().toUpper();
    return k == kKass || k == kFilm || k == kPers;
}

// The message quotes the kind trimmed but in its own case.
QString ReservedKindText(const QString &kind)
{
    return QStringLiteral("Der Medientyp \"") + kind.trimmed()
           + QStringLiteral("\" ist nicht möglich: Die Namen \"FILM\", \"KASS\" und \"PERS\" sind für die "
                            "Beschriftungen der freien Felder reserviert. Bitte wählen Sie einen anderen Namen "
                            "für den Medientyp!");
}

// Thin wrappers: a getter returns an empty string out of range, a setter ignores it.
QString GetMediumFreeLabel(int nr) { return caption(TFreeKind::Medium, nr); }
void SetMediumFreeLabel(int nr, const QString &c) { setCaption(TFreeKind::Medium, nr, c); }
QString GetFilmFreeLabel(int nr) { return caption(TFreeKind::Film, nr); }
void SetFilmFreeLabel(int nr, const QString &c) { setCaption(TFreeKind::Film, nr, c); }
QString GetPersonFreeLabel(int nr) { return caption(TFreeKind::Person, nr); }
void SetPersonFreeLabel(int nr, const QString &c) { setCaption(TFreeKind::Person, nr, c); }

// False for an out-of-range number, likewise for the other getters below.
bool GetMediumFreeIsFileLink(int nr)
{
    const TFieldState *f = fieldOf(TFreeKind::Medium, nr);
    return f && f->fileLink;
}

// Medium fields have no person switch: it is always set off.
void SetMediumFreeIsFileLink(int nr, bool on) { setFlags(TFreeKind::Medium, nr, on, false); }

bool GetFilmFreeIsFileLink(int nr)
{
    const TFieldState *f = fieldOf(TFreeKind::Film, nr);
    return f && f->fileLink;
}

// A film field is a file link or a person, never both: switching the link on clears the person
// switch, switching it off leaves that switch as it was.
void SetFilmFreeIsFileLink(int nr, bool on)
{
    const TFieldState *f = fieldOf(TFreeKind::Film, nr);
    if (f)
        setFlags(TFreeKind::Film, nr, on, on ? false : f->person);
}

bool GetFilmFreeIsPerson(int nr)
{
    const TFieldState *f = fieldOf(TFreeKind::Film, nr);
    return f && f->person;
}

// Mirror of SetFilmFreeIsFileLink: switching person on clears the link, switching it off keeps the
// link.
void SetFilmFreeIsPerson(int nr, bool on)
{
    const TFieldState *f = fieldOf(TFreeKind::Film, nr);
    if (f)
        setFlags(TFreeKind::Film, nr, on ? false : f->fileLink, on);
}

bool GetPersonFreeIsFileLink(int nr)
{
    const TFieldState *f = fieldOf(TFreeKind::Person, nr);
    return f && f->fileLink;
}

// Person fields have no person switch either: it is always set off.
void SetPersonFreeIsFileLink(int nr, bool on) { setFlags(TFreeKind::Person, nr, on, false); }

// isMedium wins over isPerson; both false selects film.
void SetFreeFieldCaption(int nr, const QString &c, bool isMedium, bool isPerson)
{
    setCaption(isMedium ? TFreeKind::Medium : isPerson ? TFreeKind::Person : TFreeKind::Film, nr, c);
}

// The callback runs after each real change with kind and 1-based number; keep the id for
// UnsubscribeFreeFieldLabels.
int SubscribeFreeFieldLabels(std::function<void(TFreeKind, int)> fn)
{
    TLabelsState &s = state();
    const int id = s.nextId++;
    s.listeners[id] = std::move(fn);
    return id;
}

// An unknown id does nothing.
void UnsubscribeFreeFieldLabels(int id)
{
    state().listeners.erase(id);
}

// Notifies every field of every kind, even those already at their defaults, so views redraw
// everything.
void ResetFreeFieldLabels()
{
    state().reset();
    for (TFreeKind k : {TFreeKind::Medium, TFreeKind::Film, TFreeKind::Person})
        for (int n = 1; n <= countOf(k); ++n)
            changed(k, n);
}

// ---- Person captions -------------------------------------------------------------

quint8 PersonFlagsToByte(const bool flags[PersonFreeCount])
{
    // Packs the file-link switches into one byte. Example: fields 1 and 4 on give bits 0 and 4,
    // i.e. 0x11.
    quint8 b = 0;
    for (int i = 0; i < PersonFreeCount; ++i) {
        // Field 4 and up sit one bit higher: bit 3 stays free.
        const int bit = i < 3 ? i : i + 1;
        if (flags[i])
            b |= quint8(1u << bit);
    }
    return b;
}

// Inverse of PersonFlagsToByte, and bit 3 is ignored: 0x11 gives fields 1 and 4.
void PersonFlagsFromByte(quint8 byte, bool flags[PersonFreeCount])
{
    for (int i = 0; i < PersonFreeCount; ++i) {
        const int bit = i < 3 ? i : i + 1;
        flags[i] = (byte >> bit) & 1u;
    }
}

namespace {

// The person captions as the file holds them.
void parsePersonFile(const QByteArray &bytes, TFieldState out[PersonFreeCount])
{
    // Byte by byte: the flag character may be NUL, CR-free or above 127, and
    // must not go through a text codec.
    qsizetype pos = 0;
    auto atEnd = [&] { return pos >= bytes.size(); };
    // A line ends at LF, a trailing CR is dropped and the last line may lack an LF; null for out
    // only skips the line.
    auto readLine = [&](QString *out) {
        if (atEnd())
            return false;
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = end + 1;
        if (out)
            *out = platform::fromCp1252(line);
        return true;
    };
    // Captions 1 to 6 come first; a missing line gives the default, so an empty or short file
    // yields defaults.
    for (int n = 1; n <= 6; ++n) {
        QString c;
        out[n - 1].caption = readLine(&c) ? c : DefaultFreeCaption(n);
    }
    bool flags[PersonFreeCount] = {};
    // The flag line's first byte holds the packed switches; the rest of that line is skipped.
    if (!atEnd()) {
        PersonFlagsFromByte(quint8(bytes.at(pos)), flags);
        ++pos;
        readLine(nullptr); // the rest of the flag line
    }
    // Person fields never carry the person switch.
    for (int n = 1; n <= PersonFreeCount; ++n) {
        out[n - 1].fileLink = flags[n - 1];
        out[n - 1].person = false;
    }
    QString c7;
    // The seventh caption follows the flag line; without it the field gets "Frei&7", the same as
    // DefaultFreeCaption(7).
    out[6].caption = readLine(&c7) ? c7 : QStringLiteral("Frei&7");
}

// Same layout as parsePersonFile reads: six captions, the flag byte, the seventh caption, each
// line ending in CR LF.
QByteArray formatPersonFile(const TFieldState fields[PersonFreeCount])
{
    QByteArray out;
    for (int n = 1; n <= 6; ++n)
        out += platform::toCp1252(fields[n - 1].caption) + "\r\n";
    bool flags[PersonFreeCount];
    for (int n = 1; n <= PersonFreeCount; ++n)
        flags[n - 1] = fields[n - 1].fileLink;
    out += char(PersonFlagsToByte(flags));
    out += "\r\n";
    out += platform::toCp1252(fields[6].caption) + "\r\n";
    return out;
}

// Shows the values and remembers them as stored.
void applyStored(TFreeKind kind, const TFieldState *values)
{
    // Goes through setCaption and setFlags, so listeners hear each real change; only film fields
    // keep the person switch.
    TLabelsState &s = state();
    TFieldState *stored = kind == TFreeKind::Medium ? s.storedMedium
                          : kind == TFreeKind::Film ? s.storedFilm
                                                    : s.storedPerson;
    for (int n = 1; n <= countOf(kind); ++n) {
        const TFieldState &v = values[n - 1];
        setCaption(kind, n, v.caption);
        setFlags(kind, n, v.fileLink, kind == TFreeKind::Film && v.person);
        // Stores the value as actually held, i.e. after oneLine cleaning, so a caption read with a
        // tab shows a blank and does not count as changed at the next save.
        stored[n - 1] = *fieldOf(kind, n);
    }
}

} // namespace

// Makes the file's captions both current and stored.
void ParsePersonLabels(const QByteArray &bytes)
{
    TFieldState values[PersonFreeCount];
    parsePersonFile(bytes, values);
    applyStored(TFreeKind::Person, values);
}

QByteArray FormatPersonLabels()
{
    // Formats the current values, not the stored ones.
    return formatPersonFile(state().person);
}

QString PersonLabelsPath(const QString &persBase)
{
    // No person table, no person captions file (never a ".LAB" of its own).
    return persBase.isEmpty() ? QString() : persBase + QStringLiteral(".LAB");
}

// ---- Caption table ------------------------------------------------------------------

QString CaptionTablePath(const QString &dbBase)
{
    return dbBase + QStringLiteral("DB/LAB.DB");
}

// Key is set name (ANH) plus field number; a pending edit or insert is posted first, because
// locate moves the cursor. A closed table gives false.
bool LocateLabelRow(engine::Table &lab, const QString &set, int nr)
{
    if (!lab.active())
        return false;
    if (lab.state() == engine::DataSetState::Edit || lab.state() == engine::DataSetState::Insert)
        lab.post();
    return lab.locate(QStringLiteral("ANH;FreeNr"), QVariantList{set, nr});
}

// An open table returns true at once, whatever dbBase is; an engine error while opening gives
// false. It opens writable because saves edit rows.
bool OpenCaptionTable(engine::Table &lab, const QString &dbBase)
{
    if (lab.active())
        return true;
    try {
        lab.setTableName(CaptionTablePath(dbBase));
        lab.setReadOnly(false);
        lab.open();
    } catch (const engine::EngineError &) {
        return false;
    }
    return lab.active();
}

namespace {

// The five medium captions of set k as the table holds them now: its rows,
// else those of "KASS", else the defaults.
void readMediumRows(engine::Table &lab, const QString &k, TFieldState out[MediumFreeCount])
{
    // Example: set "DVD" with no row 2 but a KASS row 2 shows the KASS caption and link switch;
    // without either, "Frei&2". The person switch is always off for media.
    for (int n = 1; n <= MediumFreeCount; ++n) {
        if (LocateLabelRow(lab, k, n) || LocateLabelRow(lab, kKass, n))
            out[n - 1] = {field(lab, "Label")->asString(), field(lab, "FreeIsFL")->asBoolean(), false};
        else
            out[n - 1] = {DefaultFreeCaption(n), false, false};
    }
}

// The fifteen film captions as the table holds them now. A row with both
// switches on is a person field.
void readFilmRows(engine::Table &lab, TFieldState out[FilmFreeCount])
{
    for (int n = 1; n <= FilmFreeCount; ++n) {
        if (LocateLabelRow(lab, kFilm, n)) {
            const bool person = field(lab, "FreeIsPerson")->asBoolean();
            // The link switch counts only when FreeIsPerson is off, so a row with both on reads as
            // a person field alone.
            out[n - 1] = {field(lab, "Label")->asString(), field(lab, "FreeIsFL")->asBoolean() && !person, person};
        } else {
            out[n - 1] = {DefaultFreeCaption(n), false, false};
        }
    }
}

} // namespace

bool LoadMediumFreeFieldLabels(engine::Table &lab, const QString &dbBase, const QString &kind,
                               const TMessageSink &show)
{
    // Set names are cut to six characters, e.g. "Cassette" becomes "Casset"; saves cut them the
    // same way.
    const QString k = kind.left(6);
    if (!OpenCaptionTable(lab, dbBase)) {
        if (show)
            show({QStringLiteral("Fehler"),
                  QStringLiteral("Die Label-Datenbank ") + labPathText(dbBase)
                      + QStringLiteral(", die die Beschriftungen für die Anhang-Felder enthält, kann nicht "
                                       "geöffnet werden. Die Felder werden daher mit \"Frei x\" beschriftet!"),
                  TUserMessage::Error});
        // When the table cannot be opened, the medium fields are shown with their defaults and
        // false is returned.
        for (int n = 1; n <= MediumFreeCount; ++n)
            SetMediumFreeLabel(n, DefaultFreeCaption(n));
        return false;
    }
    try {
        TFieldState values[MediumFreeCount];
        readMediumRows(lab, k, values);
        applyStored(TFreeKind::Medium, values);
        // Recorded only after a successful read, so saveMediumRows knows which set the stored
        // copies belong to.
        state().storedMediumSet = k;
    } catch (const engine::EngineError &e) {
        if (show)
            show({QStringLiteral("Datenbank-Fehler"), e.message(), TUserMessage::Error});
        return false;
    }
    return true;
}

// Film rows are read only when the medium load opened the table. The person file is read on its
// own whenever its path is set and exists. The result reflects the medium load alone; a film read
// error is shown but does not change it.
bool LoadFreeFieldLabels(engine::Table &lab, const QString &dbBase, const QString &kind,
                         const QString &persLabPath, const TMessageSink &show)
{
    const bool ok = LoadMediumFreeFieldLabels(lab, dbBase, kind, show);
    if (ok) {
        try {
            TFieldState values[FilmFreeCount];
            readFilmRows(lab, values);
            applyStored(TFreeKind::Film, values);
        } catch (const engine::EngineError &e) {
            if (show)
                show({QStringLiteral("Datenbank-Fehler"), e.message(), TUserMessage::Error});
        }
    }
    if (!persLabPath.isEmpty() && QFileInfo::exists(persLabPath)) {
        // An unreadable person file leaves those captions as they were, with no message.
        if (const auto bytes = platform::readFileBytes(persLabPath)) {
            TFieldState values[PersonFreeCount];
            parsePersonFile(*bytes, values);
            applyStored(TFreeKind::Person, values);
        }
    }
    return ok;
}

namespace {

const QString kSaveFailed = QStringLiteral("Speichern von Beschriftungen fehlgeschlagen!");

// The row must already be in edit or append state; the post ends it.
void writeRow(engine::Table &lab, const TFieldState &v)
{
    field(lab, "Label")->setAsString(v.caption);
    field(lab, "FreeIsFL")->setAsBoolean(v.fileLink);
    field(lab, "FreeIsPerson")->setAsBoolean(v.person);
    lab.post();
}

// Edits the row (set, nr), or inserts it.
void putRow(engine::Table &lab, const QString &set, int nr, const TFieldState &v)
{
    // LocateLabelRow posts anything pending; a new row gets its two key fields before the values.
    if (LocateLabelRow(lab, set, nr)) {
        lab.edit();
    } else {
        lab.append();
        field(lab, "ANH")->setAsString(set);
        field(lab, "FreeNr")->setAsInteger(nr);
    }
    writeRow(lab, v);
}

QString fieldList(const QList<int> &nrs)
{
    QStringList out;
    for (int n : nrs)
        out << QString::number(n);
    // Gives "Feld 3" for one field or "Felder 2, 5" for several.
    return (nrs.size() == 1 ? QStringLiteral("Feld ") : QStringLiteral("Felder ")) + out.join(QStringLiteral(", "));
}

void tellChangedElsewhere(const QList<int> &nrs, const TMessageSink &show)
{
    if (show)
        show({kSaveFailed,
              QStringLiteral("Die Beschriftungen (%1) wurden inzwischen von einem anderen Programm geändert. Ihre "
                             "Änderungen wurden daher nicht gespeichert; angezeigt werden jetzt die gespeicherten "
                             "Beschriftungen. Bitte nehmen Sie Ihre Änderungen gegebenenfalls noch einmal vor.")
                  .arg(fieldList(nrs)),
              TUserMessage::Error});
}

// The fields this program changed since it read or wrote them (current
// against stored); those another program changed meanwhile too (disk
// against stored) go to conflicts.
QList<int> changedFields(const TFieldState *current, const TFieldState *stored, const TFieldState *disk, int count,
                         QList<int> &conflicts)
{
    // Example: current "A", stored "B", disk "B" gives a change only; with disk "C" it is also a
    // conflict. A field the user did not touch is never a conflict, however much the disk differs.
    QList<int> changed;
    for (int n = 1; n <= count; ++n) {
        if (current[n - 1] == stored[n - 1])
            continue;
        if (!(disk[n - 1] == stored[n - 1]))
            conflicts << n;
        changed << n;
    }
    return changed;
}

// Film captions: only the changed fields are written. An empty caption is
// not stored: the field keeps its stored caption, and the user is told.
bool saveFilmRows(engine::Table &lab, const TMessageSink &show)
{
    TLabelsState &s = state();
    TFieldState disk[FilmFreeCount];
    // A fresh read of the table is the disk side of the comparison.
    readFilmRows(lab, disk);
    QList<int> conflicts, empties, written;
    for (int n : changedFields(s.film, s.storedFilm, disk, FilmFreeCount, conflicts))
        (s.film[n - 1].caption.isEmpty() ? empties : written) << n;
    // Any conflict stops the whole save: no row is written, and all film fields, the user's other
    // edits included, now show the table's values.
    if (!conflicts.isEmpty()) {
        applyStored(TFreeKind::Film, disk);
        tellChangedElsewhere(conflicts, show);
        return false;
    }
    {
        // All rows are written in one transaction, committed after the last one.
        engine::Session::Transaction tx(lab.session());
        for (int n : written)
            putRow(lab, kFilm, n, s.film[n - 1]);
        tx.commit();
    }
    // What is shown is what is stored: the written fields, and for the
    // others what the table holds (another program's change included).
    for (int n : written)
        disk[n - 1] = s.film[n - 1];
    applyStored(TFreeKind::Film, disk);
    if (!empties.isEmpty() && show)
        show({QStringLiteral("Beschriftungen"),
              QStringLiteral("Eine leere Beschriftung wird nicht gespeichert: %1 behält bzw. behalten die "
                             "gespeicherte Beschriftung.")
                  .arg(fieldList(empties)),
              TUserMessage::Information});
    return true;
}

// Medium captions of a kind or of "KASS": only the changed fields are
// written. A kind keeps a row only where it differs from the general
// caption (or the default where "KASS" has none); an empty caption falls
// back to it, and an empty general caption to the default.
bool saveMediumRows(engine::Table &lab, const QString &set, const TMessageSink &show)
{
    TLabelsState &s = state();
    TFieldState disk[MediumFreeCount];
    readMediumRows(lab, set, disk);
    // Captions loaded for another set: what the user changed since is
    // written; another program's change can only be seen against the set
    // itself.
    QList<int> conflicts;
    const QList<int> changed = changedFields(s.medium, s.storedMedium, disk, MediumFreeCount, conflicts);
    // Conflicts are only meaningful when the stored copies came from this same set.
    if (s.storedMediumSet != set)
        conflicts.clear();
    if (!conflicts.isEmpty()) {
        applyStored(TFreeKind::Medium, disk);
        s.storedMediumSet = set;
        tellChangedElsewhere(conflicts, show);
        return false;
    }
    const bool general = set == kKass;
    {
        engine::Session::Transaction tx(lab.session());
        for (int n : changed) {
            // Medium rows never carry the person switch.
            const TFieldState v{s.medium[n - 1].caption, s.medium[n - 1].fileLink, false};
            TFieldState reference{DefaultFreeCaption(n), false, false};
            // The reference is the KASS row, else the default. Example: "DVD" field 2 reads
            // "Länge" with the same link switch as KASS field 2, so the DVD row is deleted and
            // KASS shows through.
            if (!general && LocateLabelRow(lab, kKass, n))
                reference = {field(lab, "Label")->asString(), field(lab, "FreeIsFL")->asBoolean(), false};
            // An empty caption always deletes the set's row: a kind falls back to KASS or the
            // default, and KASS itself falls back to the default.
            const bool fallsBack = v.caption.isEmpty() || (!general && v == reference);
            if (fallsBack) {
                if (LocateLabelRow(lab, set, n))
                    lab.deleteRecord();
                continue;
            }
            putRow(lab, set, n, v);
        }
        tx.commit();
    }
    TFieldState now[MediumFreeCount];
    // Re-read after commit so shown values include fallback captions and another program's rows
    // for untouched fields.
    readMediumRows(lab, set, now);
    applyStored(TFreeKind::Medium, now);
    s.storedMediumSet = set;
    return true;
}

// The person captions file, under its lock: another program's change of
// other fields is kept. A character the file's code page lacks is refused.
bool savePersonFile(const QString &path, const TMessageSink &show)
{
    TLabelsState &s = state();
    // Every caption is checked before anything is locked or written; one that does not fit refuses
    // the whole save.
    for (int n = 1; n <= PersonFreeCount; ++n) {
        const QString &c = s.person[n - 1].caption;
        if (platform::isCp1252(c))
            continue;
        QString bad;
        for (qsizetype i = 0; i < c.size() && bad.isEmpty(); ++i) {
            // A high surrogate with a following unit is tested as a pair, so a character beyond
            // U+FFFF is named whole, and i skips its second half.
            const qsizetype len = c.at(i).isHighSurrogate() && i + 1 < c.size() ? 2 : 1;
            if (!platform::isCp1252(QStringView(c).mid(i, len)))
                bad = c.mid(i, len);
            i += len - 1;
        }
        if (show)
            show({kSaveFailed,
                  QStringLiteral("Die Beschriftung \"%1\" von Feld %2 enthält das Zeichen \"%3\", das die Datei "
                                 "\"%4\" nicht speichern kann. Bitte ändern Sie die Beschriftung; gespeichert wurde "
                                 "nichts.")
                      .arg(c).arg(n).arg(bad, QDir::toNativeSeparators(path)),
                  TUserMessage::Error});
        return false;
    }
    // The file is read, compared and written while the lock is held.
    platform::FileLock lock(path);
    QString error = lock.error();
    if (lock.locked()) {
        TFieldState disk[PersonFreeCount];
        // The disk side starts as the stored copy, so a missing file counts as unchanged and is
        // created by the write.
        std::copy(std::begin(s.storedPerson), std::end(s.storedPerson), disk);
        bool read = true;
        if (QFileInfo::exists(path)) {
            const auto bytes = platform::readFileBytes(path, &error);
            if (bytes)
                parsePersonFile(*bytes, disk);
            // A read failure leaves error with the read's text and falls through to the message
            // below.
            read = bool(bytes);
        }
        if (read) {
            QList<int> conflicts;
            const QList<int> changed =
                changedFields(s.person, s.storedPerson, disk, PersonFreeCount, conflicts);
            if (!conflicts.isEmpty()) {
                applyStored(TFreeKind::Person, disk);
                tellChangedElsewhere(conflicts, show);
                return false;
            }
            // Only the user's changed fields overwrite the disk values, so another program's
            // changes to other fields are kept.
            for (int n : changed)
                disk[n - 1] = s.person[n - 1];
            if (platform::writeFileBytes(path, formatPersonFile(disk), &error)) {
                applyStored(TFreeKind::Person, disk);
                return true;
            }
        }
    }
    // Reached when locking, reading or writing fails; error holds that step's text.
    if (show)
        show({kSaveFailed, error, TUserMessage::Error});
    return false;
}

} // namespace

bool SaveFreeFieldLabels(engine::Table &lab, const QString &dbBase, const QString &set,
                         const QString &persLabPath, const TMessageSink &show)
{
    // Compared exactly, unlike IsReservedCaptionSet: any other name, cut to six characters, is a
    // medium set.
    if (set == kPers) {
        if (persLabPath.isEmpty()) {
            if (show)
                show({kSaveFailed, QStringLiteral("Es ist keine Personen-Tabelle geöffnet."), TUserMessage::Error});
            return false;
        }
        return savePersonFile(persLabPath, show);
    }
    // The table is opened; if its file is missing, it is copied from the LAB template and opened
    // again. text stays empty only when that second open succeeds.
    if (!OpenCaptionTable(lab, dbBase)) {
        QString text;
        const QString path = CaptionTablePath(dbBase);
        if (QFileInfo::exists(path)) {
            text = QStringLiteral("Die Datenbank ") + labPathText(dbBase)
                   + QStringLiteral(" lässt sich nicht öffnen (obwohl sie existiert!).");
        } else if (!CopyTemplateTable(dbBase, QStringLiteral("LAB"))) {
            text = QStringLiteral("Die Datenbank ") + labPathText(dbBase)
                   + QStringLiteral(" existiert nicht und lässt sich auch nicht neu erzeugen!");
        } else if (!OpenCaptionTable(lab, dbBase)) {
            text = QStringLiteral("Die Datenbank ") + labPathText(dbBase)
                   + QStringLiteral(" existierte nicht. Sie wurde zwar neu erzeugt, lässt sich aber dennoch "
                                    "nicht öffnen!");
        }
        if (!text.isEmpty()) {
            if (show)
                show({kSaveFailed, text, TUserMessage::Error});
            return false;
        }
    }
    try {
        // The rows as they are now, another program's included.
        if (lab.state() == engine::DataSetState::Edit || lab.state() == engine::DataSetState::Insert)
            lab.cancel();
        lab.refresh();
        return set == kFilm ? saveFilmRows(lab, show) : saveMediumRows(lab, set.left(6), show);
    } catch (const engine::EngineError &e) {
        // The same cleanup after an error, so the table is not left mid-edit.
        if (lab.state() == engine::DataSetState::Edit || lab.state() == engine::DataSetState::Insert)
            lab.cancel();
        lab.refresh();
        if (show)
            show({kSaveFailed, e.message(), TUserMessage::Error});
        return false;
    }
}

void RepairLabelPrimaryIndex(engine::Table &lab, const TMessageSink &show)
{
    // Guard against the reopen inside the rebuild re-entering this function.
    static bool repairing = false;
    // The rebuild reopens the table, which runs this step again: never twice.
    if (repairing || HasPrimaryIndex(lab))
        return;
    repairing = true;
    if (show)
        show({QStringLiteral("Nicht-schwerer Fehler"),
              QStringLiteral("Der Primärindex der Labeltabelle scheint zu fehlen! Tarvo wird nun versuchen, ihn neu "
                             "zu erzeugen..."),
              TUserMessage::Information});
    bool ok = true;
    try {
        RebuildPrimaryIndex(lab, 2);
    } catch (const engine::EngineError &) {
        ok = false;
    }
    if (show) {
        // Success needs both no exception and an index present afterwards.
        if (ok && HasPrimaryIndex(lab))
            show({QStringLiteral("Erfolg"), QStringLiteral("Der Primärindex der Labeltabelle wurde erfolgreich neu erzeugt!"),
                  TUserMessage::Information});
        else
            show({QStringLiteral("Datenbank-Fehler"),
                  QStringLiteral("Der Primärindex der Labeltabelle konnte leider nicht automatisch neu erzeugt werden!"),
                  TUserMessage::Error});
    }
    repairing = false;
}

// ---- Display labels ----------------------------------------------------------------

void SetFieldCaption(engine::DataSet *set, const QString &name, const QString &caption)
{
    // A null or closed dataset, or a missing field, is ignored; the display label is the caption
    // without ampersands.
    if (!set || !set->active())
        return;
    if (engine::Field *f = set->findField(name))
        f->setDisplayLabel(StripAmpersands(caption));
}

void ApplyFreeFieldDisplayLabel(int nr, const QString &caption, bool isMedium, bool isPerson)
{
    // Field names follow the number, e.g. "Free3"; film captions go to both FilmTable and Table2.
    const QString name = QStringLiteral("Free") + QString::number(nr);
    if (isMedium) {
        SetFieldCaption(DBTables.Table1, name, caption);
    } else if (isPerson) {
        SetFieldCaption(DBTables.PersTable, name, caption);
    } else {
        SetFieldCaption(DBTables.FilmTable, name, caption);
        SetFieldCaption(DBTables.Table2, name, caption);
    }
}

void ApplyMediumFreeFieldLabels()
{
    for (int n = 1; n <= MediumFreeCount; ++n)
        ApplyFreeFieldDisplayLabel(n, GetMediumFreeLabel(n), true, false);
}

void ApplyAllFreeFieldLabels()
{
    // Medium first, then the fifteen film fields, then the person fields.
    ApplyMediumFreeFieldLabels();
    for (int n = 1; n <= FilmFreeCount; ++n)
        ApplyFreeFieldDisplayLabel(n, GetFilmFreeLabel(n), false, false);
    for (int n = 1; n <= PersonFreeCount; ++n)
        ApplyFreeFieldDisplayLabel(n, GetPersonFreeLabel(n), false, true);
}

/*
 * Rules and helpers for the person file: the SQL of the person window's name list and of one
 * person's films, name checks on the person table, carrying a rename into the person fields of the
 * film table, and choosing, reopening and importing the person file. Statements run through
 * recordsql on the table's session, and the name checks call ensureSqlFunctions first so that
 * tarvo_upper exists before any query has run. The import walks the source table, merges each
 * person with MergePerson and writes the result into the target inside one transaction. Free
 * values that find no place in a target field become captioned lines at the top of the memo.
 */
#include "data/persons.h"

#include "app/appmessage.h"
#include "app/settings.h"
#include "data/freefieldlabels.h"
#include "data/recordsql.h"
#include "data/tablerepair.h"
#include "data/tabletools.h"
#include "engine/engineerror.h"
#include "engine/session.h"
#include "engine/sqlfunctions.h"
#include "engine/sqlutil.h"
#include "engine/table.h"
#include "engine/textlength.h"
#include "platform/cp1252.h"

#include <QFile>
#include <QFileInfo>

namespace {
bool inEdit(const engine::DataSet &t)
{
    // Only a record that is being edited or inserted counts, so callers post or cancel just when
    // something is pending.
    return t.active() && (t.state() == engine::DataSetState::Edit || t.state() == engine::DataSetState::Insert);
}


// The dialect's upper case (German letters) on the connection: a query
// registers it when it first runs, a rule may come first.
void ensureSqlFunctions(engine::Session &s)
{
    sqlite3_stmt *probe = nullptr;
    // Preparing a statement that calls the function fails while the function is unknown on this
    // connection; the probe statement is finalized either way, and the functions are registered
    // only after a failed prepare.
    const bool known = sqlite3_prepare_v2(s.handle(), "SELECT tarvo_upper('')", -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (!known)
        engine::sql::registerSqlFunctions(s.handle());
}
} // namespace

// ---- the window's statements ----------------------------------------------------------

QStringList PersonListSql(const QString &personRef)
{
    // When :Filter is false the first operand is true and every name is listed; otherwise :N is
    // matched as a LIKE pattern with case ignored on both sides.
    return {QStringLiteral("SELECT Name"), QStringLiteral("FROM ") + personRef, QStringLiteral("WHERE"),
            QStringLiteral(" :Filter = false OR UPPER(Name) LIKE UPPER( :N )")};
}

QList<int> PersonFilmFields()
{
    // The free fields marked as person fields are searched.
    QList<int> fields;
    for (int n = 1; n <= FilmFreeCount; ++n)
        if (GetFilmFreeIsPerson(n))
            fields << n;
    // With no field marked as a person field, every free field except the file links is searched
    // instead.
    if (fields.isEmpty())
        for (int n = 1; n <= FilmFreeCount; ++n)
            if (!GetFilmFreeIsFileLink(n))
                fields << n;
    return fields;
}

QStringList PersonFilmsSql(const QString &filmRef, const QList<int> &fields)
{
    // The OR chain is wrapped in brackets so it binds as one term after the WHERE part; the same
    // block, with the single :N parameter, is appended to both halves of the UNION.
    QStringList condition{QStringLiteral("AND"), QStringLiteral("(")};
    for (int i = 0; i < fields.size(); ++i)
        condition << (i ? QStringLiteral("OR ") : QString()) + QStringLiteral("UPPER(Free%1) LIKE UPPER( :N )").arg(fields[i]);
    condition << QStringLiteral(")");
    // The first half shows "Titel - Untertitel" for films whose subtitle is not empty and does not
    // start with ">".
    QStringList sql{QStringLiteral("SELECT Titel + \" - \" + Untertitel,Medium,KassNr,FilmNr"),
                    QStringLiteral("FROM ") + filmRef, QStringLiteral("WHERE"),
                    QStringLiteral("(Untertitel<>\"\" AND SUBSTRING ( Untertitel FROM 1 FOR 1) <> \">\")")};
    // The second half covers a null subtitle or one starting with ">": that first character is
    // dropped and the rest is joined straight to the title, cast to 83 characters.
    sql << condition << QStringLiteral("UNION")
        << QStringLiteral("SELECT CAST(Titel+SUBSTRING( Untertitel FROM 2 ) as CHAR(83)) , Medium, KassNr, FilmNr")
        << QStringLiteral("FROM ") + filmRef << QStringLiteral("WHERE")
        << QStringLiteral("( Untertitel IS NULL OR SUBSTRING(Untertitel FROM 1 FOR 1)=\">\")") << condition;
    return sql;
}

QString PersonLikeParam(const QString &text)
{
    // Wraps the text for a substring match: "Mei" becomes "%Mei%".
    return u'%' + text + u'%';
}

QString PersonExpandCaption(bool listOpen, bool female)
{
    if (listOpen)
        return QStringLiteral("<< &Liste schließen");
    // The female flag only switches the possessive word in the caption.
    return female ? QStringLiteral("Ihre &Filme >>") : QStringLiteral("Seine &Filme >>");
}

QString PersonFilmsHeading(bool female)
{
    return female ? QStringLiteral("Ihre Filme:") : QStringLiteral("Seine Filme:");
}

QString PersonListHeading(int mode)
{
    // Mode 2 is the heading for a filtered search; every other mode is treated as the full list.
    return mode == 2 ? QStringLiteral("Gefundene Personen:") : QStringLiteral("Alle Personen:");
}

// ---- names --------------------------------------------------------------------------

const QString DuplicatePersonMessage =
    QStringLiteral("Es existiert bereits eine Person mit diesem Namen in der Kartei!\rEin Name darf nicht doppelt vorkommen!");

bool PersonNameTaken(const engine::Table &persons, const QString &newName, const QString &oldName)
{
    // An equality in upper case: "%" and "_" are characters of the name, and
    // the person's own record (a change of letter case only) does not count.
    ensureSqlFunctions(persons.session());
    // With an empty old name (a new person) every name equal in upper case counts; otherwise a
    // record whose name equals the old name byte for byte is left out, so renaming "meier" to
    // "Meier" is not a clash.
    return recordsql::count(persons.session(),
                            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE tarvo_upper(Name) = tarvo_upper(?1) "
                                           "AND (?2 = '' OR Name <> ?2 COLLATE BINARY)")
                                .arg(recordsql::tableRef(persons)),
                            {newName, oldName})
        > 0;
}

QString PersonNameTooLong(const engine::Table &persons, const QString &name)
{
    // An inactive table or a missing or unsized Name field gives size 0, and then any length
    // passes.
    const engine::Field *f = persons.active() ? persons.findField(QStringLiteral("Name")) : nullptr;
    const int size = f ? f->size() : 0;
    const int length = engine::textLength(name);
    // An empty result means the name fits; "Meier" against a field size of 3 gives length 5 and
    // the message.
    if (size <= 0 || length <= size)
        return QString();
    return QStringLiteral("Der Name \"%1\" hat %2 Zeichen, ein Name in der Personenkartei darf aber höchstens %3 "
                          "Zeichen lang sein. Er wurde nicht gespeichert; bitte kürzen Sie ihn.")
        .arg(name)
        .arg(length)
        .arg(size);
}

int PropagatePersonRename(const engine::Table &films, const QString &oldName, const QString &newName)
{
    // Nothing to carry over for a new person, an unchanged name or a closed film table; the result
    // 0 then means no film was touched.
    if (oldName.isEmpty() || oldName == newName || !films.active())
        return 0;
    // Every field that would take the new name must hold it whole.
    const int length = engine::textLength(newName);
    // Every check runs before any UPDATE, so a raised error leaves all films as they were.
    for (int n = 1; n <= FilmFreeCount; ++n) {
        if (!GetFilmFreeIsPerson(n))
            continue;
        const engine::Field *f = films.findField(QStringLiteral("Free%1").arg(n));
        // A person field that holds the new name whole, or has no size, needs no count.
        if (!f || f->size() <= 0 || length <= f->size())
            continue;
        const qint64 holding = recordsql::count(films.session(),
                                                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Free%2 = ?1 COLLATE BINARY")
                                                    .arg(recordsql::tableRef(films))
                                                    .arg(n),
                                                {oldName});
        // A short field only blocks the rename when at least one film actually holds the old name
        // exactly in it.
        if (holding > 0)
            engine::raise(engine::ErrInvalidValue,
                          QStringLiteral("Der neue Name \"%1\" hat %2 Zeichen, das Feld \"%3\" der Filme, in dem "
                                         "der bisherige Name steht, nimmt aber nur %4 Zeichen auf. Die Änderung wurde "
                                         "nicht gespeichert; bitte kürzen Sie den Namen.")
                              .arg(newName)
                              .arg(length)
                              .arg(StripAmpersands(GetFilmFreeLabel(n)))
                              .arg(f->size()));
    }
    int changed = 0;
    // All person fields are rewritten in one transaction; the result adds up what each field's
    // UPDATE reports, so a film holding the name in two fields is counted twice.
    engine::Session::Transaction tx(films.session());
    for (int n = 1; n <= FilmFreeCount; ++n)
        if (GetFilmFreeIsPerson(n))
            changed += recordsql::change(films,
                                         QStringLiteral("UPDATE %1 SET Free%2 = ?1 WHERE Free%2 = ?2 COLLATE BINARY")
                                             .arg(recordsql::tableRef(films))
                                             .arg(n),
                                         {newName, oldName});
    tx.commit();
    return changed;
}

bool LocatePersonByName(engine::Table &persons, const QString &name)
{
    if (!persons.active() || name.isEmpty())
        return false;
    return persons.locate(QStringLiteral("Name"), name);
}

bool InsertPerson(engine::Table &persons, const QString &name)
{
    // Returns false without touching the table when it is closed, read-only or the name is empty.
    if (!persons.active() || persons.readOnly() || name.isEmpty())
        return false;
    // The length check raises before any record is opened, so a long name leaves the table
    // unchanged.
    if (const QString tooLong = PersonNameTooLong(persons, name); !tooLong.isEmpty())
        engine::raise(engine::ErrInvalidValue, tooLong);
    // A pending edit is posted first so the insert does not start on top of it.
    if (inEdit(persons))
        persons.post();
    persons.insert();
    try {
        persons.fieldByName(QStringLiteral("Name"))->setAsString(name);
        persons.post();
    } catch (...) {
        persons.cancel();
        throw;
    }
    return true;
}

// ---- maintenance --------------------------------------------------------------------------

bool ScanPersonPictures(engine::Table &persons, const std::function<bool(const QByteArray &)> &decodes,
                        PictureScanResult *result)
{
    TPictureScanTexts texts;
    texts.waiting = QStringLiteral("Suche nach ungültigen Bitmaps in der Personen-Kartei...");
    texts.pictures = QStringLiteral("Personen-Grafiken");
    texts.openFailed = QStringLiteral("Suche nach Personen mit Grafik fehlgeschlagen, Abfrage lässt sich nicht öffnen!");
    texts.removeFailed = QStringLiteral("Problem beim Zugriff auf die Abfrage!");
    // Records with an undecodable picture are reported by their Name field, with the person file's
    // texts in the dialogs.
    return ScanTablePictures(persons, {QStringLiteral("Name")}, texts, decodes, result);
}

void RepairPersonPrimaryIndex(engine::Table &persons)
{
    // The three texts are shown when the index is missing, when it was rebuilt and when rebuilding
    // failed.
    RepairPrimaryIndexOf(
        persons, 1,
        {QStringLiteral("Der Primärindex der Personentabelle scheint zu fehlen! Tarvo wird nun versuchen, ihn neu "
                        "zu erzeugen..."),
         QStringLiteral("Der Primärindex der Personentabelle wurde erfolgreich neu erzeugt!"),
         QStringLiteral("Der Primärindex der Personentabelle konnte leider nicht automatisch neu erzeugt werden!")});
}

// ---- the person file ----------------------------------------------------------------------

bool ApplyPersonFileChoice(bool own, const QString &fileName, QString &setting)
{
    // An empty setting selects the person file kept with the database.
    if (own) {
        setting.clear();
        return true;
    }
    if (fileName.trimmed().isEmpty()) {
        AppMessage(QStringLiteral("Sie haben keine Personenkartei ausgewählt"), QStringLiteral("Hinweis"));
        return false;
    }
    if (!QFileInfo(fileName).isFile()) {
        AppMessage(QStringLiteral("Die angegebene Personen-Datei existiert nicht!"), QStringLiteral("Fehler"),
                   platform::MessageIcon::Error);
        return false;
    }
    // Stores the path without its three-character extension: "C:/x/Pers.DB" becomes "C:/x/Pers",
    // which PersonBaseFor extends with ".DB" again.
    setting = fileName.left(fileName.size() - 3);
    return true;
}

QString PersonBaseFor(const QString &dbBase, const QString &persDBFile)
{
    // An empty setting or a chosen file that has gone missing falls back to the person file beside
    // the database.
    if (!persDBFile.isEmpty() && QFileInfo::exists(persDBFile + QStringLiteral(".DB")))
        return persDBFile;
    return dbBase + QStringLiteral("DB/Pers");
}

bool ReopenPersonTable(engine::Table &persons)
{
    // The read-only flag is read before closing and set again afterwards, so the reopened table
    // keeps it.
    const bool readOnly = persons.readOnly();
    // A pending edit is posted first; closing would otherwise lose it.
    if (inEdit(persons))
        persons.post();
    persons.close();
    PersBase = PersonBaseFor(DBBase, PersDBFile);
    persons.setTableName(PersBase + QStringLiteral(".DB"));
    persons.setReadOnly(readOnly);
    try {
        persons.open();
    } catch (const engine::EngineError &e) {
        // On failure the table stays closed and the engine's message is shown; PersBase already
        // names the new file.
        AppMessage(e.message(), QStringLiteral("Datenbank-Fehler"), platform::MessageIcon::Error);
        return false;
    }
    return true;
}

// ---- import -------------------------------------------------------------------------------

bool PersonImportSourceValid(const QString &source, const QString &currentTable)
{
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return false;
    const QString a = QFileInfo(source).absoluteFilePath();
    const QString b = currentTable.isEmpty() ? QString() : QFileInfo(currentTable).absoluteFilePath();
    // Importing the open person file into itself is refused; paths compare without regard to case.
    return a.compare(b, Qt::CaseInsensitive) != 0;
}

QString PersonImportCaptionsPath(const QString &source)
{
    // Drops the last two characters and adds "LAB": "Pers.DB" becomes "Pers.LAB".
    return source.left(source.size() - 2) + QStringLiteral("LAB");
}

QStringList ReadPersonCaptions(const QString &captionsPath)
{
    QFile f(captionsPath);
    // A missing or unreadable captions file gives an empty list, which callers can answer with
    // MissingCaptionsMessage.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = f.readAll().split('\n');
    auto line = [&](int i) {
        // Lines past the end of the file read as empty and then take the default caption.
        QByteArray l = i < lines.size() ? lines[i] : QByteArray();
        if (l.endsWith('\r'))
            l.chop(1);
        return platform::fromCp1252(l);
    };
    QStringList captions;
    // The first six lines are the captions of Free1 to Free6.
    for (int i = 0; i < 6; ++i)
        captions << line(i);
    captions << line(7); // line 7 holds the file-link flags
    // Seven captions result in all, each empty one replaced by the default caption of its field
    // number.
    for (int i = 0; i < captions.size(); ++i)
        if (captions[i].isEmpty())
            captions[i] = DefaultFreeCaption(i + 1);
    return captions;
}

QString MissingCaptionsMessage(const QString &captionsPath)
{
    return QStringLiteral("Die Datei ") + captionsPath + QStringLiteral(" mit den Beschriftungen zu den freien ")
        + QStringLiteral("Feldern der Quelldatei fehlt, die Beschriftungen können hier daher nicht ")
        + QStringLiteral("angezeigt werden. Der Import ist aber dennoch möglich.");
}

bool PersonImportRowChecked(const QString &caption)
{
    const QString u = caption.toUpper();
    // Rows whose caption still starts with "Free" or "Frei" in any letter case start unchecked:
    // "Freies Feld 3" is off, "Ort" is on.
    return !u.startsWith(QLatin1String("FREE")) && !u.startsWith(QLatin1String("FREI"));
}

PersonValues MergePerson(const PersonValues &source, const PersonValues &target, bool exists,
                         const PersonImportOptions &o)
{
    // A new person, or Overwrite mode, lets source values replace target values; otherwise only
    // empty target values are filled.
    const bool overwrite = !exists || o.mode == PersonImportMode::Overwrite;
    PersonValues r = exists ? target : PersonValues{};
    // The MF value is always taken from the source.
    r.mf = source.mf;
    if (o.grafik && (overwrite || r.grafik.isEmpty()))
        r.grafik = source.grafik;
    if (o.memo) {
        if (overwrite || r.memo.isEmpty())
            r.memo = source.memo;
        else if (r.memo != source.memo && !source.memo.isEmpty())
            r.memo = r.memo + QStringLiteral("\r\rErgänzung durch Import:\r") + source.memo;
    }
    // Running from the last row down and prepending each line leaves the lines at the top of the
    // memo in field order, Free1 first.
    for (int n = 6; n >= 0; --n) {
        const QString &value = source.free[size_t(n)];
        if (!o.rowOn[size_t(n)] || value.isEmpty())
            continue;
        // Example: caption "&Ort" and value "Berlin" give the line "Ort: Berlin" ending in a
        // carriage return.
        const QString line = StripAmpersands(o.caption[size_t(n)]) + QStringLiteral(": ") + value + u'\r';
        const int m = o.target[size_t(n)];
        if (m == PersonImportMemoTarget) {
            r.memo = line + r.memo;
            continue;
        }
        // A target outside 0 to 6 that is not the memo target drops the value.
        if (m < 0 || m > 6)
            continue;
        QString &field = r.free[size_t(m)];
        if (field == value)
            continue;
        // A target field already holding another value keeps it unless overwriting; the source
        // value then goes to the memo as a captioned line, e.g. "Ort: Berlin" when the field holds
        // "Hamburg".
        if (overwrite || field.isEmpty())
            field = value;
        else
            r.memo = line + r.memo;
    }
    return r;
}

namespace {
PersonValues readValues(const engine::DataSet &t)
{
    PersonValues v;
    auto text = [&](const QString &name) {
        // A field missing from the table reads as an empty string, so tables with fewer fields
        // still merge.
        const engine::Field *f = t.findField(name);
        return f ? f->asString() : QString();
    };
    v.mf = text(QStringLiteral("MF"));
    for (int n = 0; n < 7; ++n)
        v.free[size_t(n)] = text(QStringLiteral("Free%1").arg(n + 1));
    v.memo = text(QStringLiteral("Memo"));
    if (const engine::Field *g = t.findField(QStringLiteral("Grafik")))
        v.grafik = g->isNull() ? QByteArray() : g->asBytes();
    return v;
}

void writeText(engine::DataSet &t, const QString &name, const QString &value)
{
    engine::Field *f = t.findField(name);
    if (!f || f->asString() == value)
        return;
    // An empty value clears the field to null rather than storing an empty string; an unchanged
    // value is not written at all.
    if (value.isEmpty())
        f->clear();
    else
        f->setAsString(value);
}
} // namespace

int ImportPersons(engine::Table &source, engine::Table &target, const PersonImportOptions &o)
{
    // A pending change on the target is posted before the loop takes over its cursor.
    if (inEdit(target))
        target.post();
    int written = 0;
    // Controls stay disabled during the loop and are enabled again on both the normal and the
    // failing way out.
    target.disableControls();
    try {
        // Every written person is in one transaction; commit is reached only after each source row
        // has been posted.
        engine::Session::Transaction tx(target.session());
        for (source.first(); !source.eof(); source.next()) {
            const QString name = source.fieldByName(QStringLiteral("Name"))->asString();
            // Source rows without a name are skipped: a name is the only key used to match
            // persons.
            if (name.isEmpty())
                continue;
            // Locating also moves the target cursor, so readValues(target) and the edit below work
            // on the found person.
            const bool exists = LocatePersonByName(target, name);
            if (exists && o.mode == PersonImportMode::Skip)
                continue;
            const PersonValues merged = MergePerson(readValues(source), exists ? readValues(target) : PersonValues{},
                                                    exists, o);
            if (exists) {
                target.edit();
            } else {
                target.insert();
                // A new record takes the source name; an existing one keeps its own spelling.
                target.fieldByName(QStringLiteral("Name"))->setAsString(name);
            }
            writeText(target, QStringLiteral("MF"), merged.mf);
            for (int n = 0; n < 7; ++n)
                writeText(target, QStringLiteral("Free%1").arg(n + 1), merged.free[size_t(n)]);
            writeText(target, QStringLiteral("Memo"), merged.memo);
            if (engine::Field *g = target.findField(QStringLiteral("Grafik"))) {
                // A null picture is read as empty bytes so it compares equal to an empty merged
                // picture and is not rewritten.
                const QByteArray old = g->isNull() ? QByteArray() : g->asBytes();
                if (old != merged.grafik) {
                    if (merged.grafik.isEmpty())
                        g->clear();
                    else
                        g->setAsBytes(merged.grafik);
                }
            }
            target.post();
            ++written;
        }
        tx.commit();
    } catch (...) {
        // A failure cancels the open record and rethrows; the transaction is left without a
        // commit.
        if (inEdit(target))
            target.cancel();
        target.enableControls();
        throw;
    }
    target.enableControls();
    // The count includes both new and changed persons, but not skipped ones.
    return written;
}

/*
 * Turns edits to the person fields of a film card into changes in the person table.
 * PlanPersonChanges asks the user through callbacks, field by field, and only gathers new names
 * and renames into a PersonPlan. ApplyPersonPlan then checks and writes that plan, optionally
 * carrying renames into the films table. The callers must check plan.aborted before applying. The
 * remaining functions read names for lookup, listing and completion.
 */
#include "data/filmpersons.h"

#include "data/filmcard.h"
#include "data/persons.h"
#include "data/recordsql.h"
#include "engine/engineerror.h"
#include "engine/session.h"
#include "engine/sqlutil.h"
#include "engine/table.h"
#include "platform/modalresult.h"

PersonPlan PlanPersonChanges(const QList<PersonFieldEntry> &fields,
                             const std::function<bool(const QString &)> &isPerson,
                             const std::function<int(const QString &, const QString &, const QString &)> &askRename,
                             const std::function<int(const QString &, const QString &)> &askNew)
{
    PersonPlan plan;
    // These are names the user refused to add, so the same name is not asked about twice.
    QStringList declined;
    for (const PersonFieldEntry &f : fields) {
        switch (ClassifyPersonName(f.name, f.oldName, isPerson)) {
        case PersonCheck::Nothing:
            break;
        case PersonCheck::AskRename:
            // Rename records the name pair and the field number. New person adds the name once.
            // Only-field changes nothing. Any other answer aborts and returns the partial plan.
            switch (askRename(f.caption, f.oldName, f.name)) {
            case prcRename:
                plan.renames.append({f.oldName, f.name});
                plan.renamedFields.append(f.nr);
                break;
            case prcNewPerson:
                if (!plan.newPersons.contains(f.name))
                    plan.newPersons.append(f.name);
                break;
            case prcOnlyField:
                break;
            default:
                plan.aborted = true;
                return plan;
            }
            break;
        case PersonCheck::AskNew: {
            // The user is not asked when the field is already answered, the name was declined, or
            // it is already planned: two fields naming the same new person bring one question.
            if (f.answered || declined.contains(f.name) || plan.newPersons.contains(f.name))
                break;
            const int r = askNew(f.caption, f.name);
            if (r == mrYes) {
                plan.newPersons.append(f.name);
            } else if (r == mrNo) {
                declined.append(f.name);
            } else {
                plan.aborted = true;
                return plan;
            }
            break;
        }
        }
    }
    return plan;
}

bool PersonExists(const engine::Table &persons, const QString &name)
{
    // COLLATE BINARY makes this an exact, case-sensitive match.
    return recordsql::count(persons.session(),
                            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Name = ?1 COLLATE BINARY")
                                .arg(recordsql::tableRef(persons)),
                            {name})
        > 0;
}

void InsertPersonName(const engine::Table &persons, const QString &name)
{
    // Whole or not at all, and never a second person that differs only in
    // letter case.
    if (const QString tooLong = PersonNameTooLong(persons, name); !tooLong.isEmpty())
        engine::raise(engine::ErrInvalidValue, tooLong);
    if (PersonNameTaken(persons, name, QString()))
        engine::raise(engine::ErrKeyViolation, DuplicatePersonMessage);
    recordsql::change(persons, QStringLiteral("INSERT INTO %1 (Name) VALUES (?1)").arg(recordsql::tableRef(persons)),
                      {name});
}

void ApplyPersonPlan(const engine::Table &persons, const PersonPlan &plan, const engine::Table *films)
{
    // Names already present exactly are skipped; the others may still raise in InsertPersonName,
    // leaving earlier inserts done.
    for (const QString &n : plan.newPersons)
        if (!PersonExists(persons, n))
            InsertPersonName(persons, n);
    // All renames are checked before any UPDATE, so one bad name stops every rename.
    for (const auto &r : plan.renames) {
        // The person card's own checks: the whole name, and no other person
        // of that name in any letter case.
        if (const QString tooLong = PersonNameTooLong(persons, r.second); !tooLong.isEmpty())
            engine::raise(engine::ErrInvalidValue, tooLong);
        if (PersonNameTaken(persons, r.second, r.first))
            engine::raise(engine::ErrKeyViolation, DuplicatePersonMessage);
    }
    for (const auto &r : plan.renames)
        recordsql::change(persons,
                          QStringLiteral("UPDATE %1 SET Name = ?2 WHERE Name = ?1 COLLATE BINARY")
                              .arg(recordsql::tableRef(persons)),
                          {r.first, r.second});
    // Without a films table, renames change only the person table.
    if (films)
        for (const auto &r : plan.renames)
            PropagatePersonRename(*films, r.first, r.second);
}

QStringList PersonNames(const engine::Table &persons)
{
    engine::Stmt st(persons.session().handle(),
                    QStringLiteral("SELECT Name FROM %1 WHERE Name IS NOT NULL ORDER BY Name")
                        .arg(recordsql::tableRef(persons)));
    QStringList r;
    while (st.step() == SQLITE_ROW)
        r << st.text(0);
    return r;
}

QString CompletePersonName(const engine::Table &persons, const QString &text)
{
    if (text.isEmpty())
        return {};
    QString pattern = text;
    // Backslashes are escaped first so that the escapes added for % and _ are not doubled: "50%"
    // becomes "50\%", then the pattern "50\%%".
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // This returns the first name in sort order that starts with the text but is not the text
    // itself; SQLite's LIKE ignores ASCII case.
    return recordsql::scalar(persons.session(),
                             QStringLiteral("SELECT Name FROM %1 WHERE Name LIKE ?1 ESCAPE '\\' AND Name <> ?2 "
                                            "ORDER BY Name LIMIT 1")
                                 .arg(recordsql::tableRef(persons)),
                             {pattern + QLatin1Char('%'), text})
        .toString();
}

/*
 * Two repair steps for any table: rebuilding a missing primary index while telling the user before
 * and after, and scanning a table's pictures to clear those that do not decode.
 * RepairPrimaryIndexOf guards itself with a flag kept for the whole file, because the rebuild
 * reopens the table and opening runs this step again. ScanTablePictures first reads every non-NULL
 * picture with its key, then clears the failing ones by key in one transaction, and finally
 * reports the counts. Its wait box is always closed before any message box appears.
 */
#include "data/tablerepair.h"

#include "app/appmessage.h"
#include "data/recordsql.h"
#include "data/tabletools.h"
#include "engine/engineerror.h"
#include "engine/session.h"
#include "engine/sqlutil.h"
#include "engine/table.h"

#include <QScopedValueRollback>

#include <sqlite3.h>

namespace {
// Set only while a rebuild runs; a nested call during that time returns false and leaves the table
// alone.
bool g_repairing = false;
} // namespace

bool RepairPrimaryIndexOf(engine::Table &table, int keyFields, const TIndexRepairTexts &texts, engine::Table *second)
{
    // The rebuild reopens the table, which runs this step again: never twice.
    if (g_repairing || !table.active() || HasPrimaryIndex(table))
        return !g_repairing && table.active();
    // The guard returns false while repairing or for a closed table, and true for an open table
    // that already has its index. The rollback resets the flag on every exit, thrown or not.
    const QScopedValueRollback<bool> repairing(g_repairing, true);
    AppMessage(texts.missing, QStringLiteral("Nicht-schwerer Fehler"), platform::MessageIcon::Information);
    // A second table, when given, open and distinct from the first, is closed for the rebuild and
    // reopened afterwards, whether or not the rebuild worked.
    const bool secondOpen = second && second != &table && second->active();
    if (secondOpen)
        second->close();
    QString engineMessage;
    try {
        RebuildPrimaryIndex(table, keyFields);
    } catch (const engine::EngineError &e) {
        // An engine failure is kept as text and added to the failure report instead of escaping;
        // other exceptions still propagate.
        engineMessage = e.message();
    }
    if (secondOpen) {
        try {
            // A failed reopen of the second table is swallowed; the report below speaks only of
            // the rebuilt table.
            second->open();
        } catch (const engine::EngineError &) {
        }
    }
    // Success needs both conditions: no engine error, and the index actually present afterwards.
    const bool ok = engineMessage.isEmpty() && HasPrimaryIndex(table);
    if (ok)
        AppMessage(texts.rebuilt, QStringLiteral("Erfolg"), platform::MessageIcon::Information);
    else
        AppMessage(texts.failed + (engineMessage.isEmpty() ? QString() : QStringLiteral("\r") + engineMessage),
                   QStringLiteral("Datenbank-Fehler"), platform::MessageIcon::Error);
    return ok;
}

bool ScanTablePictures(engine::Table &table, const QStringList &keyFields, const TPictureScanTexts &texts,
                       const std::function<bool(const QByteArray &)> &decodes, PictureScanResult *result)
{
    PictureScanResult r;
    // The Report guard copies the counts to result on every return, early ones included, so the
    // caller sees how far the scan got.
    struct Report {
        PictureScanResult &r;
        PictureScanResult *out;
        ~Report()
        {
            if (out)
                *out = r;
        }
    } report{r, result};
    if (!table.active())
        return false;
    // A pending edit is posted first, so the scan and any update see the stored row.
    if (engine::editingState(&table))
        table.post();
    platform::userDialogs().beginProgress(texts.waiting, QString());
    // The wait box goes before any box that reports: it would cover it.
    struct End {
        bool waiting = true;
        // Calling close a second time does nothing, so the destructor ends the wait box only when
        // no earlier path has already done so.
        void close()
        {
            if (waiting)
                platform::userDialogs().endProgress();
            waiting = false;
        }
        ~End() { close(); }
    } end;
    auto internalError = [&end](const QString &text) {
        end.close();
        AppMessage(text, QStringLiteral("Interner Fehler"), platform::MessageIcon::Error);
    };
    QList<QVariantList> invalid;
    {
        QStringList columns;
        for (const QString &k : keyFields)
            columns << u'"' + k + u'"';
        std::unique_ptr<engine::Stmt> st;
        try {
            st = std::make_unique<engine::Stmt>(table.session().handle(),
                                                QStringLiteral("SELECT %1, Grafik FROM %2 WHERE Grafik IS NOT NULL")
                                                    .arg(columns.join(QStringLiteral(", ")), recordsql::tableRef(table)));
        } catch (const engine::EngineError &) {
            internalError(texts.openFailed);
            return false;
        }
        // The picture is the column that follows all the key columns.
        const int pictureColumn = int(keyFields.size());
        QList<engine::FieldType> types;
        for (const QString &k : keyFields) {
            const engine::Field *f = table.findField(k);
            // Key values are read with the field's own type so they match when bound back into the
            // update; a field that is not found is read as String.
            types << (f ? f->dataType() : engine::FieldType::String);
        }
        int rc = SQLITE_ROW;
        while ((rc = st->step()) == SQLITE_ROW) {
            const QByteArray bytes = st->column(pictureColumn, engine::FieldType::Graphic).toByteArray();
            ++r.checked;
            if (!decodes(bytes)) {
                ++r.invalid;
                QVariantList key;
                for (int i = 0; i < pictureColumn; ++i)
                    key << st->column(i, types[i]);
                invalid << key;
            }
            platform::userDialogs().progressText(QString::number(r.checked) + QStringLiteral(" Grafiken geprüft."));
        }
        if (rc != SQLITE_DONE) {
            internalError(QStringLiteral("Problem beim Zugriff auf die Abfrage!"));
            return false;
        }
    }
    if (!invalid.isEmpty()) {
        QStringList terms;
        for (int i = 0; i < keyFields.size(); ++i)
            terms << QStringLiteral("\"%1\" = ?%2 COLLATE BINARY").arg(keyFields[i]).arg(i + 1);
        const QString sql = QStringLiteral("UPDATE %1 SET Grafik = NULL WHERE %2")
                                .arg(recordsql::tableRef(table), terms.join(QStringLiteral(" AND ")));
        // All or nothing: a failure leaves every picture where it was.
        try {
            engine::Session::Transaction tx(table.session());
            int removed = 0;
            for (const QVariantList &key : invalid)
                removed += recordsql::change(table, sql, key);
            tx.commit();
            // The count is stored only after the commit, so a failed removal leaves r.removed at
            // 0.
            r.removed = removed;
        } catch (const engine::EngineError &) {
            internalError(texts.removeFailed);
        }
        // The table is refreshed only when rows were cleared, so its open view drops the cleared
        // pictures.
        if (r.removed)
            table.refresh();
    }
    end.close();
    // The closing report appears even after a failed removal, and then shows 0 deleted.
    AppMessage(QStringLiteral("Es wurden ") + QString::number(r.checked) + u' ' + texts.pictures
                   + QStringLiteral(" überprüft, ") + QStringLiteral("davon wurden ") + QString::number(r.invalid)
                   + QStringLiteral(" als ungültig erkannt und ") + QString::number(r.removed)
                   + QStringLiteral(" erfolgreich gelöscht!"),
               QStringLiteral("Fertig"), platform::MessageIcon::Information);
    // True only when at least one picture was cleared; invalid pictures whose removal failed give
    // false.
    return r.removed > 0;
}

/*
 * Runs the table, list and attachment exports. Each shows its options dialog and hooks the
 * code-page question into the options. It reads from a copy of the shown query when one is made,
 * and hands everything to the matching exporter. A failure with a text ends in an error box. Table
 * and list exports run inside a MediaFilterScope that gets the media filter (or an empty one) and
 * TableQuestion for the duration of the export.
 */
#include "windows/exchange/exportcommands.h"

#include "app/settings.h"
#include "dbui/dbgrid.h"
#include "engine/engineerror.h"
#include "engine/query.h"
#include "exchange/exportsource.h"
#include "kit/inpboxmetal.h"
#include "kit/msgboxmetal.h"
#include "kit/presenter.h"
#include "windows/exchange/tdanhexport.h"
#include "windows/exchange/tdlistexport.h"
#include "windows/exchange/tdtabexport.h"
#include "windows/main/mediafilterscope.h"


#include <memory>
#include <optional>

namespace {

const QString TableQuestion = QStringLiteral(
    "Wollen Sie die gefilterte Tabelle exportieren (\"Ja\"), oder die vollständige Medientabelle (\"Nein\")?");

// Returns ok unchanged, so callers can pass the exporter's result straight through.
bool report(bool ok, const QString &error)
{
    // A failure without a text is the user's own cancel.
    if (!ok && !error.isEmpty())
        ShowMetalMessage(QStringLiteral("Fehler"), error, true);
    return ok;
}

// Values the chosen code page cannot hold are never turned into '?' unseen:
// the user chooses UTF-8 instead, the '?', or no file.
ExportLossChoice askLosses(const ExportLosses &losses)
{
    // The count picks singular or plural ("3 Werte enthalten", "1 Wert enthält"). The first lossy
    // value is cut to 200 characters, so a long memo does not flood the box.
    const QString text =
        QStringLiteral("%1 %2 Zeichen, die der gewählte Zeichensatz nicht darstellen kann, zuerst:\r\"%3\"\r"
                       "Im gewählten Zeichensatz stünde an ihrer Stelle ein \"?\".\r\r"
                       "Soll die Datei stattdessen im Zeichensatz UTF-8 geschrieben werden, der alle Zeichen "
                       "enthält (\"Ja\"), oder mit \"?\" an Stelle dieser Zeichen (\"Nein\")?")
            .arg(losses.values)
            .arg(losses.values == 1 ? QStringLiteral("Wert enthält") : QStringLiteral("Werte enthalten"))
            .arg(losses.first.left(200));
    switch (kit::messageBox(text, QStringLiteral("Zeichensatz"), kit::MsgButtons::YesNoCancel,
                            kit::BoxIcon::Question)) {
    case mrYes: return ExportLossChoice::Utf8;
    case mrNo: return ExportLossChoice::Replace;
    // Cancel, or closing the box, means no file is written.
    default: return ExportLossChoice::Cancel;
    }
}

// The source to read: the set itself, or the copy of a shown query.
struct SourceCopy {
    std::unique_ptr<engine::Query> copy;
    engine::DataSet *set = nullptr;
    QString error;

    explicit SourceCopy(engine::DataSet &shown)
    {
        try {
            // ExportQueryCopy returns null when no copy is made, and the shown set is then read
            // directly. A failing copy leaves set null with a readable error, which the callers
            // report.
            copy = ExportQueryCopy(shown);
            set = copy ? copy.get() : &shown;
        } catch (const engine::EngineError &e) {
            error = ExportReadErrorText(e.message());
        }
    }
};

// Runs the dialog of an export; its options when it was closed with OK.
template <class Dialog, class Run>
auto chosenOptions(QWidget *owner, Run run) -> std::optional<decltype(std::declval<Dialog &>().Options())>
{
    // The dialog lives only for this call. run says whether it ended with OK, and Options() is
    // read before the dialog is destroyed.
    std::unique_ptr<Dialog> dlg(CreateForm<Dialog>(owner));
    if (!run(*dlg))
        return std::nullopt;
    return dlg->Options();
}

} // namespace

QList<ExportColumn> ExportColumnsOf(const dbui::DbGrid &grid)
{
    QList<ExportColumn> out;
    // The third value is true for a column that is invisible or narrower than one pixel, so a
    // column dragged to zero width counts as hidden too.
    for (int c = 0; c < grid.columnCount(); ++c)
        out.append({grid.columns().at(c).fieldName, grid.gridModel()->columnTitle(c),
                    !grid.columns().at(c).visible || grid.gridColumnWidth(c) < 1});
    return out;
}

bool ExecTableExport(QWidget *owner, engine::DataSet &set, const dbui::DbGrid &grid, ExportSource source,
                     const TableExportContext &context, const MediaFilter &mediaFilter)
{
    auto options = chosenOptions<TDTabExport>(owner, [&](TDTabExport &d) {
        d.SetWebSearchAvailable(bool(context.webSearchLinks));
        // The film option is offered only for the media grid with films in the context, and
        // web-search links only when the context can build them.
        return ExecTabExportDialog(d, source == ExportSource::MediaGrid && context.films);
    });
    if (!options)
        return false;
    options->askLosses = askLosses;
    SourceCopy src(set);
    if (!src.set)
        return report(false, src.error);
    // Only the media grid takes the media filter; every other source gets an empty filter.
    MediaFilterScope filter(*src.set, source == ExportSource::MediaGrid ? mediaFilter : MediaFilter(),
                            TableQuestion);
    QString error;
    return report(ExportTable(*src.set, ExportColumnsOf(grid), source, *options, context, &error), error);
}

bool ExecListExport(QWidget *owner, engine::DataSet &set, bool isStandardList, bool isFilmList, bool singleLine,
                    const ListExportContext &context, const MediaFilter &mediaFilter, int filterMinutes)
{
    auto options = chosenOptions<TDListExport>(owner, [](TDListExport &d) { return ExecListExportDialog(d); });
    if (!options)
        return false;
    options->askLosses = askLosses;
    SourceCopy src(set);
    if (!src.set)
        return report(false, src.error);
    // Only a standard list that is not a film list takes the media filter.
    MediaFilterScope filter(*src.set, isStandardList && !isFilmList ? mediaFilter : MediaFilter(), TableQuestion);
    // The filter minutes enter the heading only when the filter was applied; otherwise -1 is
    // passed.
    QString heading = ListExportHeading(isStandardList, isFilmList, DBBase, filter.applied() ? filterMinutes : -1);
    // Cancelling the heading box does not stop the export; it only clears the heading.
    if (!MetalInputBox(QStringLiteral("Liste exportieren"),
                       QStringLiteral("Der folgende Text wird als \\BÜberschrift\\b über die Liste gesetzt:"), heading))
        heading = QString(); // the file stays empty
    QString error;
    return report(ExportList(*src.set, isStandardList, isFilmList, *options, singleLine, heading, context, &error), error);
}

bool ExecAttachmentExport(QWidget *owner, AttachmentKind kind, engine::DataSet &record,
                          const AttachmentExportContext &context,
                          const std::function<void(QString &caption, QStringList &films)> &personFilms)
{
    auto options = chosenOptions<TDAnhExport>(owner, [&](TDAnhExport &d) {
        // Person films are offered only for a person attachment, and only when a callback to
        // collect them was given.
        return ExecAnhExportDialog(d, kind == AttachmentKind::Film, kind == AttachmentKind::Person && personFilms);
    });
    if (!options)
        return false;
    options->askLosses = askLosses;
    // The context is copied, so the person's films go into this export only and the caller's
    // context stays untouched.
    AttachmentExportContext ctx = context;
    // The callback fills the films' caption and list only when the user asked for them in the
    // dialog.
    if (options->personFilms && personFilms)
        personFilms(ctx.filmsCaption, ctx.films);
    QString error;
    return report(ExportAttachment(kind, record, *options, ctx, &error), error);
}

/*
 * Turns each record of a data set into fixed-width text lines for the list export. ExportList
 * measures the widest record number, writes the heading and an empty line, and hands every record
 * to a ListWriter. The ListWriter gathers the one film of a film list, or up to five films of a
 * medium, asks ListLayoutOf for the column widths and writes one line, or two for two-line media
 * lists. Films come from the record itself or are located in the context's film table, whose
 * cursor ExportList puts back afterwards.
 */
#include "exchange/listexport.h"

#include "data/categories.h"
#include "engine/dataset.h"
#include "engine/field.h"
#include "exchange/exportoutput.h"
#include "exchange/exportsource.h"
#include "exchange/filmtext.h"

#include <QDir>

namespace {

// One film column of a line. A default Film has exists false and marks an empty slot, which still
// takes its width. titleOnly is the title without its subtitle, used when the joined title would
// leave too little room.
struct Film {
    bool exists = false;
    QString title;    // with the subtitle as the layout asks
    QString titleOnly;
    QString extra;
};

QString str(engine::DataSet &s, const char *name)
{
    engine::Field *f = s.findField(QLatin1String(name));
    return f ? f->asString() : QString();
}

bool flag(engine::DataSet &s, const char *name)
{
    engine::Field *f = s.findField(QLatin1String(name));
    return f && f->asBoolean();
}

// Nr, else KassNr, else 0 when the set has neither field.
int recordNumber(engine::DataSet &s)
{
    engine::Field *f = s.findField(QStringLiteral("Nr"));
    if (!f)
        f = s.findField(QStringLiteral("KassNr"));
    return f ? f->asInteger() : 0;
}

// The same fields as recordNumber, but as a column index so that values can be read by row; -1
// when neither field exists.
int numberIndex(engine::DataSet &s)
{
    engine::Field *f = s.findField(QStringLiteral("Nr"));
    if (!f)
        f = s.findField(QStringLiteral("KassNr"));
    return f ? f->index() : -1;
}

class ListWriter
{
public:
    // singleLine is forced on for film lists, so every film-list record takes one line whatever
    // the caller passed.
    ListWriter(ExportOutput &out, engine::DataSet &set, bool standard, bool filmList, const ListExportOptions &opt,
               bool singleLine, const ListExportContext &ctx, int extraDigits)
        : out(out), set(set), standard(standard), filmList(filmList), opt(opt),
          singleLine(filmList || singleLine), ctx(ctx), extraDigits(extraDigits)
    {
    }

    void record();

private:
    Film filmFrom(engine::DataSet &f) const;
    bool locateFilm(const QString &kind, int nr, int filmNr) const;
    Film film(const QString &kind, int nr, int k);

    ExportOutput &out;
    engine::DataSet &set;
    bool standard, filmList;
    const ListExportOptions &opt;
    bool singleLine;
    const ListExportContext &ctx;
    int extraDigits;
};

Film ListWriter::filmFrom(engine::DataSet &f) const
{
    Film film;
    film.exists = true;
    QString title = str(f, "Titel");
    const QString subtitle = str(f, "Untertitel");
    // When Frei is set the title is lower-cased, and the lower-cased form goes into both title and
    // titleOnly.
    if (flag(f, "Frei"))
        title = title.toLower();
    film.titleOnly = title;
    // Only two-line media lists without an extra column show the bare title; every other layout
    // joins title and subtitle through FilmTitleText.
    film.title = (!singleLine && opt.extra == lecNone) ? title : FilmTitleText(title, subtitle);
    if (opt.extra == lecPlayTime) {
        engine::Field *len = f.findField(QStringLiteral("Len"));
        film.extra = FilmPlayTimeText(len ? len->asInteger() : 0, flag(f, "LP"), flag(f, "MW"), ctx.playTimeFormat);
    } else if (opt.extra == lecCategory) {
        const QString code = str(f, "Kateg");
        // An empty category code passes a null character to KategCharToIndex.
        const int k = KategCharToIndex(code.isEmpty() ? QChar() : code.at(0));
        film.extra = k <= ctx.categories.size() ? ctx.categories.at(k - 1).name : QString();
    }
    return film;
}

bool ListWriter::locateFilm(const QString &kind, int nr, int filmNr) const
{
    // False when there is no active film table. Locating moves the film table's cursor, which
    // ExportList restores after the export.
    return ctx.films && ctx.films->active()
           && ctx.films->locate(QStringLiteral("Medium;KassNr;FilmNr"), {kind, nr, filmNr});
}

// In a film list the set itself holds film rows: a standard list reads them directly, and a query
// result is matched to the film table by Medium, number and FilmNr. In a media list, film k of the
// medium is looked up in the film table, and a slot whose film is not found stays empty.
Film ListWriter::film(const QString &kind, int nr, int k)
{
    if (filmList) {
        if (standard)
            return filmFrom(set);
        engine::Field *fnr = set.findField(QStringLiteral("FilmNr"));
        if (fnr && locateFilm(kind, nr, fnr->asInteger()))
            return filmFrom(*ctx.films);
        // A query without the film table at hand: the record itself.
        return ctx.films ? Film{} : filmFrom(set);
    }
    return locateFilm(kind, nr, k) ? filmFrom(*ctx.films) : Film{};
}

void ListWriter::record()
{
    // Cut to six characters, which fits both the 7-wide kind field of single-line lines and the
    // 6-wide one that starts the second line of two-line lists.
    const QString kind = str(set, "Medium").left(6);
    const int nr = recordNumber(set);
    int filmSlots = 1;
    QList<Film> films;
    if (filmList) {
        films.append(film(kind, nr, 1));
    } else {
        for (int k = 1; k <= 5; ++k)
            films.append(film(kind, nr, k));
        // All five slots are looked up first, so that ListFilmSlots can ask about any of them when
        // no stored column count applies.
        filmSlots = ListFilmSlots(ctx.listColumns, [&](int n) { return films.at(n - 1).exists; });
    }
    // Example: a film list of length 80 with a category column and no extra digits gets N 11, S 1
    // and T 80-11-1+1 = 69. E is 17 since T > 60, and T becomes 69-18 = 51, so 7 kind + 3 number +
    // 1 + 51 title + 1 + 17 category = 80.
    const ListLayout lay = ListLayoutOf(opt.lineLength, singleLine, filmList, filmSlots, opt.extra, extraDigits);
    const int T = lay.titleWidth;

    QString line;
    // Single-line: the kind on the left and the number right-aligned in 3 + extraDigits. Two-line:
    // the number right-aligned in 4 + extraDigits, then two blanks.
    if (singleLine)
        line = FitToWidth(kind, 7, false) + FitToWidth(QString::number(nr), 3 + extraDigits, true);
    else
        line = FitToWidth(QString::number(nr), 4 + extraDigits, true) + QStringLiteral("  ");
    for (int k = 0; k < filmSlots; ++k) {
        line += QLatin1Char(' ');
        const Film &f = films.at(k);
        if (!f.exists) {
            line += QString(T, QLatin1Char(' '));
            continue;
        }
        // The subtitle is dropped only when the joined title overflows T and the bare title leaves
        // fewer than six places to spare; otherwise the joined title is cut to T. Example with T
        // 20: a 12-character title keeps the start of its subtitle, while a 16-character one shows
        // the title alone.
        const bool tooLong = f.title.size() > T && f.titleOnly.size() + 6 > T;
        line += FitToWidth(tooLong ? f.titleOnly : f.title, T, false);
    }
    // Single-line media lists consist of the titles alone; no extra column is written for them.
    if (!filmList && singleLine) {
        out.writeLine(line);
        return;
    }
    // The titles go out as the first line. The second line starts with the kind under the number,
    // 6 + extraDigits wide to match the number and two blanks above, and it is written even when
    // there is no extra column.
    if (!filmList) {
        out.writeLine(line);
        line = FitToWidth(kind, 6 + extraDigits, false);
    }
    if (opt.extra != lecNone) {
        for (int k = 0; k < filmSlots; ++k) {
            const Film &f = films.at(k);
            if (filmList) {
                // In film lists only an existing film adds its extra, and play times are
                // right-aligned.
                if (f.exists)
                    line += QLatin1Char(' ') + FitToWidth(f.extra, lay.extraWidth, opt.extra == lecPlayTime);
            } else {
                // A missing film keeps its place, so the columns stay under their titles.
                line += QLatin1Char(' ') + FitToWidth(f.exists ? f.extra : QString(), T, false);
            }
        }
    }
    out.writeLine(line);
}

} // namespace

// N holds the number columns and the blank after them, and each slot takes a blank plus T, so T =
// (L - N - S + 1) / S, rounded down. Example: a two-line media list of length 80 with 3 slots gets
// N 7 and T = (80-7-3+1)/3 = 23.
ListLayout ListLayoutOf(int lineLength, bool singleLine, bool filmList, int filmSlots, int extra, int extraDigits)
{
    ListLayout l;
    l.numberWidth = ((filmList || singleLine) ? 11 : 7) + extraDigits;
    l.filmSlots = filmList ? 1 : qMax(1, filmSlots);
    l.titleWidth = (lineLength - l.numberWidth - l.filmSlots + 1) / l.filmSlots;
    if (filmList && extra != lecNone) {
        l.extraWidth = 10;
        if (extra == lecCategory && l.titleWidth > 60)
            l.extraWidth = 17;
        // Narrow lines keep a 7-wide extra column.
        if (l.titleWidth < 25)
            l.extraWidth = 7;
        l.titleWidth -= l.extraWidth + 1;
    }
    // A very short line can make T negative; it is held at 0, so FitToWidth and QString(T, ' ')
    // never get a negative width.
    l.titleWidth = qMax(0, l.titleWidth);
    return l;
}

QString ListExportHeading(bool isStandardList, bool isFilmList, const QString &dbFolder, int filterMinutes)
{
    const QString folder = QDir::toNativeSeparators(dbFolder);
    if (!isStandardList)
        return QStringLiteral("Abfrageergebnisse (Datei: ") + folder + QLatin1Char(')');
    QString h = (isFilmList ? QStringLiteral("Liste der Filme in ") : QStringLiteral("Liste der Medien in ")) + folder;
    // filterMinutes 0 still adds the clause; only negative values mean no filter.
    if (filterMinutes >= 0)
        h += QStringLiteral(" mit mind. %1 Minuten freiem Bereich").arg(filterMinutes);
    return h;
}

bool ExportList(engine::DataSet &set, bool isStandardList, bool isFilmList, const ListExportOptions &options,
                bool singleLine, const QString &heading, const ListExportContext &context, QString *error)
{
    const ExportCharset charset = options.dosCharset ? ExportCharset::Dos : ExportCharset::Windows;
    // A null heading still goes through RunExport, so the target becomes an empty file. No loss
    // question is passed, since nothing is written.
    if (heading.isNull())
        return RunExport(options.fileName, charset, {}, [](ExportOutput &) { return true; }, error);
    // The film table's position is saved because locating films moves its cursor; it is put back
    // at the end if the bookmark is still valid.
    const engine::Bookmark filmHere = context.films && context.films->active() && !context.films->isEmpty()
                                          ? context.films->bookmark()
                                          : engine::InvalidBookmark;
    const bool ok = RunExport(options.fileName, charset, options.askLosses, [&](ExportOutput &out) {
        return WalkExportSource(set, [&] {
            // The widest number decides the number column for every line.
            const int nrIndex = numberIndex(set);
            int digits = 0;
            if (nrIndex >= 0)
                for (int r = 0, n = set.recordCount(); r < n; ++r)
                    digits = qMax(digits, int(set.valueAt(r, nrIndex).toString().size()));
            // Example: numbers up to 12345 give digits 5, so a single-line or film list widens its
            // number field by 2 and a two-line media list widens it by 1.
            const int extraDigits = qMax(0, digits - ((isFilmList || singleLine) ? 3 : 4));
            out.writeLine(heading);
            out.writeLine(QString());
            ListWriter w(out, set, isStandardList, isFilmList, options, singleLine, context, extraDigits);
            for (; !set.eof(); set.next())
                w.record();
        }, error);
    }, error);
    if (filmHere != engine::InvalidBookmark && context.films->bookmarkValid(filmHere))
        context.films->gotoBookmark(filmHere);
    return ok;
}

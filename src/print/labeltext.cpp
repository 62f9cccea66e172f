/*
 * Builds the texts of one film's label line from its record and the label settings, then measures
 * them and places them into a label layout. BuildFilmLabelLines splits a film into a title, a
 * subtitle and an extra part: play time with a running end position, a free field or a category
 * name, chosen by the part type t. FilmFonts gives the matching fonts, and the width and draw
 * functions set the parts side by side or, for the window, on stacked lines. The running end
 * position lives in TFilmLinesState, so a medium's films must be built in order from film 1, which
 * resets it.
 */
#include "print/labeltext.h"

#include "data/categories.h"
#include "print/labelformat.h"
#include "data/playtime.h"

#include <QFontMetrics>

namespace {

QString freeField(const TLabelFilm &film, int nr)
{
    return (nr >= 1 && nr <= 15) ? film.Free[nr - 1] : QString();
}

// Extends the bracketed play-time part: the first piece opens it.
void addPiece(QString &part, const QString &withBlank, const QString &opening)
{
    // For example, LP and then m.W. added to an empty part give "(LP m.W.".
    part += part.isEmpty() ? opening : withBlank;
}

QString extraPart(const TLabelFilm &film, int t, const TLabelSettings &o, TLabelArtProvider &art,
                  TFilmLinesState &state)
{
    // For every type but the case top, the play-time part takes precedence over every other extra.
    if (t != ptCaseTop && (o.PrintLen || o.PrintEndPos)) {
        QString part;
        int len = film.Len.value_or(0);
        if (len > 0 && o.PrintLen)
            part = QStringLiteral("(ca. ") + FormatPlayTime(len, o.PlayTimeFormat);
        if (film.LP) {
            // The tape counts half a long-play film; the shown length stays.
            if (o.ATTS)
                len /= 2;
            addPiece(part, QStringLiteral(" LP"), QStringLiteral("(LP"));
        }
        if (film.MW)
            addPiece(part, QStringLiteral(" m.W."), QStringLiteral("(m.W."));
        // Example: Len 90 with LP and ATTS set and EndPos 0 beforehand gives "(ca. " plus 90
        // formatted, then " LP". len becomes 45 and EndPos 45, so the end shows 45 while the shown
        // length stays 90.
        if (o.PrintEndPos && len >= 1) {
            addPiece(part, QStringLiteral(" "), QStringLiteral("("));
            // EndPos carries over from film to film, so it holds the sum of the lengths counted so
            // far.
            state.EndPos += len;
            part += QStringLiteral("bis: ") + FormatPlayTime(state.EndPos, o.PlayTimeFormat);
        }
        if (!part.isEmpty())
            part += QLatin1Char(')');
        // Outside the window the part follows the title on the same line, hence the two-space gap.
        if (t != ptWindow)
            part.prepend(QStringLiteral("  "));
        return part;
    }
    if (t != ptCaseTop && o.PrintFree) {
        QString v = freeField(film, o.PrintFreeNr);
        if (!v.isEmpty() && t != ptWindow)
            v.prepend(QStringLiteral(" - "));
        return v;
    }
    if (t == ptCaseTop && o.PrintHFree)
        return freeField(film, o.PrintHFreeNr);
    // A category name is shown for the case top with PrintHKateg, for types below ptCaseTop with
    // PrintKat, and for the window whenever no earlier case applied.
    if ((t == ptCaseTop && o.PrintHKateg) || (t < ptCaseTop && o.PrintKat) || t == ptWindow) {
        if (film.Kateg.isEmpty())
            return QString();
        // Only the first character of Kateg selects the category.
        QString name = art.categoryName(KategCharToIndex(film.Kateg.at(0)));
        if (name == QLatin1String("Keine"))
            name = QStringLiteral("Keine Kategorie");
        if (!name.isEmpty() && t < ptCaseTop)
            name.prepend(QStringLiteral(" - "));
        return name;
    }
    return QString();
}

} // namespace

TFilmLabelLines BuildFilmLabelLines(const TLabelMedium &medium, int n, int t, const TLabelSettings &o,
                                    TLabelArtProvider &art, TFilmLinesState &state)
{
    TFilmLabelLines l;
    // Film 1 starts the end-position count anew.
    if (n == 1)
        state.EndPos = 0;
    // A missing slot or a film marked absent gives an error title and subtitle instead of its
    // data.
    if (n < 1 || n > int(medium.Films.size()) || !medium.Films[size_t(n - 1)].Exists) {
        l.Title = QStringLiteral("Fehler:");
        l.Sub = QStringLiteral(" FilmDatensatz nicht vorhanden!");
        return l;
    }
    const TLabelFilm &film = medium.Films[size_t(n - 1)];
    // This is set before the free-area check can return, so every free film marks the state.
    if (film.Frei)
        state.HasFreeArea = true;
    // Without strike-out a free film shows only a placeholder. Its extra part is never built, so
    // its length does not advance EndPos.
    if (film.Frei && !o.FreeStrikeOut) {
        l.Sub = QStringLiteral("(freier Bereich)  ");
        return l;
    }
    l.StrikeOut = film.Frei;
    l.Title = film.Titel;
    if (film.Untertitel) {
        const QString &sub = *film.Untertitel;
        // A subtitle starting with '>' continues the title: title "A" and subtitle ">B" give "AB"
        // with no subtitle.
        if (sub.startsWith(QLatin1Char('>'))) {
            l.Title += sub.mid(1);
        } else {
            l.Sub = sub;
            if (t != ptWindow && !sub.isEmpty())
                l.Sub.prepend(QStringLiteral(" - "));
        }
    }
    if (!film.Kateg.isEmpty())
        l.CategoryFont = art.categoryFont(KategCharToIndex(film.Kateg.at(0)));
    l.Extra = extraPart(film, t, o, art, state);
    if (t == ptCaseTop && (o.PrintHFree || o.PrintHKateg)) {
        // The case top then shows the free field or the category in place
        // of the title.
        l.Title = l.Extra;
        l.Sub.clear();
        l.Extra.clear();
    }
    return l;
}

TFilmFonts FilmFonts(const QFont &base, const TFilmTextSizes &sizes, double pixelsPerMmY, bool strikeOut)
{
    QFont title = LabelFontAtPoints(base, sizes.Title, pixelsPerMmY);
    title.setStrikeOut(strikeOut);
    // A part in the title's size and strike-out shares the title's font.
    auto part = [&](int points, bool struck) {
        if (points == sizes.Title && struck == strikeOut)
            return title;
        QFont font = LabelFontAtPoints(base, points, pixelsPerMmY);
        font.setStrikeOut(struck);
        return font;
    };
    // The extra part is never struck out. Fonts equal to the title's let the measured-text cache
    // and the painter's font check treat those parts as one font.
    QFont sub = part(sizes.Sub, strikeOut), extra = part(sizes.Extra, false);
    return TFilmFonts{std::move(title), std::move(sub), std::move(extra)};
}

int FilmLineWidth(const TFilmLabelLines &l, const TFilmFonts &f)
{
    return TextWidth(f.Title, l.Title) + TextWidth(f.Sub, l.Sub) + TextWidth(f.Extra, l.Extra);
}

int WindowTitleLineWidth(const TFilmLabelLines &l, const TFilmFonts &f)
{
    if (l.Sub.isEmpty())
        return TextWidth(f.Title, l.Title);
    // The window's subtitle gets no " - " from BuildFilmLabelLines, so it is measured here with
    // the separator it is drawn with.
    return TextWidth(f.Title, l.Title) + TextWidth(f.Sub, QStringLiteral(" - ") + l.Sub);
}

void DrawFilmLine(TLabelLayout &out, const TFilmLabelLines &l, const TFilmFonts &f, int x, int baseline)
{
    out.text(QPoint(x, baseline), f.Title, l.Title);
    if (l.Sub.isEmpty() && l.Extra.isEmpty())
        return;
    // Each part starts where the previous part's measured width ends. An empty subtitle adds 0, so
    // the extra then follows the title directly, and empty texts add no item.
    x += TextWidth(f.Title, l.Title);
    out.text(QPoint(x, baseline), f.Sub, l.Sub);
    if (l.Extra.isEmpty())
        return;
    x += TextWidth(f.Sub, l.Sub);
    out.text(QPoint(x, baseline), f.Extra, l.Extra);
}

void DrawWindowFilmLines(TLabelLayout &out, const TFilmLabelLines &l, const TFilmFonts &f, int x, int top,
                         int pitch, int extraHeight, int availWidth)
{
    // The slot: title lines above, the extra line at its bottom.
    const int textBottom = top + pitch - extraHeight;
    const QFontMetrics title(f.Title), sub(f.Sub), extra(f.Extra);
    // If title and subtitle fit on one line, that line is centred vertically above the extra line.
    // For example, top 100, pitch 60 and extraHeight 20 give textBottom 140; with title height 16
    // and ascent 13 the baseline is 100 + 12 + 13 = 125.
    if (WindowTitleLineWidth(l, f) <= availWidth) {
        const int textHeight = textBottom - top;
        const int baseline = top + (textHeight - title.height()) / 2 + title.ascent();
        out.text(QPoint(x, baseline), f.Title, l.Title);
        if (!l.Sub.isEmpty())
            out.text(QPoint(x + TextWidth(f.Title, l.Title), baseline), f.Sub, QStringLiteral(" - ") + l.Sub);
    } else {
        // Otherwise the title hangs from the slot's top and the subtitle sits on the bottom of the
        // text area.
        out.text(QPoint(x, top + title.ascent()), f.Title, l.Title);
        out.text(QPoint(x, textBottom - sub.descent()), f.Sub, l.Sub);
    }
    // The extra line's descent ends at the bottom of the slot.
    if (!l.Extra.isEmpty())
        out.text(QPoint(x, top + pitch - extra.descent()), f.Extra, l.Extra);
}

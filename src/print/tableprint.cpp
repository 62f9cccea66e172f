/*
 * Lays out printed and on-screen lists as TLabelLayout items: a grid table whose columns are
 * scaled from on-screen widths, or a medium list with a number column and film cells on one or two
 * lines. The free functions turn millimetres into device pixels through TTablePrintGeometry, fit
 * texts by shrinking, cutting or eliding, and lay out single rows. TTablePrinter collects rows
 * into a page layout, counts lines, and at a page break adds the closing rule and page number and
 * hands the page to its sink. It is used as begin, optionally setTable, then tableRow or listRow
 * calls, then finish; once the sink returns false, every later row and finish returns false.
 */
#include "print/tableprint.h"

#include "data/categories.h"
#include "print/labelsymbols.h"
#include "print/pagetext.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// Fill colour of a free film's cell.
const QColor Silver(192, 192, 192);

QFont fontAt(const QString &name, int points, bool bold, const TTablePrintGeometry &g)
{
    // An empty name falls back to Arial; the size is taken at the vertical scale, and bold is set
    // afterwards.
    QFont f = LabelFontAtPoints(QFont(name.isEmpty() ? QStringLiteral("Arial") : name), points, g.scale.yPerMm());
    f.setBold(bold);
    return f;
}

// Text with its top at y (the canvas's left/top alignment).
void textTop(TLabelLayout &out, int x, int top, const QFont &font, const QString &text)
{
    // An empty text adds no item at all; out.text takes the baseline, hence the ascent.
    if (!text.isEmpty())
        out.text(QPoint(x, top + QFontMetrics(font).ascent()), font, text);
}

void textCentredTop(TLabelLayout &out, int centre, int top, const QFont &font, const QString &text)
{
    // Centred by subtracting half the text width, rounded toward zero.
    textTop(out, centre - TextWidth(font, text) / 2, top, font, text);
}

void vline(TLabelLayout &out, int x, int y, int h)
{
    out.line(QPoint(x, y), QPoint(x, y + h));
}

void hline(TLabelLayout &out, int x1, int x2, int y, Qt::PenStyle style = Qt::SolidLine)
{
    out.line(QPoint(x1, y), QPoint(x2, y));
    // The style goes onto the last item, the line just appended by out.line.
    out.items.back().penStyle = style;
}

// Cuts characters from the end until the text fits.
QString cutToWidth(const QFont &font, QString text, int width)
{
    // Chops and remeasures one character at a time; an empty result means not even one character
    // fit.
    while (!text.isEmpty() && TextWidth(font, text) > width)
        text.chop(1);
    return text;
}

int categoryIndex(const QString &kateg)
{
    const int k = kateg.isEmpty() ? 0 : KategCharToIndex(kateg.at(0));
    // An empty category or an index outside 1 to 62 becomes 1.
    return (k >= 1 && k <= 62) ? k : 1;
}

bool isBoughtOrDvd(const QString &kind)
{
    return kind == QLatin1String("VHS-KK") || kind == QLatin1String("DVD");
}

// The number column of a list row: the medium number in bold 10 pt, with
// the kind in 6 pt above it when there is one. Both stay between the
// column's rules; the number gets smaller (down to 6 pt, on the same
// baseline) while it is too wide or its glyphs would not clear the kind's.
void numberColumn(TLabelLayout &out, const TTablePrintGeometry &g, const TTablePrintStyle &s, const QString &kind,
                  const QString &nr, int y)
{
    // The room between the column's rules x0 and b0, less 0.5 mm on each side.
    const int room = g.b0 - g.x0 - 2 * g.mmX(0.5);
    const QFont bold10 = fontAt(s.fontName, 10, true, g);
    int kindBottom = y; // the lowest pixel the kind's glyphs reach
    // Without a kind the number's top sits 0.6 mm below y.
    int baseline = y + g.mmY(0.6) + QFontMetrics(bold10).ascent();
    if (!kind.isEmpty()) {
        const QFont small = fontAt(s.fontName, 6, false, g);
        // The kind is cut to the room before being centred above the number.
        const QString shown = cutToWidth(small, kind, room);
        textCentredTop(out, g.numberCentre, y, small, shown);
        const QFontMetrics fm(small);
        if (!shown.isEmpty())
            kindBottom = y + fm.ascent() + fm.tightBoundingRect(shown).bottom() + 1;
        // With a kind the baseline drops to 1.5 mm and stays there for every smaller size, so
        // shrinking lowers the number's top instead of moving its baseline.
        baseline = y + g.mmY(1.5) + QFontMetrics(bold10).ascent();
    }
    QFont font = bold10;
    // Tries 10, 9, … down to 6 pt; the fit also needs the number's top, a negative offset from the
    // baseline, 0.4 mm clear of the kind. The 6 pt font is used even if it still does not fit.
    for (int points = 10;; --points) {
        font = fontAt(s.fontName, points, true, g);
        const QFontMetrics fm(font);
        const bool fits = fm.horizontalAdvance(nr) <= room
                          && (kind.isEmpty() || baseline + fm.tightBoundingRect(nr).top() >= kindBottom + g.mmY(0.4));
        if (fits || points == 6)
            break;
    }
    out.text(QPoint(g.numberCentre - TextWidth(font, nr) / 2, baseline), font, nr);
}

// A film list's rating stars before the information block; returns their
// left edge.
int filmListStars(TLabelLayout &out, const TTablePrintGeometry &g, const TTablePrintStyle &s, const TLabelFilm &film,
                  int y, TLabelArtProvider &art)
{
    TSymbolSwitches sw;
    sw.stars = true;
    // Only the stars switch is set, so this draws the stars alone into this row's
    // FilmListStarsBox.
    return DrawFilmSymbols(out, film, FilmListStarsBox(g, y), g.mmX(1), false, sw, s.symbols, art);
}

// The title of a film column, with its subtitle in 6 pt beside it (on two
// lines when needed) when the two do not fit on one. Everything ends a
// millimetre before right.
void filmTitle(TLabelLayout &out, const TTablePrintGeometry &g, const TTablePrintStyle &s, const TLabelFilm &film,
               int left, int right, int y, TLabelArtProvider &art)
{
    const int onePx = g.mmX(1);
    QString t = film.Titel;
    QString longForm = film.Titel;
    const QString sub = film.Untertitel.value_or(QString());
    const bool continues = sub.startsWith(QLatin1Char('>'));
    // A subtitle starting with ">" continues the title: its rest is appended directly, without the
    // separator, and that joined text is what the title line shows.
    if (continues) {
        longForm = film.Titel + sub.mid(1);
        t = longForm;
    } else if (!sub.isEmpty()) {
        // Otherwise the long form is "Title - Subtitle", used only if it fits whole.
        longForm = film.Titel + QStringLiteral(" - ") + sub;
    }
    QFont font = fontAt(s.fontName, 10, false, g);
    if (s.useCategoryFonts && !film.Kateg.isEmpty()) {
        if (const std::optional<QFont> cf = art.categoryFont(categoryIndex(film.Kateg))) {
            QFont f = *cf;
            // A category font keeps the pixel size of the 10 pt list font, so only face and style
            // change.
            f.setPixelSize(font.pixelSize());
            font = f;
        }
    }
    // 2 mm less than the cell: a 1 mm inset on the left and 1 mm free before right.
    const int avail = right - left - g.mmX(2);
    if (TextWidth(font, longForm) <= avail)
        t = longForm;
    // Whichever form was chosen is then cut at its end to the room.
    t = cutToWidth(font, t, avail);
    textTop(out, left + onePx, y + g.mmY(0.6), font, t);

    // The subtitle did not fit beside the title. A subtitle that continues
    // the title is already in it.
    if (t == longForm || sub.isEmpty() || continues)
        return;
    const int tw = TextWidth(font, t);
    // The subtitle begins 1 mm after the title's end; rest is what remains, and 10 mm or less of
    // it is not used at all.
    const int x = left + tw + 2 * onePx;
    const int rest = avail - tw - onePx;
    if (rest <= g.mmX(10))
        return;
    const QFont small = fontAt(s.fontName, 6, false, g);
    int fit = 0;
    // Counts how many leading subtitle characters fit in rest at 6 pt.
    while (fit < sub.size() && TextWidth(small, sub.left(fit + 1)) <= rest)
        ++fit;
    if (fit == sub.size()) {
        // A subtitle that fits whole goes on one line, 1.8 mm below the row's top.
        textTop(out, x, y + g.mmY(1.8), small, sub);
        return;
    }
    int brk = fit;
    // Looks back from the fit for the last blank or hyphen; with none the subtitle is broken hard
    // at fit, and with fit 0 the first line is empty.
    for (int i = fit - 1; i >= 0; --i) {
        if (sub.at(i) == QLatin1Char(' ') || sub.at(i) == QLatin1Char('-')) {
            brk = i + 1; // the break character stays on the first line
            break;
        }
    }
    if (brk <= 0)
        brk = fit;
    textTop(out, x, y, small, sub.left(brk));
    // The second line, 2.3 mm down, is cut at its end to rest.
    textTop(out, x, y + g.mmY(2.3), small, cutToWidth(small, sub.mid(brk), rest));
}

// Length and category of a film in its cell of the second line, and its
// symbols at the cell's right end.
void filmInfo(TLabelLayout &out, const TTablePrintGeometry &g, const TTablePrintStyle &s, const TLabelFilm &film,
              int left, int right, int y, int ys, const QFont &small, TLabelArtProvider &art)
{
    const int onePx = g.mmX(1);
    // The symbols first, so that the texts end a millimetre before them;
    // each text is cut to its room and runs into nothing.
    TLabelLayout symbols;
    // A box from 4.7 mm to 0.3 mm before the cell's right end, 0.3 mm to 4.7 mm below the row's
    // top.
    const QRect box(QPoint(right - g.mmX(4.7), y + g.mmY(0.3)), QPoint(right - g.mmX(0.3), y + g.mmY(4.7)));
    TSymbolSwitches sw;
    sw.sound = true;
    sw.category = true;
    TLabelSettings o = s.symbols;
    // PrintAnhSymb is cleared for this cell only, whatever the style's settings.
    o.PrintAnhSymb = false;
    // The symbols' left edge, but never right of the box's left, so the texts stop before the box
    // even when fewer symbols are drawn.
    const int symbolsLeft = std::min(box.left(), DrawFilmSymbols(symbols, film, box, g.mmX(1), false, sw, o, art));
    // The category starts 10 mm into the cell unless the unit needs more.
    const int categoryLeft = left + g.mmX(10);
    const int textRight = symbolsLeft - onePx;
    auto fitted = [&](int x, int top, int end, const QString &text) {
        textTop(out, x, top, small, cutToWidth(small, text, end - x));
    };
    int categoryX = categoryLeft;
    if (s.filmsHaveLen) {
        QString len = film.Len ? QString::number(*film.Len) : QString();
        if (film.LP)
            len += QStringLiteral(" LP");
        const QString unit = film.MW ? QStringLiteral("Min.m.W.") : QStringLiteral("Min.");
        // The unit is printed whole where the cell has room for it; the
        // category's texts then begin half a millimetre after it.
        categoryX = std::max(categoryLeft, left + onePx + TextWidth(small, unit) + g.mmX(0.5));
        // The length texts end half a millimetre before the category, or at the symbols when no
        // category is printed.
        const int end = s.filmsHaveKateg ? std::min(categoryX - g.mmX(0.5), textRight) : textRight;
        // The number, with " LP" when set, goes on the lower line ys, the unit on the upper line
        // y.
        fitted(left + onePx, ys, end, len);
        fitted(left + onePx, y, end, unit);
    }
    // The category is left out when its start already reaches the symbols.
    if (s.filmsHaveKateg && categoryX < textRight) {
        fitted(categoryX, y, textRight, QStringLiteral("Kategorie"));
        fitted(categoryX, ys, textRight, art.categoryName(categoryIndex(film.Kateg)));
    }
    out.append(symbols);
}

} // namespace

TTablePrintGeometry PrinterTableGeometry(int widthPx, int widthMm, int heightPx, int heightMm, bool landscape)
{
    TTablePrintGeometry g;
    // Each axis gets its own pixels-per-millimetre ratio, with values below 1 raised to 1; the
    // stored sizes themselves stay as passed.
    g.scale.x = {std::max(1, widthPx), std::max(1, widthMm)};
    g.scale.y = {std::max(1, heightPx), std::max(1, heightMm)};
    g.widthMm = widthMm;
    g.heightMm = heightMm;
    g.widthPx = widthPx;
    g.heightPx = heightPx;
    g.landscape = landscape;
    // Rows are 5 mm high and begin 10 mm down; the number column spans 10 to 20 mm, centred at 15
    // mm, and a table is 15 mm narrower than the page.
    g.lineHeight = g.mmY(5);
    g.top = g.mmY(10);
    g.x0 = g.mmX(10);
    g.numberCentre = g.mmX(15);
    g.b0 = g.mmX(20);
    g.tableWidth = widthPx - g.mmX(15);
    return g;
}

TTablePrintGeometry ScreenListGeometry()
{
    TTablePrintGeometry g;
    g.screen = true;
    // A fixed 640 × 480 pixel surface taken as 200 × 140 mm.
    g.scale.x = {640, 200};
    g.scale.y = {480, 140};
    g.widthMm = 200;
    g.heightMm = 140;
    g.widthPx = 640;
    g.heightPx = 480;
    g.lineHeight = g.mmY(5);
    // No top margin, and the columns shifted 2 pixels from the left edge instead of a 10 mm
    // margin.
    g.top = 0;
    g.x0 = 2;
    g.numberCentre = g.mmX(5) + 2;
    g.b0 = g.mmX(10) + 2;
    g.tableWidth = g.widthPx - g.mmX(15);
    return g;
}

int TablePrintLinesPerPage(int lpp, int heightMm, bool landscape)
{
    // A positive lpp is used as given.
    if (lpp > 0)
        return lpp;
    const int m = landscape ? 10 : 3;
    // One line per 5 mm of the height less 10 mm and a further 10 mm in landscape or 3 mm in
    // portrait, at least 2; e.g. portrait 297 mm gives (297 - 13) / 5 = 56.
    return std::max(2, (heightMm - 10 - m) / 5);
}

int TablePrintLinesThatFit(const TTablePrintGeometry &g, const QString &fontName)
{
    const int pageNumber = QFontMetrics(fontAt(fontName, 8, false, g)).height();
    // The room below the top less one 8 pt page-number line, divided into rows, at least 1; a zero
    // line height is taken as 1.
    return std::max(1, (g.heightPx - g.top - pageNumber) / std::max(1, g.lineHeight));
}

bool IsPrintableColumn(const TTableColumnSource &c)
{
    // Columns narrower than 15 screen units and blob columns are not printed.
    return c.screenWidth >= 15 && !c.blob;
}

std::vector<TPrintColumn> BuildPrintColumns(const std::vector<TTableColumnSource> &sources, int tableWidth)
{
    std::vector<TPrintColumn> cols;
    // Summed in 64 bits, so many wide columns do not overflow int.
    std::int64_t sum = 0;
    for (const TTableColumnSource &c : sources)
        if (IsPrintableColumn(c))
            sum += c.screenWidth;
    // No printable column, or a zero sum, gives an empty list.
    if (sum <= 0)
        return cols;
    for (int i = 0; i < int(sources.size()); ++i)
        if (IsPrintableColumn(sources[size_t(i)]))
            cols.push_back({int(platform::mulDivRoundHalfEven(sources[size_t(i)].screenWidth, tableWidth, sum)), i});
    return cols;
}

TFittedText FitCellText(const QFont &base, const QString &text, bool bold, int available, double pixelsPerMmY)
{
    TFittedText r;
    r.text = text;
    r.bold = bold;
    auto width = [&] {
        QFont f = LabelFontAtPoints(base, r.points, pixelsPerMmY);
        f.setBold(r.bold);
        return TextWidth(f, r.text);
    };
    // Bold is dropped first, at the starting size, when the text is too wide.
    if (r.bold && width() > available)
        r.bold = false;
    // Then the size shrinks a point at a time, not below 6.
    while (r.points > 6 && width() > available)
        --r.points;
    if (width() > available) {
        // Still too wide at the smallest size: "..." is appended and the character just before it
        // removed one at a time until it fits or only the dots remain.
        r.text += QStringLiteral("...");
        while (width() > available && r.text.size() > 3)
            r.text.remove(r.text.size() - 4, 1);
        // A cell too narrow even for "..." keeps as many dots as fit.
        while (width() > available && !r.text.isEmpty())
            r.text.chop(1);
    }
    return r;
}

int FilmListInfoLeft(const TTablePrintGeometry &g)
{
    // The information block starts 50 mm before the right end of a one-column list.
    return ListColumnBounds(g, 1).back() - g.mmX(50);
}

QRect FilmListStarsBox(const TTablePrintGeometry &g, int y)
{
    const int f = FilmListInfoLeft(g);
    // A 4.5 mm wide box ending 1 mm before the information block, 0.3 mm to 4.7 mm below the row's
    // top.
    return QRect(QPoint(f - g.mmX(1) - g.mmX(4.5), y + g.mmY(0.3)), QPoint(f - g.mmX(1), y + g.mmY(4.7)));
}

std::vector<int> ListColumnBounds(const TTablePrintGeometry &g, int n)
{
    // n is clamped to 1 through 255; the result has n + 1 bounds, the first b0.
    n = std::clamp(n, 1, 255);
    std::vector<int> b{g.b0};
    // w = (width - 30) / n millimetres; Bi = B0 + round(i * w * px).
    for (int i = 1; i <= n; ++i)
        b.push_back(g.b0
                    + int(platform::mulDivRoundHalfEven(std::int64_t(i) * (g.widthMm - 30), g.scale.x.num,
                                                        std::int64_t(n) * g.scale.x.den)));
    return b;
}

int LayoutListLine1(TLabelLayout &out, const TTablePrintGeometry &g, const TTablePrintStyle &s, const TListRow &row,
                    int y, TLabelArtProvider &art)
{
    const int H = g.lineHeight;
    // A film list always has one cell; otherwise one per film, at least one.
    const int n = s.filmList ? 1 : std::max<int>(1, int(row.films.size()));
    const std::vector<int> b = ListColumnBounds(g, n);
    const int right = b.back();
    const bool standardKind = row.medium == QLatin1String("VHS-SB") || isBoughtOrDvd(row.medium);
    // The kind above the number shows for any medium but VHS-SB, VHS-KK and DVD; VHS-KK and DVD
    // show it only on one-line lists or film lists, as the two-line layout writes them on its
    // second line.
    const bool withKind = !standardKind || (isBoughtOrDvd(row.medium) && (!s.twoLines || s.filmList));
    numberColumn(out, g, s, withKind ? row.medium : QString(), QString::number(row.nr), y);
    vline(out, g.b0, y, H);
    vline(out, g.x0, y, H);
    hline(out, g.x0, right, y);
    for (int i = 1; i <= n; ++i) {
        const int left = b[size_t(i - 1)], cellRight = b[size_t(i)];
        if (size_t(i - 1) < row.films.size() && row.films[size_t(i - 1)].Exists) {
            const TLabelFilm &film = row.films[size_t(i - 1)];
            // A free film's cell is filled silver, one pixel inside its rules.
            if (film.Frei)
                out.rect(QRect(QPoint(left + 1, y + 1), QPoint(cellRight - 1, y + H - 1)), QColor(), Silver);
            // A film list's title ends before the information block of the
            // row's last 50 mm and the rating stars in front of it.
            int titleRight = cellRight;
            if (s.filmList) {
                titleRight = FilmListInfoLeft(g);
                if (s.printStars && film.Wertung) {
                    TLabelLayout stars;
                    // The stars go into a throwaway layout only to learn their left edge; they are
                    // drawn by LayoutListLine2.
                    titleRight = filmListStars(stars, g, s, film, y, art);
                }
            }
            filmTitle(out, g, s, film, left, titleRight, y, art);
        }
        vline(out, cellRight, y, H);
    }
    // Returns the top of the next line.
    return y + H;
}

int LayoutListLine2(TLabelLayout &out, const TTablePrintGeometry &g, const TTablePrintStyle &s, const TListRow &row,
                    int y, TLabelArtProvider &art)
{
    const int H = g.lineHeight;
    if (s.filmList)
        y -= H;
    // ys is the lower of two 6 pt text lines, 2.3 mm below the line's top.
    const int ys = y + g.mmY(2.3);
    const QFont small = fontAt(s.fontName, 6, false, g);
    const int n = s.filmList ? 1 : std::max<int>(1, int(row.films.size()));
    const std::vector<int> b = ListColumnBounds(g, n);
    const int right = b.back();
    if (!s.filmList) {
        QString a, c;
        if (row.medium == QLatin1String("VHS-KK")) {
            a = QStringLiteral("Kauf-");
            c = QStringLiteral("Kass.");
        } else if (row.medium == QLatin1String("DVD")) {
            a = QStringLiteral("DVD");
            c = QStringLiteral("Video");
        } else {
            // Other media show E with the length and R with the remaining time, each number left
            // out when missing.
            a = QStringLiteral("E ") + (row.len ? QString::number(*row.len) : QString());
            c = QStringLiteral("R ") + (row.rest ? QString::number(*row.rest) : QString());
        }
        textCentredTop(out, g.numberCentre, y, small, a);
        textCentredTop(out, g.numberCentre, ys, small, c);
        vline(out, g.b0, y, H);
        vline(out, g.x0, y, H);
        // The rule between the two lines is dotted.
        hline(out, g.x0, right, y, Qt::DotLine);
    }
    const int cells = s.filmList ? 1 : n;
    for (int i = 1; i <= cells; ++i) {
        // In a film list the single cell spans from the information block to the list's right end.
        const int left = s.filmList ? FilmListInfoLeft(g) : b[size_t(i - 1)];
        const int cellRight = s.filmList ? right : b[size_t(i)];
        if (size_t(i - 1) < row.films.size() && row.films[size_t(i - 1)].Exists) {
            const TLabelFilm &film = row.films[size_t(i - 1)];
            filmInfo(out, g, s, film, left, cellRight, y, ys, small, art);
            if (s.filmList && s.printStars && film.Wertung)
                filmListStars(out, g, s, film, y, art);
        }
        vline(out, cellRight, y, H);
    }
    return y + H;
}

TLabelLayout LayoutListRowOnScreen(const TTablePrintGeometry &g, const TTablePrintStyle &s, const TListRow &row,
                                   TLabelArtProvider &art)
{
    TLabelLayout out;
    // The row is laid out from y = 0 with its closing rule below, as shown on screen.
    int y = LayoutListLine1(out, g, s, row, 0, art);
    if (s.filmList || s.twoLines)
        y = LayoutListLine2(out, g, s, row, y, art);
    const int n = s.filmList ? 1 : std::max<int>(1, int(row.films.size()));
    hline(out, g.x0, ListColumnBounds(g, n).back(), y);
    return out;
}

// ---- TTablePrinter ------------------------------------------------------------------

TTablePrinter::TTablePrinter(const TTablePrintGeometry &g, const TTablePrintStyle &s, TLabelArtProvider &art,
                             PageSink sink)
    : m_g(g), m_s(s), m_art(art), m_sink(std::move(sink))
{
    // Until a row or table says otherwise, the right end is that of a one-column list.
    m_right = ListColumnBounds(g, 1).back();
    if (!g.screen)
        m_s.linesPerPage = std::min(m_s.linesPerPage, TablePrintLinesThatFit(g, m_s.fontName));
}

void TTablePrinter::begin(const QString &heading)
{
    m_y = m_g.top;
    const QFont f = fontAt(m_s.fontName, 12, false, m_g);
    // The heading is elided to the page width less the left margin on both sides.
    textTop(m_pageLayout, m_g.x0, m_y, f, ElideText(f, heading, m_g.widthPx - m_g.x0 - m_g.x0));
    m_y += m_g.lineHeight;
    // The heading counts as the page's first line.
    m_c = 1;
}

void TTablePrinter::setTable(const std::vector<TTableColumnSource> &sources)
{
    // From here on countLine and breakPage treat the job as a table: every row is one line, and
    // the header repeats on each new page.
    m_table = true;
    m_sources = sources;
    m_columns = BuildPrintColumns(sources, m_g.tableWidth);
    // The right end is x0 plus the sum of the column widths.
    m_right = m_g.x0;
    for (const TPrintColumn &c : m_columns)
        m_right += c.width;
    headerRow();
    // The header row counts as a line.
    ++m_c;
}

void TTablePrinter::headerRow()
{
    const int H = m_g.lineHeight;
    // The baseline sits at 70% of the row height; e.g. a 50-pixel row puts it 35 pixels down.
    const int baseline = m_y + int(platform::mulDivRoundHalfEven(7, H, 10));
    vline(m_pageLayout, m_g.x0, m_y, H);
    int left = m_g.x0;
    for (const TPrintColumn &c : m_columns) {
        cellText(left, left + c.width, baseline, m_sources[size_t(c.gridColumn)].title, true, false);
        left += c.width;
        vline(m_pageLayout, left, m_y, H);
    }
    hline(m_pageLayout, m_g.x0, m_right, m_y);
    hline(m_pageLayout, m_g.x0, m_right, m_y + H);
    m_y += H;
}

void TTablePrinter::cellText(int left, int right, int baseline, const QString &text, bool bold, bool rightAligned)
{
    // 0.5 mm padding on each side of the cell.
    const int p = m_g.mmX(0.5);
    const QFont base(m_s.fontName.isEmpty() ? QStringLiteral("Arial") : m_s.fontName);
    const TFittedText t = FitCellText(base, text, bold, right - left - 2 * p, m_g.scale.yPerMm());
    // A text that does not fit even in part draws nothing.
    if (t.text.isEmpty())
        return;
    QFont f = LabelFontAtPoints(base, t.points, m_g.scale.yPerMm());
    f.setBold(t.bold);
    // Right-aligned for number columns, else left-aligned.
    const int x = rightAligned ? right - p - TextWidth(f, t.text) : left + p;
    m_pageLayout.text(QPoint(x, baseline), f, t.text);
}

void TTablePrinter::boolCell(int left, int width, int baseline, std::optional<bool> value)
{
    if (!value)
        return;
    // A missing value and a style that gives no symbol both leave the cell empty.
    const QString sym = platform::boolSymbolText(*value, m_s.boolStyle);
    if (sym.isEmpty())
        return;
    // The symbol font is used only when the bool style uses symbols.
    const QFont base(m_s.boolStyle.usesSymbols() ? m_s.symbolFont : m_s.fontName);
    // The symbol keeps clear of the cell's rules, as a text does: a symbol
    // that does not fit at 6 pt gives way to "...".
    const int room = width - 2 * m_g.mmX(0.5);
    // Starts at 10 pt and shrinks a point at a time to 6 pt.
    int pts = 10;
    QFont f = LabelFontAtPoints(base, pts, m_g.scale.yPerMm());
    while (pts > 6 && TextWidth(f, sym) > room)
        f = LabelFontAtPoints(base, --pts, m_g.scale.yPerMm());
    if (TextWidth(f, sym) > room) {
        cellText(left, left + width, baseline, QStringLiteral("..."), false, false);
        return;
    }
    // Centred horizontally in the cell.
    m_pageLayout.text(QPoint(left + width / 2 - TextWidth(f, sym) / 2, baseline), f, sym);
}

bool TTablePrinter::countLine()
{
    // m_c counts the current page's lines, the new one included.
    ++m_c;
    // Two-line list rows take two lines each, so only half as many fit; tables and film lists use
    // one line per row.
    const int limit = (m_s.twoLines && !m_s.filmList && !m_table) ? m_s.linesPerPage / 2 : m_s.linesPerPage;
    // Past the limit the page breaks before the row is laid out, so the row starts the next page.
    if (m_c > limit)
        return breakPage();
    return true;
}

void TTablePrinter::pageNumber()
{
    const QFont f = fontAt(m_s.fontName, 8, false, m_g);
    const QString text = QStringLiteral("Seite ") + QString::number(m_page);
    // Right-aligned to the list's right end, with its top at the current y below the last rule.
    textTop(m_pageLayout, m_right - TextWidth(f, text), m_y, f, text);
}

bool TTablePrinter::breakPage()
{
    // The closing rule and page number are added before the page goes to the sink.
    hline(m_pageLayout, m_g.x0, m_right, m_y);
    pageNumber();
    if (!m_sink(m_pageLayout)) {
        // A false from the sink stops the job; later rows and finish then return false.
        m_cancelled = true;
        return false;
    }
    // The page's items are cleared, and the next page starts at the top with line count 1.
    m_pageLayout.items.clear();
    ++m_page;
    m_y = m_g.top;
    m_c = 1;
    if (m_table) {
        headerRow();
        ++m_c;
    }
    return true;
}

bool TTablePrinter::tableRow(const std::vector<TTableCell> &cells)
{
    if (m_cancelled || !countLine())
        return false;
    const int H = m_g.lineHeight;
    const int baseline = m_y + int(platform::mulDivRoundHalfEven(7, H, 10));
    vline(m_pageLayout, m_g.x0, m_y, H);
    int left = m_g.x0;
    for (const TPrintColumn &c : m_columns) {
        const int right = left + c.width;
        const TCellKind kind = m_sources[size_t(c.gridColumn)].kind;
        // A row with fewer cells than the column's source index gets an empty cell.
        const TTableCell cell = size_t(c.gridColumn) < cells.size() ? cells[size_t(c.gridColumn)] : TTableCell();
        switch (kind) {
        case TCellKind::Text:
            cellText(left, right, baseline, cell.text, false, false);
            break;
        case TCellKind::Number:
            cellText(left, right, baseline, cell.text, false, true);
            break;
        case TCellKind::Boolean:
            boolCell(left, c.width, baseline, cell.flag);
            break;
        // A None column stays empty but still gets its right rule.
        case TCellKind::None:
            break;
        }
        vline(m_pageLayout, right, m_y, H);
        left = right;
    }
    m_y += H;
    return true;
}

bool TTablePrinter::listRow(const TListRow &row)
{
    if (m_cancelled || !countLine())
        return false;
    m_y = LayoutListLine1(m_pageLayout, m_g, m_s, row, m_y, m_art);
    if (m_s.filmList || m_s.twoLines)
        m_y = LayoutListLine2(m_pageLayout, m_g, m_s, row, m_y, m_art);
    const int n = m_s.filmList ? 1 : std::max<int>(1, int(row.films.size()));
    // The right end follows the last row's cell count, so the closing rule and page number match
    // the row above them.
    m_right = ListColumnBounds(m_g, n).back();
    return true;
}

bool TTablePrinter::finish()
{
    if (m_cancelled)
        return false;
    hline(m_pageLayout, m_g.x0, m_right, m_y);
    // A job that fits on one page gets no page number.
    if (m_page > 1)
        pageNumber();
    // The last page always goes to the sink, even when no row was added.
    if (!m_sink(m_pageLayout)) {
        m_cancelled = true;
        return false;
    }
    m_pageLayout.items.clear();
    return true;
}

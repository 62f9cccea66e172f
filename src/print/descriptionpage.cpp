/*
 * Lays out description pages for films and persons into a TPageDocument. TPageWriter holds the
 * current sheet, the text edges XL and XR, and the running y. beginRecord starts a record's first
 * sheet, and continuationPage adds a further sheet with the title and page number, swapping the
 * margins on back sides. A record is printed as a heading followed by text. DrawFilmPage or
 * DrawPersonPage draws the heading: title, field block, rule, and a picture fitted beside the
 * title and the values, returning the boxes it used. PrintPageText then flows the text and moves
 * to a continuation page whenever a line would cross the bottom margin.
 */
#include "print/descriptionpage.h"

#include "platform/rounding.h"
#include "print/labelsymbols.h"

#include <QFontMetrics>

#include <algorithm>

// ---- the writer -------------------------------------------------------------------

TPageWriter::TPageWriter(const TPageMetrics &metrics, const TPageOptions &options, TPageDocument &doc)
    : m_m(metrics), m_o(options), m_doc(doc)
{
}

QFont TPageWriter::font(int points, bool italic, bool bold) const
{
    return PageFont(m_o.fontName, points, m_m.scale, italic, bold);
}

// Adds the ascent to turn a top y into the baseline y that out().text is given.
void TPageWriter::textTop(int x, int top, const QFont &f, const QString &s)
{
    out().text(QPoint(x, top + PageAscent(f)), f, s);
}

void TPageWriter::textBase(int x, int baseline, const QFont &f, const QString &s)
{
    out().text(QPoint(x, baseline), f, s);
}

void TPageWriter::addSheet(bool backSide)
{
    TPageSheet s;
    s.backSide = backSide;
    m_doc.sheets.push_back(std::move(s));
}

// Every record starts on a new front sheet with the normal margins. pageCounter is 1, so the first
// continuation page is numbered 2.
void TPageWriter::beginRecord()
{
    addSheet(false);
    XL = m_m.ML;
    XR = m_m.PW - m_m.MR;
    y = m_m.T;
    pageCounter = 1;
}

void TPageWriter::continuationPage()
{
    // The counter is odd before pages 2, 4 and so on, so when back sides are on, even-numbered
    // pages go to the back side with the left and right margins swapped.
    const bool back = m_o.backSide && pageCounter % 2 == 1;
    addSheet(back);
    if (back) {
        XL = m_m.MR;
        XR = m_m.PW - m_m.ML;
    } else {
        XL = m_m.ML;
        XR = m_m.PW - m_m.MR;
    }
    ++pageCounter;
    const QFont f14 = font(14);
    const int h14 = PageTextHeight(f14);
    // The baseline lies two thirds of a 14-point text height below the top margin.
    const int baseline = m_m.T + 2 * h14 / 3;
    const QFont f11 = font(11);
    const QString page = QStringLiteral("Seite ") + QString::number(pageCounter);
    const int pageX = XR - TextWidth(f11, page);
    // A long title ends with "…" two millimetres before the page number.
    textBase(XL, baseline, f14, ElideText(f14, pageTitle, pageX - m_m.px(20) - XL));
    textBase(pageX, baseline, f11, page);
    // The text continues 3 mm below the rule under the page header.
    y = m_m.T + h14;
    out().line(QPoint(XL, y), QPoint(XR, y));
    y += m_m.py(30);
}

void PrintPageText(TPageWriter &w, const std::vector<TPageTextPart> &parts)
{
    const QFont base = w.font(w.options().fontSize);
    const int lh = PageTextHeight(base);
    for (const TPageTextPart &part : parts) {
        // Each part keeps the base size and sets its own italic and underline.
        QFont f = base;
        f.setItalic(part.italic);
        f.setUnderline(part.underline);
        int pos = 0;
        bool first = true;
        const int n = int(part.text.size());
        // An entry part prints at least one line even when it is empty, which gives a blank line.
        // An empty part that is not an entry prints nothing.
        while (pos < n || (part.entry && first)) {
            if (w.y + lh > w.metrics().B)
                w.continuationPage();
            // The width is read again for each line, because a continuation page may have moved XL
            // and XR.
            const QString line = WrapTextLine(pos, part.text, f, w.XR - w.XL);
            w.textTop(w.XL, w.y, f, line);
            w.y += lh;
            first = false;
        }
    }
}

// ---- pictures beside a heading ---------------------------------------------------------

namespace {

struct Fit
{
    int w = 0, h = 0;
    bool ok() const { return w > 0 && h > 0; }
};

// The picture takes the full height, and when that makes it too wide, the full width with the
// height derived from it. Example: 400×300 at height 150 would be 200 wide; with maxWidth 100 it
// becomes 100×75. Any zero or negative input gives a Fit that is not ok.
Fit fitInto(const QSize &size, int height, int maxWidth)
{
    Fit f;
    if (height <= 0 || maxWidth <= 0 || size.width() <= 0 || size.height() <= 0)
        return f;
    f.h = height;
    f.w = int(platform::mulDivRoundHalfEven(height, size.width(), size.height()));
    if (f.w > maxWidth) {
        f.w = maxWidth;
        f.h = int(platform::mulDivRoundHalfEven(maxWidth, size.height(), size.width()));
    }
    return f;
}

// Width of a picture for the page: its pixels times px / py.
QSize pageSize(const QImage &img, const TLabelScale &s)
{
    // The width is converted so that the aspect ratio holds on paper; the height stays in pixels.
    const qint64 w = platform::mulDivRoundHalfEven(qint64(img.width()) * s.x.num * s.y.den, 1, s.x.den * s.y.num);
    return QSize(int(w), img.height());
}

} // namespace

QRect FitHeadingPicture(const QSize &size, int right, int top1, int top2, int bottom, int width1, int width2)
{
    // Fit 1 stands beside the title line and the values, fit 2 beside the
    // values only: neither reaches over what it stands beside.
    const Fit f1 = fitInto(size, bottom - top1, std::min(width1, width2));
    const Fit f2 = fitInto(size, bottom - top2, width2);
    if (!f1.ok() && !f2.ok())
        return QRect();
    // The lower box, beside the values only, is used when its picture is at least as tall as the
    // upper one. The upper box starts higher but must also fit the narrower room beside the title
    // line. Both are aligned to right.
    if (f2.ok() && (!f1.ok() || f2.h >= f1.h))
        return QRect(right - f2.w, top2, f2.w, f2.h);
    return QRect(right - f1.w, top1, f1.w, f1.h);
}

// ---- the field block -------------------------------------------------------------------

TFieldBlock LayoutFieldBlock(const QStringList &captions, const QStringList &values, const std::vector<bool> &links,
                             const QFont &fc, const QFont &fv, int left, int right, int gap)
{
    TFieldBlock b;
    int widest = 0;
    for (const QString &c : captions)
        widest = std::max(widest, TextWidth(fc, c));
    // A caption takes at most half the line, so that its value keeps room.
    widest = std::min(widest, (right - left) / 2);
    b.captionWidth = widest;
    b.valueX = left + widest + gap;
    b.valuesRight = b.valueX;
    for (int i = 0; i < values.size(); ++i) {
        // Each value is cut to the full line for now. links needs one entry per value.
        b.values << ElideText(fv, values.at(i), right - b.valueX);
        // Link values do not widen valuesRight, so the picture may take their room and
        // DrawFieldBlock cuts them before it.
        if (!links[size_t(i)])
            b.valuesRight = std::max(b.valuesRight, b.valueX + TextWidth(fv, b.values.back()));
    }
    return b;
}

// The picture may reach left to the middle of the line, but no further than valueX. Example: left
// 0, right 1000, valueX 300 and valuesRight 800 give min(800, max(300, 500)) = 500, so values that
// reach past the middle are cut there.
int PictureValuesRight(const TFieldBlock &b, int left, int right)
{
    return std::min(b.valuesRight, std::max(b.valueX, left + (right - left) / 2));
}

void DrawFieldBlock(TPageWriter &w, const TFieldBlock &b, const QStringList &captions, const QFont &fc,
                    const QFont &fv, int top, int lineHeight, const QRect &picture, int gap)
{
    for (int i = 0; i < captions.size(); ++i) {
        const int y = top + i * lineHeight;
        w.textTop(w.XL, y, fc, ElideText(fc, captions.at(i), b.captionWidth));
        // The caption of an empty value is still drawn, so a row's position never depends on its
        // value.
        if (b.values.at(i).isEmpty())
            continue;
        // A value beside the picture ends before it, cut with "…".
        int right = w.XR;
        // A row is beside the picture when its vertical span overlaps the picture's;
        // QRect::bottom() is the last row inside the picture.
        if (!picture.isEmpty() && y < picture.bottom() && y + lineHeight > picture.top())
            right = picture.left() - gap;
        w.textTop(b.valueX, y, fv, ElideText(fv, b.values.at(i), right - b.valueX));
    }
}

// ---- film pages -----------------------------------------------------------------------

void FitFilmTitleLine(TFilmTitleLine &t, const QFont &titleFont, const QFont &subFont, const QFont &timeFont, int width)
{
    std::vector<TLinePart> parts{{titleFont, t.title, 0}, {subFont, t.sub, 0}, {timeFont, t.time, 0}};
    FitLineParts(parts, width);
    t.title = parts[0].text;
    t.sub = parts[1].text;
    t.time = parts[2].text;
}

TFilmTitleLine FilmTitleLine(const TLabelFilm &film, int playTimeFormat)
{
    TFilmTitleLine l;
    l.title = film.Titel;
    const QString sub = film.Untertitel.value_or(QString());
    // A subtitle starting with '>' is joined directly: "Haus" and ">boot" give "Hausboot". Any
    // other subtitle gives a sub of " - Teil 2", and then the page title is "Haus - Teil 2".
    if (sub.startsWith(QLatin1Char('>'))) {
        l.title += sub.mid(1);
        l.pageTitle = l.title;
    } else if (!sub.isEmpty()) {
        l.sub = QStringLiteral(" - ") + sub;
        l.pageTitle = l.title + l.sub;
    } else {
        l.pageTitle = l.title;
    }
    l.time = FilmTimeText(film.Len, film.LP, film.MW, playTimeFormat);
    return l;
}

TPageHeadingBoxes DrawFilmPage(TPageWriter &w, const TFilmPageData &d, const TLabelSettings &o,
                               TLabelArtProvider &art)
{
    TPageHeadingBoxes box;
    const TPageMetrics &m = w.metrics();
    const QFont f10 = w.font(10);
    int y1 = m.T + PageTextHeight(f10);

    // The symbols in a square ending at the right margin; the header line
    // ends a millimetre before them.
    const int symTop = m.T - m.py(10);
    const int symH = y1 - symTop;
    const int symW = int(platform::mulDivRoundHalfEven(qint64(symH) * m.scale.x.num * m.scale.y.den, 1,
                                                       m.scale.x.den * m.scale.y.num));
    TSymbolSwitches sw;
    sw.sound = sw.stars = sw.category = true;
    const int symLeft
        = DrawFilmSymbols(w.out(), d.film, QRect(w.XR - symW, symTop, symW, symH), m.px(10), false, sw, o, art);
    // The header text ends 1 mm before the leftmost symbol.
    w.textTop(w.XL, m.T, f10, ElideText(f10, d.header, symLeft - m.px(10) - w.XL));
    y1 += m.py(10);

    TFilmTitleLine t = FilmTitleLine(d.film, w.options().playTimeFormat);
    const QFont f16 = w.font(16), f13 = w.font(13);
    const int h16 = PageTextHeight(f16);
    // The title baseline lies two thirds of a 16-point height below y1; yb is the bottom of the
    // title line.
    const int yt = y1 + int(platform::roundHalfEven(2.0 * h16 / 3.0));
    const int yb = y1 + h16;
    FitFilmTitleLine(t, f16, f13, f10, w.XR - w.XL);
    int x = w.XL;
    w.textBase(x, yt, f16, t.title);
    x += TextWidth(f16, t.title);
    w.textBase(x, yt, f13, t.sub);
    x += TextWidth(f13, t.sub);
    w.textBase(x, yt, f10, t.time);
    x += TextWidth(f10, t.time);
    // eT is the width the title line really takes, and aT is measured from it.
    const int eT = x - w.XL;
    w.pageTitle = t.pageTitle;
    box.titleBaseline = yt;

    // Captions and values of the category and the filled free fields.
    const QFont fc = w.font(12, true), fv = w.font(12);
    // Each field row is the 12-point italic height plus 0.7 mm.
    const int L = PageTextHeight(fc) + m.py(7);
    QStringList captions, values;
    std::vector<bool> links;
    if (!d.categoryText.isEmpty()) {
        captions << QStringLiteral("Kategorie");
        values << d.categoryText;
        links.push_back(false);
    }
    // Only filled free fields get a row, so the row count ranges from 0 to 16 together with the
    // category row.
    for (int i = 0; i < 15; ++i) {
        if (d.film.Free[i].isEmpty())
            continue;
        captions << d.freeCaptions[i];
        values << d.film.Free[i];
        links.push_back(d.freeIsLink[i]);
    }
    const TFieldBlock block = LayoutFieldBlock(captions, values, links, fc, fv, w.XL, w.XR, m.px(20));
    const int top = yb + m.py(40);
    box.fieldTop = top;
    box.lineHeight = L;
    box.lines = int(captions.size());
    box.valueX = block.valueX;

    const bool picture = !d.film.Grafik.isNull();
    // With a picture, at least 8 rows are reserved, so the picture has height even when there are
    // few fields.
    w.y = top + ((box.lines < 8 && picture) ? 8 : box.lines) * L;
    w.y += m.py(30);
    w.out().line(QPoint(w.XL, w.y), QPoint(w.XR, w.y));
    box.ruleY = w.y;

    // The picture needs the rule's y as its bottom, and the field block needs the picture's box to
    // cut the values beside it; that decides the order here.
    if (picture) {
        const int aT = (w.XR - w.XL) - eT - m.px(20);
        const int aV = w.XR - PictureValuesRight(block, w.XL, w.XR) - m.px(20);
        box.picture = FitHeadingPicture(pageSize(d.film.Grafik, m.scale), w.XR, y1, yb, w.y, aT, aV);
        if (!box.picture.isEmpty())
            w.out().image(box.picture, d.film.Grafik);
    }
    DrawFieldBlock(w, block, captions, fc, fv, top, L, box.picture, m.px(20));
    w.y += m.py(30);
    return box;
}

void PrintFilmPageRecord(TPageWriter &w, const TFilmPageData &d, const TLabelSettings &o, TLabelArtProvider &art)
{
    w.beginRecord();
    DrawFilmPage(w, d, o, art);
    // The memo is a single part that is not an entry, so an empty memo prints nothing.
    TPageTextPart memo;
    memo.text = d.film.Memo;
    PrintPageText(w, {memo});
}

// ---- person pages ----------------------------------------------------------------------

QString PersonFilmEntry(const QString &title, const QString &kind, int kassNr, bool medIndex)
{
    if (!medIndex)
        return title;
    return title + QStringLiteral("  (") + kind + QStringLiteral(" Nr. ") + QString::number(kassNr) + QLatin1Char(')');
}

std::vector<TPageTextPart> PersonPageText(const TPersonPageData &d)
{
    std::vector<TPageTextPart> parts;
    TPageTextPart memo;
    memo.text = d.memo;
    parts.push_back(memo);
    if (!d.listFilms)
        return parts;
    // The blank entry part prints one empty line between the memo and the film list.
    TPageTextPart blank;
    blank.entry = true;
    parts.push_back(blank);
    TPageTextPart heading;
    heading.entry = true;
    heading.text = d.filmsHeading;
    heading.italic = heading.underline = true;
    parts.push_back(heading);
    for (const QString &f : d.films) {
        TPageTextPart e;
        e.entry = true;
        e.text = f;
        parts.push_back(e);
    }
    return parts;
}

TPageHeadingBoxes DrawPersonPage(TPageWriter &w, const TPersonPageData &d)
{
    TPageHeadingBoxes box;
    const TPageMetrics &m = w.metrics();
    const QFont f16 = w.font(16);
    // The drawn name is cut to the line, but pageTitle keeps it whole, because continuation pages
    // cut it again themselves.
    const QString name = ElideText(f16, d.name, w.XR - w.XL);
    w.textTop(w.XL, m.T, f16, name);
    const int nW = TextWidth(f16, name);
    const int yN = m.T + PageTextHeight(f16);
    const int top = yN + m.py(40);
    w.pageTitle = d.name;
    box.titleBaseline = m.T + PageAscent(f16);

    const QFont fc = w.font(12, true), fv = w.font(12);
    const int L = PageTextHeight(fc) + m.py(7);
    QStringList captions, values;
    std::vector<bool> links;
    // There are always 7 rows, and an empty value still shows its caption.
    for (int i = 0; i < 7; ++i) {
        captions << d.captions[i];
        values << d.values[i];
        links.push_back(d.isLink[i]);
    }
    const TFieldBlock block = LayoutFieldBlock(captions, values, links, fc, fv, w.XL, w.XR, m.px(20));
    box.fieldTop = top;
    box.lineHeight = L;
    box.lines = 7;
    box.valueX = block.valueX;

    w.y = top + 7 * L + m.py(30);
    w.out().line(QPoint(w.XL, w.y), QPoint(w.XR, w.y));
    box.ruleY = w.y;
    if (!d.picture.isNull()) {
        const int aT = (w.XR - w.XL) - nW - m.px(20);
        const int aV = w.XR - PictureValuesRight(block, w.XL, w.XR) - m.px(20);
        // The upper box starts at the name line, at the top margin.
        box.picture = FitHeadingPicture(pageSize(d.picture, m.scale), w.XR, m.T, yN, w.y, aT, aV);
        if (!box.picture.isEmpty())
            w.out().image(box.picture, d.picture);
    }
    DrawFieldBlock(w, block, captions, fc, fv, top, L, box.picture, m.px(20));
    w.y += m.py(30);
    return box;
}

void PrintPersonPageRecord(TPageWriter &w, const TPersonPageData &d)
{
    w.beginRecord();
    DrawPersonPage(w, d);
    PrintPageText(w, PersonPageText(d));
}

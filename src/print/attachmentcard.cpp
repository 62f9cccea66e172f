/*
 * Lays out an attachment card for a film or a medium as a TLabelLayout. The front half is framed
 * and holds a heading, a two-column field block, a rule, an optional picture and wrapped text; a
 * back half, below a fold mark, takes the text that is left over. DrawAttachmentCard tries layouts
 * in a fixed order: the font from 12 down to 8 points, then a smaller picture, then the back half
 * after asking, then further cards after asking. Each try is recorded as a TCardAttempt. Card
 * holds references to the inputs of one call, and its half method moves a shared text position
 * forward through the text. Positions are given in tenths of a millimetre and turned into device
 * units by the scale.
 */
#include "print/attachmentcard.h"

#include "platform/rounding.h"
#include "print/labelsymbols.h"

#include <QFontMetrics>

#include <algorithm>

// Links and empty values get no row. captions and fieldValues always grow together, and fields()
// relies on this when it indexes both.
void AddCardField(TAttachmentCardData &d, const QString &caption, const QString &value, bool isLink)
{
    if (isLink || value.isEmpty())
        return;
    d.captions.push_back(caption);
    d.fieldValues.push_back(value);
}

// Example: "VHS-SB" and 3 give "Anhang zu Kassette Nummer 3". Any other kind, such as "DVD", is
// used as it stands.
QString MediumCardHeading(const QString &kind, int nr)
{
    QString word = kind;
    if (kind == QLatin1String("VHS-SB"))
        word = QStringLiteral("Kassette");
    else if (kind == QLatin1String("VHS-KK"))
        word = QStringLiteral("Kaufkassette");
    return QStringLiteral("Anhang zu ") + word + QStringLiteral(" Nummer ") + QString::number(nr);
}

// Removes characters from the end, with no ellipsis, until the text fits, measuring again after
// each cut. A value that fits is returned unchanged; when no character fits, the result is empty.
QString FitCardValue(const QString &value, const QFont &font, int maxWidth)
{
    QString v = value;
    while (!v.isEmpty() && TextWidth(font, v) > maxWidth)
        v.chop(1);
    return v;
}

namespace {

// Upper bound on the steps of each grow or shrink loop below.
constexpr int kMaxSteps = 10000;

// Turns each side back through the inverse of its axis fraction (den/num) and multiplies them;
// maxAreaMm2 is compared with this product.
qint64 areaMm2(const QSize &s, const TLabelScale &sc)
{
    const qint64 wmm = platform::mulDivRoundHalfEven(s.width(), sc.x.den, sc.x.num);
    const qint64 hmm = platform::mulDivRoundHalfEven(s.height(), sc.y.den, sc.y.num);
    return wmm * hmm;
}

// v·num/den through mulDivRoundHalfEven; for example, times(30, 11, 10) gives 33.
int times(int v, int num, int den)
{
    return int(platform::mulDivRoundHalfEven(v, num, den));
}

} // namespace

// Grows the picture by about 10 % per step (at least 1 pixel) while it stays inside the box and
// below the area limit. It then shrinks by 10 % per step (at least 1 pixel, never below 1) until
// width, height and area all fit. Example with a large area limit: 100×40 in a box 120 wide grows
// to 110×44 and then 121×48, which is too wide, so it shrinks to 109×43. A picture that is 1 pixel
// wide or high is returned unchanged, and any zero or negative input gives an empty size.
QSize FitCardPicture(const QSize &picture, int maxWidth, int maxHeight, int maxAreaMm2, const TLabelScale &scale)
{
    if (maxHeight <= 0 || maxWidth <= 0 || picture.width() <= 0 || picture.height() <= 0)
        return QSize();
    int w = picture.width(), h = picture.height();
    if (w > 1 && h > 1) {
        for (int i = 0; i < kMaxSteps && w <= maxWidth && h <= maxHeight && areaMm2(QSize(w, h), scale) < maxAreaMm2; ++i) {
            w = std::max(times(w, 11, 10), w + 1);
            h = std::max(times(h, 11, 10), h + 1);
        }
        for (int i = 0; i < kMaxSteps && (w > maxWidth || h > maxHeight || areaMm2(QSize(w, h), scale) > maxAreaMm2)
                        && (w > 1 || h > 1);
             ++i) {
            w = std::max(1, std::min(times(w, 9, 10), w - 1));
            h = std::max(1, std::min(times(h, 9, 10), h - 1));
        }
    }
    return QSize(w, h);
}

namespace {

// Holds only references, so a Card must not outlive the DrawAttachmentCard call that builds it.
struct Card
{
    const TAttachmentCardData &d;
    const TAttachmentOptions &o;
    const TLabelScale &s;
    const TLabelSettings &lo;
    TLabelArtProvider &art;

    QFont font(int points, bool italic = false, bool bold = false) const
    {
        return PageFont(o.fontName, points, s, italic, bold);
    }
    int mmX(int tenths) const { return s.px(tenths); }
    int mmY(int tenths) const { return s.py(tenths); }
    // Takes the top of the text and adds the font's ascent to get the baseline y that out.text is
    // given.
    void textTop(TLabelLayout &out, int x, int y, const QFont &f, const QString &t) const
    {
        out.text(QPoint(x, y + PageAscent(f)), f, t);
    }

    void heading(TLabelLayout &out, const QString &extra) const
    {
        const QFont f14 = font(14, false, true);
        const int hH = PageTextHeight(f14);
        // The heading is drawn by its baseline, one 14-point text height plus 1 mm below the
        // card's top.
        const int base = hH + mmY(10);
        std::vector<TLinePart> parts;
        int limit = mmX(1820);
        // side is hH converted into the same length on the x axis, so the symbol box is square on
        // paper even when the two axes have different resolutions.
        if (d.film) {
            // The symbols in a square ending at the right text edge; the
            // heading ends a millimetre before them.
            const int side = int(platform::mulDivRoundHalfEven(qint64(hH) * s.x.num * s.y.den, 1, s.x.den * s.y.num));
            TSymbolSwitches sw;
            sw.sound = sw.stars = sw.category = true;
            limit = DrawFilmSymbols(out, d.values, QRect(mmX(1820) - side, mmY(10), side, hH), mmX(10), false, sw, lo, art)
                    - mmX(10);
            const QString sub = d.values.Untertitel.value_or(QString());
            // A subtitle that starts with '>' continues the title in 14 points without a dash. Any
            // other subtitle follows as "- subtitle" in 12 points.
            if (sub.startsWith(QLatin1Char('>')))
                parts = {{f14, d.values.Titel, mmX(30)}, {f14, sub.mid(1), mmX(10)}};
            else
                parts = {{f14, d.values.Titel, mmX(50)},
                         {font(12, false, true), sub.isEmpty() ? QString() : QStringLiteral("- ") + sub, mmX(10)}};
            if (o.filmTimes)
                parts.push_back({font(10, false, true),
                                 FilmTimeText(d.values.Len, d.values.LP, d.values.MW, o.playTimeFormat).trimmed(),
                                 mmX(10)});
        } else {
            // No subtitle: the tape times are kept whole like a film's time text.
            parts = {{f14, MediumCardHeading(d.mediumKind, d.mediumNr), mmX(50)}, {f14, QString(), 0}};
            // Tape times are left out for bought cassettes and DVDs.
            if (o.mediumTimes && d.mediumKind != QLatin1String("VHS-KK") && d.mediumKind != QLatin1String("DVD"))
                parts.push_back({font(10, false, true),
                                 QStringLiteral("E-") + d.tapeLength + QStringLiteral(", Restspielzeit ca. ")
                                     + QString::number(d.mediumRest) + QStringLiteral(" min"),
                                 mmX(10)});
        }
        // extra is "Fortsetzung..." on continuation cards and empty on the first card.
        if (!extra.isEmpty())
            parts.push_back({font(12, false, true), extra, 0});
        // The parts are fitted into the width from the left text edge to limit. A part left empty
        // is skipped below, together with its gap.
        int x = mmX(30);
        FitLineParts(parts, limit - x);
        for (const TLinePart &p : parts) {
            if (p.text.isEmpty())
                continue;
            out.text(QPoint(x, base), p.font, p.text);
            x += TextWidth(p.font, p.text) + p.gapAfter;
        }
    }

    // Captions and values in two columns; returns y below the rule.
    int fields(TLabelLayout &out, int size, TCardAttempt &a) const
    {
        // The block starts 5 mm below the 14-point height, whatever the heading drew.
        int y = PageTextHeight(font(14, false, true)) + mmY(50);
        a.fieldTop = y;
        const QFont fc = font(size, true), fv = font(size);
        const int L = PageTextHeight(fv);
        int widest = 0;
        for (const QString &c : d.captions)
            widest = std::max(widest, TextWidth(fc, c));
        // A caption takes at most 40 mm, so that its value keeps room.
        widest = std::min(widest, mmX(400));
        // Each column ends a millimetre before the next caption and at the
        // text edge, 3 mm inside the outline.
        const int cols[2] = {mmX(30), mmX(940)};
        const int ends[2] = {mmX(930), mmX(1820)};
        for (size_t i = 0; i < d.captions.size(); ++i) {
            // Fields fill row by row, left column first: fields 0 and 1 share row 0, fields 2 and
            // 3 share row 1.
            const int col = cols[i % 2];
            const int row = y + int(i / 2) * L;
            const int valueX = col + widest + mmX(30);
            textTop(out, col, row, fc, ElideText(fc, d.captions[i], widest));
            textTop(out, valueX, row, fv, FitCardValue(d.fieldValues[i], fv, ends[i % 2] - valueX));
        }
        // The number of rows is rounded up; 5 fields take 3 rows. With no fields, the rule lies 2
        // mm below the start.
        y += int((d.captions.size() + 1) / 2) * L;
        y += mmY(20);
        out.line(QPoint(mmX(30), y), QPoint(mmX(1820), y));
        a.ruleY = y;
        return y + mmY(20);
    }

    // The baseline of "Hier" is raised by the descent, so the word ends on the fold line, and
    // "knicken" hangs below that line. The three lines draw an arrow that points left at the fold,
    // 100 mm down.
    void foldMark(TLabelLayout &out) const
    {
        const QFont f6 = PageFont(QStringLiteral("Arial"), 6, s);
        const int x = mmX(1875), y = mmY(1000);
        out.text(QPoint(x, y - QFontMetrics(f6).descent()), f6, QStringLiteral("Hier"));
        textTop(out, x, y, f6, QStringLiteral("knicken"));
        out.line(QPoint(mmX(1920), y), QPoint(mmX(1860), y));
        out.line(QPoint(mmX(1860), y), QPoint(mmX(1870), y - mmY(15)));
        out.line(QPoint(mmX(1860), y), QPoint(mmX(1870), y + mmY(15)));
    }

    // The picture box (front of a film card); empty when there is none.
    QRect picture(int y, int bottom, int scaleTenths) const
    {
        const QImage &img = d.values.Grafik;
        if (!d.film || scaleTenths <= 0 || img.isNull())
            return QRect();
        // The width is converted in the same way as the heading square, so the aspect ratio holds
        // on paper; the height stays in pixels.
        const QSize size(int(platform::mulDivRoundHalfEven(qint64(img.width()) * s.x.num * s.y.den, 1,
                                                           s.x.den * s.y.num)),
                         img.height());
        const bool memo = !d.text.isEmpty();
        // With text, the picture is kept within 100×60 mm and an area of 3500, and it goes to the
        // top right. Without text it may take the full remaining width and height, with an area of
        // 20000.
        QSize fit = memo ? FitCardPicture(size, mmX(1000), mmY(600), 3500, s)
                         : FitCardPicture(size, mmX(1790), bottom - y - mmY(30), 20000, s);
        if (fit.isEmpty())
            return QRect();
        if (!memo) {
            // Without text the picture is centred at 92.5 mm, the middle of the 185 mm outline,
            // and centred vertically in the space above a 3 mm bottom margin. scaleTenths has no
            // effect on this case apart from being required to be positive.
            const int space = bottom - mmY(30) - y;
            return QRect(mmX(925) - fit.width() / 2, y + (space - fit.height()) / 2, fit.width(), fit.height());
        }
        // scaleTenths/10 scales the fitted size; for example, 9 gives 90 %.
        fit = QSize(times(fit.width(), scaleTenths, 10), times(fit.height(), scaleTenths, 10));
        if (bottom - y <= 0)
            return QRect();
        // The picture shrinks by 10 % per step until it ends above the bottom of the half. If it
        // still does not fit, no picture is drawn.
        for (int i = 0; i < kMaxSteps && y + fit.height() > bottom && fit.height() > 1; ++i)
            fit = QSize(std::max(1, std::min(times(fit.width(), 9, 10), fit.width() - 1)),
                        std::max(1, std::min(times(fit.height(), 9, 10), fit.height() - 1)));
        if (fit.isEmpty() || y + fit.height() > bottom)
            return QRect();
        return QRect(mmX(1820) - fit.width(), y, fit.width(), fit.height());
    }

    // One half of the card; returns true when the text is used up.
    bool half(TLabelLayout &out, bool front, int &pos, const QString &extra, int size, int scaleTenths,
              TCardAttempt &a) const
    {
        // The front begins at device row 1 and the back at the fold 100 mm down; each half is 100
        // mm tall.
        const int top = front ? 1 : mmY(1000);
        const int bottom = front ? mmY(1000) : mmY(2000);
        out.rect(QRect(1, top, mmX(1850) - 1, bottom - top));
        int y;
        QRect pic;
        if (front) {
            heading(out, extra);
            y = fields(out, size, a);
            pic = picture(y, bottom, scaleTenths);
            if (!pic.isEmpty())
                out.image(pic, d.values.Grafik);
            a.picture = pic;
        } else {
            foldMark(out);
            y = mmY(1000) + mmY(10);
        }
        const QFont f = font(size);
        const int L = PageTextHeight(f);
        const int n = int(d.text.size());
        // WrapTextLine moves pos forward. The loop ends when the next line would cross bottom or
        // when the text is used up.
        while (y + L <= bottom && pos < n) {
            // A line beside the picture ends 2 mm before the picture; lines below the picture use
            // the full width to 182 mm.
            const int right = (pic.isEmpty() || y >= pic.top() + pic.height()) ? mmX(1820) : pic.left() - mmX(20);
            const QString line = WrapTextLine(pos, d.text, f, right - mmX(30));
            textTop(out, mmX(30), y, f, line);
            y += L;
        }
        // An empty text counts as used up at once, so a card without text is complete on the first
        // try.
        return pos >= n;
    }
};

} // namespace

TCardResult DrawAttachmentCard(const TAttachmentCardData &d, const TAttachmentOptions &o, const TLabelScale &scale,
                               const TLabelSettings &labelOptions, TLabelArtProvider &art, const TCardAsk &ask)
{
    TCardResult result;
    const Card card{d, o, scale, labelOptions, art};
    // A value outside 8 to 12 falls back to 10, which is 100 %.
    const int grScale = (o.grScale >= 8 && o.grScale <= 12) ? o.grScale : 10;
    const bool hasPicture = d.film && !d.values.Grafik.isNull();
    int start = 0;
    QString extra;
    int size = 12, scaleTenths = grScale;
    bool firstPass = true;
    for (;;) {
        TCardAttempt a;
        a.fontSize = size;
        a.scaleTenths = scaleTenths;
        a.firstPass = firstPass;
        TLabelLayout layout;
        int pos = start;
        // On the first pass only the front half is tried. The back half is drawn only after the
        // user has agreed to it.
        bool done = card.half(layout, true, pos, extra, size, scaleTenths, a);
        if (!done && !firstPass) {
            a.backHalf = true;
            done = card.half(layout, false, pos, extra, size, scaleTenths, a);
        }
        a.endPos = pos;
        a.complete = done;
        // Every try is recorded, including tries that failed.
        result.attempts.push_back(a);
        // The layout is moved into a new sheet. This happens only just before a return, or before
        // the loop builds a new layout.
        auto keepCard = [&] {
            TPageSheet sheet;
            sheet.layout = std::move(layout);
            result.doc.sheets.push_back(std::move(sheet));
        };
        if (done) {
            keepCard();
            return result;
        }
        // The font steps from 12 to 10 to 8 points.
        if (size > 8) {
            size -= 2;
            continue;
        }
        // Integer tenths: from 12 the scale stops at 10, never at 0.99999.
        if (o.shrinkPicture && scaleTenths > 8 && scaleTenths > grScale - 2) {
            size = 8;
            --scaleTenths;
            continue;
        }
        if (firstPass) {
            // A refusal discards every sheet, including cards that were already kept.
            if (!ask(TCardQuestion::BackHalf)) {
                result.aborted = true;
                result.doc.sheets.clear();
                return result;
            }
            firstPass = false;
            size = 12;
            // scaleTenths stays 0 on a continuation card, so that card gets no picture on its
            // second pass either.
            if (hasPicture && scaleTenths > 0)
                scaleTenths = grScale;
            continue;
        }
        if (!ask(TCardQuestion::SecondCard)) {
            result.aborted = true;
            result.doc.sheets.clear();
            return result;
        }
        // The current card is kept as drawn, at 8 points with its smallest picture, and the rest
        // of the text goes to a new card.
        keepCard();
        // Every card takes at least one line (a line takes at least one
        // character), so the cards come to an end.
        start = std::max(pos, start + 1);
        extra = QStringLiteral("Fortsetzung...");
        firstPass = true;
        // Because picture() returns no box for a scale of 0, continuation cards have no picture.
        // They start at 8 points, front only, and ask about a back half again.
        scaleTenths = 0;
        size = 8;
    }
}

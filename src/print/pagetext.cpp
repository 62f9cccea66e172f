/*
 * Helpers shared by the page printers: page margins in device pixels, page fonts sized in points,
 * the time text after a film title, eliding a text to a width, fitting a line of several fonted
 * parts and wrapping a memo line by line. Widths come from TextWidth or QFontMetrics on the font
 * as given, and font sizes from LabelFontAtPoints at the page's vertical pixels per millimetre. A
 * text is wrapped by calling WrapTextLine repeatedly with the same pos; each call takes at least
 * one character while pos is below the text's length.
 */
#include "print/pagetext.h"

#include "data/playtime.h"
#include "print/labellayout.h"

#include <QFontMetrics>

TPageMetrics SetUpPageMetrics(int widthPx, int widthMm, int heightPx, int heightMm)
{
    TPageMetrics m;
    m.scale = PrinterLabelScale(widthPx, widthMm, heightPx, heightMm);
    m.PW = widthPx;
    m.PH = heightPx;
    m.ML = m.px(170);
    m.MR = m.px(100);
    m.T = m.py(120);
    // The bottom is 10 mm above the printable height; e.g. 287 mm gives (287 - 10) * 10 = 2770
    // tenths.
    m.B = m.py((heightMm - 10) * 10);
    return m;
}

QFont PageFont(const QString &name, int points, const TLabelScale &scale, bool italic, bool bold)
{
    QFont base(name.isEmpty() ? QStringLiteral("Arial") : name);
    base.setItalic(italic);
    base.setBold(bold);
    // Sized at the vertical scale only, so the horizontal resolution does not change the size.
    return LabelFontAtPoints(base, points, scale.yPerMm());
}

int PageTextHeight(const QFont &font)
{
    return QFontMetrics(font).height();
}

int PageAscent(const QFont &font)
{
    return QFontMetrics(font).ascent();
}

QString FilmTimeText(std::optional<int> len, bool lp, bool mw, int playTimeFormat)
{
    const int minutes = len.value_or(0);
    // A missing length counts as 0 and gives just "(", so the flags alone still make a text; e.g.
    // LP only gives "  ( LP)".
    QString t = minutes == 0 ? QStringLiteral("(") : QStringLiteral("(ca. ") + FormatPlayTime(minutes, playTimeFormat);
    if (lp)
        t += QStringLiteral(" LP");
    if (mw)
        t += QStringLiteral(" m.W.");
    t += QLatin1Char(')');
    // Only a zero length with neither flag ends as "()", and that becomes an empty string.
    if (t == QLatin1String("()"))
        return QString();
    return QStringLiteral("  ") + t;
}

QString ElideText(const QFont &font, const QString &text, int width)
{
    // A text that fits is returned unchanged, an empty one included.
    if (TextWidth(font, text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    // The longest start that fits with the ellipsis, found by halving.
    int lo = 0, hi = int(text.size()) - 1;
    while (lo < hi) {
        // Rounding mid up keeps it above lo, so every step narrows the range; it ends with lo at
        // the longest fitting start, possibly 0.
        const int mid = (lo + hi + 1) / 2;
        if (TextWidth(font, text.left(mid) + ellipsis) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QString t = text.left(lo) + ellipsis;
    // When even the bare ellipsis is too wide the result is empty rather than an overflowing "…".
    return TextWidth(font, t) <= width ? t : QString();
}

int LinePartsWidth(const std::vector<TLinePart> &parts)
{
    // Parts with empty text add neither width nor gap; the last counted part's gap is taken off
    // again, so gaps count only between shown parts.
    int w = 0, lastGap = 0;
    for (const TLinePart &p : parts) {
        if (p.text.isEmpty())
            continue;
        w += TextWidth(p.font, p.text) + p.gapAfter;
        lastGap = p.gapAfter;
    }
    return w - lastGap;
}

void FitLineParts(std::vector<TLinePart> &parts, int width)
{
    // Cuts only the part at i, to the room the other parts leave; nothing happens when i is out of
    // range, the part is empty, or the line already fits.
    auto shorten = [&](size_t i, int minChars) {
        if (i >= parts.size() || parts[i].text.isEmpty() || LinePartsWidth(parts) <= width)
            return;
        TLinePart &p = parts[i];
        const int others = LinePartsWidth(parts) - TextWidth(p.font, p.text);
        p.text = ElideText(p.font, p.text, width - others);
        // With minChars 4, a second part of four characters or fewer, ellipsis included, is
        // dropped; with 0 anything left is kept.
        if (p.text.size() <= minChars)
            p.text.clear();
    };
    shorten(1, 4);
    shorten(0, 0);
    // The rest, from the end, when even they do not fit.
    for (size_t i = parts.size(); i-- > 2;)
        shorten(i, 0);
}

namespace {
bool isBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
} // namespace

QString WrapTextLine(int &pos, const QString &text, const QFont &font, int width)
{
    const QFontMetrics fm(font);
    const int n = int(text.size());
    const int start = pos;
    int end = start; // the paragraph ends at the next line break
    while (end < n && !isBreak(text.at(end)))
        ++end;
    // The longest start of the paragraph that fits, found by halving (a
    // line is measured whole, as it is drawn).
    int lo = 0, hi = end - start;
    // The whole paragraph is tried first; only when it is too wide does the search run, with hi
    // one lower as the full length is known to fail.
    if (fm.horizontalAdvance(text.mid(start, hi)) > width) {
        --hi;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (fm.horizontalAdvance(text.mid(start, mid)) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
    } else {
        lo = hi;
    }
    pos = start + lo;
    // pos now ends the longest fitting start; tooWide means the paragraph goes on past it.
    const bool tooWide = pos < end;
    if (tooWide) {
        if (pos < n && text.at(pos) == QLatin1Char(' ')) {
            // The blank becomes this line's last character, though it was not measured.
            ++pos; // the break falls on a blank: it ends this line
        } else {
            int k = pos - 1;
            // Looks back inside the fitted start for the last blank or hyphen; the line then ends
            // just after it, keeping that character.
            while (k >= start && text.at(k) != QLatin1Char(' ') && text.at(k) != QLatin1Char('-'))
                --k;
            if (k >= start)
                pos = k + 1;
            else if (pos == start)
                ++pos; // not even one character fits: it goes on a line of its own
        }
    }
    QString line = text.mid(start, pos - start);
    // A CR, an LF or CR LF right at pos is passed over as one break, so the next call starts the
    // following paragraph.
    if (pos < n && text.at(pos) == QLatin1Char('\r')) {
        ++pos;
        if (pos < n && text.at(pos) == QLatin1Char('\n'))
            ++pos;
    } else if (pos < n && text.at(pos) == QLatin1Char('\n')) {
        ++pos;
    }
    return line;
}

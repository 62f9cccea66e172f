// The layout check of printed pages: every item inside the sheet, no two
// texts over each other, no text over a picture or across a rule. Texts are
// measured by their ink (what the painter blackens), so a text that only
// comes near a rule is no finding. The same texts are read back from a PDF
// of the pages (pdftotext -bbox) and checked there.
#pragma once

#include "print/labellayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace layoutcheck {

// The ink of a text item in device pixels (inclusive edges).
inline QRect inkOf(const TLabelItem &t)
{
    const QRect r = QFontMetrics(t.font).tightBoundingRect(t.text);
    return r.translated(t.p1);
}

inline QString nameOf(const TLabelItem &t)
{
    return QLatin1Char('"') + t.text + QLatin1Char('"');
}

// The pixels a rule covers: a line, or the four sides of an outlined
// rectangle (a filled one without outline is a text's background).
inline std::vector<QRect> rulesOf(const TLabelItem &it)
{
    if (it.kind == TLabelItem::Line)
        return {QRect(it.p1, it.p2).normalized()};
    if (it.kind == TLabelItem::Rect && it.pen.isValid()) {
        const QRect r = it.rect;
        return {QRect(r.topLeft(), r.topRight()), QRect(r.bottomLeft(), r.bottomRight()),
                QRect(r.topLeft(), r.bottomLeft()), QRect(r.topRight(), r.bottomRight())};
    }
    return {};
}

// Findings of one page, each as a line of text; empty when it holds. A gap
// asks for that many pixels of room beside each text (left and right).
inline QStringList check(const TLabelLayout &l, const QRect &sheet, int gap = 0)
{
    QStringList out;
    std::vector<std::pair<QRect, const TLabelItem *>> inks;
    for (const TLabelItem &it : l.items) {
        switch (it.kind) {
        case TLabelItem::Text: {
            if (it.text.trimmed().isEmpty())
                break;
            const QRect ink = inkOf(it);
            if (!sheet.contains(ink))
                out << QStringLiteral("außerhalb: %1").arg(nameOf(it));
            inks.emplace_back(ink, &it);
            break;
        }
        case TLabelItem::Line:
            if (!sheet.contains(it.p1) || !sheet.contains(it.p2))
                out << QStringLiteral("Linie außerhalb");
            break;
        case TLabelItem::Image:
        case TLabelItem::Rect:
        case TLabelItem::RoundRect:
        case TLabelItem::Ellipse:
            if (!sheet.contains(it.rect))
                out << QStringLiteral("Fläche außerhalb");
            break;
        }
    }
    for (size_t i = 0; i < inks.size(); ++i) {
        const QRect a = inks[i].first.adjusted(-gap, 0, gap, 0);
        for (size_t j = i + 1; j < inks.size(); ++j)
            if (a.intersects(inks[j].first))
                out << QStringLiteral("Text über Text: %1 %2").arg(nameOf(*inks[i].second), nameOf(*inks[j].second));
        for (const TLabelItem &it : l.items) {
            if (it.kind == TLabelItem::Image && a.intersects(it.rect))
                out << QStringLiteral("Text über Bild: %1").arg(nameOf(*inks[i].second));
            // A slanted line (an arrow head) is measured by its box, and
            // without the gap.
            const bool slanted = it.kind == TLabelItem::Line && it.p1.x() != it.p2.x() && it.p1.y() != it.p2.y();
            for (const QRect &seg : rulesOf(it))
                if ((slanted ? inks[i].first : a).intersects(seg)) {
                    out << QStringLiteral("Text über Linie: %1").arg(nameOf(*inks[i].second));
                    break;
                }
        }
    }
    return out;
}

// Pages printed into a PDF of width × height pixels at dpi, then read back:
// every word box with its page (0-based).
struct Word
{
    int page = 0;
    QString text;
    QRectF box; // device pixels
};

// The words of a PDF printed at dpi, in device pixels.
inline std::vector<Word> readPdfWords(const QString &pdf, int dpi)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    proc.waitForFinished(60000);
    const QString html = QString::fromUtf8(proc.readAllStandardOutput());
    std::vector<Word> out;
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const double k = dpi / 72.0;
    int page = -1;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        out.push_back({page, m.captured(5),
                       QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                              QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k))});
    }
    return out;
}

inline std::vector<Word> pdfWords(const std::vector<const TLabelLayout *> &pages, const QSize &size, int dpi,
                                  const QString &pdf)
{
    {
        QPdfWriter w(pdf);
        w.setResolution(dpi);
        w.setPageSize(QPageSize(QSizeF(size.width() * 25.4 / dpi, size.height() * 25.4 / dpi),
                                QPageSize::Millimeter));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                w.newPage();
            PaintLabelLayout(p, *pages[i]);
        }
    }
    return readPdfWords(pdf, dpi);
}

// Words off the sheet, and pairs of words on one page that lie over each
// other (more than a third of the lower one's height and more than a pixel
// wide: the boxes of a font's full height may touch on neighbouring lines).
inline QStringList checkWords(const std::vector<Word> &words, const QSize &size)
{
    QStringList out;
    const QRectF sheet(0, 0, size.width(), size.height());
    for (size_t i = 0; i < words.size(); ++i) {
        const Word &a = words[i];
        if (!sheet.contains(a.box))
            out << QStringLiteral("außerhalb: %1").arg(a.text);
        for (size_t j = i + 1; j < words.size(); ++j) {
            const Word &b = words[j];
            if (b.page != a.page)
                continue;
            const QRectF c = a.box.intersected(b.box);
            if (c.width() > 1 && c.height() > std::min(a.box.height(), b.box.height()) / 3)
                out << QStringLiteral("Wort über Wort: %1 %2").arg(a.text, b.text);
        }
    }
    return out;
}

} // namespace layoutcheck

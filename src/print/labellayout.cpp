#include "print/labellayout.h"

#include "platform/rounding.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>

namespace {

// A text in a font it can be drawn in from the layout it was measured with:
// a pixel-sized font (shaped alike on every device) without lines or
// spacing of its own, and left-to-right characters without controls,
// marks or separators, which a text layout lays out and draws exactly as
// the painter's text call does. Any other text is shaped again to be drawn.
bool drawnAsMeasured(const QFont &font, const QString &text)
{
    if (font.pixelSize() <= 0 || font.underline() || font.overline() || font.strikeOut()
        || font.letterSpacing() != 0 || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
        return false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) // printable ASCII: all of it may
            continue;
        if (c.unicode() < 0x20 || c.isSurrogate() || c.isMark() || c == QChar::ObjectReplacementCharacter)
            return false;
        switch (c.category()) {
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Control:
        case QChar::Other_Format: return false;
        default: break;
        }
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirWS:
        case QChar::DirON: break;
        default: return false;
        }
    }
    return true;
}

// The text on one line, left to right, its shaping kept for drawing.
std::shared_ptr<const QTextLayout> shapeLine(const QFont &font, const QString &text)
{
    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

// A text is measured to fit it and measured again to place it or what
// follows it, and then drawn; shaping it costs far more than finding it
// again, so the last few measured are kept, and with them the only
// shapings a layout's items may still draw from: a document of many pages
// holds no shaping.
struct Measured
{
    QFont font;
    QString text;
    int width = 0;
    std::shared_ptr<const QTextLayout> shaped;
};
thread_local std::array<Measured, 8> recentlyMeasured;
thread_local size_t nextMeasured = 0;

const Measured *findMeasured(const QFont &font, const QString &text)
{
    for (const Measured &m : recentlyMeasured)
        if (m.text == text && m.font == font)
            return &m;
    return nullptr;
}

} // namespace

void TLabelLayout::rect(const QRect &r, const QColor &pen, const QColor &brush, int penWidth)
{
    TLabelItem it;
    it.kind = TLabelItem::Rect;
    it.rect = r;
    it.pen = pen;
    it.brush = brush;
    it.penWidth = penWidth;
    items.push_back(std::move(it));
}

void TLabelLayout::roundRect(const QRect &r, int radius, const QColor &pen, const QColor &brush)
{
    TLabelItem it;
    it.kind = TLabelItem::RoundRect;
    it.rect = r;
    it.radius = radius;
    it.pen = pen;
    it.brush = brush;
    items.push_back(std::move(it));
}

void TLabelLayout::line(const QPoint &a, const QPoint &b, const QColor &pen, int penWidth)
{
    TLabelItem it;
    it.kind = TLabelItem::Line;
    it.p1 = a;
    it.p2 = b;
    it.pen = pen;
    it.penWidth = penWidth;
    items.push_back(std::move(it));
}

void TLabelLayout::ellipse(const QRect &r, const QColor &pen)
{
    TLabelItem it;
    it.kind = TLabelItem::Ellipse;
    it.rect = r;
    it.pen = pen;
    items.push_back(std::move(it));
}

void TLabelLayout::text(const QPoint &baselineStart, const QFont &font, const QString &s, int rotation,
                        const QColor &color)
{
    if (s.isEmpty())
        return;
    TLabelItem it;
    it.kind = TLabelItem::Text;
    it.p1 = baselineStart;
    it.font = font;
    it.text = s;
    if (const Measured *m = findMeasured(font, s))
        it.shaped = m->shaped;
    it.rotation = rotation;
    it.pen = color;
    items.push_back(std::move(it));
}

void TLabelLayout::image(const QRect &target, const QImage &img)
{
    TLabelItem it;
    it.kind = TLabelItem::Image;
    it.rect = target;
    it.image = img;
    items.push_back(std::move(it));
}

void TLabelLayout::cross(const QRect &r)
{
    line(r.topLeft(), QPoint(r.left() + r.width(), r.top() + r.height()));
    line(QPoint(r.left(), r.top() + r.height()), QPoint(r.left() + r.width(), r.top()));
}

void TLabelLayout::append(const TLabelLayout &other)
{
    items.insert(items.end(), other.items.begin(), other.items.end());
}

void TLabelLayout::clipFrom(size_t first, const QRect &r)
{
    for (size_t i = first; i < items.size(); ++i)
        items[i].clip = r;
}

namespace {

void setPenAndBrush(QPainter &p, const TLabelItem &it)
{
    if (it.pen.isValid())
        p.setPen(QPen(it.pen, std::max(1, it.penWidth), it.penStyle, Qt::SquareCap, Qt::MiterJoin));
    else
        p.setPen(Qt::NoPen);
    if (it.brush.isValid())
        p.setBrush(it.brush);
    else
        p.setBrush(Qt::NoBrush);
}

// Text takes only the colour of the pen: a solid pen of that colour that is
// set already (the outline's, the previous text's) is kept, since every pen
// change makes a PDF or a printer write the whole pen again.
void setTextPen(QPainter &p, const QColor &color)
{
    const QPen &pen = p.pen();
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.color() != color)
        p.setPen(color);
}

// A text drawn from its shaping: the layout's line has its top at the
// point given, the text's baseline an ascent below it.
void drawShaped(QPainter &p, const TLabelItem &it, const QTextLayout &shaped)
{
    const QPointF top(0, -shaped.lineAt(0).ascent());
    if (it.rotation == 0) {
        shaped.draw(&p, QPointF(it.p1) + top);
        return;
    }
    // Turned inside a save of the painter: its restore reaches the device
    // even when nothing is drawn after the text, so that a printer's next
    // job does not begin under this turn.
    p.save();
    p.translate(it.p1);
    p.rotate(it.rotation);
    shaped.draw(&p, top);
    p.restore();
}

} // namespace

void PaintLabelLayout(QPainter &p, const TLabelLayout &layout)
{
    // The font the painter got from the last text item; a painter takes a
    // new font as a new one (its engine looked up again at the next text).
    const QFont *font = nullptr;
    // A run of items with one clip is drawn inside one save of the painter,
    // so that the caller's clip stays in force and is narrowed only there.
    QRect clip;
    for (const TLabelItem &it : layout.items) {
        if (it.clip != clip) {
            if (!clip.isNull()) {
                p.restore();
                font = nullptr;
            }
            clip = it.clip;
            if (!clip.isNull()) {
                p.save();
                p.setClipRect(clip, Qt::IntersectClip);
            }
        }
        switch (it.kind) {
        case TLabelItem::Rect:
            setPenAndBrush(p, it);
            // Edges on the first and last pixel of the rectangle, as a
            // device's rectangle call draws them.
            p.drawRect(QRect(it.rect.left(), it.rect.top(), it.rect.width() - 1, it.rect.height() - 1));
            break;
        case TLabelItem::RoundRect:
            setPenAndBrush(p, it);
            p.drawRoundedRect(QRect(it.rect.left(), it.rect.top(), it.rect.width() - 1, it.rect.height() - 1),
                              it.radius, it.radius);
            break;
        case TLabelItem::Line:
            setPenAndBrush(p, it);
            p.drawLine(it.p1, it.p2);
            break;
        case TLabelItem::Ellipse:
            setPenAndBrush(p, it);
            p.drawEllipse(QRect(it.rect.left(), it.rect.top(), it.rect.width() - 1, it.rect.height() - 1));
            break;
        case TLabelItem::Text:
            setTextPen(p, it.pen.isValid() ? it.pen : QColor(Qt::black));
            // Shaped left to right, as a painter does for text of no
            // right-to-left letter unless told to lay it out right to left.
            if (p.layoutDirection() != Qt::RightToLeft) {
                if (const std::shared_ptr<const QTextLayout> shaped = it.shaped.lock()) {
                    drawShaped(p, it, *shaped);
                    break;
                }
            }
            if (!font || *font != it.font) {
                p.setFont(it.font);
                font = &it.font;
            }
            if (it.rotation == 0) {
                p.drawText(it.p1, it.text);
            } else {
                p.save();
                p.translate(it.p1);
                p.rotate(it.rotation);
                p.drawText(QPoint(0, 0), it.text);
                p.restore();
            }
            break;
        case TLabelItem::Image:
            if (!it.image.isNull())
                p.drawImage(it.rect, it.image);
            break;
        }
    }
    if (!clip.isNull())
        p.restore();
}

QFont LabelFontAtPoints(const QFont &base, int points, double pixelsPerMmY)
{
    QFont f = base;
    // A point is 25.4 / 72 mm.
    f.setPixelSize(std::max(1, int(platform::roundHalfEven(points * 25.4 / 72.0 * pixelsPerMmY))));
    return f;
}

QFontMetrics LabelFontMetrics(const QFont &font)
{
    // Layouts ask for the metrics of a handful of fonts again and again
    // (every label measures its lines at the sizes it tries), and finding a
    // font's engine costs more than the measuring: the metrics of a font of
    // a pixel size are kept. One of a point size depends on the screen's
    // resolution and is looked up each time.
    if (font.pixelSize() <= 0)
        return QFontMetrics(font);
    thread_local QHash<QFont, QFontMetrics> metrics;
    const auto it = metrics.constFind(font);
    if (it != metrics.constEnd())
        return *it;
    const QFontMetrics fm(font);
    if (metrics.size() >= 256)
        metrics.clear();
    metrics.insert(font, fm);
    return fm;
}

int TextHeightPp(const QFont &font)
{
    return LabelFontMetrics(font).height();
}

int TextWidth(const QFont &font, const QString &text)
{
    if (text.isEmpty())
        return 0;
    if (const Measured *m = findMeasured(font, text))
        return m->width;
    Measured &m = recentlyMeasured[nextMeasured];
    nextMeasured = (nextMeasured + 1) % recentlyMeasured.size();
    m.font = font;
    m.text = text;
    if (drawnAsMeasured(font, text)) {
        m.shaped = shapeLine(font, text);
        m.width = qRound(m.shaped->lineAt(0).horizontalAdvance());
    } else {
        m.shaped.reset();
        m.width = LabelFontMetrics(font).horizontalAdvance(text);
    }
    return m.width;
}

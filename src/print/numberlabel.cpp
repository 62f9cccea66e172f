/*
 * Places a medium's number, and optionally its remaining time, into a TLabelLayout: centred in a
 * separate box beside the spine, turned by 90 degrees along the label, or alone filling a number
 * label. Each size is chosen in whole points by growing a start size until the text reaches a
 * target height, then shrinking it until both height and width fit; the grown size is cached per
 * thread. Box sizes and target heights are in tenths of a millimetre and become device pixels
 * through TLabelScale's px and py. RemainingTimeText decides whether a remaining-time text exists;
 * DrawNumberLabel only draws what its input carries.
 */
#include "print/numberlabel.h"

#include "print/labelformat.h"
#include "data/playtime.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// Upper bound on the steps of each grow or shrink loop, so a height or width function that never
// reaches its limit still ends after at most this many point changes.
constexpr int kFontLoopCap = 1000;

// The height of the font at a size, and the width of the text in it: a fit
// tries many sizes and grows by the height alone.
std::function<int(int)> heightAt(const QFont &base, double perMmY)
{
    // The returned function keeps a reference to base, so it may only be called while the caller's
    // font lives; here it is only used inside fitNumberPoints.
    return [&base, perMmY](int points) { return TextHeightPp(LabelFontAtPoints(base, points, perMmY)); };
}

std::function<int(int)> widthAt(const QFont &base, double perMmY, const QString &text)
{
    // Keeps references to both base and text, under the same lifetime rule as heightAt; each call
    // builds the font afresh at the given points.
    return [&base, perMmY, &text](int points) { return TextWidth(LabelFontAtPoints(base, points, perMmY), text); };
}

// The number's size fitted into the height and width: grown to growHeight,
// then shrunk until the text fits. The grown size hangs on the font, the
// start size and the height alone, the same for every label of a sheet, so
// the last one is kept and only the shrinking measures the text.
int fitNumberPoints(const QFont &base, int points, int growHeight, int fitHeight, int maxWidth, double perMmY,
                    const QString &text)
{
    // The inputs of the last grow step and its result; a later call with the same four inputs
    // reuses grown instead of measuring again.
    struct Grown
    {
        QFont base;
        int points = 0, growHeight = 0;
        double perMmY = 0;
        int grown = 0;
    };
    // One cache per thread, so layouts on different threads never overwrite each other's entry; it
    // is empty until the first call.
    thread_local std::optional<Grown> last;
    const std::function<int(int)> height = heightAt(base, perMmY);
    // Every input that GrowFontPoints depends on is compared. fitHeight, maxWidth and text are
    // left out because only the shrink step uses them, so numbers of different lengths on one
    // sheet still hit the cache.
    if (!last || last->points != points || last->growHeight != growHeight || last->perMmY != perMmY
        || last->base != base)
        last = Grown{base, points, growHeight, perMmY, GrowFontPoints(points, growHeight, height)};
    // The shrink always starts from the cached grown size and measures this text afresh, so a wide
    // number may end smaller than a narrow one on the same sheet.
    return ShrinkFontPoints(last->grown, fitHeight, maxWidth, height, widthAt(base, perMmY, text));
}

} // namespace

TNumberBox SeparateNumberBox(bool isDVD, int offsetTenths)
{
    TNumberBox b;
    // Only left and centreX move with the offset; e.g. a non-DVD at offset 30 gives left 30,
    // centreX 110, width 160.
    b.left = offsetTenths;
    b.width = isDVD ? 100 : 160;
    b.height = isDVD ? 80 : 110;
    b.centreX = offsetTenths + (isDVD ? 50 : 80);
    b.maxTextWidth = isDVD ? 100 : 150;
    return b;
}

int NumberTargetHeight(bool isDVD, bool spineKind, bool withRest)
{
    // The smaller 75 applies whenever the remaining time is shown, for any medium, and also for a
    // DVD on the spine kind without it; e.g. a VHS with a remaining time gives 75, without one
    // 100.
    return ((isDVD && spineKind) || withRest) ? 75 : 100;
}

int GrowFontPoints(int points, int growHeight, const std::function<int(int)> &height)
{
    // A start of 0 or below is raised to 1, so only positive sizes are measured.
    points = std::max(1, points);
    // The result is the first size whose height reaches growHeight, or the start plus kFontLoopCap
    // when none does; a start that already reaches it comes back unchanged.
    for (int i = 0; i < kFontLoopCap && height(points) < growHeight; ++i)
        ++points;
    return points;
}

int ShrinkFontPoints(int points, int fitHeight, int maxWidth, const std::function<int(int)> &height,
                     const std::function<int(int)> &width)
{
    // Stops at 1 point even when nothing fits; a start of 1 or below is returned as it is, without
    // measuring.
    for (int i = 0; i < kFontLoopCap && points > 1; ++i) {
        // Both limits must hold; the width is only measured once the height fits, because && stops
        // at a failed height.
        if (height(points) <= fitHeight && width(points) <= maxWidth)
            break;
        --points;
    }
    return points;
}

int FitFontPoints(int points, int growHeight, int fitHeight, int maxWidth, const std::function<QSize(int)> &measure)
{
    // measure runs once for the height and, in the shrink, once more for the width of the same
    // size; the two lambdas each pick one side of its QSize.
    const std::function<int(int)> height = [&](int p) { return measure(p).height(); };
    return ShrinkFontPoints(GrowFontPoints(points, growHeight, height), fitHeight, maxWidth, height,
                            [&](int p) { return measure(p).width(); });
}

std::optional<QString> RemainingTimeText(const TLabelMedium &m, const TLabelSettings &o, int labelKind,
                                         int maxFAnz, bool hasFreeArea)
{
    // No text when the settings turn it off, for user label kinds, and for the media DVD and
    // VHS-KK, whose names are matched exactly.
    if (!o.PrintRest || labelKind == lkUser || m.Medium == QLatin1String("DVD") ||
        m.Medium == QLatin1String("VHS-KK"))
        return std::nullopt;
    // With bRest1bis4 only the first maxFAnz films are checked, never more than the medium has;
    // otherwise all of them.
    const int last = o.bRest1bis4 ? std::min<int>(maxFAnz, int(m.Films.size())) : int(m.Films.size());
    // The check stops at the first film whose Exists is false, so films after such a gap are not
    // examined; any checked film without a positive length suppresses the text.
    for (int n = 0; n < last && m.Films[size_t(n)].Exists; ++n)
        if (!m.Films[size_t(n)].Len || *m.Films[size_t(n)].Len <= 0)
            return std::nullopt;
    // A missing bRest still yields a text, the placeholder "----", so the line between number and
    // time is drawn anyway.
    QString text = m.bRest ? FormatPlayTime(*m.bRest, o.PlayTimeFormat) : QStringLiteral("----");
    if (hasFreeArea)
        text += QStringLiteral(" *");
    return text;
}

void DrawNumberLabel(TLabelLayout &out, const TNumberLabelInput &in, int offsetTenths, const TLabelScale &s)
{
    const QString text = QString::number(in.number);
    const double perMm = s.yPerMm();
    // The target in device pixels at the vertical scale; whether the remaining-time height applies
    // is taken from in.rest being set.
    const int target = s.py(NumberTargetHeight(in.isDVD, in.spineKind, bool(in.rest)));
    // The remaining time's font, made only when there is one.
    std::optional<QFont> restFont;
    if (in.rest)
        restFont = LabelFontAtPoints(QFont(QStringLiteral("Arial")), 6, perMm);
    if (in.separate) {
        const TNumberBox box = SeparateNumberBox(in.isDVD, offsetTenths);
        // The box starts at the label's top; left and width use the horizontal scale, height the
        // vertical one.
        const QRect r(in.label.left() + s.px(box.left), in.label.top(), s.px(box.width), s.py(box.height));
        out.rect(r);
        // Grow and fit heights are the same target, so the number keeps the first size reaching it
        // unless the box width forces a smaller one.
        const int pts = fitNumberPoints(in.font, in.fontPoints, target, target, s.px(box.maxTextWidth), perMm, text);
        const QFont f = LabelFontAtPoints(in.font, pts, perMm);
        const QFontMetrics fm = LabelFontMetrics(f);
        const int cx = in.label.left() + s.px(box.centreX);
        const int top = in.label.top() + s.py(5);
        // out.text takes the baseline, so the ascent is added to put the number's top 0.5 mm below
        // the label's top, centred on centreX.
        out.text(QPoint(cx - TextWidth(f, text) / 2, top + fm.ascent()), f, text);
        if (in.rest) {
            // The separating line lies one font height below the number's top and spans the whole
            // box width.
            const int lineY = top + fm.height();
            out.line(QPoint(r.left(), lineY), QPoint(r.left() + r.width() - 1, lineY));
            // One pixel below the line, centred on the same x as the number.
            const QPoint at(cx - TextWidth(*restFont, *in.rest) / 2, lineY + 1 + LabelFontMetrics(*restFont).ascent());
            out.text(at, *restFont, *in.rest);
        }
        return;
    }
    // On the label itself, turned; the width runs along the label's height.
    const int maxWidth = s.py(in.labelHeightTenths * 8 / 10);
    const int pts = fitNumberPoints(in.font, in.fontPoints, target, target, maxWidth, perMm, text);
    const QFont f = LabelFontAtPoints(in.font, pts, perMm);
    const QFontMetrics fm = LabelFontMetrics(f);
    const int w = TextWidth(f, text);
    // The number is centred on the label's vertical middle, w / 2 above and below it.
    const int midY = in.label.top() + in.label.height() / 2;
    int x = in.label.left() + s.px(offsetTenths);
    if (in.readsDownwards) {
        // Turned clockwise: the tops of the letters face right.
        if (in.rest) {
            const int restW = TextWidth(*restFont, *in.rest);
            // The remaining time comes first, nearest the offset; its anchor moves right by its
            // descent so the descenders stay at or right of x.
            out.text(QPoint(x + LabelFontMetrics(*restFont).descent(), midY - restW / 2), *restFont, *in.rest, 90);
            // 2 mm reserved across the label for the remaining time's column, at the horizontal
            // scale.
            x += s.px(20);
            out.line(QPoint(x, midY - w / 2), QPoint(x, midY + w / 2));
        }
        // Moved right by the descent like the remaining time, starting w / 2 above the middle and
        // running down.
        out.text(QPoint(x + fm.descent(), midY - w / 2), f, text, 90);
    } else {
        // Turned anticlockwise: reading upwards, the tops face left.
        out.text(QPoint(x + fm.ascent(), midY + w / 2), f, text, -90);
        if (in.rest) {
            // Here the number comes first; the line is one pixel beyond its font height, and the
            // remaining time follows the line.
            const int lx = x + fm.height() + 1;
            out.line(QPoint(lx, midY - w / 2), QPoint(lx, midY + w / 2));
            const int restW = TextWidth(*restFont, *in.rest);
            out.text(QPoint(lx + 1 + LabelFontMetrics(*restFont).ascent(), midY + restW / 2), *restFont, *in.rest, -90);
        }
    }
}

void DrawNumberOnlyLabel(TLabelLayout &out, const QRect &label, int number, const QFont &font, int fontPoints,
                         const TLabelScale &s)
{
    const QString text = QString::number(number);
    const double perMm = s.yPerMm();
    // 1 mm margins, each converted in its own axis's scale.
    const int margin = s.py(10), marginX = s.px(10);
    // Grown to the label's height, then shrunk into the label less margins.
    const int pts = fitNumberPoints(font, fontPoints, label.height(), label.height() - 2 * margin,
                                    label.width() - 2 * marginX, perMm, text);
    const QFont f = LabelFontAtPoints(font, pts, perMm);
    const QFontMetrics fm = LabelFontMetrics(f);
    // Centred both ways: the font height is centred in the label and the baseline set one ascent
    // below that top.
    out.text(QPoint(label.left() + (label.width() - TextWidth(f, text)) / 2,
                    label.top() + (label.height() - fm.height()) / 2 + fm.ascent()),
             f, text);
}

/*
 * Lays out one medium's label (film lines, symbols, pictures and medium number) as items in a
 * label layout, or records why nothing can be drawn. DrawLabel is the entry point: it forces a
 * border and, when the format has frames, draws an outline first and then each frame through
 * DrawMediumLabel, clipped to that frame. DrawMediumLabel first rejects unsuitable media, then
 * sizes the film lines with lineGeometry and shrinks each film's fonts with fitFilm until it fits.
 * The medium number is drawn last. The outcome and the too-small flag go back in the TLabelDrawing
 * for the caller to report with the texts defined here.
 */
#include "print/labeldraw.h"

#include "platform/rounding.h"
#include "print/labelpictures.h"
#include "print/labelsymbols.h"
#include "print/labeltext.h"
#include "print/numberlabel.h"
#include "print/sheetlayout.h"

#include <QFontMetrics>

#include <algorithm>

const QString LabelTooSmallCaption = QStringLiteral("Etikett zu klein, drucken unmöglich!");
const QString LabelTooSmallText = QStringLiteral(
    "Unpassende Etikett-Einrichtung: Die Etikettbreite ist zu klein, bei den gewählten Einstellungen noch Text "
    "darauf unterzubringen. Überprüfen Sie den Drucktyp!");

// Maps an outcome to the caption of its message box; Drawn has none, and both refusals share one
// caption.
QString LabelOutcomeCaption(TLabelOutcome o)
{
    switch (o) {
    case TLabelOutcome::Drawn: return QString();
    case TLabelOutcome::OtherMediumRefused:
    case TLabelOutcome::DvdRefused: return QStringLiteral("Unmöglich!");
    case TLabelOutcome::NoFilm: return QStringLiteral("Hinweis");
    }
    // Reached only for a value outside the listed enumerators.
    return QString();
}

QString LabelOutcomeText(TLabelOutcome o)
{
    switch (o) {
    case TLabelOutcome::Drawn: return QString();
    case TLabelOutcome::OtherMediumRefused:
        return QStringLiteral("Für sonstige Medien können keine VHS-Etiketten gedruckt werden!");
    case TLabelOutcome::DvdRefused: return QStringLiteral("Für DVDs können keine solchen VHS-Etiketten gedruckt werden!");
    case TLabelOutcome::NoFilm:
        return QStringLiteral("Das Medium enthält keinen einzigen Film.\\lb\\BEs kann kein Etikett gedruckt werden.!");
    }
    return QString();
}

// Returns the number of the last existing film among the first maxFAnz, not how many exist: with
// films 1 and 3 present and 2 missing, the result is 3, so the gap keeps its line.
int LabelFilmCount(const TLabelMedium &m, int maxFAnz)
{
    int count = 0;
    const int last = std::min(maxFAnz, int(m.Films.size()));
    for (int n = 1; n <= last; ++n)
        if (m.Films[size_t(n - 1)].Exists)
            count = n;
    return count;
}

// Gap between film lines in tenths of a millimetre: 10 for one film, falling evenly to 0 when the
// label is full. For example, maxFAnz 5 and 3 films give (40 - 20) / 4 = 5.
int LabelLineGap(int filmCount, int maxFAnz)
{
    // A format with room for at most one film has no gaps, which also keeps the divisor below from
    // being zero.
    if (maxFAnz <= 1)
        return 0;
    if (filmCount < 1)
        return 10;
    // 10 - (n - 1) * 10 / (maxFAnz - 1) = (10 * (maxFAnz - 1) - (n - 1) * 10) / (maxFAnz - 1)
    return int(platform::mulDivRoundHalfEven(10 * (maxFAnz - 1) - (filmCount - 1) * 10, 1, maxFAnz - 1));
}

// Height of one film's slot in pixels: the label height minus a top and bottom margin and the
// gaps, shared among the films.
int LabelLinePitch(int heightTenths, int filmCount, int gapTenths, bool windowLabel, double pixelsPerMmY)
{
    if (filmCount < 1)
        return 0;
    // Example: height 180 tenths, 3 films, gap 5, no window gives 18 - 2 - 2 * 0.5 = 15 mm; at 10
    // pixels per mm that is 150 / 3 = 50 pixels per film.
    const double mm = (heightTenths / 10.0 - (windowLabel ? 4 : 2)) - (filmCount - 1) * gapTenths / 10.0;
    // At least one pixel, so a label too low for its films still gives a positive pitch.
    return std::max(1, int(platform::roundHalfEven(mm * pixelsPerMmY / filmCount)));
}

// Baseline of film k from the label's top: 1 mm margin plus the gaps above it, plus the middle of
// its slot, plus 0.3 of the title's text height. Example: k 2, pitch 50, gap 5, height 40 and 10
// pixels per mm give 12 + 15 + 75 = 102.
int LabelBaselineOffset(int k, int pitch, int gapTenths, int titleTextHeight, double pixelsPerMmY)
{
    return int(platform::roundHalfEven(0.3 * titleTextHeight + ((k - 1) * gapTenths / 10.0 + 1) * pixelsPerMmY
                                       + pitch * (k - 0.5)));
}

namespace {

// The preview's refusal texts, in Arial 10 at x 3 from y 4, 14 pixels apart.
void refusalText(TLabelLayout &out, const QStringList &lines, const TLabelScale &scale)
{
    const QFont f = LabelFontAtPoints(QFont(QStringLiteral("Arial")), 10, scale.yPerMm());
    const int ascent = QFontMetrics(f).ascent();
    int y = 4;
    for (const QString &l : lines) {
        out.text(QPoint(3, y + ascent), f, l);
        y += 14;
    }
}

// Shared line geometry of a label's films: slot pitch, gap (tenths of a millimetre), the window
// label's extra-row height, and the starting text sizes.
struct FilmGeometry
{
    int pitch = 0, gap = 0, extraHeight = 0;
    TFilmTextSizes sizes;
};

// A window label reserves an extra row under each title only when at least one of these items is
// printed.
bool windowExtraLine(const TLabelSettings &o)
{
    return o.PrintKat || o.PrintKategSymb || o.PrintTon || o.PrintLen || o.PrintFree;
}

int ppAt(const QFont &base, int points, double perMm)
{
    return TextHeightPp(LabelFontAtPoints(base, points, perMm));
}

// Starting sizes come from the configured label font, then are lowered until the title's text
// height fits the pitch.
FilmGeometry lineGeometry(const TLabelFormat &f, int n, const TLabelSettings &s, const QFont &labelFont,
                          const TLabelScale &scale)
{
    FilmGeometry g;
    const double perMm = scale.yPerMm();
    const bool window = f.Drucktyp == ptWindow;
    g.gap = LabelLineGap(n, f.MaxFAnz);
    g.pitch = LabelLinePitch(f.Hoehe, n, g.gap, window, perMm);
    int title = std::max(1, s.LabelFont.Size);
    // Without vertical centring the slot shrinks to the title's height, so the lines stay close
    // together instead of spreading over the label.
    if (!s.VCenter)
        g.pitch = std::min(g.pitch, ppAt(labelFont, title, perMm));
    while (title > 1 && ppAt(labelFont, title, perMm) > g.pitch)
        --title;
    g.sizes.Title = title;
    // The subtitle is never larger than the title, nor the extra row larger than the subtitle;
    // each stays at 1 point at least.
    g.sizes.Sub = std::max(1, std::min(s.MaxSizeSub, title));
    g.sizes.Extra = std::max(1, std::min(s.MaxSizeMin, g.sizes.Sub));
    if (window && windowExtraLine(s)) {
        // The extra row takes at most a third of the slot, rounded, and its size is lowered until
        // its text fits that height.
        g.extraHeight = std::min(ppAt(labelFont, g.sizes.Extra, perMm),
                                 int(platform::roundHalfEven(0.33 * g.pitch)));
        while (g.sizes.Extra > 1 && ppAt(labelFont, g.sizes.Extra, perMm) > g.extraHeight)
            --g.sizes.Extra;
    }
    return g;
}

// Which parts of a film's text fit; title, sub and extra are set only for window labels.
struct FilmFit
{
    bool all = true, title = true, sub = true, extra = true;
};

// A plain label needs its whole line within avail; a window label needs the title and subtitle on
// one line or stacked on two within the slot above the extra row, and the extra row to fit its own
// width and height.
FilmFit measureFilm(const TFilmLabelLines &l, const TFilmFonts &fonts, bool window, int avail, int pitch,
                    int extraHeight)
{
    FilmFit r;
    if (!window) {
        r.all = FilmLineWidth(l, fonts) <= avail;
        return r;
    }
    r.title = TextWidth(fonts.Title, l.Title) <= avail;
    r.sub = TextWidth(fonts.Sub, l.Sub) <= avail;
    const bool oneLine = WindowTitleLineWidth(l, fonts) <= avail
                         && TextHeightPp(fonts.Title) <= pitch - extraHeight;
    const bool twoLines = r.title && r.sub
                          && TextHeightPp(fonts.Title) + TextHeightPp(fonts.Sub) <= pitch - extraHeight;
    // An empty extra row always counts as fitting.
    r.extra = l.Extra.isEmpty() || (TextWidth(fonts.Extra, l.Extra) <= avail && TextHeightPp(fonts.Extra) <= extraHeight);
    r.all = (oneLine || twoLines) && r.extra;
    return r;
}

// Shrinks the sizes until the film fits or the title is at 4 points; each
// size stays at 1 point at least and the loop ends when nothing shrinks.
// Returns the fonts of the sizes it ends with.
TFilmFonts fitFilm(const TFilmLabelLines &l, const QFont &base, TFilmTextSizes &sz, bool window, int avail, int pitch,
                   int extraHeight, double perMm)
{
    TFilmFonts fonts = FilmFonts(base, sz, perMm, l.StrikeOut);
    TFilmTextSizes measured = sz;
    // Fonts are rebuilt only when the sizes changed since the last measurement, since building
    // them is repeated in every pass.
    auto measure = [&] {
        if (!(measured == sz)) {
            fonts = FilmFonts(base, sz, perMm, l.StrikeOut);
            measured = sz;
        }
        return measureFilm(l, fonts, window, avail, pitch, extraHeight);
    };
    auto lower = [&](int &size) {
        if (size <= 1)
            return false;
        --size;
        return true;
    };
    FilmFit fit = measure();
    while (!fit.all && sz.Title > 4) {
        bool shrunk = false;
        // On a window label whose title fits but subtitle does not, only the subtitle shrinks;
        // otherwise the title does.
        if (window && fit.title && !fit.sub)
            shrunk = lower(sz.Sub);
        else
            shrunk = lower(sz.Title);
        // These two steps restore the order title >= subtitle >= extra after the title has shrunk.
        if (sz.Title < sz.Sub)
            shrunk = lower(sz.Sub) || shrunk;
        if (sz.Sub < sz.Extra)
            shrunk = lower(sz.Extra) || shrunk;
        // The extra row shrinks on its own until it fits or reaches 1 point, before the next
        // measurement.
        if (window) {
            while (!measure().extra && lower(sz.Extra))
                shrunk = true;
        }
        // When no size could drop further the loop would never end, so it stops with the fonts as
        // they are.
        if (!shrunk)
            break;
        fit = measure();
    }
    if (!(measured == sz))
        fonts = FilmFonts(base, sz, perMm, l.StrikeOut);
    return fonts;
}

// Collects the pictures of the existing films among the first count, then lays them into cells in
// the label inset on every side.
void drawFilmPictures(TLabelLayout &out, const TLabelMedium &m, int count, const TLabelFormat &f,
                      const QRect &label, const TLabelScale &scale, TLabelArtProvider &art)
{
    std::vector<QImage> pictures;
    for (int n = 1; n <= count; ++n) {
        const TLabelFilm &film = m.Films[size_t(n - 1)];
        if (!film.Exists)
            continue;
        const QImage pic = ChooseFilmPicture(film, FindFilmPicture(film, art), f.ImgPreferBLOB);
        if (!pic.isNull())
            pictures.push_back(pic);
    }
    if (pictures.empty())
        return;
    // The inset and the other px/py amounts here are in tenths of a millimetre, the unit of
    // f.Hoehe.
    const QRect area = label.adjusted(scale.px(10), scale.py(10), -scale.px(10), -scale.py(10));
    const std::vector<QRect> cells = PictureCells(area, int(pictures.size()), scale);
    for (size_t i = 0; i < cells.size() && i < pictures.size(); ++i)
        DrawFilmPicture(out, pictures[i], cells[i], f.ImgTurns, f.ImgMaxZoom, scale);
}

} // namespace

// Draws one label at a position on the sheet into res.Layout; f is taken by value because
// DrawLabel passes per-frame copies.
void DrawMediumLabel(TLabelDrawing &res, const TLabelMedium &m, bool printing, TLabelFormat f, int position,
                     const TLabelTarget &target, const TLabelSettings &s, const TLabelScale &scale,
                     TLabelArtProvider &art)
{
    const quint8 labelKind = target.Kind;
    TLabelLayout &out = res.Layout;
    const QString kind = m.Medium.left(6);
    const bool isKK = kind == QLatin1String("VHS-KK");
    const bool isDVD = kind == QLatin1String("DVD");
    // A spine label carries the number on a label of its own for cassettes of kind VHS-KK, for
    // DVDs, or when the settings ask for it.
    const bool separate = labelKind == lkSpine && (isKK || isDVD || s.NrEtiSeparate);
    const int t = f.Drucktyp;

    // Only VHS-SB, VHS-KK and DVD get labels, except for the user label kind; the refusal is
    // written on the preview only.
    if (kind != QLatin1String("VHS-SB") && !isKK && !isDVD && labelKind != lkUser) {
        res.Outcome = TLabelOutcome::OtherMediumRefused;
        if (!printing)
            refusalText(out, {QStringLiteral("Für sonstige Medien ist kein VHS-Etikett druckbar!")}, scale);
        return;
    }
    // DVDs have no case-top or window label.
    if (isDVD && (labelKind == lkCaseTop || labelKind == lkWindow)) {
        res.Outcome = TLabelOutcome::DvdRefused;
        if (!printing)
            refusalText(out,
                        {QStringLiteral("Kein Etikett druckbar!"), QStringLiteral("Diese Etikettenart steht für"),
                         QStringLiteral("DVDs nicht zur Verfügung.")},
                        scale);
        return;
    }

    int count = 0;
    // Outline and number-only labels draw no films, so the count stays 0 for them.
    if (t != ptOutline && t != ptNumberOnly)
        count = LabelFilmCount(m, f.MaxFAnz);
    // While printing, a medium without films gives the NoFilm outcome with nothing drawn; KK and
    // DVD media still print their number.
    if (printing && count == 0 && t != ptOutline && t != ptNumberOnly && !isKK && !isDVD) {
        res.Outcome = TLabelOutcome::NoFilm;
        return;
    }
    // Whether the attachment symbol file exists decides how DrawFilmSymbols marks films with
    // attachments.
    const bool haveAttachmentPicture = !art.symbol(QStringLiteral("NotesSW.bmp")).isNull();
    const bool selfAdhesive = SelfAdhesiveLayout(target.SelfAdhesive, labelKind, s.PrintHZF);
    // The self-adhesive calibration applies only to printing, so the preview always shows the
    // plain sheet position.
    const QRect label = LabelRectOnSheet(f, position, scale, printing && selfAdhesive, s.ZFSheetLayout);
    const int right = label.left() + label.width();
    const double perMm = scale.yPerMm();
    const bool caseTopLeft = selfAdhesive && labelKind == lkCaseTop;
    const bool hasFootSymbol = !s.SymbolFile.isEmpty();
    const QFont labelFont = FontSpecToQFont(s.LabelFont);

    // These combinations print only the medium number: a KK spine, or a DVD of a kind from
    // lkCaseTop to lkSpine.
    const bool onlyNumber = (isKK && labelKind == lkSpine) || (isDVD && labelKind >= lkCaseTop && labelKind <= lkSpine);
    if (!onlyNumber) {
        if (f.Border && !selfAdhesive)
            out.rect(label);

        // Left edge of the film lines.
        int x = label.left() + scale.px(20);
        if (t == ptSpine && hasFootSymbol) {
            // The foot symbol is a square as high as the label less 4 mm; a missing picture is
            // drawn as a cross in its place.
            const int side = std::max(1, scale.py(f.Hoehe - 40));
            const QRect sq(label.left() + scale.px(20), label.top() + scale.py(20), side, side);
            const QImage foot = art.symbol(s.SymbolFile);
            if (foot.isNull())
                DrawCross(out, sq);
            else
                out.image(sq, foot);
            x = sq.left() + side + scale.px(20);
        } else if (t == ptSpine) {
            // Without a foot symbol the spine's lines start further right, leaving room for the
            // number unless it goes on a separate label.
            x = label.left() + scale.px(separate ? 20 : 130);
        } else if (t == ptCaseTop) {
            x = label.left() + scale.px(caseTopLeft && s.LabelAlignMode == 2 ? 550 : 20);
            if (s.PrintHNr)
                x += scale.px(110);
        }

        if (t == ptPictures) {
            drawFilmPictures(out, m, count, f, label, scale, art);
        } else if (t != ptOutline && t != ptNumberOnly && count > 0) {
            const bool window = t == ptWindow;
            const FilmGeometry g = lineGeometry(f, count, s, labelFont, scale);
            // Plain labels get symbols as wide as one slot is high, converted to the x scale and
            // capped by the maximum symbol size; window labels use the extra row's height.
            const int symbolW = window ? g.extraHeight
                                       : std::min(int(platform::roundHalfEven(g.pitch * scale.xPerMm() / perMm)),
                                                  scale.px(s.MaxSizeSymb * 10));
            const int symbolH = window ? g.extraHeight : std::min(g.pitch, scale.py(s.MaxSizeSymb * 10));
            // The case top has no symbols, so its text reaches the right margin; elsewhere the
            // symbol column is kept free.
            int textEnd = right - scale.px(20) - (t == ptCaseTop ? 0 : symbolW);
            if (t == ptCaseTop && caseTopLeft && s.LabelAlignMode <= 1)
                textEnd = label.left() + scale.px(940);
            TSymbolSwitches sw;
            sw.sound = s.PrintTon;
            sw.stars = s.PrintSterne;
            sw.category = s.PrintKategSymb;
            sw.compactStars = window;
            const int margin = window ? 2 : 1;
            // Top of film k's slot: its gaps and the top margin (2 mm on window labels, 1 mm else)
            // plus k - 1 whole pitches.
            auto slotTop = [&](int k) {
                return label.top()
                       + int(platform::roundHalfEven(((k - 1) * g.gap / 10.0 + margin) * perMm + g.pitch * (k - 1)));
            };

            TFilmLinesState state;
            std::vector<TFilmLabelLines> lines(static_cast<size_t>(count));
            std::vector<int> ends(static_cast<size_t>(count));
            TFilmTextSizes sizes = g.sizes;
            // Film k in its fonts; the title's height is that of its size
            // (a struck-out font is as high).
            auto draw = [&](int k, const TFilmFonts &fonts) {
                const TFilmLabelLines &l = lines[size_t(k - 1)];
                if (window) {
                    DrawWindowFilmLines(out, l, fonts, x, slotTop(k), g.pitch, g.extraHeight,
                                        ends[size_t(k - 1)] - scale.px(10) - x);
                } else {
                    const int baseline = label.top()
                                         + LabelBaselineOffset(k, g.pitch, g.gap, TextHeightPp(fonts.Title), perMm);
                    DrawFilmLine(out, l, fonts, x, baseline);
                }
            };
            // Each film's symbols are drawn first, so that the leftmost symbol's edge can shorten
            // the room its text is fitted into.
            for (int k = 1; k <= count; ++k) {
                const TLabelFilm &film = m.Films[size_t(k - 1)];
                int end = textEnd;
                if (t != ptCaseTop && film.Exists) {
                    QRect first;
                    if (window) {
                        const int top = slotTop(k) + g.pitch - g.extraHeight;
                        first = QRect(right - scale.px(20) - symbolW, top, symbolW, symbolH);
                    } else {
                        const int centre = slotTop(k) + g.pitch / 2;
                        first = QRect(right - scale.px(20) - symbolW, centre - symbolH / 2, symbolW, symbolH);
                    }
                    if (symbolW > 0 && symbolH > 0) {
                        const int left = DrawFilmSymbols(out, film, first, 1, haveAttachmentPicture, sw, s, art);
                        end = std::min(end, left);
                    }
                }
                ends[size_t(k - 1)] = end;
                // The lines share one state across films, so they are built in film order.
                lines[size_t(k - 1)] = BuildFilmLabelLines(m, k, t, s, art, state);
                const TFilmLabelLines &l = lines[size_t(k - 1)];
                const QFont base = l.CategoryFont.value_or(labelFont);
                // Without identical sizes each film starts again from the geometry's sizes and is
                // drawn at once; with them, the sizes carry over, so later films start from the
                // smallest reached so far.
                if (!s.FilmSizeIdent)
                    sizes = g.sizes;
                const TFilmFonts fonts =
                    fitFilm(l, base, sizes, window, end - scale.px(10) - x, g.pitch, g.extraHeight, perMm);
                // A title at the 4-point floor counts as too small, reported only when printing.
                if (sizes.Title <= 4 && printing)
                    res.TooSmall = true;
                if (!s.FilmSizeIdent)
                    draw(k, fonts);
            }
            // With identical sizes every film is drawn afterwards with the final, smallest sizes,
            // so all films on the label match.
            if (s.FilmSizeIdent)
                for (int k = 1; k <= count; ++k) {
                    const TFilmLabelLines &l = lines[size_t(k - 1)];
                    draw(k, FilmFonts(l.CategoryFont.value_or(labelFont), sizes, perMm, l.StrikeOut));
                }
        }
    }

    // The medium number.
    TNumberLabelInput num;
    num.label = label;
    num.labelHeightTenths = f.Hoehe;
    num.number = m.Nr;
    num.isDVD = isDVD;
    num.spineKind = labelKind == lkSpine;
    num.font = FontSpecToQFont(s.NrEtiFont);
    num.fontPoints = std::max(1, s.NrEtiFont.Size);
    if (t == ptNumberOnly) {
        DrawNumberOnlyLabel(out, label, m.Nr, num.font, num.fontPoints, scale);
    } else if (t == ptSpine) {
        // The lines are built again into a fresh state only to learn whether a free area was used,
        // which the remaining-time text depends on.
        TFilmLinesState probe;
        for (int k = 1; k <= count; ++k)
            BuildFilmLabelLines(m, k, t, s, art, probe);
        num.separate = separate;
        num.rest = RemainingTimeText(m, s, labelKind, f.MaxFAnz, probe.HasFreeArea);
        // A foot symbol takes the number's place on the spine itself.
        if (separate || !hasFootSymbol)
            DrawNumberLabel(out, num, labelKind == lkSpine && separate ? 1550 : 10, scale);
    } else if (t == ptCaseTop && !(isDVD && labelKind == lkCaseTop)) {
        // On the case top the number goes at 540 instead of 10 when self-adhesive labels align in
        // mode 2.
        if (s.PrintHNr)
            DrawNumberLabel(out, num, caseTopLeft && s.LabelAlignMode == 2 ? 540 : 10, scale);
        // Alignment mode 1 adds a second number near the right end, reading the other way.
        if (caseTopLeft && s.LabelAlignMode == 1) {
            num.readsDownwards = false;
            DrawNumberLabel(out, num, 1340, scale);
        }
    }
}

// Entry point for one label: the result carries the layout, the outcome and the too-small flag.
TLabelDrawing DrawLabel(const TLabelMedium &medium, bool printing, const TLabelFormat &active, int position,
                        const TLabelTarget &target, const TLabelSettings &s, const TLabelScale &scale,
                        TLabelArtProvider &art)
{
    TLabelFormat f = active;
    // The border is always drawn, whatever the active format says.
    f.Border = true;
    TLabelDrawing res;
    if (!f.R1 && !f.R2 && !f.R3) {
        DrawMediumLabel(res, medium, printing, f, position, target, s, scale, art);
        return res;
    }
    TLabelFormat outline = f;
    outline.Drucktyp = ptOutline;
    // With frames the label's outline is drawn first; each frame is then a label of its own inside
    // it.
    DrawMediumLabel(res, medium, printing, outline, position, target, s, scale, art);
    // Each frame's drawing stays inside the frame: a text that does not fit
    // even at the smallest size is cut at the frame's edge instead of
    // running into the next frame ("Etikett zu klein" still says so).
    const bool calibrated = printing && SelfAdhesiveLayout(target.SelfAdhesive, target.Kind, s.PrintHZF);
    for (const std::optional<TRahmen> *r : {&f.R1, &f.R2, &f.R3}) {
        // A frame is skipped when it is unset or when an earlier draw was refused, so a refusal is
        // not drawn again.
        if (!*r || res.Outcome != TLabelOutcome::Drawn)
            continue;
        const TLabelFormat frame = MakeFrameFormat(f, **r);
        // Items added from here on belong to this frame and are the only ones clipped to its box.
        const size_t first = res.Layout.items.size();
        DrawMediumLabel(res, medium, printing, frame, position, target, s, scale, art);
        const QRect box = LabelRectOnSheet(frame, position, scale, calibrated, s.ZFSheetLayout);
        res.Layout.clipFrom(first, box);
        // The frame's border, its first item, lies on the frame's outermost
        // pixels: inside the clip a reader that rasterises the page at
        // another resolution may drop its right and bottom edges, so the
        // border is drawn unclipped; only what is inside it is cut.
        if (frame.Border && first < res.Layout.items.size()) {
            TLabelItem &border = res.Layout.items[first];
            if (border.kind == TLabelItem::Rect && border.rect == box)
                border.clip = QRect();
        }
    }
    return res;
}

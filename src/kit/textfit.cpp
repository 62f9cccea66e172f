/*
 * Checks a laid-out window for texts its controls cannot show in full, for buttons that crowd each
 * other and for controls reaching past their parent, returning one readable line per finding and
 * changing nothing. Each check walks every descendant that findChildren returns, skips what
 * shownIn finds the user can never see, and measures with the control's own font, size hint or
 * layout. CutOffTexts tries its class tests in order and runs only the first that matches.
 * TitleBarNeeds also sizes the message box; ShowWholeRows and UseProgramFont are the only
 * functions that change widgets.
 */
#include "kit/textfit.h"

#include "dbui/dbgrid.h"
#include "kit/enterexitbutton.h"
#include "kit/ozocheck.h"
#include "kit/pzlabel.h"
#include "kit/pzspeedbutton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

namespace kit {

namespace {

// Removes each "&", so the measured text matches the painted one, where the mark only underlines.
QString plain(QString text)
{
    text.remove(QLatin1Char('&'));
    return text;
}

// Shown in the window, or on a page of it that another page covers now: the
// user turns to every page.
bool shownIn(const QWidget *w, const QWidget *window)
{
    // Walks up from w to the window. A hidden widget whose parent is a QStackedWidget is a covered
    // page and still counts; any other hidden ancestor hides w.
    for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
        if (p->isHidden() && !qobject_cast<const QStackedWidget *>(p->parentWidget()))
            return false;
        // A dialog parented to the window is a window of its own and is checked apart from it.
        if (p->isWindow())
            return false;
    }
    return true;
}

QString cut(const QWidget *w, const QString &text)
{
    return w->objectName() + QStringLiteral(": ") + text;
}

// With the room it needs and the room it has.
QString cut(const QWidget *w, const QString &text, const QSize &need, const QSize &has)
{
    // The room it has comes first, the room it needs second: "Ok (40 x 20 für 52 x 20)" means 40
    // pixels wide where 52 are needed.
    return cut(w, text) + QStringLiteral(" (%1 x %2 für %3 x %4)").arg(has.width()).arg(has.height()).arg(need.width()).arg(need.height());
}

// A label without a buddy shows its text as it is: an "&" before a letter,
// meant to mark the key, then shows as an ampersand.
bool showsKeyAmpersand(const QLabel *l)
{
    // A buddy label takes "&" as its key mark, and rich text shows no marks, so neither is
    // checked.
    if (l->buddy() || l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return false;
    const QString &t = l->text();
    // A trailing "&" has nothing after it and is never counted.
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t.at(i) != u'&')
            continue;
        // "&&" is a written ampersand: the pair is skipped, so "R&&D" passes while "&Name" is
        // reported.
        if (t.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        if (t.at(i + 1).isLetterOrNumber())
            return true;
    }
    return false;
}

QSize labelNeeds(const QLabel *l)
{
    // A wrapping label is measured at its own width, so only its height can fail to fit.
    if (l->wordWrap())
        return QSize(l->width(), l->heightForWidth(l->width()));
    return l->sizeHint();
}

bool fitsIn(const QSize &need, const QSize &has)
{
    return need.width() <= has.width() && need.height() <= has.height();
}

void checkHeadings(const QTableView *view, QStringList &out)
{
    const QHeaderView *h = view->horizontalHeader();
    // No visible header or no model leaves nothing to measure.
    if (!h || !h->isVisibleTo(view->window()) || !view->model())
        return;
    for (int section = 0; section < h->count(); ++section) {
        // Hidden and zero-width columns are not shown and are skipped.
        if (h->isSectionHidden(section) || h->sectionSize(section) <= 0)
            continue;
        const QString text = view->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        const int need = dbui::headingWidth(*const_cast<QHeaderView *>(h), text);
        // The height passed is the header's own, so only the width decides.
        if (!text.isEmpty() && need > h->sectionSize(section))
            out << cut(view, text, QSize(need, h->height()), QSize(h->sectionSize(section), h->height()));
    }
}

} // namespace

QStringList CutOffTexts(const QWidget *window)
{
    QStringList out;
    // findChildren returns every descendant, not only direct children.
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!shownIn(w, window))
            continue;
        if (auto *l = qobject_cast<const QLabel *>(w)) {
            if (l->text().isEmpty())
                continue;
            if (!fitsIn(labelNeeds(l), l->size()))
                out << cut(l, l->text(), labelNeeds(l), l->size());
            else if (showsKeyAmpersand(l))
                out << cut(l, l->text() + QStringLiteral(" (zeigt das &)"));
        } else if (auto *m = qobject_cast<const TPZLabel *>(w)) {
            if (m->Caption().isEmpty())
                continue;
            const QRect block = m->Layout().block;
            // The block its layout computes must lie wholly inside the label.
            if (!m->rect().contains(block))
                out << cut(m, m->Caption(), block.size(), m->size());
        } else if (auto *c = qobject_cast<const TQCustomCheck *>(w)) {
            // QRect's right is inclusive: right 99 fits a width of 100, and the needed width
            // reported is right + 1.
            if (!c->Caption().isEmpty() && c->CaptionRect().right() >= c->width())
                out << cut(c, c->Caption(), QSize(c->CaptionRect().right() + 1, c->height()), c->size());
        } else if (auto *b = qobject_cast<const TOzoNewButton *>(w)) {
            if (!b->Caption().isEmpty() && !b->rect().contains(b->CaptionRect()))
                out << cut(b, b->Caption(), b->CaptionRect().size(), b->size());
        } else if (auto *s = qobject_cast<const TPZSpeedButton *>(w)) {
            // A caption placed outside the button is reported; with no caption, a button without a
            // glyph shows nothing at all and is reported as such.
            if (!s->Caption().isEmpty() && !s->rect().contains(s->Place().caption))
                out << cut(s, s->Caption(), s->Place().caption.size(), s->size());
            else if (s->Caption().isEmpty() && s->GetGlyph().isNull())
                out << cut(s, QStringLiteral("(weder Text noch Bild)"));
        } else if (auto *g = qobject_cast<const QGroupBox *>(w)) {
            // The group box's minimum size hint covers its title.
            if (!g->title().isEmpty() && g->minimumSizeHint().width() > g->width())
                out << cut(g, g->title(), g->minimumSizeHint(), g->size());
        } else if (auto *t = qobject_cast<const QTableView *>(w)) {
            checkHeadings(t, out);
        } else if (auto *list = qobject_cast<const QListWidget *>(w)) {
            const int room = list->viewport()->width();
            const QFontMetrics fm(list->font());
            for (int i = 0; i < list->count(); ++i) {
                // The entry's text and the margins the view keeps around it.
                const int need = fm.horizontalAdvance(list->item(i)->text()) + 6;
                // Each entry is compared with the viewport's width, not with the list's outer
                // width.
                if (need > room)
                    out << cut(list, list->item(i)->text());
            }
            // The first row's height stands for every row.
            const int row = list->count() > 0 ? list->sizeHintForRow(0) : 0;
            const int rows = list->viewport()->height();
            // Only a list with more rows than fit is checked. Rows of 20 in a 150-pixel viewport
            // leave 10 pixels, so row 150 / 20 + 1 = 8 shows in part.
            if (row > 0 && list->count() * row > rows && rows % row != 0)
                out << cut(list, QStringLiteral("(Zeile %1 nur zum Teil sichtbar)").arg(rows / row + 1));
        } else if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
            if (b->text().isEmpty()) {
                auto *tool = qobject_cast<const QToolButton *>(b);
                // Only push buttons and tool buttons without an arrow must show something; check
                // and radio boxes, arrow buttons and Qt's own "qt_" parts pass without text.
                if (b->icon().isNull() && !w->objectName().startsWith(QLatin1String("qt_"))
                    && (qobject_cast<const QPushButton *>(b) || (tool && tool->arrowType() == Qt::NoArrow)))
                    out << cut(b, QStringLiteral("(weder Text noch Bild)"));
                continue;
            }
            if (qobject_cast<const QPushButton *>(b) || qobject_cast<const QToolButton *>(b)) {
                const QFontMetrics fm(b->font());
                // Text 60 wide with a 16-pixel icon on a push button needs 60 + 20 + 8 = 88.
                const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
                const int margins = qobject_cast<const QToolButton *>(b) ? 6 : 8;
                const int need = fm.horizontalAdvance(plain(b->text())) + icon + margins;
                if (need > b->width())
                    out << cut(b, b->text(), QSize(need, b->height()), b->size());
            } else if (b->sizeHint().width() > b->width()) { // a check or radio box with its indicator
                out << cut(b, b->text(), b->sizeHint(), b->size());
            }
        }
    }
    return out;
}

QStringList ButtonsTouching(const QWidget *window)
{
    QList<const QWidget *> buttons;
    for (const QWidget *w : window->findChildren<QWidget *>())
        if ((qobject_cast<const QAbstractButton *>(w) || qobject_cast<const TPZSpeedButton *>(w)) && shownIn(w, window)
            && !w->objectName().startsWith(QLatin1String("qt_"))
            && !(w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("PanelX"))) // the title's buttons
            buttons << w;
    QStringList out;
    // Each pair is visited once; only siblings are compared, since geometry is in the parent's
    // coordinates.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        for (qsizetype j = i + 1; j < buttons.size(); ++j) {
            const QWidget *a = buttons.at(i);
            const QWidget *b = buttons.at(j);
            if (a->parentWidget() != b->parentWidget())
                continue;
            // Two pixels apart at least, else they read as one.
            if (a->geometry().adjusted(-2, -2, 2, 2).intersects(b->geometry()))
                out << a->objectName() + QStringLiteral(" | ") + b->objectName();
        }
    return out;
}

int TitleBarNeeds(const QWidget *window)
{
    // The window manager's title bar: the caption in a bold face beside its
    // three buttons.
    QFont f = window->font();
    f.setBold(true);
    // A 150-pixel bold title needs 150 + 72 + 24 = 246.
    return QFontMetrics(f).horizontalAdvance(window->windowTitle()) + 3 * 24 + 24;
}

QStringList WindowTitleCut(const QWidget *window)
{
    const int need = TitleBarNeeds(window);
    // An empty title is never reported.
    if (window->windowTitle().isEmpty() || window->width() >= need)
        return {};
    return {cut(window, window->windowTitle(), QSize(need, 0), QSize(window->width(), 0))};
}

QStringList ControlsOutside(const QWidget *window)
{
    QStringList out;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // The window's own windows, hidden controls and Qt's "qt_" parts are skipped.
        if (w->isWindow() || !shownIn(w, window) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QWidget *parent = w->parentWidget();
        // What a scrolled view holds may reach beyond it: it is scrolled to.
        if (!parent || qobject_cast<const QAbstractScrollArea *>(parent)
            || (parent->parentWidget() && qobject_cast<const QAbstractScrollArea *>(parent->parentWidget())))
            continue;
        // A pixel over the edge (the title's engraved shadow) is never missed.
        if (!parent->rect().adjusted(-1, -1, 1, 1).contains(w->geometry())) {
            const QRect g = w->geometry();
            // An unnamed control is reported by its class name.
            out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                    + QStringLiteral(" (%1, %2, %3 x %4 in %5 x %6)")
                          .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                          .arg(parent->width()).arg(parent->height());
        }
    }
    return out;
}

void ShowWholeRows(QListWidget *list)
{
    // An empty list or a zero row height leaves the list as it is.
    const int row = list->count() > 0 ? list->sizeHintForRow(0) : 0;
    if (row <= 0)
        return;
    const int frame = 2 * list->frameWidth();
    // At least one row remains. Height 130, frame width 2 and rows of 20: (130 - 4) / 20 = 6 rows,
    // so the list becomes 124 high.
    const int rows = std::max(1, (list->height() - frame) / row);
    list->resize(list->width(), rows * row + frame);
}

QFont ProgramFont()
{
    // A fixed face at 9 points, whatever the system's default font is.
    return QFont(QStringLiteral("DejaVu Sans"), 9);
}

void UseProgramFont()
{
    // Widgets that set no font of their own show with this one.
    QApplication::setFont(ProgramFont());
}

} // namespace kit

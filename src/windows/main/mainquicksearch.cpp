/*
 * Adds a quick search to the main window. Text typed next to the navigator becomes parameters for
 * queries on films, media and persons. The three hit counts decide what happens next: the window
 * jumps straight to a single hit, or a panel with three result grids opens below the tool bar.
 * Opening that panel moves every widget below it down and grows the window, and closing it moves
 * them back; m_grown records the shift. Clicks and keys in the grids locate the film or medium on
 * the card, mark the film's slot with an arrow, or open a person card.
 */
#include "windows/main/mainquicksearch.h"
#include "windows/cards/personcardhooks.h"

#include "data/database.h"
#include "data/locate.h"
#include "dbui/datasource.h"
#include "dbui/dbgrid.h"
#include "engine/engineerror.h"
#include "engine/query.h"
#include "engine/sqldialect.h"
#include "engine/table.h"
#include "kit/msgboxmetal.h"
#include "kit/pzspeedbutton.h"
#include "query/querytext.h"
#include "windows/main/mainform.h"
#include "windows/queries/queryform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace {

// Panel height; SetQuickSearchMode shifts the widgets below by this plus a 4-pixel gap.
constexpr int kPanelHeight = 190;
constexpr int kPanelTop = 60; // below the tool bar and the navigator row
constexpr int kSideWidth = 56; // the column of the side buttons

// Index 0 is films, 1 media and 2 persons, the same in Panels, Grids and Sources and equal to Mode
// minus one.
const char *const kTopNames[3] = {"PanelSSFilmTop", "PanelSSKassTop", "PanelSSPersTop"};
const char *const kPanelNames[3] = {"PanelSSFilm", "PanelSSKass", "PanelSSPers"};
const char *const kGridNames[3] = {"DBGridSSFilm", "DBGridSSKass", "DBGridSSPers"};
const char *const kTopTexts[3] = {"Filme", "Medien", "Personen"};

} // namespace

TMainQuickSearch::TMainQuickSearch(TMainform *form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("QuickSearch"));
    // Label, edit and panel are children of the navigator's parent, the widget whose children
    // SetQuickSearchMode moves.
    QWidget *bar = form->DBNavigator1->parentWidget();
    LabSchnellSuche = new QLabel(QStringLiteral("Suche:"), bar);
    LabSchnellSuche->setObjectName(QStringLiteral("LabSchnellSuche"));
    LabSchnellSuche->setGeometry(366, 36, 46, 18);
    LabSchnellSuche->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabSchnellSuche->setCursor(Qt::PointingHandCursor);
    // The filter turns a click on the label into focusing the edit and colours the label while the
    // edit has focus.
    LabSchnellSuche->installEventFilter(this);
    EditSchnellsuche = new QLineEdit(bar);
    EditSchnellsuche->setObjectName(QStringLiteral("EditSchnellsuche"));
    EditSchnellsuche->setGeometry(414, 33, 118, 24);
    EditSchnellsuche->setToolTip(QStringLiteral("Schnellsuche in Filmen, Medien und Personen (Eingabetaste)"));
    EditSchnellsuche->installEventFilter(this);
    // Enter runs the search with the current text, an empty one included.
    connect(EditSchnellsuche, &QLineEdit::returnPressed, this, [this] { QuickSearch(EditSchnellsuche->text()); });

    PanelExpanded = new QWidget(bar);
    PanelExpanded->setObjectName(QStringLiteral("PanelExpanded"));
    PanelExpanded->setGeometry(8, kPanelTop, 584, kPanelHeight);
    PanelExpanded->hide();
    SpBExpDetails = new TPZSpeedButton(PanelExpanded);
    SpBExpDetails->setObjectName(QStringLiteral("SpBExpDetails"));
    SpBExpDetails->SetCaption(QStringLiteral("Details"));
    SpBExpDetails->setToolTip(QStringLiteral("Die gefundenen Datensätze mit allen Feldern im Abfragefenster zeigen"));
    SpBShrink = new TPZSpeedButton(PanelExpanded);
    SpBShrink->setObjectName(QStringLiteral("SpBShrink"));
    SpBShrink->SetCaption(QStringLiteral("\u25b2"));
    SpBShrink->setToolTip(QStringLiteral("Suchergebnisse schließen"));
    connect(SpBExpDetails, &TPZSpeedButton::Click, this, &TMainQuickSearch::SpBExpDetailsClick);
    connect(SpBShrink, &TPZSpeedButton::Click, this, [this] { SetQuickSearchMode(0); });

    QuerySSFilm = std::make_unique<engine::Query>();
    QuerySSFilmDetail = std::make_unique<engine::Query>();
    QuerySSKass = std::make_unique<engine::Query>();
    QuerySSPers = std::make_unique<engine::Query>();
    // The film list query feeds the first grid; the detail query is used only by the Details
    // button.
    const std::array<engine::Query *, 3> lists = {QuerySSFilm.get(), QuerySSKass.get(), QuerySSPers.get()};
    for (int i = 0; i < 3; ++i) {
        Panels[size_t(i)] = new QWidget(PanelExpanded);
        Panels[size_t(i)]->setObjectName(QLatin1String(kPanelNames[i]));
        PanelTops[size_t(i)] = new QLabel(QLatin1String(kTopTexts[i]), Panels[size_t(i)]);
        PanelTops[size_t(i)]->setObjectName(QLatin1String(kTopNames[i]));
        PanelTops[size_t(i)]->setFrameShape(QFrame::Panel);
        PanelTops[size_t(i)]->setFrameShadow(QFrame::Raised);
        PanelTops[size_t(i)]->installEventFilter(this);
        // The sources are owned by this object, which is why the destructor detaches their data
        // sets.
        Sources[size_t(i)] = new dbui::DataSource(lists[size_t(i)], this);
        Grids[size_t(i)] = new dbui::DbGrid(Panels[size_t(i)]);
        Grids[size_t(i)]->setObjectName(QLatin1String(kGridNames[i]));
        Grids[size_t(i)]->setDataSource(Sources[size_t(i)]);
        Grids[size_t(i)]->setReadOnly(true);
        Grids[size_t(i)]->setRowSelect(true);
        Grids[size_t(i)]->installEventFilter(this);
        connect(Grids[size_t(i)], &QAbstractItemView::clicked, this, [this, i] { RowClick(i); });
        connect(Grids[size_t(i)], &QAbstractItemView::doubleClicked, this, [this, i] { RowDblClick(i); });
    }

    // The slot arrow is a child of the card panel and stays hidden until MarkFilmSlot places it
    // beside a film button.
    KassCursor = new QLabel(QStringLiteral("\u25b6"), form->PanelKrt);
    KassCursor->setObjectName(QStringLiteral("KassCursor"));
    KassCursor->setStyleSheet(QStringLiteral("color: #c00000"));
    KassCursor->resize(12, 14);
    KassCursor->hide();
}

TMainQuickSearch::~TMainQuickSearch()
{
    // The grids may be gone with the window already; the sources are ours.
    for (auto *s : Sources)
        s->setDataSet(nullptr);
}


// Without a film or a medium table this does nothing; a missing person table leaves the person
// query closed, so its count is 0.
void TMainQuickSearch::QuickSearch(const QString &text)
{
    const query::QueryTables tables = TQueryForm::Tables();
    if (tables.film.isEmpty() || tables.media.isEmpty())
        return;
    Params = query::QuickSearchParamsFor(text, TQueryForm::CategoryNames());
    const QString film = SQLTableRef(tables.film);
    int counts[3] = {0, 0, 0};
    try {
        // Each query is closed before its SQL changes. For the person query this also makes
        // active() false when there is no person table, which the person count relies on.
        QuerySSFilm->close();
        QuerySSFilm->setSql(query::QuerySSFilmLines(film));
        QuerySSFilmDetail->close();
        QuerySSFilmDetail->setSql(query::QuerySSFilmDetailLines(film));
        QuerySSKass->close();
        QuerySSKass->setSql(query::QuerySSKassLines(SQLTableRef(tables.media)));
        QuerySSPers->close();
        if (!tables.person.isEmpty())
            QuerySSPers->setSql(query::QuerySSPersLines(SQLTableRef(tables.person)));
        // The same Params go into all four queries, including the detail query, which is not
        // opened here. Only the three list queries are opened.
        for (engine::Query *q : {QuerySSFilm.get(), QuerySSFilmDetail.get(), QuerySSKass.get(), QuerySSPers.get()})
            query::ApplyQuickSearchParams(*q, Params);
        QuerySSFilm->open();
        QuerySSKass->open();
        if (!tables.person.isEmpty())
            QuerySSPers->open();
        counts[0] = QuerySSFilm->recordCount();
        counts[1] = QuerySSKass->recordCount();
        counts[2] = QuerySSPers->active() ? QuerySSPers->recordCount() : 0;
    } catch (const engine::EngineError &e) {
        ShowMetalMessage(QStringLiteral("Fehler"),
                         QStringLiteral("Die Schnellsuche konnte nicht ausgeführt werden:\\lb\\lb") + e.message());
        // After an engine error the panel collapses, and LastRoute keeps the route of the previous
        // search.
        SetQuickSearchMode(0);
        return;
    }
    // Nothing and the three one-target routes leave the panel closed. Any other route opens the
    // panel with the list QuickSearchMode gives for it.
    LastRoute = query::RouteQuickSearch(counts[0], counts[1], counts[2]);
    switch (LastRoute) {
    case query::QuickSearchRoute::Nothing:
        SetQuickSearchMode(0);
        ShowMetalMessage(query::NothingFoundCaption(), query::NothingFoundText());
        break;
    case query::QuickSearchRoute::Film:
        SetQuickSearchMode(0);
        RowClick(0);
        break;
    case query::QuickSearchRoute::Medium:
        SetQuickSearchMode(0);
        RowClick(1);
        break;
    case query::QuickSearchRoute::Person:
        SetQuickSearchMode(0);
        // A single person opens the card at once, as a double click would; for a film or a medium
        // a click is enough.
        RowDblClick(2);
        break;
    default:
        SetQuickSearchMode(query::QuickSearchMode(LastRoute));
        break;
    }
}

// The open list fills what the other two headings leave. With the panel at 584 by 190, the open
// list is 150 high with a 130-pixel grid, and each closed list shows only its 20-pixel heading.
// Every list is 526 wide, leaving room for the 56-pixel button column.
void TMainQuickSearch::layoutPanel()
{
    const int w = PanelExpanded->width();
    const int h = PanelExpanded->height();
    const int top = 20;
    // Mode 0 gives -1, which matches no list; SetQuickSearchMode calls this only with Mode 1 to 3.
    const int open = Mode - 1;
    // The open list takes the room of the other two; the others show their heading.
    int y = 0;
    for (int i = 0; i < 3; ++i) {
        const bool isOpen = i == open;
        const int ph = isOpen ? h - 2 * top : top;
        Panels[size_t(i)]->setGeometry(0, y, w - kSideWidth - 2, ph);
        PanelTops[size_t(i)]->setGeometry(0, 0, w - kSideWidth - 2, top);
        // The max keeps the grid height from going negative when the panel is shorter than three
        // headings.
        Grids[size_t(i)]->setGeometry(0, top, w - kSideWidth - 2, std::max(0, ph - top));
        Grids[size_t(i)]->setVisible(isOpen);
        QFont f = PanelTops[size_t(i)]->font();
        f.setBold(isOpen);
        PanelTops[size_t(i)]->setFont(f);
        PanelTops[size_t(i)]->setCursor(isOpen ? Qt::ArrowCursor : Qt::PointingHandCursor);
        y += ph;
    }
    // The side buttons as wide as "Details" needs.
    SpBShrink->setGeometry(w - kSideWidth, 0, kSideWidth, 24);
    SpBExpDetails->setGeometry(w - kSideWidth, 28, kSideWidth, 24);
}

// Mode 0 closes the panel and 1 to 3 open that list; out-of-range values are clamped, so 5 opens
// persons and -1 closes.
void TMainQuickSearch::SetQuickSearchMode(int mode)
{
    mode = std::clamp(mode, 0, 3);
    const int grow = mode > 0 ? kPanelHeight + 4 : 0;
    if (grow != m_grown) {
        // The card and what lies below the tool bar move down by the panel.
        QWidget *area = PanelExpanded->parentWidget();
        // The step is +194 on opening and -194 on closing. When the panel is already open and only
        // the open list changes, the whole block is skipped.
        const int step = grow - m_grown;
        for (QObject *o : area->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // The panel itself sits at kPanelTop and would otherwise be moved away from its own
            // place; child windows are also left alone.
            if (w && w != PanelExpanded && w->y() >= kPanelTop && !w->isWindow())
                w->move(w->x(), w->y() + step);
        }
        // The window changes height by the same step so the moved widgets stay inside it.
        m_form->resize(m_form->width(), m_form->height() + step);
        m_grown = grow;
        // The window stays on its screen.
        if (QScreen *s = m_form->screen()) {
            const QRect avail = s->availableGeometry();
            // If the frame now runs past the usable screen bottom, the window moves up just
            // enough, but never above the usable top.
            if (m_form->frameGeometry().bottom() > avail.bottom())
                m_form->move(m_form->x(), std::max(avail.top(), avail.bottom() - m_form->frameGeometry().height()));
        }
    }
    Mode = mode;
    PanelExpanded->setVisible(mode > 0);
    SpBExpDetails->setVisible(mode > 0);
    SpBShrink->setVisible(mode > 0);
    // Closing returns focus to the edit if it is visible. Opening focuses the open grid, so Enter
    // and Escape reach the filter.
    if (mode == 0) {
        if (EditSchnellsuche->isVisible())
            EditSchnellsuche->setFocus();
        return;
    }
    layoutPanel();
    Grids[size_t(mode - 1)]->setFocus();
}

void TMainQuickSearch::CloseQuickSearchLists()
{
    SetQuickSearchMode(0);
    for (engine::Query *q : {QuerySSFilm.get(), QuerySSFilmDetail.get(), QuerySSKass.get(), QuerySSPers.get()})
        q->close();
}

// Slot 1 to 5 points the arrow at that film button; any other value, 0 included, hides it.
void TMainQuickSearch::MarkFilmSlot(int slot)
{
    if (slot < 1 || slot > 5) {
        KassCursor->hide();
        return;
    }
    TPZSpeedButton *b = m_form->Film[size_t(slot - 1)];
    // The arrow is placed left of the button with a 1-pixel gap and 1 pixel lower, then raised
    // over its sibling widgets.
    KassCursor->move(b->x() - KassCursor->width() - 1, b->y() + 1);
    KassCursor->show();
    KassCursor->raise();
}

void TMainQuickSearch::ShowCurrentFilmMarker()
{
    engine::Table *films = m_form->FilmTable.get();
    engine::Table *media = m_form->Table1.get();
    // The marker is shown only when both tables are open and not empty. The current film's Medium
    // and KassNr must also equal the medium's Medium and Nr; otherwise the marker is hidden.
    if (!films || !media || !films->active() || !media->active() || films->isEmpty() || media->isEmpty()) {
        MarkFilmSlot(0);
        return;
    }
    const bool sameMedium =
        films->fieldByName(QStringLiteral("Medium"))->asString() == media->fieldByName(QStringLiteral("Medium"))->asString()
        && films->fieldByName(QStringLiteral("KassNr"))->asInteger() == media->fieldByName(QStringLiteral("Nr"))->asInteger();
    const int filmNr = int(films->fieldByName(QStringLiteral("FilmNr"))->asInteger());
    int slot = 0;
    // The last matching slot wins. For example, SlotFilmNr 3, 0, 7, 0, 0 with filmNr 7 gives slot
    // 3. A film number of 0 or less marks nothing.
    for (int i = 0; sameMedium && i < 5; ++i)
        if (m_form->SlotFilmNr[size_t(i)] == filmNr && filmNr > 0)
            slot = i + 1;
    MarkFilmSlot(slot);
}

// The film is located first and then its medium; the marker is refreshed only when the medium was
// found.
void TMainQuickSearch::gotoFilm(const QString &kind, int kassNr, int filmNr)
{
    const MainDataSets ds = m_form->DataSets();
    LocateFilm(ds, kind, kassNr, filmNr, true);
    // The card shows the film's medium, its slot marked.
    if (LocateMedium(ds, kind, kassNr, true))
        ShowCurrentFilmMarker();
}

void TMainQuickSearch::gotoPerson(const QString &name)
{
    if (m_form->PersTable && m_form->PersTable->active())
        ShowPersonCard(*m_form, name);
}

// Acts on the list's current row. A film row shows its film and medium; a medium row shows the
// medium with no slot marked. The person list does nothing on a single click. Engine errors are
// shown as a message.
void TMainQuickSearch::RowClick(int list)
{
    try {
        if (list == 0 && QuerySSFilm->active() && !QuerySSFilm->isEmpty()) {
            gotoFilm(QuerySSFilm->fieldByName(QStringLiteral("Medium"))->asString(),
                     int(QuerySSFilm->fieldByName(QStringLiteral("KassNr"))->asInteger()),
                     int(QuerySSFilm->fieldByName(QStringLiteral("FilmNr"))->asInteger()));
        } else if (list == 1 && QuerySSKass->active() && !QuerySSKass->isEmpty()) {
            LocateMedium(m_form->DataSets(), QuerySSKass->fieldByName(QStringLiteral("Medium"))->asString(),
                         int(QuerySSKass->fieldByName(QStringLiteral("Nr"))->asInteger()), true);
            MarkFilmSlot(0);
        }
    } catch (const engine::EngineError &e) {
        ShowMetalMessage(QStringLiteral("Fehler"), e.message());
    }
}

// A double click on a person opens the card. On a film it does what a click does, and on a medium
// it adds nothing to the single click.
void TMainQuickSearch::RowDblClick(int list)
{
    if (list == 2 && QuerySSPers->active() && !QuerySSPers->isEmpty())
        gotoPerson(QuerySSPers->fieldByName(QStringLiteral("Name"))->asString());
    else if (list == 0)
        RowClick(0);
}

void TMainQuickSearch::SpBExpDetailsClick()
{
    // For the film list the detail query is used; it has the same parameters but its SQL comes
    // from QuerySSFilmDetailLines. With the panel closed the button does nothing.
    engine::Query *q = Mode == 1 ? QuerySSFilmDetail.get() : Mode == 2 ? QuerySSKass.get() : Mode == 3 ? QuerySSPers.get() : nullptr;
    if (!q)
        return;
    QList<QPair<QString, QVariant>> params;
    // Parameter names and values are copied so the result window can run the same search again.
    for (int i = 0; i < q->paramCount(); ++i)
        params.append({q->param(i).name(), q->param(i).value()});
    ShowQueryResult(q->sql(), params, m_form);
}

bool TMainQuickSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditSchnellsuche) {
        if (event->type() == QEvent::FocusIn) {
            m_form->OtherControlEnter();
            // Queued, so the text is selected only after the event that brought the focus has been
            // handled.
            QMetaObject::invokeMethod(EditSchnellsuche, &QLineEdit::selectAll, Qt::QueuedConnection);
            LabSchnellSuche->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
        } else if (event->type() == QEvent::FocusOut) {
            LabSchnellSuche->setStyleSheet(QStringLiteral("color: black"));
        }
    } else if (watched == LabSchnellSuche && event->type() == QEvent::MouseButtonRelease) {
        EditSchnellsuche->setFocus();
        EditSchnellsuche->selectAll();
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i)
            if (watched == PanelTops[size_t(i)] && Mode != i + 1) {
                SetQuickSearchMode(i + 1);
                return true;
            }
    } else if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        for (int i = 0; i < 3; ++i) {
            if (watched != Grids[size_t(i)])
                continue;
            // In the grids, Enter on the person list opens the card and on the other lists acts as
            // a click; Escape closes the panel. All other keys reach the grid.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (i == 2)
                    RowDblClick(i);
                else
                    RowClick(i);
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                SetQuickSearchMode(0);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- the main window's routines of the quick search --------------------------------

void TMainform::QuickSearch(const QString &text)
{
    // Each of the main form's quick search routines hands the call to QuickSearchPart unchanged.
    QuickSearchPart->QuickSearch(text);
}

void TMainform::SetQuickSearchMode(int mode)
{
    QuickSearchPart->SetQuickSearchMode(mode);
}

void TMainform::MarkFilmSlot(int slot)
{
    QuickSearchPart->MarkFilmSlot(slot);
}

void TMainform::ShowCurrentFilmMarker()
{
    QuickSearchPart->ShowCurrentFilmMarker();
}

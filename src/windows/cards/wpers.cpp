/*
 * Runs the person card: a form bound to one record of a person table, with name and sex controls,
 * numbered free fields, memo and picture pages, and a side panel that lists either person names or
 * the current person's films. One shared instance is created on demand by PersonCard and reused.
 * SetTables binds the form to the person and film tables and subscribes to their events. The post
 * handlers reject duplicate names and carry a rename over to the films. ListMode records what the
 * side panel shows: ShowPersonSidePanel sets it, widens the form, binds the grid to QueryNames or
 * QueryFilms and reruns the query through RefreshList. ShowModal reuses the same form as a picker
 * with OK and Cancel.
 */
#include "windows/cards/wpers.h"

#include "app/settings.h"
#include "data/freefieldlabels.h"
#include "data/freefieldlinks.h"
#include "data/persons.h"
#include "dbui/datasource.h"
#include "dbui/dbcombobox.h"
#include "dbui/dbedit.h"
#include "dbui/dbgrid.h"
#include "dbui/dbimage.h"
#include "dbui/dbmemo.h"
#include "dbui/dbnavigator.h"
#include "dbui/gridmodel.h"
#include "platform/pictureloader.h"
#include "engine/engineerror.h"
#include "engine/query.h"
#include "engine/table.h"
#include "kit/dragdrop.h"
#include "kit/enterexitbutton.h"
#include "kit/inpboxmetal.h"
#include "kit/lockbutton.h"
#include "kit/msgboxmetal.h"
#include "kit/ozocheck.h"
#include "kit/presenter.h"
#include "kit/pzlabel.h"
#include "kit/pzspeedbutton.h"
#include "windows/queries/dwebsuche.h"
#include "windows/cards/editlabels.h"
#include "windows/exchange/exportcommands.h"
#include "windows/cards/freefieldcaptions.h"
#include "windows/cards/freefieldmenu.h"
#include "windows/cards/freefieldrows.h"
#include "kit/wmemo.h"
#include "windows/cards/wfilm.h"
#include "windows/cards/freefieldtypeahead.h"
#include "windows/queries/queryform.h"
#include "windows/cards/wgrafik.h"
#include "windows/cards/cardhead.h"
#include "windows/dialogs/windowparts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabBar>

// The shared card: PersonCard sets it on first use and the destructor resets it when the destroyed
// form is this one.
TWPers *WPers = nullptr;

// Creates the form on the first call only; every later call returns the same form until that form
// is destroyed.
TWPers *PersonCard()
{
    if (!WPers)
        WPers = CreateForm<TWPers>();
    return WPers;
}

using windowparts::named;
using windowparts::showEngineError;
using windowparts::editingState;

namespace {
// kCardWidth is both the form's starting width and the x at which the side panel starts, so the
// panel lies outside the form until the form is widened; kListWidth is how much the form is
// widened when the panel shows.
constexpr int kCardWidth = 560;
constexpr int kListWidth = 260;
} // namespace

// The data sources and queries must exist before the build steps run, because those steps bind
// widgets to DataSource1 and DataSourceList; Create runs only after every widget is in place.
TWPers::TWPers(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("WPers"));
    resize(kCardWidth, 520);
    DataSource1 = named(new dbui::DataSource(this), QStringLiteral("DataSource1"));
    DataSourceList = named(new dbui::DataSource(this), QStringLiteral("DataSourceList"));
    QueryNames = std::make_unique<engine::Query>();
    QueryNames->setName(QStringLiteral("QueryNames"));
    QueryFilms = std::make_unique<engine::Query>();
    QueryFilms->setName(QStringLiteral("QueryFilms"));
    buildCard();
    buildAttachments();
    buildList();
    connect(DataSource1, &dbui::DataSource::dataChange, this, [this](engine::Field *f) { DataSource1DataChange(f); });
    // The id is kept so the destructor can unsubscribe; only relabelling of the Person kind
    // refreshes this card's captions.
    m_labelsId = SubscribeFreeFieldLabels([this](TFreeKind kind, int) {
        if (kind == TFreeKind::Person)
            applyCaptions();
    });
    Create();
    SetCaption(QStringLiteral("Personendaten"));
    RefuseFileDropsOutsideTargets(this);
}

// Unsubscribes from the label changes first, then clears the table subscriptions and detaches both
// data sources, so no callback can reach the form while it is being torn down.
TWPers::~TWPers()
{
    UnsubscribeFreeFieldLabels(m_labelsId);
    m_events.clear(); // the person table outlives the card
    DataSource1->setDataSet(nullptr);
    DataSourceList->setDataSet(nullptr);
    if (WPers == this)
        WPers = nullptr;
}

void TWPers::buildCard()
{
    const windowparts::TCardHead head = windowparts::addCardHead(this, DataSource1, QStringLiteral("Personen-Karteikarte"), 260,
                                                                 kCardWidth - 40, QRect(280, 28, 268, 24));
    PZLabelKrtB = head.heading;
    LockButton1 = head.lock;
    DBNavigator1 = head.navigator;

    auto *labelName = new QLabel(QStringLiteral("&Name:"), this);
    labelName->setGeometry(12, 62, 70, 18);
    DBEName = named(new dbui::DbEdit(this), QStringLiteral("DBEName"));
    DBEName->setGeometry(86, 60, 300, 23);
    DBEName->setDataSource(DataSource1);
    DBEName->setDataField(QStringLiteral("Name"));
    labelName->setBuddy(DBEName);
    // Typing into the name while the record is locked is refused, and the refusal makes the lock
    // button blink as a hint.
    connect(DBEName, &dbui::DbEdit::editRefused, LockButton1, &TLockButton::BlinkIfLocked);
    ChkM = named(new TOzoCheck(this), QStringLiteral("ChkM"));
    ChkM->SetCaption(QStringLiteral("M"));
    ChkM->setGeometry(400, 62, 50, 20);
    ChkF = named(new TOzoCheck(this), QStringLiteral("ChkF"));
    ChkF->SetCaption(QStringLiteral("F"));
    ChkF->setGeometry(456, 62, 50, 20);
    // Both boxes go through SexClick, which writes MF and then sets both boxes again from the
    // record, so the two always show the stored value rather than being toggled independently.
    ChkM->OnClick = [this](QObject *) { SexClick(false); };
    ChkF->OnClick = [this](QObject *) { SexClick(true); };

    auto *labelSuche = new QLabel(QStringLiteral("&Suche:"), this);
    labelSuche->setGeometry(12, 96, 70, 18);
    EditSuche = named(new QLineEdit(this), QStringLiteral("EditSuche"));
    EditSuche->setGeometry(86, 94, 200, 23);
    labelSuche->setBuddy(EditSuche);
    ButtNamen = named(new TOzoNewButton(this), QStringLiteral("ButtNamen"));
    ButtNamen->setText(QStringLiteral("&Namen..."));
    ButtNamen->setGeometry(292, 94, 94, 23);
    ButtExpand = named(new TOzoNewButton(this), QStringLiteral("ButtExpand"));
    ButtExpand->setText(PersonExpandCaption(false, false));
    ButtExpand->setGeometry(392, 94, 156, 23);

    // Puts a small button on the row at y 126; the callers space the buttons 30 pixels apart,
    // starting at x 86.
    auto speed = [this](const char *name, const QString &caption, const QString &hint, int x) {
        auto *b = named(new TPZSpeedButton(this), QLatin1String(name));
        b->setGeometry(x, 126, 26, 24);
        b->SetCaption(caption);
        b->setToolTip(hint);
        return b;
    };
    SpBDetails = speed("SpBDetails", QStringLiteral("SQL"), QStringLiteral("Liste als Abfrage anzeigen"), 86);
    SpBWeb = speed("SpBWeb", QStringLiteral("@"), QStringLiteral("Internet-Suche (F10)"), 116);
    SpBExport = speed("SpBExport", QStringLiteral("⇪"), QStringLiteral("Anhang exportieren..."), 146);
    SpBPrint = speed("SpBPrint", QStringLiteral("≡"), QStringLiteral("Personen-Seite drucken..."), 176);
    // Prints only when there is a current record and any pending edit posted; a refused post
    // cancels the print.
    connect(SpBPrint, &TPZSpeedButton::Click, this, [this] {
        if (Table1 && Table1->active() && !Table1->isEmpty() && postPending())
            PrintPersonPage(PageSource());
    });

    ButtOK = named(new TOzoNewButton(this), QStringLiteral("ButtOK"));
    ButtOK->setText(QStringLiteral("OK"));
    ButtOK->setGeometry(330, 126, 100, 25);
    ButtCancel = named(new TOzoNewButton(this), QStringLiteral("ButtCancel"));
    ButtCancel->setText(QStringLiteral("Abbrechen"));
    ButtCancel->setGeometry(440, 126, 108, 25);
    // ButtClose has the same geometry as ButtCancel, and only one of the two is visible at a time:
    // ShowModal swaps them for the picker and swaps them back afterwards.
    ButtClose = named(new TOzoNewButton(this), QStringLiteral("ButtClose"));
    ButtClose->setText(QStringLiteral("Schließen"));
    ButtClose->setGeometry(440, 126, 108, 25);
    ButtOK->hide();
    ButtCancel->hide();

    connect(ButtNamen, &QPushButton::clicked, this, [this] { ButtNamenClick(); });
    connect(ButtExpand, &QPushButton::clicked, this, [this] { ButtExpandClick(); });
    // Return runs the same search as the names button, then moves the focus into the list so the
    // arrow keys go to the result.
    connect(EditSuche, &QLineEdit::returnPressed, this, [this] {
        ButtNamenClick();
        DBGridList->setFocus();
    });
    // Editing the search text while the filtered list (mode 2) shows switches the panel to the
    // unfiltered list (mode 1); Return or the names button filters again.
    connect(EditSuche, &QLineEdit::textEdited, this, [this] {
        if (ListMode == 2)
            ShowPersonSidePanel(1);
    });
    connect(SpBDetails, &TPZSpeedButton::Click, this, [this] { SpBDetailsClick(); });
    connect(SpBWeb, &TPZSpeedButton::Click, this, [this] {
        postPending();
        ExecWebSearch(QStringLiteral("Pers"), Table1);
    });
    // Collects the captions of free fields 1 to PersonFreeCount for the export. The callback
    // temporarily switches the panel to the films (mode 3) so that it can read the titles from
    // column 0 of QueryFilms, and it restores the previous mode even after an engine error.
    connect(SpBExport, &TPZSpeedButton::Click, this, [this] {
        if (!Table1 || !Table1->active() || Table1->isEmpty())
            return;
        postPending();
        AttachmentExportContext ctx;
        for (int n = 1; n <= PersonFreeCount; ++n)
            ctx.freeCaptions << GetPersonFreeLabel(n);
        ExecAttachmentExport(this, AttachmentKind::Person, *Table1, ctx, [this](QString &caption, QStringList &films) {
            caption = PersonFilmsHeading(female());
            films.clear();
            const int mode = ListMode;
            try {
                ShowPersonSidePanel(3);
                for (QueryFilms->first(); !QueryFilms->eof(); QueryFilms->next())
                    films << QueryFilms->field(0)->asString();
            } catch (const engine::EngineError &e) {
                showEngineError(e);
            }
            ShowPersonSidePanel(mode);
        });
    });
    // A refused post leaves the picker open; only a successful post ends the dialog with mrOk.
    connect(ButtOK, &QPushButton::clicked, this, [this] {
        if (postPending())
            done(mrOk);
    });
    connect(ButtCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ButtClose, &QPushButton::clicked, this, [this] { close(); });
}

// Builds the link target for free field nr, which counts from 1, so its combo is DBEF[nr - 1];
// Table1 must be set because it is dereferenced.
TFreeFieldLinkTarget TWPers::linkTarget(int nr)
{
    TFreeFieldLinkTarget t;
    t.dataSet = Table1;
    t.field = Table1->fieldByName(QStringLiteral("Free%1").arg(nr));
    t.linkEdit = DBEF[size_t(nr - 1)];
    // Proposes a folder named after the person, cut to one character less than the field's size
    // but to at least one character. For example, a field of size 41 takes up to 40 characters,
    // and size 1 gives qMax(1, 0) = 1.
    t.proposedFolder = Table1->fieldByName(QStringLiteral("Name"))->asString().left(qMax(1, t.field->size() - 1));
    t.blinkLock = [this] { LockButton1->BlinkIfLocked(); };
    return t;
}

void TWPers::buildAttachments()
{
    TabSet1 = named(new QTabBar(this), QStringLiteral("TabSet1"));
    TabSet1->setGeometry(12, 162, 536, 24);
    TabSet1->addTab(QStringLiteral("Frei verwendbare Felder:"));
    TabSet1->addTab(QStringLiteral("Notizen, Beschreibung..."));
    TabSet1->addTab(QStringLiteral("Foto, Grafik..."));
    const QRect area(12, 188, 536, 320);
    PanelFree = named(new QWidget(this), QStringLiteral("PanelFree"));
    PanelFree->setGeometry(area);
    // Completion is looked up only while the table is open. A closed table or an engine error
    // gives an empty completion, so typing never raises an error.
    TypeAhead = new TFreeFieldTypeAhead(
        [this](int nr, const QString &typed) {
            try {
                return Table1 && Table1->active() ? FindTypeAheadCompletion(*Table1, nr, typed) : QString();
            } catch (const engine::EngineError &) {
                return QString();
            }
        },
        this);
    TypeAhead->beforeKey = [this] { LockButton1->BlinkIfLocked(); };
    TFreeFieldRowLayout layout;
    layout.count = PersonFreeCount;
    layout.rowHeight = 32;
    layout.caption = QRect(0, 3, 130, 18);
    layout.combo = QRect(134, 0, 360, 24);
    layout.button = QRect(498, 0, 24, 24);
    layout.captionName = QStringLiteral("DBEFL");
    // Returns one row per layout.count. The rows are indexed from 0 while nr counts from 1, which
    // is why the lambdas index with nr - 1.
    const std::vector<TFreeFieldRow> rows = AddFreeFieldRows(PanelFree, DataSource1, layout);
    for (int i = 0; i < PersonFreeCount; ++i) {
        const int nr = i + 1;
        DBEFL[size_t(i)] = rows[size_t(i)].caption;
        DBEF[size_t(i)] = rows[size_t(i)].combo;
        ButtF[size_t(i)] = rows[size_t(i)].button;
        DBEFL[size_t(i)]->setCursor(Qt::PointingHandCursor);
        // With the event filter installed, a click on a caption opens the label editor (see
        // eventFilter).
        DBEFL[size_t(i)]->installEventFilter(this);
        TypeAhead->attach(DBEF[size_t(i)], nr);
        // The drop-down list is filled again at each opening; clearFreeLists empties the lists so
        // that the next opening offers values stored since.
        connect(DBEF[size_t(i)], &dbui::DbComboBox::dropDown, this,
                [this, nr] { FillFreeFieldCombo(DBEF[size_t(nr - 1)], Table1, nr); });
        connect(DBEF[size_t(i)], &dbui::DbComboBox::editRefused, LockButton1, &TLockButton::BlinkIfLocked);
        // When the field is not a file link or the table is closed, the button just opens the
        // combo's list; otherwise it opens the file-link menu at the button's top-left corner.
        connect(ButtF[size_t(i)], &TPZSpeedButton::Click, this, [this, nr] {
            dbui::DbComboBox *c = DBEF[size_t(nr - 1)];
            if (!GetPersonFreeIsFileLink(nr) || !Table1 || !Table1->active()) {
                c->setFocus();
                c->showPopup();
                return;
            }
            PopupFreeFieldMenu(ButtF[size_t(nr - 1)]->mapToGlobal(QPoint(0, 0)), linkTarget(nr));
        });
        // A file dropped onto a file-link field is linked or copied; other
        // fields take no files.
        dbui::DbComboBox *c = DBEF[size_t(i)];
        // The drop target is the combo's line edit when the combo has one, so a file dropped onto
        // the text area is caught.
        TDragDropFiles *drop = AttachFreeFieldFileDrop(c->lineEdit() ? static_cast<QWidget *>(c->lineEdit()) : c,
                                                       [this, nr] { return linkTarget(nr); });
        drop->setObjectName(QStringLiteral("DragDropFiles%1").arg(nr));
        // Only narrows the acceptance: a drop already accepted stays accepted only for a file-link
        // field of an open table.
        drop->OnDragEnter = [this, nr](const QMimeData *, int, QPoint, int &, bool &accept) {
            accept = accept && GetPersonFreeIsFileLink(nr) && Table1 && Table1->active();
        };
    }
    // This call must create DBMemo, PanelMemo, PanelGrafik and the picture widgets, because the
    // lines below use them at once.
    AddRecordMemoAndPicturePages(*this, area, QStringLiteral("Name"));
    DBMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    DBMemo->installEventFilter(this);
    DBMemo->viewport()->installEventFilter(this);
    connect(DBMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PopupMemo"));
        QAction *find = menu.addAction(QStringLiteral("Memotext durchsuchen"));
        QAction *next = menu.addAction(QStringLiteral("Weitersuchen"));
        QAction *chosen = kit::popupMenu(menu, DBMemo->mapToGlobal(pos));
        if (chosen == find)
            MemoSearch.find(*DBMemo);
        else if (chosen == next)
            MemoSearch.findNext(*DBMemo);
    });
    // The tab indices follow the order of addTab above: 0 shows the free fields, 1 the memo and 2
    // the picture.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int i) {
        PanelFree->setVisible(i == 0);
        PanelMemo->setVisible(i == 1);
        PanelGrafik->setVisible(i == 2);
    });
    // The card starts on the free-fields page, matching the bar's first tab.
    PanelMemo->hide();
    PanelGrafik->hide();
    applyCaptions();
}

// The panel sits at x kCardWidth, right of the plain card, and is hidden until ShowPersonSidePanel
// widens the form. The grid is read-only with whole-row selection; a click locates a person and a
// double-click opens a film.
void TWPers::buildList()
{
    PanelList = named(new QWidget(this), QStringLiteral("PanelList"));
    PanelList->setGeometry(kCardWidth, 30, kListWidth - 12, 478);
    LabelList = named(new QLabel(PanelList), QStringLiteral("LabelList"));
    LabelList->setGeometry(0, 0, kListWidth - 12, 18);
    QFont f = LabelList->font();
    f.setBold(true);
    LabelList->setFont(f);
    DBGridList = named(new dbui::DbGrid(PanelList), QStringLiteral("DBGridList"));
    DBGridList->setGeometry(0, 22, kListWidth - 12, 456);
    DBGridList->setDataSource(DataSourceList);
    DBGridList->setReadOnly(true);
    DBGridList->setRowSelect(true);
    connect(DBGridList, &QAbstractItemView::clicked, this, [this] { ListClick(); });
    connect(DBGridList, &QAbstractItemView::doubleClicked, this, [this] { ListDblClick(); });
    PanelList->hide();
}

// Reads each caption again by its 1-based number; called at build time and whenever the Person
// labels change.
void TWPers::applyCaptions()
{
    for (int n = 1; n <= PersonFreeCount; ++n)
        DBEFL[size_t(n - 1)]->setText(GetPersonFreeLabel(n));
}

// May be called again to switch tables. Clearing m_events first drops the subscriptions made by an
// earlier call, so only the new tables' events reach the card. A null person table leaves the form
// detached and locked.
void TWPers::SetTables(engine::Table *persons, engine::Table *films)
{
    Table1 = persons;
    FilmTable = films;
    DataSource1->setDataSet(persons);
    m_events.clear();
    if (persons) {
        m_events.push_back(persons->beforePost.subscribe([this](engine::DataSet &ds) { Table1BeforePost(ds); }));
        m_events.push_back(persons->afterPost.subscribe([this](engine::DataSet &ds) { Table1AfterPost(ds); }));
        m_events.push_back(persons->beforeEdit.subscribe([this](engine::DataSet &ds) { Table1BeforeEdit(ds); }));
        m_events.push_back(persons->afterInsert.subscribe([this](engine::DataSet &ds) { Table1AfterInsert(ds); }));
        m_events.push_back(persons->afterOpen.subscribe([this](engine::DataSet &ds) { Table1AfterOpen(ds); }));
        // Closing the person table collapses the side panel and drops the cached drop-down values.
        m_events.push_back(persons->afterClose.subscribe([this](engine::DataSet &) {
            ShowPersonSidePanel(0);
            clearFreeLists();
        }));
    }
    // A shared person table stays open while the films become another
    // database's.
    if (films)
        m_events.push_back(films->afterOpen.subscribe([this](engine::DataSet &) { followTables(); }));
    // The lock opens only for an open, writable table.
    SyncLock(persons && persons->active() && !persons->readOnly());
    showRecord();
}

// The menu actions need both an open lock and an open, writable table, so a locked card disables
// cutting, pasting and picture loading even on a writable table.
void TWPers::SyncLock(bool editing)
{
    LockButton1->SetLocked(!editing);
    const bool writable = editing && Table1 && Table1->active() && !Table1->readOnly();
    Ausschneiden1->setEnabled(writable);
    Einfgen1->setEnabled(writable);
    GrafikLaden1->setEnabled(writable);
}

// False for no table, a closed or empty table, or any MF other than exactly "F".
bool TWPers::female() const
{
    return Table1 && Table1->active() && !Table1->isEmpty()
        && Table1->fieldByName(QStringLiteral("MF"))->asString() == QLatin1String("F");
}

// Both boxes stay clear when MF is neither "M" nor "F"; the expand caption depends on whether a
// side panel shows and on the person's sex.
void TWPers::showRecord()
{
    const bool f = female();
    const bool m = Table1 && Table1->active() && !Table1->isEmpty()
        && Table1->fieldByName(QStringLiteral("MF"))->asString() == QLatin1String("M");
    ChkM->SetChecked(m);
    ChkF->SetChecked(f);
    ButtExpand->setText(PersonExpandCaption(ListMode != 0, f));
}

// On a closed or read-only table, or when edit() fails, showRecord puts both boxes back to the
// stored value, so a refused click leaves no mark. Clicking the box already set writes the same
// value again.
void TWPers::SexClick(bool isFemale)
{
    if (!Table1 || !Table1->active() || Table1->readOnly()) {
        LockButton1->BlinkIfLocked();
        showRecord();
        return;
    }
    if (!DataSource1->edit()) {
        showRecord();
        return;
    }
    Table1->fieldByName(QStringLiteral("MF"))->setAsString(isFemale ? QStringLiteral("F") : QStringLiteral("M"));
    showRecord();
}

// Callers treat false as "keep everything as it is": no close, print or navigation follows.
bool TWPers::postPending()
{
    return windowparts::postRecord(Table1, QStringLiteral("Die Person"));
}

// ---- the side list ----------------------------------------------------------------------

void TWPers::rebuildQueries()
{
    QueryNames->close();
    QueryFilms->close();
    if (Table1 && !Table1->tableName().isEmpty())
        QueryNames->setSql(PersonListSql(SQLTableRef(Table1->tableName())));
    if (FilmTable && !FilmTable->tableName().isEmpty())
        QueryFilms->setSql(PersonFilmsSql(SQLTableRef(FilmTable->tableName()), PersonFilmFields()));
}

// Called when either table opens, so the lists follow a table that now belongs to another
// database; a visible panel is requeried at once.
void TWPers::followTables()
{
    rebuildQueries();
    if (ListMode != 0)
        RefreshList();
}

void TWPers::clearFreeLists()
{
    for (dbui::DbComboBox *c : DBEF)
        EmptyValueList(c);
}

// m_plainWidth is taken on the first call only, so widening is always relative to the plain width
// and never adds up. For example, 560 becomes 820 with the panel and goes back to 560 without it.
void TWPers::ShowPersonSidePanel(int mode)
{
    ListMode = mode;
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // When no screen is known, a fixed rectangle is used as the available area.
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    if (m_plainWidth == 0)
        m_plainWidth = width();
    if (mode == 0) {
        PanelList->hide();
        DataSourceList->setDataSet(nullptr);
        QueryNames->close();
        QueryFilms->close();
        resize(m_plainWidth, height());
        if (x() < avail.left())
            move(avail.left(), y());
    } else {
        PanelList->show();
        resize(m_plainWidth + kListWidth, height());
        // Keeps the right edge on screen. For example, with avail.right() 1919, x 1300 and width
        // 820, 2120 > 1919, so the form moves to x max(left, 1099).
        if (x() + width() > avail.right())
            move(qMax(avail.left(), avail.right() - width()), y());
        // Mode 3 lists the films and modes 1 and 2 list the names; mode 0 detached the grid above
        // and closed both queries.
        DataSourceList->setDataSet(mode == 3 ? QueryFilms.get() : QueryNames.get());
        RefreshList();
    }
    showRecord();
}

// The printed page reads the film rows only while the films panel shows, and afterwards rewinds
// QueryFilms to its first row. Locating a person posts any pending edit first. Asking for the
// films shows the form in mode 3, while asking to turn them off does nothing.
TPersonPageSource TWPers::PageSource()
{
    TPersonPageSource source;
    source.current = [this] {
        std::vector<TPersonFilmRow> films;
        if (ListMode == 3 && QueryFilms->active()) {
            engine::Field *kind = QueryFilms->findField(QStringLiteral("Medium"));
            engine::Field *nr = QueryFilms->findField(QStringLiteral("KassNr"));
            for (QueryFilms->first(); !QueryFilms->eof(); QueryFilms->next())
                films.push_back({QueryFilms->field(0)->asString(), kind ? kind->asString() : QString(),
                                 nr ? nr->asInteger() : 0});
            QueryFilms->first();
        }
        return ReadPersonPageData(*Table1, PersDruckListFilms, LabelList->text(), films, PersDruckMedIndex);
    };
    source.locate = [this](const QString &name) { return LocatePersonByName(name); };
    source.filmsPanel = [this](bool on) {
        if (on) {
            show();
            ShowPersonSidePanel(3);
        }
    };
    return source;
}

// Nothing happens in mode 0. Errors are shown in a box and not passed on. The single column takes
// the grid's width less 18 pixels; for example, 248 gives 230.
void TWPers::RefreshList()
{
    if (ListMode == 0)
        return;
    try {
        if (ListMode == 3) {
            QueryFilms->close();
            if (QueryFilms->sql().isEmpty())
                return;
            // Without a current record the name is empty, and PersonLikeParam builds the N
            // parameter from that empty text.
            const QString name = Table1 && Table1->active() && !Table1->isEmpty()
                ? Table1->fieldByName(QStringLiteral("Name"))->asString()
                : QString();
            QueryFilms->paramByName(QStringLiteral("N")).setAsString(PersonLikeParam(name));
            QueryFilms->open();
            DBGridList->setColumns({dbui::GridColumn(QueryFilms->field(0)->fieldName(),
                                                     QStringLiteral("Titel / Untertitel"), DBGridList->width() - 18)});
            LabelList->setText(PersonFilmsHeading(female()));
        } else {
            QueryNames->close();
            if (QueryNames->sql().isEmpty())
                return;
            // Filter is true only in mode 2, so mode 1 lists every name, while mode 2 narrows the
            // list by the search text in N.
            QueryNames->paramByName(QStringLiteral("Filter")).setAsBoolean(ListMode == 2);
            QueryNames->paramByName(QStringLiteral("N")).setAsString(PersonLikeParam(EditSuche->text()));
            QueryNames->open();
            DBGridList->setColumns({dbui::GridColumn(QStringLiteral("Name"), QStringLiteral("Namen"),
                                                     DBGridList->width() - 18)});
            LabelList->setText(PersonListHeading(ListMode));
            // In the full list the cursor is put on the card's current person, so the list and the
            // card agree.
            if (ListMode == 1 && Table1 && Table1->active() && !Table1->isEmpty())
                QueryNames->locate(QStringLiteral("Name"), Table1->fieldByName(QStringLiteral("Name"))->asString());
        }
    } catch (const engine::EngineError &e) {
        showEngineError(e);
    }
}

// An empty search field shows every name (mode 1); any text filters (mode 2).
void TWPers::ButtNamenClick()
{
    ShowPersonSidePanel(EditSuche->text().isEmpty() ? 1 : 2);
}

// Toggles between no panel and the films; from either name list it closes the panel.
void TWPers::ButtExpandClick()
{
    ShowPersonSidePanel(ListMode == 0 ? 3 : 0);
}

// Works only for the name lists. A refused post keeps the current record, so an unsaved edit is
// never left behind by a click.
void TWPers::ListClick()
{
    if ((ListMode != 1 && ListMode != 2) || !QueryNames->active() || QueryNames->isEmpty())
        return;
    if (!postPending())
        return;
    const QString name = QueryNames->fieldByName(QStringLiteral("Name"))->asString();
    try {
        ::LocatePersonByName(*Table1, name);
    } catch (const engine::EngineError &e) {
        showEngineError(e);
    }
}

// Hands Medium, KassNr and FilmNr of the chosen film row to OnShowFilm; nothing happens without a
// handler.
void TWPers::ListDblClick()
{
    if (ListMode != 3 || !QueryFilms->active() || QueryFilms->isEmpty())
        return;
    if (OnShowFilm)
        OnShowFilm(QueryFilms->fieldByName(QStringLiteral("Medium"))->asString(),
                   QueryFilms->fieldByName(QStringLiteral("KassNr"))->asInteger(),
                   QueryFilms->fieldByName(QStringLiteral("FilmNr"))->asInteger());
}

// Builds a standalone query from the list's SQL. The first line becomes "SELECT *", and the
// following lines are copied up to a line that reads just UNION. In mode 0 the film query is used,
// with N set from the current person's name.
void TWPers::SpBDetailsClick()
{
    if (ListMode == 1 || (ListMode == 0 && QueryNames->sql().isEmpty()))
        return; // the table view shows the person page in mode 1: a window of its own
    engine::Query *q = ListMode == 3 || ListMode == 0 ? QueryFilms.get() : QueryNames.get();
    if (ListMode == 0) {
        const QString name = Table1 && Table1->active() && !Table1->isEmpty()
            ? Table1->fieldByName(QStringLiteral("Name"))->asString()
            : QString();
        q->paramByName(QStringLiteral("N")).setAsString(PersonLikeParam(name));
    }
    const QStringList source = q->sql();
    QStringList lines{QStringLiteral("SELECT *")};
    bool union_ = false;
    for (int i = 1; i < source.size(); ++i) {
        if (source[i].trimmed().compare(QLatin1String("UNION"), Qt::CaseInsensitive) == 0) {
            union_ = true;
            break;
        }
        lines << source[i];
    }
    // Without the subtitle condition and the "AND" after it: every film of
    // the person, whatever its subtitle.
    if (union_ && lines.size() > 4) {
        lines.removeAt(4);
        lines.removeAt(3);
    }
    QList<QPair<QString, QVariant>> params;
    // The parameters travel by name and value, so the shown query runs with the list's own values.
    for (int i = 0; i < q->paramCount(); ++i)
        params.append({q->param(i).name(), q->param(i).value()});
    ShowQueryResult(lines, params, this);
}

// ---- the record's events ------------------------------------------------------------------

void TWPers::Table1BeforeEdit(engine::DataSet &ds)
{
    // Remembering the name before an edit lets BeforePost detect a rename and find the films that
    // carry the old name.
    OldName = ds.fieldByName(QStringLiteral("Name"))->asString();
}

void TWPers::Table1AfterInsert(engine::DataSet &)
{
    // A new record has no old name, so its post is checked for duplicates but never treated as a
    // rename.
    OldName.clear();
}

// An edit that keeps the name skips all checks; an insert is always checked. In an edit the name
// check leaves out OldName, so the record does not clash with itself. A duplicate stops the post
// silently after the warning, and the rename count is kept for AfterPost.
void TWPers::Table1BeforePost(engine::DataSet &ds)
{
    const QString name = ds.fieldByName(QStringLiteral("Name"))->asString();
    if (name == OldName && ds.state() == engine::DataSetState::Edit)
        return;
    m_renamedFilms = 0;
    if (PersonNameTaken(*Table1, name, ds.state() == engine::DataSetState::Edit ? OldName : QString())) {
        // The box takes the focus: the card's leaving must not post (and ask) again.
        const QScopedValueRollback<bool> refusing(m_refusingName, true);
        kit::messageBox(DuplicatePersonMessage, QStringLiteral("Indexfehler"), kit::MsgButtons::Ok,
                        kit::BoxIcon::Warning);
        engine::abortSilently();
    }
    // Inside the person's post: the films and the person commit together.
    if (ds.state() == engine::DataSetState::Edit && FilmTable && FilmTable->active() && !OldName.isEmpty())
        m_renamedFilms = PropagatePersonRename(*FilmTable, OldName, name);
}

void TWPers::Table1AfterPost(engine::DataSet &)
{
    // A value just stored is offered on the next drop-down.
    clearFreeLists();
    // The films that carried the old name show the new one at once.
    const bool renamed = m_renamedFilms > 0;
    m_renamedFilms = 0;
    if (!renamed)
        return;
    // The films are refreshed only in Browse, so a film record that is being edited is not
    // disturbed.
    if (FilmTable && FilmTable->active() && FilmTable->state() == engine::DataSetState::Browse)
        FilmTable->refresh();
    if (OnFilmsChanged)
        OnFilmsChanged();
}

// The menu actions follow only the table's read-only flag here. The primary index is repaired
// before the queries are rebuilt from the table names.
void TWPers::Table1AfterOpen(engine::DataSet &)
{
    const bool writable = Table1 && !Table1->readOnly();
    Ausschneiden1->setEnabled(writable);
    Einfgen1->setEnabled(writable);
    GrafikLaden1->setEnabled(writable);
    RepairPersonPrimaryIndex(*Table1);
    followTables();
}

// Only a change to MF, or a change without a field, updates the boxes. Only the change without a
// field requeries a visible panel, and not while the record is being edited.
void TWPers::DataSource1DataChange(engine::Field *field)
{
    if (field && field->fieldName().compare(QLatin1String("MF"), Qt::CaseInsensitive) != 0)
        return;
    showRecord();
    if (!field && ListMode != 0 && !editingState(Table1))
        RefreshList();
}

// ---- interfaces ------------------------------------------------------------------------------

bool TWPers::LocatePersonByName(const QString &name)
{
    // Returns false when there is no table, when the post is refused or when the name is not
    // found; engine errors become a box.
    if (!Table1 || !postPending())
        return false;
    try {
        return ::LocatePersonByName(*Table1, name);
    } catch (const engine::EngineError &e) {
        showEngineError(e);
        return false;
    }
}

// engine::Abort ends quietly without a message; other engine errors are shown. Both return false.
bool TWPers::InsertPerson(const QString &name)
{
    if (!Table1)
        return false;
    try {
        return ::InsertPerson(*Table1, name);
    } catch (const engine::Abort &) {
    } catch (const engine::EngineError &e) {
        showEngineError(e);
    }
    return false;
}

bool TWPers::ScanPersonPictures()
{
    if (!Table1)
        return false;
    try {
        // A stored picture counts as valid when PictureLoader decodes its bytes successfully.
        return ::ScanPersonPictures(*Table1,
                                    [](const QByteArray &b) { return platform::PictureLoader::decode(b).ok(); });
    } catch (const engine::EngineError &e) {
        showEngineError(e);
        return false;
    }
}

// An empty name shows the card without moving the record. The no-activation flag is set only
// around show() and cleared afterwards, so later shows activate normally.
void TWPers::ShowPerson(const QString &name, bool activate)
{
    if (!name.isEmpty())
        LocatePersonByName(name);
    if (RolledUp())
        SetRolledUp(false);
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    show();
    raise();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (activate)
        activateWindow();
}

// Turns the form into a picker for the length of the modal run: it swaps the buttons and the
// caption, and it sets m_modal so that deactivation does not post meanwhile. The buttons, caption
// and flag are restored before returning.
TModalResult TWPers::ShowModal()
{
    if (isVisible())
        hide();
    ButtClose->hide();
    ButtOK->show();
    ButtCancel->show();
    const QString caption = GetCaptionText();
    SetCaption(QStringLiteral("Person zum Eintrag in Film-Anhang auswählen:"));
    m_modal = true;
    const TModalResult r = ExecMetalModal(*this);
    m_modal = false;
    SetCaption(caption);
    ButtOK->hide();
    ButtCancel->hide();
    ButtClose->show();
    return r;
}

// The queries are rebuilt at each show. A read-only table puts the focus in the search field,
// since the name cannot be edited.
void TWPers::FormShow()
{
    tOzoFormMetal::FormShow();
    rebuildQueries();
    if (Table1 && Table1->active() && Table1->readOnly())
        EditSuche->setFocus();
    else
        DBEName->setFocus();
    showRecord();
}

// A refused post cancels the close. Otherwise the panel collapses, closing both queries, and the
// form is hidden, so PersonCard reuses it.
void TWPers::FormClose(TCloseAction &action)
{
    if (!postPending()) {
        action = caNone;
        return;
    }
    ShowPersonSidePanel(0);
    action = m_modal ? caHide : caHide;
}

// Leaving the card commits a pending edit, as clicking elsewhere would.
void TWPers::FormDeactivate()
{
    tOzoFormMetal::FormDeactivate();
    // A box the card shows in the middle of its post is part of that post.
    if (!m_modal && !m_refusingName && !QApplication::activeModalWidget())
        postPending();
}

// Only unmodified keys are caught. F10 and F12 emit the buttons' Click, so they run exactly the
// buttons' handlers; every other key goes to the base class.
void TWPers::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F5:
            if (OnActivateMain)
                OnActivateMain();
            return;
        case Qt::Key_F7:
            if (OnShowFilmCard)
                OnShowFilmCard();
            return;
        case Qt::Key_F8:
            close();
            return;
        case Qt::Key_F10:
            emit SpBWeb->Click();
            return;
        case Qt::Key_F12:
            emit LockButton1->Click();
            return;
        default:
            break;
        }
    }
    tOzoFormMetal::keyPressEvent(e);
}

// Each handled case returns true, so the widget never also sees the event.
bool TWPers::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse click reaches the memo's viewport, not the memo itself.
    if ((watched == DBMemo || watched == DBMemo->viewport()) && event->type() == QEvent::MouseButtonDblClick) {
        ShowMemoWindowFor(DataSource1, [this] {
            TWMemoLinks links;
            links.personSource = DataSource1;
            // Without a film card the memo window gets no film source.
            links.filmSource = WFilm ? WFilm->DataSource1 : nullptr;
            links.lockClick = [this] { emit LockButton1->Click(); };
            links.mediaReadOnly = [this] { return !Table1 || !Table1->active() || Table1->readOnly(); };
            return links;
        });
        return true;
    }
    if (watched == DBImage1 && (event->type() == QEvent::ContextMenu || event->type() == QEvent::MouseButtonDblClick)) {
        if (event->type() == QEvent::MouseButtonDblClick)
            PictureWindow()->ShowFor(DataSource1, QStringLiteral("Name"));
        else
            kit::popupMenu(*PopupGrafik, QCursor::pos());
        return true;
    }
    // A release on a caption opens the label editor only for an open, writable table; otherwise
    // the lock blinks.
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < PersonFreeCount; ++i)
            if (watched == DBEFL[size_t(i)]) {
                if (!Table1 || !Table1->active() || Table1->readOnly())
                    LockButton1->BlinkIfLocked();
                else
                    ExecEditLabels(false, true, this);
                return true;
            }
    return tOzoFormMetal::eventFilter(watched, event);
}

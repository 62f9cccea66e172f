/*
 * Builds the film card window, binds its controls through DataSource1 to the film table, and keeps
 * one shared instance in WFilm. SetTables attaches the film, person and media tables and
 * subscribes the card to the film table's post, edit, insert, delete and close events; the
 * destructor drops those subscriptions first. The rating, sound and category combo boxes are not
 * data-bound: refreshCombos fills them from the current record under the m_loading guard, and
 * their handlers write the chosen value back only after toEdit has put the record into edit state.
 * Keys, the mouse wheel and an event filter on the fields add shortcuts, record stepping and the
 * checks made when the focus leaves a field.
 */
#include "windows/cards/wfilm.h"

#include "app/settings.h"
#include "data/categories.h"
#include "data/filmcard.h"
#include "data/filmpersons.h"
#include "data/freefieldlabels.h"
#include "data/recordsql.h"
#include "dbui/datasource.h"
#include "dbui/dbcombobox.h"
#include "dbui/dbedit.h"
#include "dbui/dbimage.h"
#include "dbui/dbmemo.h"
#include "dbui/dbnavigator.h"
#include "engine/engineerror.h"
#include "engine/table.h"
#include "kit/dragdrop.h"
#include "kit/enterexitbutton.h"
#include "kit/lockbutton.h"
#include "kit/msgboxmetal.h"
#include "kit/ozodbcheck.h"
#include "kit/presenter.h"
#include "kit/pzlabel.h"
#include "kit/pzspeedbutton.h"
#include "windows/cards/categorydialogs.h"
#include "windows/printing/filmcardprint.h"
#include "windows/cards/freefieldmenu.h"
#include "windows/cards/freefieldrows.h"
#include "windows/cards/tdlenenter.h"
#include "windows/cards/wgrafik.h"
#include "windows/cards/wnotes.h"
#include "windows/cards/cardhead.h"
#include "windows/dialogs/windowparts.h"
#include "windows/main/mainform.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QWheelEvent>

// Set by FilmCard and cleared by the destructor only while it still points to the card being
// destroyed.
TWFilm *WFilm = nullptr;

// The first call creates the card through CreateForm; later calls return the same window until it
// is destroyed.
TWFilm *FilmCard()
{
    if (!WFilm)
        WFilm = CreateForm<TWFilm>();
    return WFilm;
}

using windowparts::named;
using windowparts::showEngineError;
using windowparts::editingState;


// DataSource1 must exist before buildCard and buildAttachments, because their combo boxes, edits
// and check boxes bind to it as they are made.
TWFilm::TWFilm(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("WFilm"));
    resize(720, 560);
    DataSource1 = new dbui::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    buildCard();
    buildAttachments();
    wireFields();
    AddFilmCardPrintButton(*this);
    connect(DataSource1, &dbui::DataSource::dataChange, this, [this](engine::Field *f) { DataSource1DataChange(f); });
    // The returned id is kept in m_labelsId so the destructor can unsubscribe. Only label changes
    // of the Film kind redraw a field, and only the field with the given number.
    m_labelsId = SubscribeFreeFieldLabels([this](TFreeKind kind, int nr) {
        if (kind == TFreeKind::Film)
            ShowFreeField(nr);
    });
    // At this point no table is set yet. SetTables draws all fifteen fields again once the tables
    // are known.
    for (int nr = 1; nr <= 15; ++nr)
        ShowFreeField(nr);
    Create();
    SetCaption(QStringLiteral("Filmdaten"));
    RefuseFileDropsOutsideTargets(this);
}

TWFilm::~TWFilm()
{
    UnsubscribeFreeFieldLabels(m_labelsId);
    m_events.clear(); // the film table outlives the card
    // Detaching the data source keeps the bound controls from reaching the film table while the
    // card is taken apart.
    DataSource1->setDataSet(nullptr);
    // Another card may already be the shared one, so the pointer is cleared only if it is this
    // card.
    if (WFilm == this)
        WFilm = nullptr;
}

void TWFilm::buildCard()
{
    // The helper adds the heading, the lock button and the navigator, and returns them so the card
    // can keep them in its own members.
    const windowparts::TCardHead head = windowparts::addCardHead(this, DataSource1, QStringLiteral("Film-Karteikarte"), 300, 680,
                                                                 QRect(420, 28, 288, 24));
    PZLabelKrtB = head.heading;
    LockButton1 = head.lock;
    // The lock is the program's: it switches the write protection of all.
    connect(LockButton1, &TPZSpeedButton::Click, this, [] {
        // With no main window the click does nothing.
        if (Mainform)
            Mainform->SpBReadOnlyClick();
    });
    DBNavigator1 = head.navigator;
    // A film belongs to a medium: "+" adds the next film of the shown film's
    // medium (the main window's new-film command), not a film of no medium.
    DBNavigator1->beforeAction = [this](dbui::DbNavigator::Button b) {
        // Buttons other than Insert run as usual. Insert also runs as usual when OnNewFilm is
        // unset.
        if (b != dbui::DbNavigator::Insert || !OnNewFilm)
            return;
        OnNewFilm();
        // After the main window's command, the navigator's own action is aborted through
        // engine::abortSilently, so the navigator's own insert does not follow.
        engine::abortSilently();
    };

    // Small builders for the form: a placed label, a buddy link for the label's & shortcut, and a
    // combo box bound to DataSource1 and a named field.
    auto label = [this](const QString &text, const QRect &g) {
        auto *l = new QLabel(text, this);
        l->setGeometry(g);
        return l;
    };
    auto buddy = [](QLabel *l, QWidget *control) { l->setBuddy(control); };
    auto combo = [this](const QString &name, const QString &field, const QRect &g) {
        auto *c = named(new dbui::DbComboBox(this), name);
        c->setGeometry(g);
        c->setDataSource(DataSource1);
        c->setDataField(field);
        return c;
    };
    QLabel *labelTitel = label(QStringLiteral("&Titel:"), QRect(12, 60, 80, 18));
    DBETitel = combo(QStringLiteral("DBETitel"), QStringLiteral("Titel"), QRect(96, 58, 380, 24));
    // Typing past the field's length in the title calls TitleTooLong.
    DBETitel->link()->onTextTooLong = [this] { TitleTooLong(); };
    buddy(labelTitel, DBETitel);
    SpBTitelDoppelt = named(new TPZSpeedButton(this), QStringLiteral("SpBTitelDoppelt"));
    SpBTitelDoppelt->setGeometry(480, 58, 24, 24);
    SpBTitelDoppelt->SetCaption(QStringLiteral("!"));
    SpBTitelDoppelt->setToolTip(QStringLiteral("Film doppelt?"));
    // Hidden at start; the duplicate check shows it.
    SpBTitelDoppelt->hide();
    QLabel *labelSub = label(QStringLiteral("&Untertitel:"), QRect(12, 90, 80, 18));
    DBESub = combo(QStringLiteral("DBESub"), QStringLiteral("Untertitel"), QRect(96, 88, 380, 24));
    buddy(labelSub, DBESub);

    QLabel *labelLen = label(QStringLiteral("&Spielzeit:"), QRect(12, 122, 80, 18));
    DBELen = named(new dbui::DbEdit(this), QStringLiteral("DBELen"));
    buddy(labelLen, DBELen);
    DBELen->setGeometry(96, 120, 52, 23);
    DBELen->setDataSource(DataSource1);
    DBELen->setDataField(QStringLiteral("Len"));
    ButtLen = named(new TOzoNewButton(this), QStringLiteral("ButtLen"));
    ButtLen->setText(QStringLiteral("..."));
    ButtLen->setGeometry(152, 120, 28, 23);
    label(QStringLiteral("Min."), QRect(186, 122, 40, 18));

    // Every data check box made here blinks the lock on click, so a click on a write-protected
    // card shows why nothing changed.
    auto check = [this](const QString &name, const QString &caption, const QString &field, const QRect &g) {
        auto *c = named(new TOzoDBCheck(this), name);
        c->SetCaption(caption);
        c->setGeometry(g);
        c->SetDataSource(DataSource1);
        c->SetDataField(field);
        c->OnClick = [this](QObject *) { LockButton1->BlinkIfLocked(); };
        return c;
    };
    DBChkLP = check(QStringLiteral("DBChkLP"), QStringLiteral("&LP"), QStringLiteral("LP"), QRect(240, 122, 60, 20));
    DbChkmW = check(QStringLiteral("DbChkmW"), QStringLiteral("mit Werbung"), QStringLiteral("MW"), QRect(306, 122, 120, 20));
    DBChkWide = check(QStringLiteral("DBChkWide"), QStringLiteral("&Breitbild"), QStringLiteral("Wide"), QRect(96, 150, 120, 20));
    DBChkSW = check(QStringLiteral("DBChkSW"), QStringLiteral("Schwarz-Wei&ß"), QStringLiteral("SW"), QRect(222, 150, 140, 20));
    DBChkFrei = check(QStringLiteral("DBChkFrei"), QStringLiteral("Freier Bereich (Film zum Löschen freigegeben)"),
                      QStringLiteral("Frei"), QRect(96, 176, 380, 20));

    QLabel *labelWertung = label(QStringLiteral("&Wertung:"), QRect(12, 208, 80, 18));
    ComboBoxWertung = named(new QComboBox(this), QStringLiteral("ComboBoxWertung"));
    buddy(labelWertung, ComboBoxWertung);
    ComboBoxWertung->setGeometry(96, 206, 130, 24);
    const QStringList ratings = RatingItems();
    ComboBoxWertung->addItem(QStringLiteral("keine Wertung"));
    // Each rating item has five stars in all: i-1 filled and 6-i empty. For i=1 that is 0 filled
    // and 5 empty; for i=6 it is 5 filled and 0 empty. Item 0 is "keine Wertung", and RatingItems
    // is used only for its count.
    for (int i = 1; i < ratings.size(); ++i)
        ComboBoxWertung->addItem(QString(i - 1, QChar(0x2605)) + QString(6 - i, QChar(0x2606)));
    QLabel *labelTon = label(QStringLiteral("T&on:"), QRect(240, 208, 40, 18));
    ComboBoxTon = named(new QComboBox(this), QStringLiteral("ComboBoxTon"));
    buddy(labelTon, ComboBoxTon);
    ComboBoxTon->setGeometry(284, 206, 190, 24);
    ImageTon = named(new QLabel(this), QStringLiteral("ImageTon"));
    ImageTon->setGeometry(480, 206, 24, 24);
    QLabel *labelKateg = label(QStringLiteral("&Kategorie:"), QRect(12, 240, 80, 18));
    ComboBoxKateg = named(new QComboBox(this), QStringLiteral("ComboBoxKateg"));
    buddy(labelKateg, ComboBoxKateg);
    ComboBoxKateg->setGeometry(96, 238, 250, 24);
    ImageKateg = named(new QLabel(this), QStringLiteral("ImageKateg"));
    ImageKateg->setGeometry(352, 238, 24, 24);
    ButtKateg = named(new TOzoNewButton(this), QStringLiteral("ButtKateg"));
    ButtKateg->setText(QStringLiteral("Kategorien bearbeiten..."));
    ButtKateg->setGeometry(380, 238, 170, 24);

    ButtShowMedium = named(new TOzoNewButton(this), QStringLiteral("ButtShowMedium"));
    ButtShowMedium->setText(QStringLiteral("Zeige Medium..."));
    ButtShowMedium->setGeometry(560, 58, 148, 24);
    SpBWeb = named(new TPZSpeedButton(this), QStringLiteral("SpBWeb"));
    SpBWeb->setGeometry(560, 88, 24, 24);
    SpBWeb->setToolTip(QStringLiteral("Internet-Suche (F10)"));
    SpBWeb->SetCaption(QStringLiteral("@"));
    SpBExp = named(new TPZSpeedButton(this), QStringLiteral("SpBExp"));
    SpBExp->setGeometry(590, 88, 24, 24);
    SpBExp->setToolTip(QStringLiteral("Memo und Grafik separat einblenden"));
    SpBExp->SetCaption(QStringLiteral("◫"));
    // Starts hidden.
    SpBExp->hide();

    connect(DBETitel, &dbui::DbComboBox::dropDown, this, [this] { DBETitelDropDown(); });
    // QComboBox::activated is sent only on user choice. The setCurrentIndex calls in refreshCombos
    // therefore write nothing back, and the m_loading flag covers the rest.
    connect(DBETitel, QOverload<int>::of(&QComboBox::activated), this, [this](int) { DBETitelPicked(); });
    connect(DBESub, QOverload<int>::of(&QComboBox::activated), this, [this](int) { DBESubPicked(); });
    connect(DBETitel, &dbui::DbComboBox::editRefused, LockButton1, &TLockButton::BlinkIfLocked);
    // The filter lets eventFilter see the focus leaving the title and subtitle, which runs
    // TitleExit.
    DBETitel->installEventFilter(this);
    DBESub->installEventFilter(this);
    connect(SpBTitelDoppelt, &TPZSpeedButton::Click, this, [this] { SpBTitelDoppeltClick(); });
    connect(ComboBoxWertung, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { ComboBoxWertungChange(i); });
    connect(ComboBoxTon, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { ComboBoxTonChange(i); });
    connect(ComboBoxKateg, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { ComboBoxKategChange(i); });
    connect(ButtLen, &QPushButton::clicked, this, [this] { ButtLenClick(); });
    connect(ButtKateg, &QPushButton::clicked, this, [this] {
        ExecCategoryEditor(this);
        // The category names or symbols may have changed, so the category combo is filled again.
        refreshCombos();
    });
    connect(ButtShowMedium, &QPushButton::clicked, this, [this] {
        // The pending edit is posted before the main window is told that the films changed and is
        // brought to the medium. Each unset callback is skipped.
        postPending();
        if (OnFilmsChanged)
            OnFilmsChanged();
        if (OnShowMedium)
            OnShowMedium();
    });
}

void TWFilm::buildAttachments()
{
    PZLabelAnh = named(new TPZLabel(this), QStringLiteral("PZLabelAnh"));
    PZLabelAnh->setGeometry(12, 276, 300, 18);
    PZLabelAnh->SetCaption(QStringLiteral("\\BAnhang"));
    TabSet1 = named(new QTabBar(this), QStringLiteral("TabSet1"));
    TabSet1->setGeometry(12, 296, 696, 24);
    TabSet1->addTab(QStringLiteral("Frei verwendbare Felder:"));
    TabSet1->addTab(QStringLiteral("Notizen, Beschreibung..."));
    TabSet1->addTab(QStringLiteral("Szenenbild, Cover, Grafik..."));
    // The three tab pages share this rectangle; TabSet1Change shows only one of them at a time.
    const QRect area(12, 322, 696, 226);
    PanelFree = named(new QWidget(this), QStringLiteral("PanelFree"));
    PanelFree->setGeometry(area);
    TFreeFieldRowLayout layout;
    layout.count = 15;
    layout.rowsPerColumn = 8;
    layout.columnWidth = 350;
    layout.rowHeight = 28;
    layout.caption = QRect(0, 3, 110, 18);
    layout.combo = QRect(112, 0, 200, 24);
    layout.button = QRect(314, 0, 24, 24);
    layout.captionName = QStringLiteral("LabelF");
    layout.linkEdits = true;
    const std::vector<TFreeFieldRow> rows = AddFreeFieldRows(PanelFree, DataSource1, layout);
    for (const TFreeFieldRow &row : rows) {
        const int nr = row.nr;
        // row.nr counts from 1 and the arrays from 0, so field nr sits at index nr-1.
        const size_t i = size_t(nr - 1);
        LabelF[i] = row.caption;
        DBEF[i] = row.combo;
        DBEFL[i] = row.link;
        ButtF[i] = row.button;
        LabelF[i]->setCursor(Qt::PointingHandCursor);
        LabelF[i]->installEventFilter(this);
        // The stored values of the field fill its list when the list opens.
        connect(DBEF[i], &dbui::DbComboBox::dropDown, this, [this, nr] { FreeFieldDropDown(nr); });
        connect(DBEF[i], QOverload<int>::of(&QComboBox::activated), this, [this, nr](int) {
            dbui::DbComboBox *c = DBEF[size_t(nr - 1)];
            // The list reopens only for a person field whose picked text is a jump entry while the
            // film is being edited.
            if (isPersonField(nr) && IsJumpEntry(c->text()) && editingState(Table1))
                c->showPopup(); // a jump opens the list again at once
        });
        connect(DBEFL[i], &dbui::DbEdit::editRefused, LockButton1, &TLockButton::BlinkIfLocked);
        connect(ButtF[i], &TPZSpeedButton::Click, this, [this, nr] { FreeFieldButtonClick(nr); });
        DBEF[i]->installEventFilter(this);
        // The link edit asks the card for its target each time, is read-only whenever the film
        // table is not writable, and opens the same menu as the field's button.
        TFreeFieldLinkEditHooks hooks;
        hooks.target = [this, nr] { return linkTarget(nr); };
        hooks.readOnly = [this] { return !editable(); };
        hooks.openMenu = [this, nr] { FreeFieldButtonClick(nr); };
        DragDropFiles[i] = AttachFreeFieldLinkEdit(DBEFL[i], hooks);
        DragDropFiles[i]->setObjectName(QStringLiteral("DragDropFiles%1").arg(nr));
    }
    // TabSet1Change is called right below and uses PanelMemo and PanelGrafik, so they must exist
    // once this call returns.
    AddRecordMemoAndPicturePages(*this, area, QStringLiteral("Titel"));
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int i) { TabSet1Change(i); });
    // The tabs were added before the connect, so the first page is shown by hand.
    TabSet1Change(0);
}

// Any of the three tables may be null. A null film table leaves the data source empty and
// subscribes to nothing.
void TWFilm::SetTables(engine::Table *films, engine::Table *persons, engine::Table *media)
{
    Table1 = films;
    PersTable = persons;
    MediaTable = media;
    DataSource1->setDataSet(films);
    // The old table's subscriptions are dropped before new ones are made, so a table no longer
    // shown cannot call into the card.
    m_events.clear();
    if (films) {
        m_events.push_back(films->beforePost.subscribe([this](engine::DataSet &ds) { Table1BeforePost(ds); }));
        m_events.push_back(films->afterPost.subscribe([this](engine::DataSet &ds) { Table1AfterPost(ds); }));
        m_events.push_back(films->beforeEdit.subscribe([this](engine::DataSet &ds) { Table1BeforeEdit(ds); }));
        m_events.push_back(films->afterInsert.subscribe([this](engine::DataSet &ds) { Table1AfterInsert(ds); }));
        m_events.push_back(films->beforeDelete.subscribe([this](engine::DataSet &ds) { Table1BeforeDelete(ds); }));
        m_events.push_back(films->afterDelete.subscribe([this](engine::DataSet &ds) { Table1AfterDelete(ds); }));
        m_events.push_back(films->afterClose.subscribe([this](engine::DataSet &) { clearFreeLists(); }));
    }
    for (int nr = 1; nr <= 15; ++nr)
        ShowFreeField(nr);
    // The lock opens only for an active film table that is not read-only.
    SyncLock(films && films->active() && !films->readOnly());
    UpdateFilmWindowCaption();
}

void TWFilm::SyncLock(bool editing)
{
    // The lock follows the request alone, while the edit controls also need a writable table. For
    // example, editing=true with a read-only table shows the lock open but hides ButtLen.
    LockButton1->SetLocked(!editing);
    const bool writable = editing && Table1 && Table1->active() && !Table1->readOnly();
    ButtLen->setVisible(writable);
    ButtKateg->setEnabled(writable);
    Ausschneiden1->setEnabled(writable);
    Einfgen1->setEnabled(writable);
    GrafikLaden1->setEnabled(writable);
}

bool TWFilm::ShowFilm(const QString &kind, int kassNr, int filmNr)
{
    // It returns false without moving when there is no active table or when posting the pending
    // edit fails.
    if (!Table1 || !Table1->active())
        return false;
    if (!postPending())
        return false;
    // The key is medium kind, tape number and film number, in that order. The window is shown and
    // raised even when no film matches, and the caller learns the miss from the result.
    const bool found = Table1->locate(QStringLiteral("Medium;KassNr;FilmNr"), {kind, kassNr, filmNr});
    UpdateFilmWindowCaption();
    show();
    raise();
    return found;
}

void TWFilm::refreshCombos()
{
    // The guard keeps the combo handlers from treating this refilling as a user choice.
    m_loading = true;
    const bool has = Table1 && Table1->active() && !Table1->isEmpty();
    const QString kind = has ? Table1->fieldByName(QStringLiteral("Medium"))->asString() : QString();
    ComboBoxTon->clear();
    for (const SoundEntry &e : SoundList(kind))
        ComboBoxTon->addItem(e.name);
    // The sound list depends on the medium kind, so it is rebuilt for each record before its index
    // is chosen. With no record, nothing is selected.
    ComboBoxTon->setCurrentIndex(has ? SoundIndex(kind, Table1->fieldByName(QStringLiteral("Ton"))->asString()) : -1);
    ImageTon->setPixmap(SoundSymbolPixmap(has ? Table1->fieldByName(QStringLiteral("Ton"))->asString() : QString(),
                                          ImageTon->size()));
    ComboBoxWertung->setCurrentIndex(has ? RatingToItem(Table1->fieldByName(QStringLiteral("Wertung"))->value()) : 0);
    ComboBoxKateg->clear();
    const QList<int> cats = NamedCategories();
    int current = 1;
    if (has) {
        const QString code = Table1->fieldByName(QStringLiteral("Kateg"))->asString();
        // An empty category code or one outside 1..CategoryCount counts as category 1.
        current = code.isEmpty() ? 1 : KategCharToIndex(code.at(0));
        if (current < 1 || current > CategoryCount)
            current = 1;
    }
    int sel = -1;
    for (int c : cats) {
        // Only named categories are listed. If the current one is not among them, sel stays -1 and
        // the combo shows nothing, while the symbol still shows the current category.
        if (c == current)
            sel = ComboBoxKateg->count();
        // The item data holds the category number, which ComboBoxKategChange reads back.
        ComboBoxKateg->addItem(CategoryTable[size_t(c - 1)].name, c);
    }
    ComboBoxKateg->setCurrentIndex(sel);
    const QString symbol = CategorySymbolFile(CategoryTable[size_t(current - 1)].symbol);
    // The symbol is drawn only when its file exists; otherwise the picture is cleared.
    ImageKateg->setPixmap(!symbol.isEmpty() && QFileInfo::exists(symbol) ? QPixmap(symbol).scaled(24, 24) : QPixmap());
    m_loading = false;
}

void TWFilm::UpdateFilmWindowCaption()
{
    // With no record the caption is the plain one, and the combos and check boxes are left as they
    // are.
    if (!Table1 || !Table1->active() || Table1->isEmpty()) {
        SetCaption(QStringLiteral("Filmdaten"));
        return;
    }
    const QString kind = Table1->fieldByName(QStringLiteral("Medium"))->asString();
    SetCaption(FilmWindowCaption(kind, Table1->fieldByName(QStringLiteral("KassNr"))->asInteger(),
                                 Table1->fieldByName(QStringLiteral("FilmNr"))->asInteger()));
    refreshCombos();
    // Whether the LP and free-area check boxes show depends on the medium kind.
    DBChkLP->setVisible(FilmLpVisible(kind));
    DBChkFrei->setVisible(FilmFreiVisible(kind));
}

bool TWFilm::editable()
{
    // This looks only at the table; the lock button's state plays no part.
    return Table1 && Table1->active() && !Table1->readOnly();
}

bool TWFilm::toEdit()
{
    // A refusal blinks the lock so the user sees why the change did not take.
    if (!editable()) {
        LockButton1->BlinkIfLocked();
        return false;
    }
    return DataSource1->edit();
}

void TWFilm::ComboBoxTonChange(int index)
{
    if (m_loading)
        return;
    // If the record cannot go into edit state, refilling puts the combo back on the stored value.
    if (!toEdit()) {
        refreshCombos();
        return;
    }
    const QList<SoundEntry> &l = SoundList(Table1->fieldByName(QStringLiteral("Medium"))->asString());
    // The index counts into the same SoundList the combo was filled from for this medium. An index
    // outside it writes nothing.
    if (index >= 0 && index < l.size())
        Table1->fieldByName(QStringLiteral("Ton"))->setAsString(QString(l[index].code));
}

void TWFilm::ComboBoxWertungChange(int index)
{
    if (m_loading)
        return;
    if (!toEdit()) {
        refreshCombos();
        return;
    }
    // ItemToRating turns the item row into the stored rating value; refreshCombos uses
    // RatingToItem for the way back.
    Table1->fieldByName(QStringLiteral("Wertung"))->setValue(ItemToRating(index));
}

void TWFilm::ComboBoxKategChange(int index)
{
    if (m_loading)
        return;
    if (!toEdit()) {
        refreshCombos();
        return;
    }
    // The row index is not the category number, so the number is read from the item data.
    const int c = ComboBoxKateg->itemData(index).toInt();
    if (c >= 1)
        Table1->fieldByName(QStringLiteral("Kateg"))->setAsString(QString(KategIndexToChar(c)));
}

void TWFilm::ButtLenClick()
{
    // The dialog opens only when the film can be edited.
    if (!toEdit())
        return;
    const QString kind = Table1->fieldByName(QStringLiteral("Medium"))->asString();
    const int nr = Table1->fieldByName(QStringLiteral("KassNr"))->asInteger();
    int tape = 0;
    QList<TapeFilm> films;
    try {
        // The medium's length is read with recordsql::count over a query on Len for this kind and
        // number. It stays 0 when there is no active media table.
        if (MediaTable && MediaTable->active())
            tape = int(recordsql::count(MediaTable->session(),
                                        QStringLiteral("SELECT Len FROM %1 WHERE Medium = ?1 COLLATE BINARY AND Nr = ?2")
                                            .arg(recordsql::tableRef(*MediaTable)),
                                        {kind, nr}));
        films = recordsql::readFilms(*Table1, kind, nr);
    } catch (const engine::EngineError &e) {
        // A database error is shown and the dialog does not open.
        showEngineError(e);
        return;
    }
    const bool oldLp = Table1->fieldByName(QStringLiteral("LP"))->asBoolean();
    const int oldLen = Table1->fieldByName(QStringLiteral("Len"))->asInteger();
    bool lp = oldLp;
    // The dialog opens at the top right corner of the button. It gets the medium's length and its
    // films, and it may change lp.
    const int len = ExecLenEnter(oldLen, tape, ButtLen->mapToGlobal(QPoint(ButtLen->width(), 0)),
                                 Table1->fieldByName(QStringLiteral("FilmNr"))->asInteger(), nr, kind, lp, films);
    // When neither value changed, nothing is written and the record stays as it is.
    if (len == oldLen && lp == oldLp)
        return;
    // The dialog took the focus from the card, which posted the edit: the
    // film goes into edit state again for the new values.
    if (!toEdit())
        return;
    Table1->fieldByName(QStringLiteral("Len"))->setAsInteger(len);
    Table1->fieldByName(QStringLiteral("LP"))->setAsBoolean(lp);
}

void TWFilm::TabSet1Change(int index)
{
    // Index 0 is the free fields, 1 the memo and 2 the picture. Any other index hides all three.
    PanelFree->setVisible(index == 0);
    PanelMemo->setVisible(index == 1);
    PanelGrafik->setVisible(index == 2);
}

void TWFilm::keyPressEvent(QKeyEvent *e)
{
    // The shortcuts work only without modifiers. Each one consumes the key except F10, which still
    // reaches the base class.
    if (e->modifiers() == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F5:
            if (parentWidget())
                parentWidget()->activateWindow();
            return;
        case Qt::Key_F7:
            close();
            return;
        case Qt::Key_F10:
            // Only an enabled web button fires.
            if (SpBWeb->isEnabled())
                emit SpBWeb->Click();
            break;
        case Qt::Key_F12:
            emit LockButton1->Click();
            return;
        case Qt::Key_F8:
            ShowPersonWindow(QString());
            return;
        case Qt::Key_F6:
            ShowMediumNotesWindow();
            return;
        default:
            break;
        }
    }
    tOzoFormMetal::keyPressEvent(e);
}

void TWFilm::wheelEvent(QWheelEvent *e)
{
    // The wheel steps through films only while browsing and while the memo does not have the
    // focus. Otherwise the base class gets the wheel, for example for scrolling the memo.
    if (!Table1 || !Table1->active() || Table1->state() != engine::DataSetState::Browse || DBMemo->hasFocus()) {
        tOzoFormMetal::wheelEvent(e);
        return;
    }
    try {
        // Wheel up goes to the previous film and wheel down to the next. A zero vertical delta
        // moves nothing, but the event is still accepted.
        if (e->angleDelta().y() > 0)
            Table1->prior();
        else if (e->angleDelta().y() < 0)
            Table1->next();
    } catch (const engine::EngineError &err) {
        showEngineError(err);
    }
    e->accept();
}

bool TWFilm::eventFilter(QObject *watched, QEvent *event)
{
    // fieldEvent gets the first chance; if it takes the event, nothing below runs.
    if (fieldEvent(watched, event))
        return true;
    // The title check runs and the event goes on to the base class.
    if (event->type() == QEvent::FocusOut && (watched == DBETitel || watched == DBESub))
        TitleExit();
    // Leaving a person field for another control asks about a new name; a
    // box, a list or another window taking the focus is no leaving.
    for (int i = 0; i < 15; ++i)
        if (watched == DBEF[size_t(i)] && event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                PersonFieldExit(i + 1);
        }
    // On the picture a double click opens the picture window and a right click opens the picture
    // menu at the cursor. Both events are consumed.
    if (watched == DBImage1 && (event->type() == QEvent::ContextMenu || event->type() == QEvent::MouseButtonDblClick)) {
        if (event->type() == QEvent::MouseButtonDblClick)
            PictureWindow()->ShowFor(DataSource1, QStringLiteral("Titel"));
        else
            kit::popupMenu(*PopupGrafik, QCursor::pos());
        return true;
    }
    return tOzoFormMetal::eventFilter(watched, event);
}

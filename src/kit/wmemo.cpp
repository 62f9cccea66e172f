/*
 * Builds the single memo window, which shows a record's memo field, a title or name line below it
 * and a lock button in its title panel. ShowMemoWindowFor creates the window or refreshes its
 * links, then ShowFor binds both editors to the caller's data source. The global WMemo points at
 * the window until it is closed or destroyed. Everything it needs from other windows comes in
 * through TWMemoLinks, and empty callbacks are skipped.
 */
#include "kit/wmemo.h"

#include "dbui/datasource.h"
#include "dbui/dbmemo.h"
#include "dbui/dbtext.h"
#include "dbui/errorsink.h"
#include "kit/framewidgets.h"
#include "kit/kitfiles.h"
#include "kit/lockbutton.h"

#include <QKeyEvent>
#include <QMouseEvent>

TWMemo *WMemo = nullptr;

TWMemo::TWMemo(TWMemoLinks links, QWidget *parent)
    : tOzoFormMetal(parent), FLinks(std::move(links))
{
    setObjectName(QStringLiteral("WMemo"));
    SetCaption(QStringLiteral("Memo"));
    resize(696, 480);

    DBMemo1 = new dbui::DbMemo(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setGeometry(5, 5, 680, 424);
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->setDataField(QStringLiteral("Memo"));
    // Key presses arrive on the editor and mouse presses on its viewport, so both are filtered;
    // see eventFilter.
    DBMemo1->installEventFilter(this);
    DBMemo1->viewport()->installEventFilter(this);

    DBText1 = new dbui::DbText(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setGeometry(5, 432, 680, 17);
    DBText1->setAttribute(Qt::WA_TranslucentBackground);
    DBText1->setAutoFillBackground(false);
}

TWMemo::~TWMemo()
{
    if (WMemo == this)
        WMemo = nullptr;
}

void TWMemo::FormCreate()
{
    tOzoFormMetal::FormCreate();
    ImgSysM->SetPicture(LoadResourceBitmap(QStringLiteral("NOTES")), QStringLiteral("NOTES"));

    // Room for the lock at the left of the title buttons.
    const int side = PanelX->height();
    // The panel grows by one square button plus a 2-pixel gap, and the three title buttons shift
    // right by the same amount, which leaves the square at x 0 free for the lock.
    const int extra = side + 2;
    PanelX->resize(PanelX->width() + extra, side);
    for (QWidget *b : {static_cast<QWidget *>(WinUpButt), static_cast<QWidget *>(WinBigButt),
                       static_cast<QWidget *>(WinXButt)})
        b->move(b->x() + extra, b->y());
    LockButton = new TLockButton(PanelX);
    LockButton->setObjectName(QStringLiteral("LockButton"));
    LockButton->setGeometry(0, 0, side, side);
    connect(LockButton, &TPZSpeedButton::Click, this, [this] {
        if (FLinks.lockClick)
            FLinks.lockClick();
    });
    // An empty mediaReadOnly callback counts as not read-only.
    LockButton->SetLocked(FLinks.mediaReadOnly && FLinks.mediaReadOnly());
    LayoutFrame();
}

void TWMemo::FormResize()
{
    tOzoFormMetal::FormResize();
    // Margins of 10 pixels across and 28 down leave room for the text line; both are clamped at 0
    // for a tiny client panel.
    DBMemo1->resize(std::max(0, PanelClient->width() - 10), std::max(0, PanelClient->height() - 28));
    DBText1->setGeometry(DBMemo1->x(), DBMemo1->y() + DBMemo1->height() + 3, DBMemo1->width(), DBText1->height());
}

void TWMemo::FormDeactivate()
{
    tOzoFormMetal::FormDeactivate();
    dbui::DataSource *source = DBMemo1->dataSource();
    // An edit still open when the window loses focus is posted to the data set.
    if (source && source->isEditing() && source->dataSet())
        dbui::guarded([source] { source->dataSet()->post(); });
}

void TWMemo::FormClose(TCloseAction &action)
{
    tOzoFormMetal::FormClose(action);
    action = caFree;
    // WMemo is cleared here as well as in the destructor, so nothing reaches the window through it
    // once it is closing.
    if (WMemo == this)
        WMemo = nullptr;
}

void TWMemo::ShowFor(dbui::DataSource *source)
{
    // The field is cleared before the sources change, so the previous source's field name is never
    // applied to the new one. A source that is neither the film source nor the person source
    // leaves the line unbound.
    DBText1->setDataField(QString());
    DBMemo1->setDataSource(source);
    DBText1->setDataSource(source);
    if (source && source == FLinks.filmSource)
        DBText1->setDataField(QStringLiteral("Titel"));
    else if (source && source == FLinks.personSource)
        DBText1->setDataField(QStringLiteral("Name"));
    show();
    SetRolledUp(false);
}

TWMemo &ShowMemoWindowFor(dbui::DataSource *source, const std::function<TWMemoLinks()> &makeLinks)
{
    // What was just typed into the record window's memo goes into the field
    // first, so the memo window shows it and goes on from there.
    if (source)
        dbui::guarded([source] { source->updateRecord(); });
    if (!WMemo)
        WMemo = CreateForm<TWMemo>(makeLinks());
    else
        WMemo->SetLinks(makeLinks());
    WMemo->ShowFor(source);
    return *WMemo;
}

void TWMemo::SetLinks(TWMemoLinks links)
{
    FLinks = std::move(links);
    if (LockButton)
        LockButton->SetLocked(FLinks.mediaReadOnly && FLinks.mediaReadOnly());
}

void TWMemo::DBMemo1KeyPress()
{
    if (LockButton)
        LockButton->BlinkIfLocked();
}

void TWMemo::DBMemo1MouseDown(QMouseEvent *event)
{
    if (FLinks.memoMouseDown)
        FLinks.memoMouseDown(DBMemo1, event);
}

bool TWMemo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBMemo1 && event->type() == QEvent::KeyPress
        && !static_cast<QKeyEvent *>(event)->text().isEmpty())
        DBMemo1KeyPress();
    else if (watched == DBMemo1->viewport() && event->type() == QEvent::MouseButtonPress)
        DBMemo1MouseDown(static_cast<QMouseEvent *>(event));
    // Every event is still passed on to the base class filter.
    return tOzoFormMetal::eventFilter(watched, event);
}

/*
 * Provides one shared picture window that shows a record's "Grafik" field stretched under a title
 * line, and builds the picture and memo pages of record cards. The window and every card page get
 * their popup entries from AddPictureEntries. The load entry runs LoadPictureFromFile, which opens
 * a file dialog, decodes the file, puts the data source into edit and then writes the bytes. The
 * window checks whether its source can be modified each time it is shown or its popup opens, and
 * posts an open edit when it loses activation. A card page's popup has one more entry, which opens
 * the shared window on the card's own source.
 */
#include "windows/cards/wgrafik.h"

#include "dbui/datasource.h"
#include "dbui/dbimage.h"
#include "dbui/dbmemo.h"
#include "dbui/dbtext.h"
#include "platform/pictureloader.h"
#include "engine/dataset.h"
#include "engine/engineerror.h"
#include "kit/lockbutton.h"
#include "kit/msgboxmetal.h"
#include "kit/presenter.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

// Stays null until PictureWindow first runs; nothing in this file resets it.
TWGrafik *WGrafik = nullptr;

TWGrafik *PictureWindow()
{
    // Built only on the first call, so every card shares one window, and each ShowFor rebinds it
    // to the caller's source.
    if (!WGrafik)
        WGrafik = CreateForm<TWGrafik>();
    return WGrafik;
}

bool LoadPictureFromFile(dbui::DbImage *image, QWidget *parent)
{
    dbui::DataSource *source = image->dataSource();
    // Without a bound data set there is nothing to write into, so this returns false before any
    // dialog opens.
    if (!source || !source->dataSet())
        return false;
    kit::FileRequest req;
    req.mode = kit::FileMode::Open;
    req.filter = platform::PictureLoader::fileDialogFilter();
    req.parent = parent;
    const QString path = kit::chooseFile(req);
    // An empty path means the dialog was cancelled; this returns false with no message.
    if (path.isEmpty())
        return false;
    const platform::PictureResult pic = platform::PictureLoader::loadFile(path);
    // The loader's error text is added on its own line only when the loader supplied one.
    if (!pic.ok()) {
        ShowMetalMessage(QStringLiteral("Fehler"), QStringLiteral("Die ausgewählte Datei lässt sich nicht öffnen!")
                                                        + (pic.error.isEmpty() ? QString() : QStringLiteral("\n") + pic.error),
                         true);
        return false;
    }
    // The edit has to succeed before the bytes are written; if it is refused, the function returns
    // here and the field is not touched.
    if (!source->edit()) {
        ShowMetalMessage(QStringLiteral("Fehler"), QStringLiteral("Die Datenbank konnte nicht bearbeitet werden!"), true);
        return false;
    }
    // Stored as a bitmap, made in memory: the clipboard is the user's.
    return image->setPictureBytes(platform::PictureLoader::fieldBytesFromImage(pic.image));
}

// The entries are added in the order paste, copy, cut, load; each connection uses the image as its
// context, so Qt drops it when the image is destroyed.
PictureEntries AddPictureEntries(QMenu *menu, dbui::DbImage *image, QWidget *owner)
{
    PictureEntries e;
    e.paste = menu->addAction(QStringLiteral("&Einfügen (Umsch+Einfg / Strg+V)"));
    e.copy = menu->addAction(QStringLiteral("&Kopieren (Strg+Einfg / Strg+C)"));
    e.cut = menu->addAction(QStringLiteral("&Ausschneiden (Umsch+Entf / Strg+X)"));
    e.load = menu->addAction(QStringLiteral("Grafik aus &Datei laden..."));
    QObject::connect(e.paste, &QAction::triggered, image, [image] { image->pasteFromClipboard(); });
    QObject::connect(e.copy, &QAction::triggered, image, [image] { image->copyToClipboard(); });
    QObject::connect(e.cut, &QAction::triggered, image, [image] { image->cutToClipboard(); });
    // Owner becomes the parent of the file dialog and of any error message box.
    QObject::connect(e.load, &QAction::triggered, image, [image, owner] { LoadPictureFromFile(image, owner); });
    return e;
}

TWGrafik::TWGrafik(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("WGrafik"));
    resize(420, 360);
    DBTitle = new dbui::DbText(this);
    DBTitle->setObjectName(QStringLiteral("DBTitle"));
    DBImage1 = new dbui::DbImage(this);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setStretch(true);
    // Lets eventFilter catch a double-click or context-menu request on the picture and open
    // PopupMenu1.
    DBImage1->installEventFilter(this);
    LockButton1 = new TLockButton(this);
    LockButton1->setObjectName(QStringLiteral("LockButton1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const PictureEntries e = AddPictureEntries(PopupMenu1, DBImage1, this);
    Einfgen1 = e.paste;
    Kopieren1 = e.copy;
    Ausschneiden1 = e.cut;
    Laden1 = e.load;
    // An edit the image refuses makes the lock button blink, so the user sees why nothing changed.
    connect(DBImage1, &dbui::DbImage::editRefused, LockButton1, &TLockButton::BlinkIfLocked);
    Create();
    SetCaption(QStringLiteral("Grafik"));
}

void TWGrafik::ShowFor(dbui::DataSource *source, const QString &titleField)
{
    DBTitle->setDataSource(source);
    DBTitle->setDataField(titleField);
    DBImage1->setDataSource(source);
    DBImage1->setDataField(QStringLiteral("Grafik"));
    // Refreshes the lock and entries before showing, because the new source may be read-only while
    // the previous one was not.
    updateEntries();
    show();
    raise();
}

void TWGrafik::updateEntries()
{
    // A missing data source counts as not writable. Copy stays enabled because it does not change
    // the record.
    const bool writable = DBImage1->dataSource() && DBImage1->dataSource()->canModify();
    LockButton1->SetLocked(!writable);
    Ausschneiden1->setEnabled(writable);
    Einfgen1->setEnabled(writable);
    Laden1->setEnabled(writable);
}

void TWGrafik::FormDeactivate()
{
    tOzoFormMetal::FormDeactivate();
    // An edit left open in the picture is posted when the window loses activation; an engine error
    // is shown in a message and not passed on.
    if (dbui::DataSource *s = DBImage1->dataSource())
        if (s->isEditing()) {
            try {
                s->dataSet()->post();
            } catch (const engine::EngineError &e) {
                ShowMetalMessage(QStringLiteral("Datenbank-Fehler"), e.message(), true);
            }
        }
}

void TWGrafik::resizeEvent(QResizeEvent *e)
{
    tOzoFormMetal::resizeEvent(e);
    // The client area is inset 8 px on each side with 30 px at the top. At 420×360 this gives c =
    // (8,30) with size 404×322: the title is 374 px wide, the lock sits at x 387, and the image
    // starts at y 54 and is 298 px high.
    const QRect c = rect().adjusted(8, 30, -8, -8);
    DBTitle->setGeometry(c.left(), c.top(), c.width() - 30, 20);
    LockButton1->setGeometry(c.right() - 24, c.top(), 24, 20);
    DBImage1->setGeometry(c.left(), c.top() + 24, c.width(), c.height() - 24);
}

bool TWGrafik::eventFilter(QObject *watched, QEvent *event)
{
    // Both events refresh the entries first, then pop the menu at the cursor. Returning true keeps
    // DbImage from handling them itself.
    if (watched == DBImage1 && (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::ContextMenu)) {
        updateEntries();
        kit::popupMenu(*PopupMenu1, QCursor::pos());
        return true;
    }
    return tOzoFormMetal::eventFilter(watched, event);
}

RecordPicturePage AddRecordPicturePage(QWidget *owner, const QRect &area, dbui::DataSource *source,
                                       TLockButton *lock, const QString &titleField)
{
    RecordPicturePage page;
    page.panel = new QWidget(owner);
    page.panel->setObjectName(QStringLiteral("PanelGrafik"));
    page.panel->setGeometry(area);
    page.image = new dbui::DbImage(page.panel);
    page.image->setObjectName(QStringLiteral("DBImage1"));
    page.image->setGeometry(0, 0, area.width(), area.height());
    page.image->setStretch(true);
    page.image->setDataSource(source);
    page.image->setDataField(QStringLiteral("Grafik"));
    // The filter is installed on owner, so the card's own eventFilter receives the page image's
    // events.
    page.image->installEventFilter(owner);
    QObject::connect(page.image, &dbui::DbImage::editRefused, lock, &TLockButton::BlinkIfLocked);
    page.popup = new QMenu(owner);
    page.popup->setObjectName(QStringLiteral("PopupGrafik"));
    page.entries = AddPictureEntries(page.popup, page.image, owner);
    page.window = page.popup->addAction(QStringLiteral("Separates Grafik-&Fenster"));
    // Source and titleField are captured by value; each trigger rebinds the shared window to this
    // card's record.
    QObject::connect(page.window, &QAction::triggered, owner,
                     [source, titleField] { PictureWindow()->ShowFor(source, titleField); });
    return page;
}

// Unlike the picture page, the memo page gets no event filter and no popup.
RecordMemoPage AddRecordMemoPage(QWidget *owner, const QRect &area, dbui::DataSource *source)
{
    RecordMemoPage page;
    page.panel = new QWidget(owner);
    page.panel->setObjectName(QStringLiteral("PanelMemo"));
    page.panel->setGeometry(area);
    page.memo = new dbui::DbMemo(page.panel);
    page.memo->setObjectName(QStringLiteral("DBMemo"));
    page.memo->setGeometry(0, 0, area.width(), area.height());
    page.memo->setDataSource(source);
    page.memo->setDataField(QStringLiteral("Memo"));
    return page;
}

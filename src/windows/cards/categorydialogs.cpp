/*
 * Dialogs around the category table: a picker of radio buttons for the named categories, an editor
 * for names, symbols, fonts and order, a symbol-file chooser and a search by category name. The
 * editor changes its own table FTable, and FReorder, which can recode film records when rows move.
 * ExecCategoryEditor first reloads the category file, then stores the edit through
 * SaveCategoryEdit, and replaces the shared CategoryTable and CategoryFileBytes only after Saved
 * or ChangedElsewhere. ReloadCategoriesIfChanged notices changes by comparing the file's bytes
 * with CategoryFileBytes.
 */
#include "windows/cards/categorydialogs.h"

#include "data/printedflag.h"
#include "windows/dialogs/askwithremember.h"

#include "app/appmessage.h"
#include "app/apppaths.h"
#include "app/settings.h"
#include "data/database.h"
#include "engine/engineerror.h"
#include "engine/sqldialect.h"
#include "engine/table.h"
#include "kit/inpboxmetal.h"
#include "kit/presenter.h"
#include "platform/filelock.h"
#include "platform/tcolor.h"
#include "windows/dialogs/dialogparts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// The symbol scaled into a cell, centred; a missing file is a cross.
QPixmap symbolPicture(const QString &stored, const QSize &cell)
{
    QPixmap out(cell);
    out.fill(Qt::transparent);
    if (stored.isEmpty())
        return out;
    QPainter p(&out);
    const QImage img(CategorySymbolFile(stored));
    if (img.isNull()) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(4, 4, cell.width() - 4, cell.height() - 4);
        p.drawLine(cell.width() - 4, 4, 4, cell.height() - 4);
        return out;
    }
    // The image is fitted into the cell less 2 pixels, keeping its shape, and centred. A 100×50
    // image in a 40×28 cell becomes 38×19 and is drawn at (1, 4).
    const QImage s = img.scaled(cell - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage((cell.width() - s.width()) / 2, (cell.height() - s.height()) / 2, s);
    return out;
}

QFont categoryFont(const TCategoryFont &f)
{
    // style is a bit set: 1 bold, 2 italic, 4 underline, 8 strikeout. The size is always 10
    // points, whatever font was chosen.
    QFont font(f.face);
    font.setPointSize(10);
    font.setBold(f.style & 1);
    font.setItalic(f.style & 2);
    font.setUnderline(f.style & 4);
    font.setStrikeOut(f.style & 8);
    return font;
}

// The film data set the codes are changed in: the film card's, else the
// main window's cursor.
engine::Table *filmTable()
{
    if (DBTables.FilmTable && DBTables.FilmTable->active())
        return DBTables.FilmTable;
    return DBTables.Table2;
}

void refreshOpen(engine::Table *t)
{
    // Only a data set in Browse state is refreshed; one being edited or inserted is left as it is.
    if (t && t->active() && t->state() == engine::DataSetState::Browse)
        t->refresh();
}

// The question asked by the confirmation callback handed to FReorder; only a Yes answer counts as
// consent.
const QString kRecodeWarning = QStringLiteral(
    "Ein Umgruppieren der Kategorie-Zuordnung macht eine entsprechende Änderung aller Film-Datensätze der "
    "betroffenen Kategorien notwendig. Das kann zum ersten ein wenig dauern, und zum zweiten sei hiermit "
    "empfohlen, für alle Fälle vorher eine Datensicherung durchzuführen! \rUmgruppierung nun vornehmen?");

} // namespace

// ---- TDKateg ------------------------------------------------------------------------

TDKateg::TDKateg(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DKateg"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    RadioGroup1 = new QGroupBox(QStringLiteral("Kategorie"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    FGroup = new QButtonGroup(this);
    BitBtnEdit = MakeDialogButton(this, "BitBtnEdit", ibkOther, QRect(12, 0, 180, 25),
                                  QStringLiteral("Kategorien bearbeiten..."));
    BitBtnOK = MakeDialogButton(this, "BitBtnOK", ibkOK, QRect(200, 0, 100, 25));
    BitBtnOK->setDefault(true);
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    // The chosen code is kept across the editor, which rebuilds every button, and it is checked
    // again if a button for it still exists.
    connect(BitBtnEdit, &QPushButton::clicked, this, [this] {
        const QChar code = Code();
        ExecCategoryEditor(this);
        RefreshCategoryPicker();
        SetCode(code);
    });
    Create();
    SetCaption(QStringLiteral("Kategorien"));
    RefreshCategoryPicker();
}

void TDKateg::RefreshCategoryPicker()
{
    // Old buttons are both taken out of the group and deleted, since the picker is rebuilt after
    // every edit.
    for (QAbstractButton *b : FGroup->buttons()) {
        FGroup->removeButton(b);
        delete b;
    }
    const QList<int> named = NamedCategories();
    int y = 18;
    // Each button's group id is the 1-based category number, which Code and SetCode turn into the
    // code character and back. Buttons lie 15 pixels apart from y 18, and the group, buttons and
    // form grow with them: three categories end at y 63, giving a form 125 high.
    for (int n : named) {
        auto *r = new QRadioButton(CategoryTable[size_t(n - 1)].name, RadioGroup1);
        r->setObjectName(QStringLiteral("Kat%1").arg(n));
        r->setProperty("Code", QString(KategIndexToChar(n)));
        r->setGeometry(8, y, 280, 15);
        r->show();
        FGroup->addButton(r, n);
        y += 15;
    }
    RadioGroup1->setGeometry(12, 8, 288, y + 8);
    BitBtnEdit->move(12, y + 24);
    BitBtnOK->move(200, y + 24);
    resize(312, y + 62);
}

QChar TDKateg::Code() const
{
    // checkedId is -1 when no button is checked, and ids start at 1, so no choice yields a null
    // character.
    const int id = FGroup->checkedId();
    return id > 0 ? KategIndexToChar(id) : QChar();
}

void TDKateg::SetCode(QChar code)
{
    if (code.isNull())
        return;
    // A code without a button, for example one of an unnamed category, leaves the check as it was.
    if (QAbstractButton *b = FGroup->button(KategCharToIndex(code)))
        b->setChecked(true);
}

bool ExecCategoryPicker(QChar &code, QWidget *owner)
{
    auto dlg = std::unique_ptr<TDKateg>(CreateForm<TDKateg>(owner));
    dlg->SetCode(code);
    DeactivateMetalForm();
    const TModalResult r = kit::execDialog(*dlg);
    ReactivateMetalForm();
    // code changes only on OK with a category chosen. Cancel, or no choice, returns false and
    // leaves code untouched.
    if (r != mrOk || dlg->Code().isNull())
        return false;
    code = dlg->Code();
    return true;
}

// ---- TDKatSymb -----------------------------------------------------------------------

TDKatSymb::TDKatSymb(engine::Table *films, engine::Table *media, QWidget *parent)
    : tOzoFormMetal(parent), FFilms(films), FMedia(media), FTable(CategoryTable),
      FStart{CategoryFileBytes, CategoryTable, CategoryTable, IdentityOrigin()},
      FReorder(FTable, films, [] {
          return kit::messageBox(kRecodeWarning, QStringLiteral("Warnung"), kit::MsgButtons::YesNo,
                                 kit::BoxIcon::Warning)
                 == mrYes;
      })
{
    setObjectName(QStringLiteral("DKatSymb"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    Tag = 44;
    resize(664, 470);
    // One row per category in four columns: code character, symbol picture, name in its font, and
    // symbol file name. Nothing is edited in place; the buttons change FTable instead.
    StringGrid1 = new QTableWidget(CategoryCount, 4, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(12, 12, 430, 446);
    StringGrid1->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("Kategorie"),
                                            QStringLiteral("Symboldatei")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setColumnWidth(0, 24);
    StringGrid1->setColumnWidth(1, 40);
    StringGrid1->setColumnWidth(2, 205);
    StringGrid1->setColumnWidth(3, 143);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < CategoryCount; ++r)
        StringGrid1->setRowHeight(r, 28);
    int y = 12;
    // Stacks the side buttons from y 12 downwards with 8 pixels between them. y is shared, so the
    // order of the calls below is the layout.
    auto button = [&](const char *name, const QString &caption, int h = 25) {
        TOzoNewButton *b = MakeDialogButton(this, name, ibkOther, QRect(454, y, 198, h), caption);
        y += h + 8;
        return b;
    };
    BtnRename = button("BtnRename", QStringLiteral("  &Kateg. (um)benennen  "));
    BtnSymbol = button("BtnSymbol", QStringLiteral("   S&ymboldatei wählen   "));
    BtnFont = button("BtnFont", QStringLiteral("&Sonderschriftart wählen"));
    BtnNoFont = button("BtnNoFont", QStringLiteral("  &Keine Sonderschriftart  "));
    y += 12;
    BtnUp = button("BtnUp", QStringLiteral("▲"));
    BtnUp->setToolTip(QStringLiteral("Markierte Kateg. nach oben verschieben"));
    BtnDown = button("BtnDown", QStringLiteral("▼"));
    BtnDown->setToolTip(QStringLiteral("Markierte Kateg. nach unten verschieben"));
    // A disabled arrow is drawn in a grey darker than the face, so that it
    // reads as a greyed arrow and not as a blank button (without pictures the
    // colour is the face's own and stays).
    if (TOzoNewButton::UseBitmaps())
        for (TOzoNewButton *arrow : {BtnUp, BtnDown})
            arrow->SetColor(QColor(150, 150, 150));
    BtnSort = button("BtnSort", QStringLiteral("Kat. alphabetisch sortieren!"));
    BtnFertig = MakeDialogButton(this, "BtnFertig", ibkOK, QRect(454, 433, 198, 25), QStringLiteral("&Fertig"));
    connect(BtnRename, &QPushButton::clicked, this, &TDKatSymb::BtnRenameClick);
    connect(BtnSymbol, &QPushButton::clicked, this, &TDKatSymb::BtnSymbolClick);
    connect(BtnFont, &QPushButton::clicked, this, &TDKatSymb::BtnFontClick);
    connect(BtnNoFont, &QPushButton::clicked, this, &TDKatSymb::BtnNoFontClick);
    connect(BtnUp, &QPushButton::clicked, this, &TDKatSymb::BtnUpClick);
    connect(BtnDown, &QPushButton::clicked, this, &TDKatSymb::BtnDownClick);
    connect(BtnSort, &QPushButton::clicked, this, &TDKatSymb::BtnSortClick);
    // Fertig closes the dialog only when OnFinish is unset or returns true. This lets
    // ExecCategoryEditor keep the editor open after a failed store.
    CloseWhenAccepted(BtnFertig, [this] { return !OnFinish || OnFinish(); });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });
    Create();
    SetCaption(QStringLiteral("Kategorien festlegen"));
    RedrawGrid();
    // Selecting the first row at the start gives Row and the buttons a category to act on.
    StringGrid1->setCurrentCell(0, 2);
    UpdateButtons();
}

TCategoryEdit TDKatSymb::Edit() const
{
    // FStart keeps the state the editor opened with. The result is that state with the current
    // table and, from FReorder, the category each row came from, which is what SaveCategoryEdit
    // receives.
    TCategoryEdit e = FStart;
    e.table = FTable;
    e.origin = FReorder.origin();
    return e;
}

int TDKatSymb::Row() const
{
    const int r = StringGrid1->currentRow();
    // A 1-based category number. With no current row it is 1, so the buttons always act on some
    // category.
    return r < 0 ? 1 : r + 1;
}

void TDKatSymb::RedrawGrid()
{
    // Every item is created anew from FTable on each call, so each change just calls this. Names
    // use the grid's font at 10 points unless the category has its own font, which also brings its
    // colour.
    const QSize cell(StringGrid1->columnWidth(1), 28);
    for (int r = 0; r < CategoryCount; ++r) {
        const TCategory &c = FTable[size_t(r)];
        auto *code = new QTableWidgetItem(QString(KategIndexToChar(r + 1)));
        code->setTextAlignment(Qt::AlignCenter);
        StringGrid1->setItem(r, 0, code);
        auto *sym = new QTableWidgetItem;
        sym->setData(Qt::DecorationRole, symbolPicture(c.symbol, cell));
        StringGrid1->setItem(r, 1, sym);
        auto *name = new QTableWidgetItem(c.name);
        QFont f = StringGrid1->font();
        f.setPointSize(10);
        if (c.font) {
            f = categoryFont(*c.font);
            name->setForeground(platform::toQColor(c.font->color));
        }
        name->setFont(f);
        StringGrid1->setItem(r, 2, name);
        StringGrid1->setItem(r, 3, new QTableWidgetItem(c.symbol));
    }
    StringGrid1->setIconSize(cell);
}

void TDKatSymb::UpdateButtons()
{
    const int r = Row();
    // Up, down and sort are enabled as FReorder reports for the current row. This runs on every
    // change of the current cell.
    BtnUp->setEnabled(FReorder.canMoveUp(r));
    BtnDown->setEnabled(FReorder.canMoveDown(r));
    BtnSort->setEnabled(FReorder.hasSpare());
}

void TDKatSymb::BtnRenameClick()
{
    TCategory &c = FTable[size_t(Row() - 1)];
    QString name = c.name;
    // A cancelled input box keeps the old name, and the new name goes only into FTable.
    if (!MetalInputBox(QStringLiteral("Kategoriename"), QStringLiteral("Name für die ausgewählte Kategorie:"), name))
        return;
    c.name = name;
    RedrawGrid();
}

void TDKatSymb::BtnSymbolClick()
{
    const int n = Row();
    TCategory &c = FTable[size_t(n - 1)];
    QString symbol = c.symbol;
    // A cancelled chooser, or the same file again, changes nothing.
    if (!ExecSymbolOpen(symbol, false) || symbol == c.symbol)
        return;
    c.symbol = symbol;
    // The grid shows the new symbol before any database step, so a declined question or a database
    // error still leaves the symbol changed.
    RedrawGrid();
    // Resetting the label flags is offered only with PrintKategSymb set and both the film and the
    // media table open.
    if (!PrintKategSymb || !FFilms || !FMedia || !FFilms->active() || !FMedia->active())
        return;
    try {
        // The films still carry the code of the category the row came from.
        const TMediumNrPairCollection pairs = GetCategoryMediaPairs(*FFilms, FReorder.origin()[size_t(n - 1)]);
        // The steps stop when TestPrintedFlag returns false for these media, or when the question
        // is not answered Yes. Only then are the flags set to false.
        if (!TestPrintedFlag(*FMedia, {&pairs}, false))
            return;
        if (AskWithRemember(QStringLiteral("Etiketten aktualisieren?"),
                            QStringLiteral("Sie haben ein Kategorie-Symbol geändert, was Auswirkungen auf manche "
                                           "Etiketten hat.\\lbSoll für alle Kassetten, die Filme dieser Kategorie "
                                           "enthalten, das \"Etikett gedruckt\"-Feld zurückgesetzt werden?"),
                            false, false)
            != mrAskYes)
            return;
        SetPrintedFlag(*FMedia, {&pairs}, false);
        refreshOpen(FMedia);
    } catch (const engine::EngineError &e) {
        AppMessage(e.message(), QStringLiteral("Datenbank-Fehler"), platform::MessageIcon::Error);
    }
}

void TDKatSymb::BtnFontClick()
{
    TCategory &c = FTable[size_t(Row() - 1)];
    QFontDialog dlg(c.font ? categoryFont(*c.font) : QFont(), this);
    dlg.setObjectName(QStringLiteral("FontDialog1"));
    if (kit::execDialog(dlg) != mrOk)
        return;
    const QFont f = dlg.selectedFont();
    // An existing font keeps its colour; only the face and the style bits come from the dialog, so
    // the chosen size is dropped.
    TCategoryFont font = c.font.value_or(TCategoryFont{});
    font.face = f.family();
    font.style = quint8((f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0));
    c.font = font;
    RedrawGrid();
}

void TDKatSymb::BtnNoFontClick()
{
    FTable[size_t(Row() - 1)].font.reset();
    RedrawGrid();
}

namespace {

void afterRecoding(engine::Table *films)
{
    // Refreshes the film table and, if it is a different one, the main window's table, so neither
    // is refreshed twice.
    refreshOpen(films);
    if (films != DBTables.Table2)
        refreshOpen(DBTables.Table2);
}

} // namespace

void TDKatSymb::MoveRow(bool up)
{
    try {
        const int r = Row();
        // moveUp and moveDown return the 1-based row the category landed in, or 0 when nothing
        // moved. Only a move redraws the grid and puts the cursor on the moved row.
        if (const int t = up ? FReorder.moveUp(r) : FReorder.moveDown(r)) {
            RedrawGrid();
            StringGrid1->setCurrentCell(t - 1, 2);
        }
    } catch (const engine::EngineError &e) {
        AppMessage(e.message(), QStringLiteral("Datenbank-Fehler"), platform::MessageIcon::Error);
    }
    // Runs after a failed move too, so the buttons match whatever state FReorder is in.
    UpdateButtons();
}

void TDKatSymb::BtnUpClick()
{
    MoveRow(true);
}

void TDKatSymb::BtnDownClick()
{
    MoveRow(false);
}

void TDKatSymb::BtnSortClick()
{
    try {
        FReorder.sort();
    } catch (const engine::EngineError &e) {
        AppMessage(e.message(), QStringLiteral("Datenbank-Fehler"), platform::MessageIcon::Error);
    }
    // The grid is redrawn even when sorting throws, showing FTable as it stands.
    RedrawGrid();
    UpdateButtons();
}

// Returns whether the shared category table was replaced. Without an open database it does
// nothing.
bool ReloadCategoriesIfChanged()
{
    if (DBBase.isEmpty())
        return false;
    const QString path = CategoryFilePath(DBBase);
    engine::Table *films = filmTable();
    // When the pending file for the category file exists and the film table is open,
    // FinishCategoryRecode runs under a lock on the category file. If the lock is not got, it does
    // not run at all. Its error text, or a database error, is shown, and loading goes on either
    // way.
    if (films && films->active() && QFileInfo::exists(PendingCategoryFilePath(path))) {
        platform::FileLock lock(path);
        QString error;
        try {
            if (lock.locked())
                FinishCategoryRecode(path, *films, &error);
        } catch (const engine::EngineError &e) {
            error = e.message();
        }
        if (!error.isEmpty())
            AppMessage(error, QStringLiteral("Fehler"), platform::MessageIcon::Error);
    }
    QByteArray bytes;
    TCategoryTable table;
    LoadCategories(path, table, &bytes);
    // Equal bytes mean nothing changed since the last load or store, and the shared table is left
    // alone. Otherwise table and bytes are replaced together, so the next call compares against
    // this load.
    if (bytes == CategoryFileBytes)
        return false;
    CategoryTable = table;
    CategoryFileBytes = bytes;
    return true;
}

void ExecCategoryEditor(QWidget *owner)
{
    if (DBBase.isEmpty())
        return;
    engine::Table *films = filmTable();
    const QString path = CategoryFilePath(DBBase);
    // What another program stored meanwhile is what the editor starts from.
    ReloadCategoriesIfChanged();
    TCategoryEdit edit;
    QString error;
    TCategoryTable stored;
    QByteArray bytes;
    TCategorySave r = TCategorySave::Failed;
    bool finished = false;
    {
        auto dlg = std::make_unique<TDKatSymb>(films, DBTables.Table1, owner);
        // save reads the editor's state each time it runs, so a retry after a failed store takes
        // the newest edits. finished turns true on any result but Failed.
        auto save = [&] {
            edit = dlg->Edit();
            error.clear();
            r = SaveCategoryEdit(path, films, edit, stored, bytes, &error);
            finished = r != TCategorySave::Failed;
        };
        // A store that fails is told with the editor still open, so that
        // nothing done in it is lost.
        dlg->OnFinish = [&] {
            save();
            if (!finished)
                AppMessage(error, QStringLiteral("Fehler"), platform::MessageIcon::Error);
            return finished;
        };
        DeactivateMetalForm();
        kit::execDialog(*dlg);
        ReactivateMetalForm();
        if (!finished) // closed by its frame: stored all the same
            save();
    }
    // The dialog is destroyed by now. Only Saved and ChangedElsewhere install what the store
    // returned; on Failed the shared table stays as it was.
    if (r == TCategorySave::Saved || r == TCategorySave::ChangedElsewhere) {
        CategoryTable = stored;
        CategoryFileBytes = bytes;
    }
    // With ChangedElsewhere the error text is a notice, shown as a warning. Any other non-empty
    // text, for example from a failed store after a frame close, is shown as an error.
    if (r == TCategorySave::ChangedElsewhere)
        AppMessage(error, QStringLiteral("Kategorien"), platform::MessageIcon::Warning);
    else if (!error.isEmpty())
        AppMessage(error, QStringLiteral("Fehler"), platform::MessageIcon::Error);
    // After a regrouping, the open film data sets are refreshed so that they show the new codes.
    if (edit.recodes())
        afterRecoding(films);
}

// ---- TDSymbolOpen ----------------------------------------------------------------------

TDSymbolOpen::TDSymbolOpen(bool footer, QWidget *parent) : tOzoFormMetal(parent), FFooter(footer)
{
    setObjectName(QStringLiteral("DSymbolOpen"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(330, 220);
    Image1 = MakeDialogLabel(this, QStringLiteral("Image1"), QString(), QRect(12, 12, 180, 150));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::Box);
    BtnOpen = MakeDialogButton(this, "BtnOpen", ibkOther, QRect(204, 12, 114, 25), QStringLiteral("&Öffnen..."));
    BtnNone = MakeDialogButton(this, "BtnNone", ibkOther, QRect(204, 45, 114, 25), QStringLiteral("&Kein Symbol"));
    BitBtnOK = MakeDialogButton(this, "BitBtnOK", ibkOK, QRect(110, 180, 100, 25));
    BitBtnOK->setDefault(true);
    BitBtnCancel = MakeDialogButton(this, "BitBtnCancel", ibkCancel, QRect(218, 180, 100, 25));
    connect(BtnOpen, &QPushButton::clicked, this, &TDSymbolOpen::BtnOpenClick);
    connect(BtnNone, &QPushButton::clicked, this, &TDSymbolOpen::BtnNoneClick);
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Create();
    SetCaption(QStringLiteral("Symboldatei"));
}

void TDSymbolOpen::SetSymbol(const QString &stored)
{
    // The stored name is kept even when its file cannot be shown.
    FSymbol = stored;
    Image1->setPixmap(QPixmap());
    if (stored.isEmpty()) {
        Image1->setText(QStringLiteral("Kein Symbol gewählt..."));
        return;
    }
    const QString file = CategorySymbolFile(stored);
    const QImage img(file);
    // A missing file and a file that is no image both read "Datei nicht gefunden!". Otherwise the
    // picture fills the label less 4 pixels, keeping its shape.
    if (!QFileInfo::exists(file) || img.isNull()) {
        Image1->setText(QStringLiteral("Datei nicht gefunden!"));
        return;
    }
    Image1->setText(QString());
    Image1->setPixmap(QPixmap::fromImage(img.scaled(Image1->size() - QSize(4, 4), Qt::KeepAspectRatio)));
}

void TDSymbolOpen::BtnOpenClick()
{
    kit::FileRequest req;
    req.mode = kit::FileMode::Open;
    req.caption = QStringLiteral("Symboldatei");
    // A folder of the settings ("Symbole" at first) lies in the program folder.
    req.folder = ExpandProgramPath(FFooter ? SymbDirF : SymbDirK);
    // footer picks which remembered folder the chooser opens in and updates: SymbDirF or SymbDirK.
    // The chooser starts on the current symbol's file when that file exists.
    if (!FSymbol.isEmpty() && QFileInfo::exists(CategorySymbolFile(FSymbol)))
        req.fileName = CategorySymbolFile(FSymbol);
    req.filter = QStringLiteral("Bilder (*.bmp *.png *.jpg *.jpeg *.gif);;Bitmaps (*.bmp);;JPEG-Bilder (*.jpg *.jpeg);;"
                                "Alle Dateien (*)");
    req.parent = this;
    const QString file = kit::chooseFile(req);
    if (file.isEmpty())
        return;
    // An empty result from the chooser means cancel. Otherwise the folder is remembered with a
    // trailing slash and saved at once, and the chosen path becomes the stored name.
    const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
    if (FFooter)
        SymbDirF = folder;
    else
        SymbDirK = folder;
    SaveSettings();
    SetSymbol(StoredSymbolName(file));
}

void TDSymbolOpen::BtnNoneClick()
{
    SetSymbol(QString());
}

bool ExecSymbolOpen(QString &symbol, bool footer)
{
    auto dlg = std::unique_ptr<TDSymbolOpen>(CreateForm<TDSymbolOpen>(footer));
    dlg->SetSymbol(symbol);
    // On cancel, symbol keeps its value. On OK it takes the dialog's value, which is empty after
    // "Kein Symbol".
    if (kit::execDialog(*dlg) != mrOk)
        return false;
    symbol = dlg->Symbol();
    return true;
}

// ---- TDFindKat ----------------------------------------------------------------------------

TDFindKat::TDFindKat(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DFindKat"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(400, 150);
    Label1 = MakeDialogLabel(this, QStringLiteral("Label1"),
                             QStringLiteral("Diese Funktion sucht alle Filme einer bestimmten Kategorie."),
                             QRect(12, 10, 376, 20));
    Label2 = MakeDialogLabel(this, QStringLiteral("Label2"), QStringLiteral("Zu suchende &Kategorie:"),
                             QRect(12, 40, 376, 18));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setGeometry(12, 60, 376, 23);
    Label2->setBuddy(ComboBox1);
    // The list holds only the named categories, and no item is chosen, so the edit text starts
    // empty.
    for (int n : NamedCategories())
        ComboBox1->addItem(CategoryTable[size_t(n - 1)].name);
    ComboBox1->setCurrentIndex(-1);
    BitBtnOK = MakeDialogButton(this, "BitBtnOK", ibkOK, QRect(180, 108, 100, 25));
    BitBtnOK->setDefault(true);
    BitBtnCancel = MakeDialogButton(this, "BitBtnCancel", ibkCancel, QRect(288, 108, 100, 25));
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Create();
    SetCaption(QStringLiteral("Kategorie-Suche"));
}

int ExecFindCategory(QWidget *owner)
{
    auto dlg = std::unique_ptr<TDFindKat>(CreateForm<TDFindKat>(owner));
    DeactivateMetalForm();
    const TModalResult r = kit::execDialog(*dlg);
    ReactivateMetalForm();
    // Cancel gives 0. Otherwise the trimmed text, typed or picked, is looked up by name.
    if (r != mrOk)
        return 0;
    return FindCategoryByName(dlg->ComboBox1->currentText().trimmed());
}

// n is the 1-based category number; the film table's path goes through SQLTableRef.
QStringList CategorySearchSql(const QString &filmTablePath, int n)
{
    // The code is one of our own 62 characters: nothing to quote.
    return {QStringLiteral("SELECT * FROM ") + SQLTableRef(filmTablePath),
            QStringLiteral("WHERE Kateg = \"") + KategIndexToChar(n) + QLatin1Char('"')};
}

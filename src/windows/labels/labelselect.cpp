/*
 * Runs the label print selection tool window, a single instance held in DDrckSelect. It either
 * prints the current medium's label at once or collects (medium kind, number) items into a list
 * that is printed later as one sheet. m_items and the list widget are kept row for row in step,
 * and each change to them calls UpdateButtons and RebuildQuery, so Query1 (shown through
 * DataSource1) is rebuilt from the current items. Printing the list locates each medium in the
 * media tables, reads its label data, prints and returns to the medium that was current before,
 * then offers to set the label-printed flag for the media actually drawn. Free functions create or
 * place the window, connect the table view's collection callbacks and hook the query form's menu
 * commands.
 */
#include "windows/labels/labelselect.h"

#include "app/appmessage.h"
#include "app/settings.h"
#include "data/locate.h"
#include "data/printedflag.h"
#include "dbui/datasource.h"
#include "engine/field.h"
#include "engine/query.h"
#include "engine/table.h"
#include "kit/enterexitbutton.h"
#include "kit/msgboxmetal.h"
#include "kit/presenter.h"
#include "print/labelmedium.h"
#include "windows/labels/detikind.h"
#include "windows/dialogs/dialogparts.h"
#include "windows/labels/labellist.h"
#include "windows/labels/labelprint.h"
#include "windows/main/mainform.h"
#include "windows/labels/prevform2.h"
#include "windows/labels/printedflag.h"
#include "windows/printing/printjob.h"
#include "windows/queries/queryform.h"
#include "windows/tables/tabform.h"
#include "dbui/dbgrid.h"

#include <QAction>
#include <QGuiApplication>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

// Set by EnsurePrintSelection and cleared by the destructor, but only when it still points to the
// window being destroyed.
TDDrckSelect *DDrckSelect = nullptr;

namespace {

// Asked after a single immediate print; PrintedAllQuestion is asked after the collected list has
// been printed.
const QString PrintedOneQuestion = QStringLiteral(
    "Soll das \"\\BEtikett gedruckt\\b\"-Feld für dieses Medium nun gesetzt werden?");
const QString PrintedAllQuestion = QStringLiteral(
    "Soll nun für alle Medien, für die soeben Etiketten gedruckt wurden, das \"\\BEtikett gedruckt\\b\"-Feld "
    "gesetzt werden?");

// Returns an empty string when the field is absent, so callers can compare or truncate the result
// without a null check.
QString fieldText(engine::DataSet &ds, const char *name)
{
    engine::Field *f = ds.findField(QLatin1String(name));
    return f ? f->asString() : QString();
}

// The sheet of the active format, or 0 (after the reason) when it holds more
// than 255 labels.
int sheetLabels()
{
    // SpaeterClick and PrintListClick stop when this is 0, after the user has seen the message
    // CheckLabelFormat returns.
    const int n = CollectionLabelsPerSheet(ActiveLabelFormat);
    if (n == 0)
        ShowMetalMessage(QStringLiteral("Fehler"), CheckLabelFormat(ActiveLabelFormat), true);
    return n;
}

} // namespace

TDDrckSelect::TDDrckSelect(const TLabelSelectContext &ctx, QWidget *parent)
    : tOzoFormMetal(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("DDrckSelect"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(430, 380);
    // The query shares the media table's session; without a media table it gets no session.
    Query1 = std::make_unique<engine::Query>(ctx.sets.Table1 ? &ctx.sets.Table1->session() : nullptr);
    DataSource1 = new dbui::DataSource(Query1.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    BtnSofort = MakeDialogButton(this, "BtnSofort", ibkOther, QRect(12, 12, 200, 27),
                                 QStringLiteral("Sofort (einzeln) &drucken..."));
    BtnSpaeter = MakeDialogButton(this, "BtnSpaeter", ibkOther, QRect(218, 12, 200, 27),
                                  QStringLiteral("&Später (gesammelt) drucken"));
    MakeDialogLabel(this, QStringLiteral("LabelList"), QStringLiteral("Sammel-Liste:"), QRect(12, 48, 200, 18));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(12, 68, 200, 260);
    BtnShowCard = MakeDialogButton(this, "BtnShowCard", ibkOther, QRect(218, 68, 200, 25),
                                   QStringLiteral("Medien-Karteikarte zeigen"));
    BtnShowList = MakeDialogButton(this, "BtnShowList", ibkOther, QRect(218, 98, 200, 25),
                                   QStringLiteral("Ansicht als Etiketten-Liste"));
    BtnRemove = MakeDialogButton(this, "BtnRemove", ibkOther, QRect(218, 128, 200, 25),
                                 QStringLiteral("Markiertes Med. aus Liste entf."));
    BtnClear = MakeDialogButton(this, "BtnClear", ibkOther, QRect(218, 158, 200, 25), QStringLiteral("Liste leeren!"));
    BtnFindNotPrinted = MakeDialogButton(this, "BtnFindNotPrinted", ibkOther, QRect(218, 198, 200, 25),
                                         QStringLiteral("Suche &ungedruckte E."));
    BtnKind = MakeDialogButton(this, "BtnKind", ibkOther, QRect(218, 228, 200, 25),
                               QStringLiteral("Etiketten-&Art ..."));
    BtnPrintList = MakeDialogButton(this, "BtnPrintList", ibkOther, QRect(218, 268, 200, 27),
                                    QStringLiteral("&Etiketten drucken"));
    BtnClose = MakeDialogButton(this, "BtnClose", ibkOther, QRect(218, 340, 200, 25), QStringLiteral("&Schließen"));

    connect(BtnSofort, &QPushButton::clicked, this, [this] { SofortClick(); });
    connect(BtnSpaeter, &QPushButton::clicked, this, [this] { SpaeterClick(); });
    connect(BtnShowCard, &QPushButton::clicked, this, [this] { ShowCardClick(); });
    // A double-click opens the medium's card, the same as the button.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ShowCardClick(); });
    connect(BtnShowList, &QPushButton::clicked, this, [this] { ShowListClick(); });
    connect(BtnRemove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(BtnClear, &QPushButton::clicked, this, [this] { ClearList(); });
    connect(BtnFindNotPrinted, &QPushButton::clicked, this, [this] { ExecFindNotPrinted(this); });
    connect(BtnKind, &QPushButton::clicked, this, [this] { KindClick(); });
    connect(BtnPrintList, &QPushButton::clicked, this, [this] { PrintListClick(); });
    BtnClose->SetCancel(true); // Escape closes the window as it does the other tool windows
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    // Moving the selection re-evaluates the remove and show-card buttons, which need a valid row.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    Create();
    SetCaption(QStringLiteral("Druck-Auswahl"));
    UpdateButtons();
}

TDDrckSelect::~TDDrckSelect()
{
    // The label list bound to DataSource1 is closed first, while the query it reads is still open.
    CloseLabelListOf(DataSource1);
    if (Query1->active())
        Query1->close();
    if (DDrckSelect == this)
        DDrckSelect = nullptr;
}

void TDDrckSelect::FormActivate()
{
    tOzoFormMetal::FormActivate();
    UpdateButtons();
}

void TDDrckSelect::UpdateButtons()
{
    // The list widget and m_items are kept the same length, so a row index is valid for both when
    // it is below n.
    const int n = int(m_items.size());
    const bool selected = ListBox1->currentRow() >= 0 && ListBox1->currentRow() < n;
    // Collecting later is allowed only while the list is below the per-sheet count. With 10 labels
    // per sheet and 10 items the button is disabled; a count of 0 disables it always.
    BtnSpaeter->setEnabled(n < CollectionLabelsPerSheet(ActiveLabelFormat));
    BtnRemove->setEnabled(selected);
    BtnShowCard->setEnabled(selected);
    BtnPrintList->setEnabled(n > 0);
    BtnClear->setEnabled(n > 0);
    BtnShowList->setEnabled(n > 0);
}

void TDDrckSelect::RebuildQuery()
{
    // The query is always closed first, so an empty list or an inactive table leaves it closed
    // rather than showing old rows.
    if (Query1->active())
        Query1->close();
    engine::Table *media = m_ctx.sets.Table1;
    QList<QPair<QString, QVariant>> binds;
    const QStringList lines = LabelCollectionQueryLines(media ? media->tableName() : QString(), m_items, &binds);
    if (lines.isEmpty() || !media || !media->active())
        return; // an empty list runs no query
    Query1->setSql(lines);
    for (const auto &b : binds)
        Query1->paramByName(b.first).setValue(b.second);
    Query1->open();
}

bool TDDrckSelect::AddToLabelCollection(engine::DataSet &ds)
{
    // The number is taken from "Nr" and, failing that, from "KassNr".
    engine::Field *nr = ds.findField(QStringLiteral("Nr"));
    if (!nr)
        nr = ds.findField(QStringLiteral("KassNr"));
    bool added = false;
    if (!nr) {
        ShowMetalMessage(QStringLiteral("Hinweis"),
                         QStringLiteral("Die Tabelle enthält weder eine \"Nr\"- noch eine \"KassNr\"-Spalte. \\lb\\IEs "
                                        "kann daher keine Kassettenauswahl stattfinden!"));
    } else if (ds.active() && !ds.isEmpty()) {
        // Only the current record is added, with its medium kind cut to six characters; the result
        // is AddItem's.
        return AddItem({fieldText(ds, "Medium").left(6), qint32(nr->asInteger())});
    }
    UpdateButtons();
    RebuildQuery();
    return added;
}

bool TDDrckSelect::AddItem(const TLabelCollectionItem &item)
{
    // Items are refused once the list holds as many as fit on one sheet. The shown code does no
    // duplicate check, so the same pair can be added twice.
    const bool added = int(m_items.size()) < CollectionLabelsPerSheet(ActiveLabelFormat);
    if (added) {
        m_items.append(item);
        ListBox1->addItem(LabelCollectionItemText(item));
    }
    // The buttons and the query are refreshed even when the item was refused.
    UpdateButtons();
    RebuildQuery();
    return added;
}

void ConnectTableViewLabelCollection()
{
    TLabelCollectionDoor &door = LabelCollectionDoor();
    // Without a window the count is 0 and clearing does nothing.
    door.count = [] { return DDrckSelect ? int(DDrckSelect->Items().size()) : 0; };
    door.clear = [] {
        if (DDrckSelect)
            DDrckSelect->ClearList();
    };
    door.add = [](const QString &kind, int nr) {
        // Adding from the table view creates and shows the window first; whether the item fitted
        // is not reported back.
        ShowPrintSelection(MainformLabelContext())->AddItem({kind.left(6), qint32(nr)});
    };
    door.labelsPerSheet = [] { return CollectionLabelsPerSheet(ActiveLabelFormat); };
}

void TDDrckSelect::ClearList()
{
    m_items.clear();
    ListBox1->clear();
    UpdateButtons();
    RebuildQuery();
}

void TDDrckSelect::RemoveSelected()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= int(m_items.size()))
        return;
    m_items.removeAt(row);
    // takeItem hands the row's item over to the caller, so it is deleted here.
    delete ListBox1->takeItem(row);
    UpdateButtons();
    RebuildQuery();
}

void TDDrckSelect::switchDvdToSpine()
{
    engine::Table *media = m_ctx.sets.Table1;
    // A user-defined label kind is never switched, and nothing happens without a current medium.
    if (LabelKind == lkUser || !media || !media->active() || media->isEmpty())
        return;
    // Only a medium whose kind starts with "DVD" switches the built-in kind to spine labels, and
    // only when it is not already spine.
    if (fieldText(*media, "Medium").left(6) != QLatin1String("DVD") || LabelKind == lkSpine)
        return;
    LabelKind = lkSpine;
    // The preview size and the label list are refreshed because the label geometry changed.
    ApplyBuiltInLabelKind(ActiveLabelFormat, lkSpine, ZFOn, ZFSheetLayout);
    ::UpdatePreviewSize();
    ArrangeLabelList();
}

void TDDrckSelect::SofortClick()
{
    engine::Table *media = m_ctx.sets.Table1;
    if (!media || !media->active() || media->isEmpty())
        return;
    // A DVD may switch the label kind before printing, so the label is printed as a spine label.
    switchDvdToSpine();
    const QString kind = fieldText(*media, "Medium");
    const int nr = int(media->fieldByName(QStringLiteral("Nr"))->asInteger());
    // Nothing more happens when printing fails or when PFSetNever is set.
    if (!PrintCurrentMediumLabel(*media, m_ctx.filmTablePath, this) || PFSetNever)
        return;
    const TMediumNrPairCollection pairs = SingleMediumPairs(kind, nr);
    // AutoSetPrintedFlag asks only when TestPrintedFlag returns false for this medium.
    if (!TestPrintedFlag(*media, {&pairs}, true))
        AutoSetPrintedFlag(*media, {&pairs}, PrintedOneQuestion);
}

void TDDrckSelect::SpaeterClick()
{
    engine::Table *media = m_ctx.sets.Table1;
    // An unusable label format stops here, after sheetLabels has shown the reason.
    if (!media || !media->active() || sheetLabels() == 0)
        return;
    switchDvdToSpine();
    AddToLabelCollection(*media);
}

void TDDrckSelect::ShowCardClick()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= int(m_items.size()) || !m_ctx.sets.Table1)
        return;
    // This moves the main tables to the selected medium before the main window is brought forward.
    LocateMedium(m_ctx.sets, m_items[row].Medium, m_items[row].Nr, true);
    ::UpdatePreviewSize();
    if (m_ctx.showMainWindow)
        m_ctx.showMainWindow();
}

void TDDrckSelect::ShowListClick()
{
    // The query is rebuilt first so the list view matches the current items, even if the media
    // table became active only after the last change.
    RebuildQuery();
    ShowLabelList(DataSource1, m_ctx.filmTablePath, true, QStringLiteral("Inhalt der Etikettendruck-Sammelliste"),
                  parentWidget());
}

void TDDrckSelect::KindClick()
{
    int start = 0;
    // The start position from this dialog is not used; the buttons are refreshed because the label
    // kind may change how many labels fit on a sheet.
    ExecLabelKindDialog(false, 1, start);
    UpdateButtons();
}

void TDDrckSelect::PrintListClick()
{
    engine::Table *media = m_ctx.sets.Table1;
    const int n = int(m_items.size());
    if (n == 0 || !media || !media->active())
        return;
    int start = 1;
    // The dialog returns the first label position on the sheet in start, beginning at 1.
    if (!ExecLabelKindDialog(true, n, start))
        return;
    const int perSheet = sheetLabels();
    if (perSheet == 0)
        return;
    // The list must fit on one sheet from the chosen start position; otherwise nothing is printed.
    if (!LabelListFitsSheet(n, perSheet, start)) {
        ShowMetalMessage(QStringLiteral("Fehler"),
                         QStringLiteral("In der Liste stehen mehr Etiketten, als (ab der eingestellten Position) auf "
                                        "die Seite passen!"),
                         true);
        return;
    }
    QPrintDialog dlg(&ProgramPrinter(), this);
    // Nothing is located or printed when the print dialog is cancelled.
    if (kit::execDialog(dlg) != mrOk)
        return;
    // The labels are read medium by medium from the card, which comes back
    // to its medium afterwards.
    const QString hereKind = media->isEmpty() ? QString() : fieldText(*media, "Medium");
    const int hereNr = media->isEmpty() ? 0 : int(media->fieldByName(QStringLiteral("Nr"))->asInteger());
    // The missing media and the DVD hint are told once, before the job.
    const TLabelListPlan plan = PlanLabelListPrint(m_items, start, LabelKind, [this](const TLabelCollectionItem &it) {
        return LocateMedium(m_ctx.sets, it.Medium, it.Nr, true);
    });
    // One error message is shown for each medium the plan could not find.
    for (int k = 0; k < plan.missing.size(); ++k)
        ShowMetalMessage(QStringLiteral("Fehler"),
                         QStringLiteral("Ein Medium aus der Sammelliste wurde nicht mehr gefunden!"), true);
    if (plan.dvdSkipped)
        ShowMetalMessage(QStringLiteral("Hinweis!"),
                         QStringLiteral("\\BDie Sammelliste enthält mindestens eine DVD\\b,der eingestellte "
                                        "Etikettentyp steht für DVDs aber nicht zur Auswahl.\\lb Alle DVDs "
                                        "werden daher ausgelassen!"));
    QList<TLabelMedium> labels;
    QList<int> positions, itemOf;
    for (const TLabelListEntry &e : plan.entries) {
        const TLabelCollectionItem &item = m_items[e.item];
        // The medium is located again because the planning lambda moved the cursor. An entry that
        // can no longer be found is skipped.
        if (!LocateMedium(m_ctx.sets, item.Medium, item.Nr, true))
            continue;
        labels << ReadLabelMedium(*media, &media->session(), m_ctx.filmTablePath, ActiveLabelFormat.MaxFAnz);
        // positions and itemOf stay parallel to labels, so label k maps back to
        // m_items[itemOf[k]].
        positions << e.position;
        itemOf << e.item;
    }
    if (!hereKind.isEmpty())
        LocateMedium(m_ctx.sets, hereKind, hereNr, true);
    // Nothing is printed when no label could be read.
    if (labels.isEmpty())
        return;
    TProgDirArtProvider art = ProgramLabelArt();
    const TLabelPrintResult r = PrintLabels(ProgramPrinter(), labels, start, art, positions);
    if (!r.ok)
        return;
    TMediumNrPairCollection printed;
    // r.drawn holds indexes into labels, which itemOf turns into collection items, so only labels
    // actually drawn are flagged.
    for (int k : r.drawn)
        printed.AddPair(m_items[itemOf[k]].Medium, m_items[itemOf[k]].Nr);
    if (!printed.isEmpty() && !TestPrintedFlag(*media, {&printed}, true))
        AutoSetPrintedFlag(*media, {&printed}, PrintedAllQuestion);
}

TDDrckSelect *EnsurePrintSelection(const TLabelSelectContext &ctx, QWidget *owner)
{
    if (!DDrckSelect) {
        // The window is created once as a top-level window owned by owner. Later calls only
        // replace its context and ignore owner.
        DDrckSelect = new TDDrckSelect(ctx, owner);
        DDrckSelect->setWindowFlag(Qt::Window);
    } else {
        DDrckSelect->SetContext(ctx);
    }
    return DDrckSelect;
}

TDDrckSelect *ShowPrintSelection(const TLabelSelectContext &ctx, QWidget *owner)
{
    TDDrckSelect *w = EnsurePrintSelection(ctx, owner);
    // The window is placed only the first time it is shown with an owner; the "placed" property
    // stops later calls from moving it back.
    if (!w->isVisible() && owner && !w->property("placed").toBool()) {
        // Right of the main window; at the screen's left edge when it does not fit.
        const QRect main = owner->window()->frameGeometry();
        const QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        // When no screen is known, a fixed rectangle is used as the available area.
        const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
        int x = main.right() + 1;
        // With the main window's right edge at 1200, a width of 430 and an available right edge at
        // 1919, x is 1201 and fits. With the right edge at 1700, 1701 + 430 passes 1919, so x
        // becomes the screen's left edge.
        if (x + w->width() > avail.right())
            x = avail.left();
        w->move(x, main.top());
        w->setProperty("placed", true);
    }
    w->show();
    w->raise();
    w->UpdateButtons();
    return w;
}

void AddRowsToLabelCollection(engine::DataSet &result, const QList<int> &rows, const TLabelSelectContext &ctx,
                              QWidget *owner)
{
    if (rows.isEmpty()) {
        ShowMetalMessage(QStringLiteral("Hinweis"),
                         QStringLiteral("\\BEs sind keine Zeile(n) markiert!\\b\\lb\\lbDieser Befehl fügt die "
                                        "\\Umarkierte(n)\\u Zeile(n) in die Sammelliste ein!"));
        return;
    }
    TDDrckSelect *w = EnsurePrintSelection(ctx, owner);
    if (!w->Items().isEmpty()) {
        // Cancel aborts without adding, Yes clears the list first, and No keeps the old items and
        // appends the new ones to them.
        const TModalResult r = kit::messageBox(QStringLiteral("Soll die Sammelliste zunächst geleert werden?"),
                                               QStringLiteral("Nachfrage"), kit::MsgButtons::YesNoCancel,
                                               kit::BoxIcon::Question);
        if (r == mrCancel)
            return;
        if (r == mrYes)
            w->ClearList();
    }
    ShowPrintSelection(ctx, owner);
    bool tooMany = false;
    for (int row : rows) {
        // Grid rows are zero-based and record numbers one-based, so row 0 is record 1.
        result.setRecNo(row + 1);
        // A refused add counts as too many only when the result has a "Medium" column.
        if (!w->AddToLabelCollection(result) && result.findField(QStringLiteral("Medium")))
            tooMany = true;
    }
    if (tooMany)
        ShowMetalMessage(QStringLiteral("Hinweis"),
                         QStringLiteral("\\BEs stehen nun mehr Etiketten in der Sammel-Liste, als \\b(bei der aktuell "
                                        "eingestellten Etiketten-Art)\\B auf eine Seite gedruckt werden können!\\b\\lb"
                                        "Löschen Sie einige Elemente der Sammel-Liste oder wählen Sie vor dem Druck "
                                        "eine passende Etiketten-Art aus."));
}

TLabelSelectContext MainformLabelContext()
{
    TLabelSelectContext ctx;
    // Without a main form the context stays default, with no data sets and no callback.
    if (!Mainform)
        return ctx;
    ctx.sets = Mainform->DataSets();
    ctx.filmTablePath = Mainform->Table2 ? Mainform->Table2->tableName() : QString();
    // The callback checks Mainform again when it runs, because the context can outlive the main
    // form.
    ctx.showMainWindow = [] {
        if (Mainform) {
            Mainform->show();
            Mainform->raise();
            Mainform->activateWindow();
        }
    };
    return ctx;
}

void ShowAllMediaLabelList(QWidget *owner)
{
    // Nothing is shown unless the main form's media table is open.
    if (!Mainform || !Mainform->Table1->active())
        return;
    ShowLabelList(Mainform->DataSource1, Mainform->Table2->tableName(), true,
                  QStringLiteral("Etikettenliste - \\bAlle Medien"), owner);
}

void ShowQueryLabelList(TQueryForm &form)
{
    ShowLabelList(form.DataSource2, MainformLabelContext().filmTablePath, false,
                  QStringLiteral("Abfrageergebnisse \\b(Etikettenliste)"), form.parentWidget());
}

void HookQueryLabelCommands(TQueryForm &form)
{
    // The form is captured by reference and used as the connection context, so the connection ends
    // when the form is destroyed.
    QObject::connect(form.MenAddToCollection, &QAction::triggered, &form, [&form] {
        // Both commands do nothing while the query is closed.
        if (form.Query1->active())
            AddRowsToLabelCollection(*form.Query1, form.DBGrid1->selectedRows(), MainformLabelContext(),
                                     form.parentWidget());
    });
    QObject::connect(form.MenLabelList, &QAction::triggered, &form, [&form] {
        if (form.Query1->active())
            ShowQueryLabelList(form);
    });
}

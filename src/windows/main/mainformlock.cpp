// The main window's edit lock and what follows a change of record or field.
#include "windows/main/mainform.h"
#include "windows/main/mainformparts.h"

#include "app/settings.h"
#include "data/database.h"
#include "windows/cards/freefieldcaptions.h"
#include "data/locate.h"
#include "data/mediumcard.h"
#include "data/tapearithmetic.h"
#include "dbui/datasource.h"
#include "dbui/dbcombobox.h"
#include "dbui/dbedit.h"
#include "engine/engineerror.h"
#include "engine/table.h"
#include "kit/enterexitbutton.h"
#include "kit/lockbutton.h"
#include "kit/pzspeedbutton.h"
#include "windows/dialogs/askwithremember.h"
#include "windows/cards/filmcardhooks.h"
#include "windows/cards/personcardhooks.h"
#include "windows/labels/printedflag.h"
#include "windows/main/whint.h"

#include <QScopedValueRollback>
#include <QLabel>

using namespace mainparts;

// ---- edit lock --------------------------------------------------------------------

bool TMainform::Editing() const
{
    // A closed media table counts as not editing, whatever the button or menu last showed.
    return Table1->active() && !Table1->readOnly();
}

void TMainform::Flush1Click()
{
    // The label table may be null, and closed tables are skipped; each flush gets its own guarded
    // step, so an error on one table still lets the later tables flush.
    for (engine::Table *t : {Table1.get(), FilmTable.get(), PersTable.get(), DBTables.TableLAB}) {
        if (!t || !t->active())
            continue;
        guardedStep([&] {
            t->flushBuffers();
        });
    }
}

void TMainform::SpBReadOnlyClick()
{
    // With no media table open there is nothing to lock or unlock, so the pressed button pops back
    // up.
    if (!Table1->active()) {
        SpBReadOnly->SetDown(false);
        return;
    }
    // 1. Pending changes are posted; a refused post keeps everything as it is.
    if (!guardedStep([this] {
            for (engine::Table *t : {Table1.get(), FilmTable.get(), PersTable.get()})
                postPending(t);
        })) {
        // A post failed: the click already toggled the button, so the controls are synced back to
        // the tables' real state.
        SyncReadOnlyState();
        return;
    }
    // Read before the reopen, this decides the new flag: editing leads to read-only, and locked
    // leads to writable.
    const bool wasEditing = !Table1->readOnly();
    // 2. Switching editing off writes everything to disk first.
    if (wasEditing)
        Flush1Click();
    // 3. The positions.
    const QString kind = currentKind();
    // The positions are taken before the tables close, because a close loses the current record;
    // films are keyed by kind, medium and film number, persons by name.
    const int nr = currentNr();
    QString filmKind, persName;
    int filmMedium = 0, filmNr = 0;
    if (FilmTable->active() && !FilmTable->isEmpty()) {
        filmKind = FilmTable->fieldByName(QStringLiteral("Medium"))->asString();
        filmMedium = FilmTable->fieldByName(QStringLiteral("KassNr"))->asInteger();
        filmNr = FilmTable->fieldByName(QStringLiteral("FilmNr"))->asInteger();
    }
    if (PersTable->active() && !PersTable->isEmpty())
        persName = PersTable->fieldByName(QStringLiteral("Name"))->asString();
    // 4. Reopened with the other write flag.
    const bool readOnly = wasEditing;
    // A table that was closed stays closed but still gets the new flag, so it opens with that flag
    // later.
    auto reopen = [readOnly](engine::Table *t) {
        const bool wasOpen = t->active();
        t->close();
        t->setReadOnly(readOnly);
        if (wasOpen)
            t->open();
    };
    // If one reopen throws, the error box shows and the later tables in the list are not reopened;
    // the steps below check active() so they cope with that.
    guardedStep([&] {
        reopen(FilmTable.get());
        reopen(Table1.get());
        reopen(PersTable.get());
    });
    // 5. Back to the same records.
    const MainDataSets sets = DataSets();
    // Only tables that came back open are repositioned; an empty kind means no medium was current,
    // and filmNr 0 means no film was.
    if (Table1->active() && !kind.isEmpty())
        LocateMedium(sets, kind, nr, true);
    if (FilmTable->active() && filmNr > 0)
        LocateFilm(sets, filmKind, filmMedium, filmNr, true);
    if (PersTable->active() && !persName.isEmpty())
        PersTable->locate(QStringLiteral("Name"), persName);
    // 6. What shows the lock; the reopen went through a close, so the status
    // line shows the counts and the file again.
    SetEditing(!Table1->readOnly());
    // SetEditing takes the real readOnly flag rather than the intended one, so a failed reopen
    // shows as it really is.
    UpdateStatusLine();
}

void TMainform::SetEditing(bool editing)
{
    // SyncReadOnlyState sets the button and menu again from Editing(), so the requested value only
    // stays when the table agrees with it.
    SpBReadOnly->SetDown(editing);
    MenEditieren->setChecked(editing);
    SyncReadOnlyState();
}

void TMainform::RegisterRecordWindowLock(TLockButton *button, engine::Table *table)
{
    // Each call appends, so registering twice gives two entries; the button is set at once so it
    // is right before the next sync.
    RecordWindowLocks.append({button, table});
    if (button && table)
        button->SetLocked(!table->active() || table->readOnly());
}

void TMainform::SyncReadOnlyState()
{
    // Every lock display is derived from this one value: the main lock, the button, the menu, the
    // film and person cards, and the button for choosing the medium kind.
    const bool editing = Editing();
    LockButton1->SetLocked(!editing);
    SpBReadOnly->SetDown(editing);
    MenEditieren->setChecked(editing);
    ButtPPPMed->setVisible(editing);
    SyncFilmCardLock(editing);
    SyncPersonCardLock(editing);
    // A record window shows locked when its own table is closed or read-only, independently of the
    // main window.
    for (const RecordWindowLock &l : RecordWindowLocks)
        if (l.button && l.table)
            l.button->SetLocked(!l.table->active() || l.table->readOnly());
    // The kind controls and film slots show or hide their edit buttons by the editing state, so
    // they are redrawn.
    updateKindControls();
    ShowMediumFilms();
}

// ---- record and field changes -------------------------------------------------------

bool TMainform::mediumEmpty() const
{
    return !Table1->active() || Table1->isEmpty();
}

bool TMainform::mediaBrowsing() const
{
    return isBrowsing(Table1.get());
}

QString TMainform::currentKind() const
{
    if (!Table1->active())
        return QString();
    // A table without a Medium column gives an empty kind rather than failing.
    engine::Field *f = Table1->findField(QStringLiteral("Medium"));
    return f ? f->asString() : QString();
}

QString TMainform::shownKind() const
{
    // A kind being typed counts before it is written into the record.
    if (Table1->active() && DBMed->link()->isModified() && DBMed->link()->isEditing())
        return CutKind(DBMed->text());
    return currentKind();
}

int TMainform::currentNr() const
{
    if (!Table1->active())
        return 0;
    // 0 when the table is closed or has no Nr field.
    engine::Field *f = Table1->findField(QStringLiteral("Nr"));
    return f ? f->asInteger() : 0;
}

void TMainform::updateKindControls()
{
    const bool open = Table1->active();
    const QString kind = shownKind();
    const bool tape = IsTapeKind(kind);
    // hasSN needs the SN field to exist and be non-null.
    const bool hasSN = open && Table1->findField(QStringLiteral("SN")) && !Table1->fieldByName(QStringLiteral("SN"))->isNull();
    const bool editing = Editing();
    ImgCD->setVisible(open && !tape && hasSN);
    ButtPPPSN->setVisible(editing && !tape);
    // This relies on the setVisible just above: ImgCDX shows exactly when the SN button is visible
    // within PanelKrt and no SN is stored.
    ImgCDX->setVisible(ButtPPPSN->isVisibleTo(PanelKrt) && !hasSN);
    int rest = 0;
    if (open)
        if (engine::Field *f = Table1->findField(QStringLiteral("bRest")))
            rest = f->asInteger();
    // Finalize shows only while editing, with bRest of 1 or more, and for a kind that is neither
    // DVD nor a tape kind.
    SpBFinalize->setVisible(editing && rest >= 1 && CutKind(kind) != QLatin1String("DVD") && !tape);
}

void TMainform::DataSource1DataChange(engine::Field *field)
{
    // Re-entrant calls return at once; the Reset destructor clears the flag on every exit,
    // including an exception.
    if (m_inDataChange)
        return;
    m_inDataChange = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_inDataChange};
    const engine::DataSetState state = Table1->state();
    const QString fieldName = field ? field->fieldName() : QString();
    // With a null field the name is empty and every is() is false, so a true is("Verliehen")
    // guarantees field is not null for the asString call.
    auto is = [&](const char *n) { return fieldName.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };

    // 1. Kind-dependent controls.
    if ((!field && (state == engine::DataSetState::Browse || state == engine::DataSetState::Insert))
        || is("Medium") || is("SN"))
        updateKindControls();
    // 2. The attachment window follows the media table itself (FollowMediaTable).
    // 3. A first lending.
    if (is("Verliehen") && !field->asString().trimmed().isEmpty() && ErsterVerleih && !m_programWrites)
        firstLendingHints();
    // m_programWrites keeps changes written by the program, such as askLabelPrinted clearing the
    // flag, out of the lending and label handling.
    if (is("Verliehen") && !m_programWrites)
        DBVerliehenChange();
    // 4. The label-printed flag.
    if (field && !m_programWrites)
        askLabelPrinted(field);
    // 5. A new return date shows black until the record is shown again.
    if (is("Rueckgabedatum")) {
        // A freshly typed return date shows black; updateReturnDateColour recolours it on the next
        // record change.
        QPalette pal = DBRueckgabedatum->palette();
        pal.setColor(QPalette::Text, Qt::black);
        DBRueckgabedatum->setPalette(pal);
    }
    // 6. A record change.
    if (!field)
        recordChanged();
}

void TMainform::recordChanged()
{
    // Films are redrawn only when the film table is open.
    if (Table2->active())
        ShowMediumFilms();
    updateReturnDateColour();
    const QString kind = currentKind();
    // Labels reload only when the kind differs from the previous record's and the label table is
    // open; PrevKind is updated in either case.
    if (kind != PrevKind && DBTables.TableLAB && DBTables.TableLAB->active())
        LoadFreeFieldLabelsNow();
    PrevKind = kind;
    UpdateMediumNotesGlyph();
}

void TMainform::updateReturnDateColour()
{
    // An invalid QDate is passed when the table is closed or has no Rueckgabedatum field.
    QDate back;
    if (Table1->active())
        if (engine::Field *f = Table1->findField(QStringLiteral("Rueckgabedatum")))
            back = f->asDate();
    QPalette pal = DBRueckgabedatum->palette();
    pal.setColor(QPalette::Text, platform::toQColor(ReturnDateColor(back, QDate::currentDate())));
    DBRueckgabedatum->setPalette(pal);
}

void TMainform::askLabelPrinted(engine::Field *field)
{
    // This asks only for edits of an existing record, not in Insert, and never when PFClearNever
    // is set.
    if (PFClearNever || Table1->state() != engine::DataSetState::Edit)
        return;
    const QString name = field->fieldName();
    // The flag itself, calculated fields, and fields whose name begins with a lower-case 'b' (a
    // case-sensitive test) never trigger the question.
    if (name.compare(QLatin1String("Gedruckt"), Qt::CaseInsensitive) == 0 || field->isCalculated()
        || name.startsWith(QLatin1Char('b')))
        return;
    engine::Field *printed = Table1->findField(QStringLiteral("Gedruckt"));
    // A null or true flag goes on; a false flag leaves nothing to clear.
    if (!printed || (!printed->isNull() && !printed->asBoolean()))
        return;
    if (!IsLabelRelevantChange(name, currentKind(), PrintRest))
        return;
    const bool clear = AskClearPrintedFlag(
        QStringLiteral("Es wurden Daten dieses Mediums geändert, die sich auf das Etikett auswirken.\\lb"
                       "\\BSoll daher das \\I\"Etikett gedruckt\"-Feld\\i gelöscht werden?"));
    if (clear) {
        // The rollback marks this write as the program's own and restores the previous value when
        // the block ends.
        const QScopedValueRollback<bool> own(m_programWrites, true);
        printed->setAsBoolean(false);
    }
}

void TMainform::firstLendingHints()
{
    ShowPointingHintAt(ToolBar1, 160, 1,
                     QStringLiteral("Sie erfassen anscheinend gerade Ihren ersten Verleih.\\lb\\UDazu folgender "
                                    "Hinweis:\\u\\lbUnter Menü \\BEinstellungen | Verleih-Einstellungen\\b können "
                                    "Sie eine \\IRegel-Verleihzeit\\i einstellen, aufgrund derer eine \\IMahnliste\\i "
                                    "erstellt werden kann, auf Wunsch auch automatisch bei Programmstart."));
    // The hint points 4 px right of the Verliehen edit, at its vertical middle.
    ShowPointingHintAt(DBVerliehen, DBVerliehen->width() + 4, DBVerliehen->height() / 2,
                     QStringLiteral("Mit diesem Symbol rechts von der Verliehen-Zeile können Sie jederzeit nach "
                                    "verliehenen Medien suchen. Es stehen verschiedene Suchmöglichkeiten zur "
                                    "Verfügung, darunter auch die besagte Mahnliste."));
    // The hints appear once: the flag is cleared and saved straight away, so later lendings skip
    // them.
    ErsterVerleih = false;
    SaveSettings();
}

/*
 * Builds and runs the SQL statement editor dialog. The constructor lays out the text editor, the
 * field list, the operator buttons and the action buttons, and connects each one to its handler.
 * Every change to the text goes through Lines() and SetLines(), which convert between the editor's
 * plain text and a list of lines using the query helpers. OK closes with mrOk and the DML button
 * with mrYes, and the caller acts on that result. One instance lives in DAbfrageDef:
 * EnsureAbfrageDef creates it on demand, FreeAbfrageDef deletes it, and the destructor clears the
 * pointer so it is never left pointing at a deleted dialog.
 */
#include "windows/queries/dabfragedef.h"

#include "app/apppaths.h"
#include "data/database.h"
#include "engine/table.h"
#include "kit/help.h"
#include "kit/msgboxmetal.h"
#include "kit/presenter.h"
#include "kit/textfit.h"
#include "platform/textfile.h"
#include "query/storedquery.h"
#include "windows/dialogs/dialogparts.h"
#include "windows/queries/dquerykind.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

// The single editor, or null. EnsureAbfrageDef sets it; FreeAbfrageDef and the destructor reset
// it.
TDAbfrageDef *DAbfrageDef = nullptr;

namespace {
// Help context number passed to kit::showHelp by the help button.
constexpr int hcAbfrageDef = 60;

// A null or inactive table gives an empty list, so a missing or closed table adds no fields to the
// list box.
QStringList fieldsOf(engine::Table *t)
{
    return t && t->active() ? t->fieldNames() : QStringList();
}
} // namespace

// The open and save dialogs start here whenever LastFolder is still empty.
QString StoredQueryFolder()
{
    return ExpandProfilePath(QStringLiteral("SQL"));
}

// Every child sits in a fixed pixel rectangle on the 680x440 form. The text starts as "SELECT *
// FROM" until NewQueryText or a caller replaces it. Create and SetCaption run only after all
// children and connections exist.
TDAbfrageDef::TDAbfrageDef(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DAbfrageDef"));
    BorderStyle = bsSizeable;
    resize(680, 440);
    auto *hint = MakeDialogLabel(
        this, QStringLiteral("Label1"),
        QStringLiteral("Erstellen Sie einen Abfragetext (SQL: Structured Query Language). Lesen Sie bitte die Hilfe "
                       "zu diesem Dialog. Einfachere Abfragen können Sie auch tabellarisch erstellen, benutzen Sie "
                       "dazu Menüpunkt \"Suche | Abfrage definieren (tabellarisch)\""),
        QRect(8, 6, 624, 48));
    hint->setWordWrap(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Without wrapping, and with both scroll bars always shown, a long statement line stays one
    // line and scrolls sideways, so the lines seen match the lines Lines() returns.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setGeometry(8, 58, 450, 270);
    Memo1->setPlainText(QStringLiteral("SELECT * FROM"));
    auto *fieldLabel = MakeDialogLabel(this, QStringLiteral("Label2"), QStringLiteral("Datenbank-&Felder"),
                                       QRect(466, 58, 166, 18));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setToolTip(QStringLiteral("Zum Einfügen doppelklicken"));
    ListBox1->setGeometry(466, 78, 166, 250);
    fieldLabel->setBuddy(ListBox1);
    // A double-click in the field list inserts that field at the end of the text.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });

    // Operator buttons in two rows under the text.
    int x = 8;
    const int y1 = 334, y2 = 362;
    // Each call moves x on by the previous button's width plus 2: 46 after a default 44-wide
    // button, 74 after a 72-wide one, 92 after the 90-wide "IS NOT NULL". This leaves a 2-pixel
    // gap between buttons. The first five buttons (AND, OR, NOT, ORDER BY, GROUP BY) start a new
    // line; the rest append to the last line.
    addButton(1, QStringLiteral("AND"), QStringLiteral("Und"), true, x, y1);
    addButton(2, QStringLiteral("OR"), QStringLiteral("Oder (\"und/oder\")"), true, x += 46, y1);
    addButton(9, QStringLiteral("NOT"), QStringLiteral("Nicht"), true, x += 46, y1);
    addButton(14, QStringLiteral("ORDER BY"), QStringLiteral("ORDER BY"), true, x += 46, y1, 72);
    addButton(15, QStringLiteral("GROUP BY"), QStringLiteral("GROUP BY"), true, x += 74, y1, 72);
    addButton(16, QStringLiteral("IS NULL"), QStringLiteral("IS NULL"), false, x += 74, y1, 72);
    addButton(17, QStringLiteral("IS NOT NULL"), QStringLiteral("IS NOT NULL"), false, x += 74, y1, 90);
    addButton(18, QStringLiteral("LIKE"), QStringLiteral("LIKE"), false, x += 92, y1);
    addButton(19, QStringLiteral("UPPER ("), QStringLiteral("UPPER ("), false, x += 46, y1, 60);
    x = 8;
    // Second row: 32-wide comparison and bracket buttons, stepped by 34, all appending to the last
    // line.
    addButton(3, QStringLiteral("<"), QStringLiteral("Kleiner"), false, x, y2, 32);
    addButton(4, QStringLiteral("<="), QStringLiteral("Kleiner oder gleich"), false, x += 34, y2, 32);
    addButton(5, QStringLiteral("="), QStringLiteral("Gleich"), false, x += 34, y2, 32);
    addButton(6, QStringLiteral(">="), QStringLiteral("Größer oder gleich"), false, x += 34, y2, 32);
    addButton(7, QStringLiteral(">"), QStringLiteral("Größer"), false, x += 34, y2, 32);
    addButton(13, QStringLiteral("<>"), QStringLiteral("Ungleich (kleiner oder größer)"), false, x += 34, y2, 32);
    addButton(10, QStringLiteral("("), QStringLiteral("("), false, x += 34, y2, 32);
    addButton(11, QStringLiteral(")"), QStringLiteral(")"), false, x += 34, y2, 32);
    addButton(20, QStringLiteral(","), QStringLiteral(","), false, x += 34, y2, 32);
    // The quote button is built by hand rather than through addButton because it appends a bare
    // quote, without the spaces addButton puts around its caption.
    Buttons[12] = new QPushButton(QStringLiteral("\""), this);
    Buttons[12]->setObjectName(QStringLiteral("Button12"));
    Buttons[12]->setGeometry(x += 34, y2, 32, 24);
    connect(Buttons[12], &QPushButton::clicked, this,
            [this] { SetLines(query::AppendToLastLine(Lines(), QStringLiteral("\""))); });

    const int y3 = 400;
    BitBtn1 = MakeDialogButton(this, "BitBtn1", ibkOK, QRect(8, y3, 100, 28), QStringLiteral("OK"));
    BitBtn1->setToolTip(QStringLiteral("OK (Abfrage ausführen)"));
    BitBtn8 = MakeDialogButton(this, "BitBtn8", ibkOther, QRect(114, y3, 60, 28), QStringLiteral("DML!"));
    BitBtn8->setToolTip(QStringLiteral("SQL-(DML-)Befehl ausführen!"));
    BitBtn3 = MakeDialogButton(this, "BitBtn3", ibkOther, QRect(180, y3, 60, 28), QStringLiteral("↵"));
    BitBtn3->setToolTip(QStringLiteral("Neue Zeile"));
    BitBtn7 = MakeDialogButton(this, "BitBtn7", ibkOther, QRect(246, y3, 60, 28), QStringLiteral("Reset"));
    BitBtn7->setToolTip(QStringLiteral("Reset"));
    BitBtn5 = MakeDialogButton(this, "BitBtn5", ibkOther, QRect(312, y3, 60, 28), QStringLiteral("Öffnen"));
    BitBtn5->setToolTip(QStringLiteral("Gespeicherte Abfrage öffnen"));
    BitBtn6 = MakeDialogButton(this, "BitBtn6", ibkOther, QRect(378, y3, 76, 28), QStringLiteral("Speichern"));
    BitBtn6->setToolTip(QStringLiteral("Diesen Abfragetext speichern"));
    BitBtn4 = MakeDialogButton(this, "BitBtn4", ibkHelp, QRect(460, y3, 100, 28), QStringLiteral("Hilfe"));
    BitBtn2 = MakeDialogButton(this, "BitBtn2", ibkCancel, QRect(566, y3, 100, 28), QStringLiteral("Abbrechen"));
    BitBtn2->setToolTip(QStringLiteral("Abbrechen"));
    // The result code tells the caller which button closed the dialog: mrOk to run as a query,
    // mrYes to execute as DML, mrCancel otherwise.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { SetLines(query::AppendLine(Lines(), QStringLiteral(" "))); });
    // Reset shows the caption as inactive while NewQueryText's source dialog is open, then active
    // again. A cancelled source dialog leaves the text untouched.
    connect(BitBtn7, &QPushButton::clicked, this, [this] {
        ShowInactiveCaption();
        NewQueryText();
        ShowActiveCaption();
    });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { OpenClick(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [] { kit::showHelp(hcAbfrageDef); });
    Create();
    SetCaption(QStringLiteral("SQL-Abfrage definieren"));
}

// Stores the button in Buttons[n]. A click either adds a new line "caption " or appends " caption
// " to the last line. For example, "=" turns the last line "WHERE x" into "WHERE x = ".
void TDAbfrageDef::addButton(int n, const QString &caption, const QString &hint, bool newLine, int x, int y, int w)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("Button%1").arg(n));
    b->setToolTip(hint);
    b->setGeometry(x, y, w, 24);
    Buttons[n] = b;
    // The caption is captured by value because the lambda runs long after this call returns.
    connect(b, &QPushButton::clicked, this, [this, caption, newLine] {
        SetLines(newLine ? query::AppendLine(Lines(), caption + u' ')
                         : query::AppendToLastLine(Lines(), u' ' + caption + u' '));
    });
}

QStringList TDAbfrageDef::Lines() const
{
    return query::EditorLines(Memo1->toPlainText());
}

// Replaces the whole text, which also clears the editor's undo history. It then moves the cursor
// to the end, so typing continues after the inserted part.
void TDAbfrageDef::SetLines(const QStringList &lines)
{
    Memo1->setPlainText(query::EditorText(lines));
    Memo1->moveCursor(QTextCursor::End);
}

// A cancelled source dialog (qsNone) returns before anything changes. Otherwise the text and the
// field list are both replaced for the chosen source, with the field list built from the three
// tables' current fields.
void TDAbfrageDef::NewQueryText()
{
    const int source = AskQueryKind(this);
    if (source == query::qsNone)
        return;
    SetLines(query::NewQueryLines(source));
    ListBox1->clear();
    ListBox1->addItems(query::QueryFieldList(source, fieldsOf(DBTables.Table1), fieldsOf(DBTables.Table2),
                                             fieldsOf(DBTables.PersTable)));
    kit::ShowWholeRows(ListBox1);
}

// Does nothing when no item is current. Otherwise the field goes onto the last line after a space.
void TDAbfrageDef::ListBox1DblClick()
{
    if (QListWidgetItem *item = ListBox1->currentItem())
        SetLines(query::AppendToLastLine(Lines(), u' ' + item->text()));
}

// An empty name (a cancelled dialog) returns at once. The folder is remembered even when reading
// then fails. On a read error the text, FFile and FFileBytes stay as they were. On success the
// file's bytes are recorded, or an empty array if they cannot be read, for SaveClick's later
// comparison.
void TDAbfrageDef::OpenClick()
{
    kit::FileRequest req;
    req.caption = QStringLiteral("Gespeicherte Abfrage öffnen");
    req.folder = LastFolder.isEmpty() ? StoredQueryFolder() : LastFolder;
    req.filter = QStringLiteral("Local SQL Abfragetext (*.SQL *.sql)");
    req.parent = this;
    const QString name = kit::chooseFile(req);
    if (name.isEmpty())
        return;
    LastFolder = QFileInfo(name).absolutePath();
    QString error;
    const auto lines = query::ReadStoredQuery(name, &error);
    if (!lines) {
        ShowMetalMessage(QStringLiteral("Fehler"),
                         QStringLiteral("Die Abfragedatei \"%1\" konnte nicht gelesen werden:\\lb%2").arg(name, error));
        return;
    }
    SetLines(*lines);
    FFile = QFileInfo(name).absoluteFilePath();
    FFileBytes = platform::readFileBytes(name).value_or(QByteArray());
}

// With no suffix typed, defaultSuffix adds ".SQL". The confirmation is asked only when all three
// hold: the target is the file last opened or saved, it still exists, and its bytes now differ
// from those recorded then. Saving to any other file never asks. Any answer but Yes cancels the
// save.
void TDAbfrageDef::SaveClick()
{
    kit::FileRequest req;
    req.mode = kit::FileMode::Save;
    req.caption = QStringLiteral("Diesen Abfragetext speichern");
    req.folder = LastFolder.isEmpty() ? StoredQueryFolder() : LastFolder;
    req.filter = QStringLiteral("SQL-Abfragetext (*.SQL *.sql)");
    req.defaultSuffix = QStringLiteral("SQL");
    req.parent = this;
    const QString name = kit::chooseFile(req);
    if (name.isEmpty())
        return;
    LastFolder = QFileInfo(name).absolutePath();
    const QString file = QFileInfo(name).absoluteFilePath();
    if (file == FFile && QFileInfo::exists(file) && platform::readFileBytes(file).value_or(QByteArray()) != FFileBytes
        && kit::messageBox(QStringLiteral("Die Abfragedatei \"%1\" wurde geändert, seit Sie sie geöffnet bzw. "
                                          "gespeichert haben, vermutlich von einem anderen Programm.\r\rWollen Sie "
                                          "sie trotzdem mit Ihrem Abfragetext überschreiben?")
                               .arg(QDir::toNativeSeparators(file)),
                           QStringLiteral("Abfragedatei geändert"), kit::MsgButtons::YesNo, kit::BoxIcon::Warning)
               != mrYes)
        return;
    QString error;
    // A failed write leaves FFile and FFileBytes pointing at the previous file.
    if (!query::WriteStoredQuery(name, Lines(), &error)) {
        ShowMetalMessage(QStringLiteral("Fehler"),
                         QStringLiteral("Die Abfragedatei \"%1\" konnte nicht geschrieben werden:\\lb%2")
                             .arg(name, error));
        return;
    }
    // The bytes are read back from disk after writing, so the next save compares against exactly
    // what was written.
    FFile = file;
    FFileBytes = platform::readFileBytes(file).value_or(QByteArray());
}

// Clears the global only when it points at this dialog.
TDAbfrageDef::~TDAbfrageDef()
{
    if (DAbfrageDef == this)
        DAbfrageDef = nullptr;
}

// The parent is the owner's top-level window, or null without an owner. preset only matters when
// the editor is created; an existing editor keeps its text. A cancelled source dialog during
// preset leaves the initial "SELECT * FROM".
TDAbfrageDef *EnsureAbfrageDef(QWidget *owner, bool preset)
{
    if (!DAbfrageDef) {
        DAbfrageDef = CreateForm<TDAbfrageDef>(owner ? owner->window() : nullptr);
        if (preset)
            DAbfrageDef->NewQueryText();
    }
    return DAbfrageDef;
}

// Resetting the pointer here repeats what the destructor already does, which is harmless; deleting
// null does nothing.
void FreeAbfrageDef()
{
    delete DAbfrageDef;
    DAbfrageDef = nullptr;
}

/*
 * Lets the user choose, for the media, film and person card files, which field's value is proposed
 * as the search term. Each combo lists "* kein Vorschlag *" first, then the fields of that table.
 * ExecWebSearchSettings loads the ini file if it exists, and Preset selects the combos from its
 * Setup keys and remembers their indexes in FPreset. Only when the file exists is OnSave set. It
 * re-reads the file under a lock, lets Store write just the changed keys and saves. Without the
 * file, OK closes without writing anything.
 */
#include "windows/queries/dwebsucheeinst.h"

#include "app/apppaths.h"
#include "data/tableschemas.h"
#include "kit/enterexitbutton.h"
#include "kit/presenter.h"
#include "online/websearch.h"
#include "platform/filelock.h"
#include "platform/inifile.h"
#include "windows/dialogs/dialogparts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

#include <memory>

// Always index 0 of each combo. Store and Preset treat index 0, not this text, as "no proposal".
const QString NoWebSearchProposal = QStringLiteral("* kein Vorschlag *");

namespace {

const QString kSetup = QStringLiteral("Setup");

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &g)
{
    QLabel *l = MakeDialogLabel(parent, name, text, g);
    l->setWordWrap(true);
    return l;
}

// Entry 0 proposes nothing, and field n of the table definition (counting from 0) sits at index n
// + 1.
QComboBox *fieldCombo(QWidget *parent, const char *name, const engine::TableDef &def, QLabel *buddy, int top)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(150, top, 278, 24);
    c->addItem(NoWebSearchProposal);
    for (const engine::FieldDef &f : def.fields)
        c->addItem(f.name);
    buddy->setBuddy(c);
    return c;
}


// Pairs an ini key with a member pointer to its combo, so Preset and Store walk the same three
// combos in the same order. Slot 0 of FPreset belongs to Med, 1 to Film and 2 to Pers.
struct Key
{
    const char *name;
    QComboBox *TDWebSucheEinst::*combo;
};
const Key kKeys[] = {{"Med", &TDWebSucheEinst::CBMed},
                     {"Film", &TDWebSucheEinst::CBFilm},
                     {"Pers", &TDWebSucheEinst::CBPers}};

} // namespace

TDWebSucheEinst::TDWebSucheEinst(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DWebSucheEinst"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(440, 310);
    Label1 = label(this, "Label1",
                   QStringLiteral("Sie können die Internet-Suche wahlweise vom Hauptfenster (Medien-Kartei), "
                                  "Filmdaten-Fenster oder Personenkartei-Fenster aus starten (per F10 oder "
                                  "Speedbutton)."),
                   QRect(12, 8, 416, 50));
    Label2 = label(this, "Label2",
                   QStringLiteral("Je nachdem, von welcher Kartei aus Sie die Suche starten, kann bereits ein "
                                  "Suchbegriff aus einem Feld der jeweiligen Karteikarte als Suchbegriff "
                                  "vorgeschlagen werden (z.B. Name der Person oder Titel des Filmes). Dieses Feld "
                                  "können Sie hier auswählen."),
                   QRect(12, 62, 416, 82));
    LabelMed = label(this, "LabelMed", QStringLiteral("&Medienkartei"), QRect(12, 154, 130, 20));
    LabelFilm = label(this, "LabelFilm", QStringLiteral("&Filmkartei"), QRect(12, 184, 130, 20));
    LabelPers = label(this, "LabelPers", QStringLiteral("&Personenkartei"), QRect(12, 214, 130, 20));
    CBMed = fieldCombo(this, "CBMed", MediaTableDef(), LabelMed, 152);
    CBFilm = fieldCombo(this, "CBFilm", FilmTableDef(), LabelFilm, 182);
    CBPers = fieldCombo(this, "CBPers", PersonTableDef(), LabelPers, 212);
    BtnOK = MakeDialogButton(this, "BtnOK", ibkOK, QRect(220, 260, 100, 25));
    BtnOK->setDefault(true);
    BtnCancel = MakeDialogButton(this, "BtnCancel", ibkCancel, QRect(328, 260, 100, 25), QStringLiteral("Abbruch"));
    CloseWhenAccepted(BtnOK, [this] { return !OnSave || OnSave(); }); // closes only what could be stored
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Create();
    SetCaption(QStringLiteral("Einstellungen zu Internet-Suche"));
}

void TDWebSucheEinst::Preset(const platform::IniFile &ini)
{
    int *preset = FPreset;
    for (const Key &k : kKeys) {
        QComboBox *c = this->*k.combo;
        // The match ignores case. A value that names no listed field gives -1, and the key is then
        // shown as no proposal (index 0).
        const int i = c->findText(ini.readString(kSetup, QLatin1String(k.name)), Qt::MatchFixedString);
        c->setCurrentIndex(i > 0 ? i : 0);
        *preset++ = c->currentIndex();
    }
}

void TDWebSucheEinst::Store(platform::IniFile &ini) const
{
    const int *preset = FPreset;
    for (const Key &k : kKeys) {
        const QComboBox *c = this->*k.combo;
        // Only changed combos are written. If Film was preset to index 3 and is still 3, its key
        // stays as the file now holds it, even if another program changed it meanwhile.
        if (c->currentIndex() == *preset++)
            continue; // unchanged: another program's value stays
        // Choosing no proposal removes the key instead of writing the placeholder text.
        if (c->currentIndex() > 0)
            ini.writeString(kSetup, QLatin1String(k.name), c->currentText());
        else
            ini.deleteKey(kSetup, QLatin1String(k.name));
    }
}

void ExecWebSearchSettings()
{
    // ini is declared before dlg, so dlg and its OnSave, which holds a reference to ini, are
    // destroyed first.
    platform::IniFile ini(ExpandProfilePath(WebSearchFileName));
    const bool exists = QFileInfo(ini.fileName()).isFile();
    if (exists)
        ini.load();
    auto dlg = std::unique_ptr<TDWebSucheEinst>(CreateForm<TDWebSucheEinst>());
    dlg->Preset(ini);
    if (exists)
        dlg->OnSave = [&ini, d = dlg.get()] {
            // The file as it is now: another program may have changed it meanwhile.
            platform::FileLock lock(ini.fileName());
            // Starts as the lock's error, which is what the user sees when the lock could not be
            // taken.
            QString error = lock.error();
            platform::IniFile now(ini.fileName());
            if (lock.locked()) {
                QString readError;
                // The freshly read file receives the changes. ini served only for the preset and
                // is never written.
                if (now.load(&readError)) {
                    d->Store(now);
                    if (now.save(&error))
                        return true;
                } else {
                    error = QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: Sie lässt sich nicht "
                                           "lesen, um die Änderungen eines anderen Programms zu übernehmen.\r%2")
                                .arg(ini.fileName(), readError);
                }
            }
            kit::messageBox(error, QStringLiteral("Fehler"), kit::MsgButtons::Ok, kit::BoxIcon::Error);
            // Returning false keeps the dialog open with the user's choices.
            return false;
        };
    DeactivateMetalForm();
    kit::execDialog(*dlg);
    ReactivateMetalForm();
}

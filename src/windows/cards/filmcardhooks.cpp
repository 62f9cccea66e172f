/*
 * Opens the film card on the main window's film, person and media tables and routes its callbacks
 * back to the main window. It keeps the card's write lock in step with the main window's editing
 * state. ReleaseFilmCard deletes the graphics window and the film card and clears both pointers.
 */
#include "windows/cards/filmcardhooks.h"

#include "data/locate.h"
#include "dbui/dbcombobox.h"
#include "engine/table.h"
#include "windows/main/mainform.h"
#include "windows/cards/wfilm.h"
#include "windows/cards/wgrafik.h"

#include <QTabBar>

void OpenFilmCard(TMainform &f, bool attachments)
{
    TWFilm *w = FilmCard();
    // Binding happens only when the card's film table differs, so the callbacks are set once per
    // set of tables. The lambdas capture f by reference, so the main window must outlive the card.
    if (w->Table1 != f.FilmTable.get()) {
        w->SetTables(f.FilmTable.get(), f.PersTable.get(), f.Table1.get());
        w->OnFilmsChanged = [&f] {
            if (f.Table2->active())
                f.Table2->refresh();
            if (f.Table1->active())
                f.Table1->refresh();
            f.ShowMediumFilms();
            f.UpdateStatusLine();
        };
        w->OnNewFilm = [&f] { f.NewFilmOfShownFilm(); };
        w->OnShowMedium = [&f] {
            LocateMediumOfCurrentFilm(f.DataSets());
            f.ShowMediumFilms();
            f.UpdateStatusLine();
            f.raise();
            f.activateWindow();
        };
    }
    // The lock is synced on every open, not only when binding.
    w->SyncLock(f.Editing());
    w->UpdateFilmWindowCaption();
    if (attachments)
        w->TabSet1->setCurrentIndex(0);
    w->show();
    w->raise();
    w->activateWindow();
    (attachments ? static_cast<QWidget *>(w->DBEF[0]) : static_cast<QWidget *>(w->DBETitel))->setFocus();
}

void SyncFilmCardLock(bool editing)
{
    if (WFilm)
        WFilm->SyncLock(editing);
}

void ReleaseFilmCard()
{
    // The graphics window goes before the film card. Both pointers are cleared so that
    // SyncFilmCardLock finds no card afterwards.
    delete WGrafik;
    WGrafik = nullptr;
    delete WFilm;
    WFilm = nullptr;
}

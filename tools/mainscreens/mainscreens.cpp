// Opens a sample collection in a temporary folder in the main window,
// unlocked, and saves a screenshot of the medium card:
//   tarvo-mainscreens <folder>
#include "app/settings.h"
#include "data/database.h"
#include "data/locate.h"
#include "data/tableschemas.h"
#include "engine/table.h"
#include "engine/tablefile.h"
#include "kit/kitfiles.h"
#include "kit/scriptedpresenter.h"
#include "kit/textfit.h"
#include "platform/registry.h"
#include "program/programdialogs.h"
#include "platform/pictureloader.h"
#include "windows/main/mainform.h"
#include "windows/cards/wfilm.h"
#include "windows/tables/tabform.h"
#include "windows/tables/wliste.h"
#include "windows/cards/personcardhooks.h"
#include "windows/cards/wpers.h"
#include "data/freefieldlabels.h"

#include <QPainter>
#include <QTabBar>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// One film row for addMedium; each field goes to the film column of similar name, and the strings
// are read as UTF-8.
struct SampleFilm {
    const char *titel;
    const char *untertitel;
    int len;
    bool lp;
    bool frei;
    const char *free1;
};

// Appends one media row and then one film row per entry, numbered from 1 in list order and tied to
// the medium by Medium and KassNr. Borrower and dates are written only when a borrower is given.
void addMedium(const QString &base, const QString &kind, int nr, int len, const QList<SampleFilm> &films,
               const QString &borrower = QString(), const QDate &lent = QDate(), const QDate &back = QDate())
{
    engine::Table m;
    m.setTableName(MediaTablePath(base));
    m.open();
    m.append();
    m.fieldByName(QStringLiteral("Medium"))->setAsString(kind);
    m.fieldByName(QStringLiteral("Nr"))->setAsInteger(nr);
    m.fieldByName(QStringLiteral("Len"))->setAsInteger(len);
    if (!borrower.isEmpty()) {
        m.fieldByName(QStringLiteral("Verliehen"))->setAsString(borrower);
        m.fieldByName(QStringLiteral("Verleihdatum"))->setAsDate(lent);
        m.fieldByName(QStringLiteral("Rueckgabedatum"))->setAsDate(back);
    }
    m.fieldByName(QStringLiteral("Free1"))->setAsString(QStringLiteral("Regal 3"));
    m.post();
    // The media table is closed before the film table is opened.
    m.close();
    engine::Table f;
    f.setTableName(FilmTablePath(base));
    f.open();
    int n = 0;
    for (const SampleFilm &x : films) {
        f.append();
        f.fieldByName(QStringLiteral("Medium"))->setAsString(kind);
        f.fieldByName(QStringLiteral("KassNr"))->setAsInteger(nr);
        // The pre-increment numbers the first film 1, which is the FilmNr the cover picture later
        // looks up.
        f.fieldByName(QStringLiteral("FilmNr"))->setAsInteger(++n);
        f.fieldByName(QStringLiteral("Titel"))->setAsString(QString::fromUtf8(x.titel));
        f.fieldByName(QStringLiteral("Untertitel"))->setAsString(QString::fromUtf8(x.untertitel));
        f.fieldByName(QStringLiteral("Len"))->setAsInteger(x.len);
        f.fieldByName(QStringLiteral("LP"))->setAsBoolean(x.lp);
        f.fieldByName(QStringLiteral("Frei"))->setAsBoolean(x.frei);
        f.fieldByName(QStringLiteral("Free1"))->setAsString(QString::fromUtf8(x.free1));
        f.post();
    }
    f.close();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    kit::UseProgramFont();
    // Without an argument the screenshots go to the current folder.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // The temporary folder and everything in it, registry files and collection alike, is removed
    // when main returns.
    QTemporaryDir tmp;
    // First-run questions of the settings get their default answers.
    kit::ScriptedPresenter presenter;
    ProgramDialogs dialogs;
    // The user and machine registry files point into the temporary folder, so the settings used
    // here are read and written there.
    platform::setUserRegistryFile(tmp.filePath(QStringLiteral("config/user.reg")));
    platform::setMachineRegistryFiles(tmp.filePath(QStringLiteral("nosys/machine.reg")),
                                      tmp.filePath(QStringLiteral("config/machine.reg")));
    SetKitProgramFolder(QStringLiteral(TARVO_PROGDIR));
    ReloadMetalClassData();
    InitSettingsDefaults(QStringLiteral(TARVO_PROGDIR) + QLatin1Char('/'));
    const QString base = tmp.filePath(QStringLiteral("Sammlung")) + QLatin1Char('/');
    // Pers.DB is created inside this DB folder, so the folder must exist first.
    QDir().mkpath(base + QStringLiteral("DB"));
    engine::createTableFile(MediaTablePath(base), MediaTableDef());
    engine::createTableFile(FilmTablePath(base), FilmTableDef());
    engine::createTableFile(base + QStringLiteral("DB/Pers.DB"), PersonTableDef());
    addMedium(base, QStringLiteral("VHS-SB"), 1, 240,
              {{"Casablanca", "", 98, false, false, ""}, {"Der dritte Mann", "", 104, false, false, ""}});
    const QDate today = QDate::currentDate();
    // This medium is lent, with dates relative to today (lent 9 days ago, due back in 5). Its
    // third film is a free area (Frei true).
    addMedium(base, QStringLiteral("VHS-SB"), 2, 360,
              {{"Metropolis", ">: Die Stadt der Zukunft", 148, true, false, "Fritz Lang"},
               {"Das Boot", "Director's Cut", 102, false, false, ""},
               {"FREIER BEREICH", "", 20, false, true, ""},
               {"Der Himmel über Berlin", "", 122, true, false, "Wim Wenders"},
               {"M", "Eine Stadt sucht einen Mörder", 105, true, false, ""}},
              QStringLiteral("Katrin Vogel"), today.addDays(-9), today.addDays(5));
    addMedium(base, QStringLiteral("DVD"), 1, 0, {{"Lola rennt", "", 81, false, false, ""}});

    // A cover picture for the film card's screenshot.
    {
        QImage cover(320, 200, QImage::Format_RGB32);
        QPainter p(&cover);
        QLinearGradient g(0, 0, 320, 200);
        g.setColorAt(0, QColor(40, 40, 90));
        g.setColorAt(1, QColor(210, 170, 60));
        p.fillRect(cover.rect(), g);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Serif"), 28, QFont::Bold));
        p.drawText(cover.rect(), Qt::AlignCenter, QStringLiteral("METROPOLIS"));
        p.end();
        engine::Table f;
        f.setTableName(FilmTablePath(base));
        f.open();
        // The key Medium;KassNr;FilmNr = VHS-SB, 2, 1 finds Metropolis; if it is not found, the
        // film stays without picture.
        if (f.locate(QStringLiteral("Medium;KassNr;FilmNr"), {QStringLiteral("VHS-SB"), 2, 1})) {
            f.edit();
            f.fieldByName(QStringLiteral("Grafik"))->setValue(platform::PictureLoader::fieldBytesFromImage(cover));
            f.fieldByName(QStringLiteral("Wertung"))->setAsInteger(5);
            f.fieldByName(QStringLiteral("Ton"))->setAsString(QStringLiteral("S"));
            f.fieldByName(QStringLiteral("Free2"))->setAsString(QStringLiteral("Kritiken/metropolis.pdf"));
            f.post();
        }
        f.close();
    }

    // Persons for the person card's screenshot.
    {
        engine::Table t;
        t.setTableName(base + QStringLiteral("DB/Pers.DB"));
        t.open();
        // Fritz Lang and Wim Wenders match the Free1 values of two films of medium 2.
        for (const char *name : {"Fritz Lang", "Wim Wenders", "Tom Tykwer"}) {
            t.append();
            t.fieldByName(QStringLiteral("Name"))->setAsString(QString::fromUtf8(name));
            t.fieldByName(QStringLiteral("MF"))->setAsString(QStringLiteral("M"));
            t.post();
        }
        // The row was appended just above, so the result of locate is not checked.
        t.locate(QStringLiteral("Name"), QStringLiteral("Fritz Lang"));
        t.edit();
        t.fieldByName(QStringLiteral("Free1"))->setAsString(QStringLiteral("5. Dezember 1890"));
        t.fieldByName(QStringLiteral("Free2"))->setAsString(QStringLiteral("Wien"));
        t.fieldByName(QStringLiteral("Memo"))->setAsString(QStringLiteral("Regisseur des Stummfilms und des frühen Tonfilms."));
        t.post();
        t.close();
    }

    auto *form = CreateForm<TMainform>();
    Mainform = form;
    OpenDatabaseTablesAtStart(base, base + QStringLiteral("DB/Pers"));
    form->SpBReadOnlyClick();
    // Selects medium VHS-SB 2, the lent one with five films, for the first screenshot.
    LocateMedium(form->DataSets(), QStringLiteral("VHS-SB"), 2, true);
    form->move(40, 40);
    form->show();
    // rc stays 1 if the event loop ends before the first screenshot is saved.
    int rc = 1;
    // Each step waits (1200 ms here, then 800 ms each) so windows are laid out and painted before
    // grab. The lambdas capture by reference, which holds because app.exec() keeps main's frame
    // alive until quit.
    QTimer::singleShot(1200, &app, [&] {
        const QPixmap shot = form->grab();
        // Only this step can set rc to 0; every later failed save sets it back to 1.
        rc = shot.save(QDir(out).filePath(QStringLiteral("main-window-card.png"))) ? 0 : 1;
        // The film card on the first film, its picture page showing.
        form->ShowFilmCard(1, true, false);
        WFilm->move(80, 80);
        WFilm->TabSet1->setCurrentIndex(2);
        QTimer::singleShot(800, &app, [&] {
            if (!WFilm->grab().save(QDir(out).filePath(QStringLiteral("film-card.png"))))
                rc = 1;
            // Its free fields, the second one a file link with its file-name edit.
            SetFilmFreeLabel(1, QStringLiteral("&Regie"));
            SetFilmFreeLabel(2, QStringLiteral("&Kritik"));
            // The file link is switched back off right after this grab.
            SetFilmFreeIsFileLink(2, true);
            WFilm->TabSet1->setCurrentIndex(0);
            if (!WFilm->grab().save(QDir(out).filePath(QStringLiteral("film-card-fields.png"))))
                rc = 1;
            SetFilmFreeIsFileLink(2, false);
            // The table view on its film page and the media list with two lines.
            ShowTableView(TTabForm::PageFilms)->move(60, 60);
            ShowListWindow(form->DataSource1, true, false)->SetTwoLines(true);
            WListe->move(100, 100);
            QTimer::singleShot(800, &app, [&] {
                if (!TabForm->grab().save(QDir(out).filePath(QStringLiteral("table-view.png")))
                    || !WListe->grab().save(QDir(out).filePath(QStringLiteral("list-window.png"))))
                    rc = 1;
                // Both windows are deleted once captured, before the person card opens.
                delete TabForm;
                delete WListe;
                // The person card with the person's films beside it.
                SetFilmFreeIsPerson(1, true);
                SetPersonFreeLabel(1, QStringLiteral("&Geboren"));
                SetPersonFreeLabel(2, QStringLiteral("Geburts&ort"));
                ShowPersonCard(*form, QStringLiteral("Fritz Lang"));
                WPers->move(120, 60);
                WPers->ShowPersonSidePanel(3);
                QTimer::singleShot(800, &app, [&] {
                    if (!WPers->grab().save(QDir(out).filePath(QStringLiteral("person-card.png"))))
                        rc = 1;
                    // The tables are closed before the event loop ends.
                    CloseDatabaseTables();
                    app.quit();
                });
            });
        });
    });
    // Fallback: quits after 15 s even if the chain of steps, about 3.6 s in all, never reaches its
    // end.
    QTimer::singleShot(15000, &app, [&] { app.quit(); });
    app.exec();
    // The form is deleted after the event loop returns, and before the temporary folder goes away.
    delete form;
    return rc;
}

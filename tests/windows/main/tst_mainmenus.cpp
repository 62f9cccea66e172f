// The main window's menus walked headless: every entry in order with its
// caption and key, enabled by the rules in each state of the window, and the
// entries whose command is there reaching it; the user's query menu; the
// password protection and the picture check on a real database; the card's
// keys; the film table under the card.
#include "windows/cardfixture.h"

#include "app/settings.h"
#include "data/upwarddoors.h"
#include "program/introbox.h"
#include "dbui/dbgrid.h"
#include "engine/query.h"
#include "engine/session.h"
#include "kit/help.h"
#include "kit/lockbutton.h"
#include "kit/pzlabel.h"
#include "kit/pzspeedbutton.h"
#include "kit/waitbox.h"
#include "platform/registry.h"
#include "windows/main/maincommands.h"
#include "windows/main/mainmenus.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>

// Receives what the program opens with the desktop.
using card::UrlRecorder;

// Drives the main window's menus and buttons through the card fixture, one test per slot. A test
// builds its window either bare with noDatabase() or over a database through the fixture's open.
// It then reads enabled states after firing aboutToShow, or triggers entries and checks what the
// scripted presenter recorded. Globals such as Mainform, FreeQueryMenu and the settings flags are
// shared between tests, so each test sets what it relies on.
class TestMainMenus : public QObject
{
    Q_OBJECT
    card::Fixture fx;
    // Help context numbers handed to the hook that init installs, in the order they were asked
    // for. init clears the list, so each test sees only its own requests.
    QList<int> helpAsked;

    // Builds the window without opening any database. The fixture's form pointer owns it, so a
    // later reset deletes it. Mainform is pointed at the same object so that code reaching the
    // global finds this window.
    TMainform &noDatabase()
    {
        fx.form.reset(CreateForm<TMainform>());
        Mainform = fx.form.get();
        return *fx.form;
    }
    // Looks an action up by object name through the window's Menus. This also finds entries that
    // have no visible drop-down of their own.
    QAction *entry(const char *name) { return fx.form->Menus->Entry(QLatin1String(name)); }
    QMenu *popup(const char *name) { return fx.form->findChild<QMenu *>(QLatin1String(name)); }
    // Refuses to fire an entry that is absent or disabled and names it in the failure. A QVERIFY2
    // failure returns only from this helper, so the calling test goes on running but is already
    // marked failed.
    void trigger(const char *name)
    {
        QAction *a = entry(name);
        QVERIFY2(a && a->isEnabled(), name);
        a->trigger();
    }
    // What a drop-down shows: caption and key of each visible entry, "—" for a
    // separator, submenus indented below their entry.
    static QStringList walk(QMenu *menu, int depth = 0)
    {
        // Lines are collected depth-first: an entry's own line comes before the lines of its
        // submenu. Depth 1 gives two spaces of indent, so a film entry under the card entry reads
        // "  Film &1 (Ctrl+1)".
        QStringList out;
        const QString indent(depth * 2, QLatin1Char(' '));
        for (QAction *a : menu->actions()) {
            // A hidden entry is skipped together with its whole submenu, which is why unused query
            // slots leave no trace.
            if (!a->isVisible())
                continue;
            if (a->isSeparator()) {
                out << indent + QStringLiteral("—");
                continue;
            }
            QString line = indent + a->text();
            // The key is written in QKeySequence's portable text form, e.g. "F12" or "Ctrl+1".
            if (!a->shortcut().isEmpty())
                line += QStringLiteral(" (") + a->shortcut().toString() + QLatin1Char(')');
            out << line;
            // Recursion happens after the entry's own line, keeping a submenu directly under its
            // parent.
            if (a->menu())
                out << walk(a->menu(), depth + 1);
        }
        return out;
    }
    // The names of the enabled entries, in walking order.
    static QStringList enabled(QMenu *menu)
    {
        // Collects object names, not captions, so the result stays stable when captions carry '&'
        // mnemonics.
        QStringList out;
        for (QAction *a : menu->actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            // The entry's own state is checked first; its children are visited regardless of
            // whether the parent is enabled.
            if (a->isEnabled())
                out << a->objectName();
            // Because recursion does not depend on the parent's state, an enabled child of a
            // disabled submenu still shows up in the list.
            if (a->menu())
                out << enabled(a->menu());
        }
        return out;
    }
    // Lists the enabled entries of one drop-down after letting its rules run. Without the emitted
    // signal, the states would be whatever the last drop-down or state change left behind.
    QStringList enabledIn(const char *popupName)
    {
        QMenu *m = popup(popupName);
        emit m->aboutToShow(); // the rules run as the menu drops down
        return enabled(m);
    }
    // Checks the twelve speed buttons of the toolbar and the second row in a fixed order. The
    // result is comparable as a plain list.
    QStringList enabledButtons()
    {
        QStringList out;
        for (const char *n : {"TBDatei", "TBAnsicht", "TBDruck", "TBEinstellungen", "TBSuche", "TBHilfe", "SpBQuerySub",
                              "SpBLists", "SpBLocateSN", "SpBWeb", "SpBHelp", "SPBHelpIdx"})
            if (fx.child<TPZSpeedButton>(n)->isEnabled())
                out << QLatin1String(n);
        return out;
    }

    // Settings entries that are enabled with or without a database, in walking order. A
    // function-local static is built once and shared by all tests. databaseReadOnlyAndEditing
    // splits it after its fourth name to insert the entries that only editing enables.
    static const QStringList &settingsEnabledAlways()
    {
        static const QStringList l{QStringLiteral("SchriftartEtikettenText1"), QStringLiteral("SchriftartNummernEtikett1"),
                                   QStringLiteral("ErweiterteDruckoptionen1"), QStringLiteral("FuSymbolGrafik1"), QStringLiteral("Restspielzeitberechnung1"), QStringLiteral("Filme1bis5bercksichtigen1"),
                                   QStringLiteral("AlleFilmebercksichtigen1"), QStringLiteral("RestHilfe1"),
                                   QStringLiteral("Zhlwerksmodus1"), QStringLiteral("ATTSZhlwerk1"),
                                   QStringLiteral("KumulativSPLP1"), QStringLiteral("ZhlHilfe1"),
                                   QStringLiteral("Men_dvd_kk_nur1film"), QStringLiteral("Verleiheinstellungen1"),
                                   QStringLiteral("SelbstklebeEtiketteneinrichten1"), QStringLiteral("VerwaltungEtikettgedruckt1"),
                                   QStringLiteral("EinstellungenListenDruck1"), QStringLiteral("EinstellungenAnhangDruck1"),
                                   QStringLiteral("Drucker2"), QStringLiteral("OnlineUpdateprfung1")};
        // Returned by reference; the list lives as long as the program.
        return l;
    }
    // Help entries, which are enabled in every window state these tests reach.
    static const QStringList &helpEnabled()
    {
        static const QStringList l{QStringLiteral("HauptfensterHilfe1"), QStringLiteral("WasistNeu1"),
                                   QStringLiteral("BekannteProbleme1"), QStringLiteral("HilfezurHilfe1"),
                                   QStringLiteral("Inhalt1"), QStringLiteral("BeschriftenPDF1"),
                                   QStringLiteral("TarvoHomepage1"), QStringLiteral("TarvoFORUM1"), QStringLiteral("TippdesTages1"),
                                   QStringLiteral("About1")};
        // Returned by reference; the list lives as long as the program.
        return l;
    }

    // Encodes a small 8×6 red image as PNG in memory. It serves as a picture that the
    // invalid-picture check must keep unchanged.
    QByteArray pngBytes()
    {
        // RGB32 has no alpha, so the fill is fully opaque and the encoding is deterministic for
        // each run.
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray b;
        // The buffer writes straight into b, so the returned array holds the whole PNG once save
        // returns.
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return b;
    }
    // Writes raw bytes into the Grafik field of one record through its own table, before the
    // window opens that file. The key is a semicolon-separated field list and value must hold a
    // list with one value per key field.
    void setPicture(const QString &path, const QString &key, const QVariant &value, const QByteArray &bytes)
    {
        engine::Table t;
        t.setTableName(path);
        t.open();
        // A record that cannot be located fails the test here and leaves the helper before
        // anything is edited.
        QVERIFY(t.locate(key, value.toList()));
        t.edit();
        // Bytes are stored as given, valid or not, so broken pictures can be planted for the
        // check.
        t.fieldByName(QStringLiteral("Grafik"))->setAsBytes(bytes);
        t.post();
        t.close();
    }
    // Appends one record to the person table below the fixture's database base path.
    void addPerson(const QString &name, const QByteArray &picture)
    {
        engine::Table t;
        t.setTableName(fx.base + QStringLiteral("DB/Pers.DB"));
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("Name"))->setAsString(name);
        // An empty array leaves Grafik untouched, giving a person with no picture at all rather
        // than an empty one.
        if (!picture.isEmpty())
            t.fieldByName(QStringLiteral("Grafik"))->setAsBytes(picture);
        t.post();
        t.close();
    }
    // Closes every table and drops the session's stored passwords, so the reopen has to ask for a
    // password again if a table is protected. Returns whether opening succeeded. The person path
    // is passed without an extension, unlike the .DB paths used elsewhere.
    bool reopenDatabase()
    {
        CloseDatabaseTables();
        engine::Session::instance().removeAllPasswords();
        return OpenDatabaseTablesAtStart(fx.base, fx.base + QStringLiteral("DB/Pers"));
    }

private slots:
    // Each test gets a fresh fixture and an empty help log.
    void init()
    {
        fx.setUp();
        helpAsked.clear();
        // Help requests are redirected to the log, so no help viewer opens and the context numbers
        // can be compared.
        kit::setHelpHook([this](int c) { helpAsked << c; });
    }
    // The hook is removed before teardown so that nothing torn down can still append to this
    // object's list.
    void cleanup()
    {
        kit::setHelpHook({});
        fx.tearDown();
        // Passwords entered in one test would otherwise open protected tables silently in the
        // next.
        engine::Session::instance().removeAllPasswords();
    }

    // Compares the full visible structure of every drop-down and popup with literal caption lists.
    // Captions keep their '&' mnemonics. "&&" in the help menu is Qt's escape for a literal
    // ampersand.
    void everyEntryInItsOrderWithCaptionAndKey()
    {
        TMainform &m = noDatabase();
        const QList<std::pair<const char *, QString>> buttons{
            {"TBDatei", QStringLiteral("&Datei")},       {"TBAnsicht", QStringLiteral("&Ansicht")},
            {"TBDruck", QStringLiteral("D&ruck")},       {"TBEinstellungen", QStringLiteral("&Einstellungen")},
            {"TBSuche", QStringLiteral("&Suche")},       {"TBHilfe", QStringLiteral("&Hilfe")}};
        // Each toolbar button's caption must match its drop-down's name, mnemonic included.
        for (const auto &[name, caption] : buttons)
            QCOMPARE(fx.child<TPZSpeedButton>(name)->Caption(), caption);
        // The file button opens the file drop-down as its popup rather than running a command of
        // its own.
        QCOMPARE(fx.child<TPZSpeedButton>("TBDatei")->PopupMenu(), m.Component<QMenu>("PopupDatei"));

        // Without a database the file menu still shows every entry; only the enabled state
        // differs.
        QCOMPARE(walk(m.Component<QMenu>("PopupDatei")),
                 QStringList({"&Neu ...", "Ö&ffnen ...", "&Personenkartei", "  Auswählen / Öffnen...",
                              "  Importieren...", "—", "&Datensicherung...", "Alle Daten speichern!", "Packen...",
                              "Ungültige Grafiken löschen! ...", "Passwortschutz...", "—",
                              "&Editieren (Bearbeiten) (F12)", "—", "&Information", "—", "&Beenden"}));
        QCOMPARE(walk(m.Component<QMenu>("PopupAnsicht")),
                 QStringList({"&Personen-Karteikarte (F8)", "Film-&Karteikarte (F7)", "  Film &1 (Ctrl+1)",
                              "  Film &2 (Ctrl+2)", "  Film &3 (Ctrl+3)", "  Film &4 (Ctrl+4)", "  Film &5 (Ctrl+5)",
                              "&Anhänge", "  Film &1", "  Film &2", "  Film &3", "  Film &4", "  Film &5",
                              "  &Medium (F6)", "—", "&Tabellen", "  &Medientabelle", "  &Filmtabelle",
                              "  &Personentabelle", "&Listen", "  &Medienliste", "  &Filmliste", "  &Etikettenliste",
                              "—", "Etiketten-&Vorschau", "—", "&Filtern nach Aufnahmelänge..."}));
        QCOMPARE(walk(m.Component<QMenu>("PopupDruck")),
                 QStringList({"&Etikett(en) drucken...", "&Medien-Liste drucken ...", "&Film-Liste drucken ...", "—",
                              "&Drucker..."}));
        QCOMPARE(walk(m.Component<QMenu>("PopupEinstellungen")),
                 QStringList({"&Schriftart Etiketten-Text",
                              "Schriftart &Nummern-Etikett",
                              "&Erweiterte Druckoptionen (Etiketten)",
                              "Fuß-Symbol-&Grafik (Etiketten)",
                              "—",
                              "&Kategorien definieren",
                              "An&hänge / Personen-Kartei einrichten",
                              "  &Film-Anhang",
                              "  &Medien-Anhang",
                              "  &Personen-Kartei",
                              "—",
                              "Numerierungs-Modus",
                              "  Separate Numerierung für jeden Medientyp",
                              "  Durchgehende Numerierung für alle Medien",
                              "  —",
                              "  &Hilfe...",
                              "&Restspielzeitberechnung",
                              "  Filme 1 bis 5 berücksichtigen",
                              "  Alle Filme berücksichtigen",
                              "  —",
                              "  Hilfe...",
                              "&Zählwerksmodus (f. Bandpositions-Angaben)",
                              "  ATTS-Zählwerk",
                              "  &Kumulativ SP+LP",
                              "  —",
                              "  &Hilfe...",
                              "Nur &1 Film auf DVD oder Kaufkassette",
                              "&Verleiheinstellungen",
                              "—",
                              "(Selbstklebe)-Etiketten einrichten",
                              "Verwaltung des \"Etikett gedruckt\"-Feldes",
                              "Einstellungen für &Listen-/Tabellen-Druck",
                              "Einstellungen für &Anhang-Druck",
                              "&Drucker",
                              "—",
                              "Online-Updateprüfung"}));
        // No query slot is used yet: neither slots nor their separator show.
        QCOMPARE(walk(m.Component<QMenu>("PopupSuche")),
                 QStringList({"Medium-&Nr lokalisieren ...", "Medium zur eingelegten &CD/DVD lokalisieren (F9)", "—",
                              "Suche &Film (Lokalisieren) ...", "Suche Film(e) (&Abfrage) ...", "&Kategorie-Suche...",
                              "&Wertungs-Suche...", "&Verliehene Medien...", "Medien ohne ge&druckte Etiketten...",
                              "—", "&Eigene Abfragen", "  &Neuer Menüpunkt...", "  Menüpunkt &löschen",
                              "&Gespeicherte Abfrage ausführen...", "—", "Abfrage definieren (S&QL)...",
                              "Abfrage definieren (&tabellarisch)...", "—", "Internet-Suche... (F10)"}));
        QCOMPARE(walk(m.Component<QMenu>("PopupHilfe")),
                 QStringList({"&Hauptfenster-Hilfe", "&Was ist neu?", "Bekannte &Probleme", "Hilfe &zur Hilfe",
                              "&Inhalt", "—", "Beschriften von CDs && DVDs (PDF)", "—", "Tarvo-Homepage (Internet)",
                              "Tarvo-FORUM (Internet)", "—", "&Tipp des Tages", "—", "&About"}));
        // The query button's own popup holds three entries and, while no slot is used, no
        // separator.
        QCOMPARE(walk(m.Menus->PopupMenuQuery),
                 QStringList({"Gespeicherte Abfrage ausführen...", "SQL-Abfragetext erstellen...",
                              "Abfrage tabellarisch definieren..."}));
        QCOMPARE(walk(m.Menus->PopupMenuLists), QStringList({"&Medienliste", "&Filmliste", "&Etikettenliste"}));
        // Both second-row buttons hand out the same menu objects that walk() just read.
        QCOMPARE(m.Menus->SpBQuerySub->PopupMenu(), m.Menus->PopupMenuQuery);
        QCOMPARE(m.Menus->SpBLists->PopupMenu(), m.Menus->PopupMenuLists);
        // The form's own members are the entries.
        QCOMPARE(m.Component<QAction>("MenEditieren"), entry("MenEditieren"));
        QCOMPARE(m.Component<QAction>("MenBeenden"), entry("MenBeenden"));
        QVERIFY(m.Component<QAction>("MenEditieren")->isCheckable());
    }

    // Maps each second-row control into the window's coordinates and checks two things. Every
    // control ends inside the window's width. No two controls intersect: nine controls give 36
    // pairs.
    void secondRowControlsDoNotOverlap()
    {
        TMainform &m = noDatabase();
        QList<QWidget *> row;
        for (const char *n : {"DBNavigator1", "SpBQuerySub", "SpBLists", "SpBLocateSN", "SpBWeb", "LabSchnellSuche",
                              "EditSchnellsuche", "SpBHelp", "SPBHelpIdx"}) {
            // A control that cannot be found fails with its name, before any geometry is read from
            // a null pointer.
            auto *w = m.findChild<QWidget *>(QLatin1String(n));
            QVERIFY2(w, n);
            row << w;
        }
        // mapTo walks up the parent chain to the window, so nesting inside panels does not shift
        // the comparison.
        auto onForm = [&m](QWidget *w) { return QRect(w->mapTo(&m, QPoint(0, 0)), w->size()); };
        for (int i = 0; i < row.size(); ++i) {
            // QRect::right() is x + width − 1, so "< width" means the last pixel column is still
            // on the window.
            QVERIFY2(onForm(row[i]).right() < m.width(), qPrintable(row[i]->objectName()));
            for (int j = i + 1; j < row.size(); ++j)
                QVERIFY2(!onForm(row[i]).intersects(onForm(row[j])),
                         qPrintable(row[i]->objectName() + QStringLiteral(" / ") + row[j]->objectName()));
        }
    }

    // Only the entries that make sense without an open database may be enabled: new, open, backup
    // and quit, the settings and help lists, and one query entry.
    void withoutDatabase()
    {
        noDatabase();
        // Even the edit and info entries stay off here; they appear only once tables are open.
        QCOMPARE(enabledIn("PopupDatei"), QStringList({"Neu1", "ffnen1", "Datensicherung1", "MenBeenden"}));
        QCOMPARE(enabledIn("PopupAnsicht"), QStringList());
        QCOMPARE(enabledIn("PopupDruck"), QStringList());
        QCOMPARE(enabledIn("PopupEinstellungen"), settingsEnabledAlways());
        // "&Neuer Menüpunkt..." sits in the disabled "&Eigene Abfragen".
        QCOMPARE(enabledIn("PopupSuche"), QStringList{"NeuerMenpunkt1"});
        QCOMPARE(enabledIn("PopupHilfe"), helpEnabled());
        QCOMPARE(enabledIn("PopupMenuQuery"), QStringList());
        // Buttons whose drop-downs would be entirely disabled stay off themselves, as do the
        // second-row buttons that need a database.
        QCOMPARE(enabledButtons(),
                 QStringList({"TBDatei", "TBEinstellungen", "TBHilfe", "SpBHelp", "SPBHelpIdx"}));
    }

    // First with the database open read-only, then after the fixture's unlock, then after closing
    // the tables. Each stage re-runs the drop-down rules through enabledIn.
    void databaseReadOnlyAndEditing()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.open();
        // Read-only adds the password, edit and info entries, but none of the ones that change
        // data.
        QCOMPARE(enabledIn("PopupDatei"), QStringList({"Neu1", "ffnen1", "Datensicherung1", "Passwortschutz1", "MenEditieren", "MenInfo", "MenBeenden"}));
        // The film card's, the attachment window's and the labels' entries are wired.
        QCOMPARE(enabledIn("PopupAnsicht"),
                 QStringList({"PersonenKarteikarte1", "FilmKarteikarte1", "FilmKarte1", "FilmKarte2", "FilmKarte3",
                              "FilmKarte4", "FilmKarte5", "Anhnge1", "AnhFilm1", "AnhFilm2", "AnhFilm3", "AnhFilm4", "AnhFilm5",
                              "AnhMedium1", "Tabellen1", "Medientabelle1", "Filmtabelle1", "Personentabelle1", "Listen1",
                              "Medienliste1", "Filmliste1", "Etikettenliste1", "EtikettenVorschau1", "FilternnachRestspielzeit1"}));
        QCOMPARE(enabledIn("PopupDruck"),
                 QStringList({"Etikettendrucken1", "MedienListedrucken1", "FilmListedrucken1", "Drucker1"}));
        QCOMPARE(enabledIn("PopupEinstellungen"), settingsEnabledAlways());
        QCOMPARE(enabledIn("PopupSuche"), QStringList({"MediumNrLokalisieren1", "MediumzureingelegtenCDDVD1",
                                                       "SucheFilmLokalisieren1", "SucheFilmeAbfrage1", "KategorieSuche1",
                                                       "WertungsSuche1", "VerlieheneMedien1", "Medienohnegedruckte1",
                                                       "EigeneAbfragen1", "NeuerMenpunkt1", "GespeicherteAbfrage1",
                                                       "AbfragedefinierenSQL1", "Abfragedefinierentabellarisch1",
                                                       "InternetSuche1"}));
        QCOMPARE(enabledIn("PopupHilfe"), helpEnabled());
        QCOMPARE(enabledIn("PopupMenuLists"), QStringList({"ListsMedienliste1", "ListsFilmliste1", "ListsEtikettenliste1"}));
        QCOMPARE(enabledButtons(), QStringList({"TBDatei", "TBAnsicht", "TBDruck", "TBEinstellungen", "TBSuche",
                                                "TBHilfe", "SpBQuerySub", "SpBLists", "SpBLocateSN", "SpBWeb", "SpBHelp", "SPBHelpIdx"}));
        // The edit entry mirrors the read-only state of the tables: unchecked while locked.
        QVERIFY(!entry("MenEditieren")->isChecked());

        // After unlocking, the data-changing file entries appear and the edit entry becomes
        // checked.
        fx.unlock();
        QCOMPARE(enabledIn("PopupDatei"),
                 QStringList({"Neu1", "ffnen1", "Personenkartei1", "Auswhlenffnen1", "Importieren1", "Datensicherung1",
                              "Flush1", "Packen1", "UngltigeGrafikenlschen1", "Passwortschutz1", "MenEditieren", "MenInfo",
                              "MenBeenden"}));
        QVERIFY(entry("MenEditieren")->isChecked());
        // The label font and symbol entries come first.
        QCOMPARE(enabledIn("PopupEinstellungen"),
                 settingsEnabledAlways().mid(0, 4)
                     + QStringList({"Kategoriendefinieren1", "AnhngePersonenKarteieinrichten1", "FilmAnhang1",
                                    "MedienAnhang1", "PersonenKartei1", "NumerierungsModus1", "MenNumProMedTyp",
                                    "MenNumAlleMedien", "NumHilfe1"})
                     + settingsEnabledAlways().mid(4));

        // Closing the database switches everything that needs one off again.
        CloseDatabaseTables();
        // After CloseDatabaseTables the button row falls back to exactly the no-database set from
        // withoutDatabase.
        QCOMPARE(enabledButtons(), QStringList({"TBDatei", "TBEinstellungen", "TBHilfe", "SpBHelp", "SPBHelpIdx"}));
    }

    // Attaches empty commands to the entries listed below, so that only the enable rules decide
    // their state. It then checks those rules on two media kinds and both values of
    // dvd_kk_nur1film.
    void wiredTargetsFollowTheRules()
    {
        fx.addMedium(QStringLiteral("VHS-KK"), 1, 0, {{1, QStringLiteral("Alien")}});
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        for (const char *n : {"Auswhlenffnen1", "Kategoriendefinieren1", "FilmAnhang1", "AnhFilm1", "AnhFilm2",
                              "AnhFilm3", "AnhFilm4", "AnhFilm5", "AnhMedium1", "Drucker1", "Medienliste1"})
            m.Menus->Wire(QLatin1String(n), [] {});
        QVERIFY(fx.locate(QStringLiteral("VHS-KK"), 1));
        const QStringList filmCards{"PersonenKarteikarte1", "FilmKarteikarte1", "FilmKarte1", "FilmKarte2", "FilmKarte3", "FilmKarte4",
                                    "FilmKarte5"};
        // With the VHS-KK medium located and dvd_kk_nur1film on, AnhFilm1 is the only film
        // attachment entry enabled.
        const QStringList one = filmCards + QStringList{"Anhnge1", "AnhFilm1", "AnhMedium1", "Tabellen1", "Medientabelle1",
                              "Filmtabelle1", "Personentabelle1", "Listen1", "Medienliste1", "Filmliste1",
                              "Etikettenliste1", "EtikettenVorschau1", "FilternnachRestspielzeit1"};
        QCOMPARE(enabledIn("PopupAnsicht"), one);
        QCOMPARE(enabledIn("PopupDruck"),
                 QStringList({"Etikettendrucken1", "MedienListedrucken1", "FilmListedrucken1", "Drucker1"}));
        QVERIFY(enabledIn("PopupEinstellungen").contains(QStringLiteral("Drucker2")));
        QCOMPARE(enabledIn("PopupMenuLists"), QStringList({"ListsMedienliste1", "ListsFilmliste1", "ListsEtikettenliste1"}));
        // Wired but still off while read-only: the person card file and category entries also need
        // editing.
        QVERIFY(!enabledIn("PopupDatei").contains(QStringLiteral("Personenkartei1")));
        QVERIFY(!enabledIn("PopupEinstellungen").contains(QStringLiteral("Kategoriendefinieren1")));
        // With the flag off the same VHS-KK medium enables all five film attachment entries.
        dvd_kk_nur1film = false;
        const QStringList all = filmCards + QStringList{"Anhnge1",    "AnhFilm1", "AnhFilm2",     "AnhFilm3", "AnhFilm4",
                              "AnhFilm5",   "AnhMedium1", "Tabellen1", "Medientabelle1", "Filmtabelle1",
                              "Personentabelle1", "Listen1", "Medienliste1", "Filmliste1", "Etikettenliste1",
                              "EtikettenVorschau1", "FilternnachRestspielzeit1"};
        QCOMPARE(enabledIn("PopupAnsicht"), all);
        dvd_kk_nur1film = true;
        // A VHS-SB medium enables all five even with the flag on, so the flag limits only the
        // VHS-KK case here.
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 1));
        QCOMPARE(enabledIn("PopupAnsicht"), all);

        // Unlocking turns the wired editing entries on in both the file and the settings
        // drop-downs.
        fx.unlock();
        const QStringList datei = enabledIn("PopupDatei");
        QVERIFY(datei.contains(QStringLiteral("Personenkartei1")) && datei.contains(QStringLiteral("Auswhlenffnen1")));
        QVERIFY(datei.contains(QStringLiteral("Importieren1")));
        const QStringList settings = enabledIn("PopupEinstellungen");
        for (const char *n : {"Kategoriendefinieren1", "AnhngePersonenKarteieinrichten1", "FilmAnhang1"})
            QVERIFY2(settings.contains(QLatin1String(n)), n);
        QVERIFY(settings.contains(QStringLiteral("MedienAnhang1")));
    }

    // Fires entries one after another and checks what each one reached: the box kind, caption or
    // object name the presenter recorded, the help contexts, table state and the numbering mode.
    void entriesReachTheirCommands()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        // Clearing first makes last() and the shown count refer only to boxes raised in this test.
        p.clear();
        trigger("Neu1");
        QCOMPARE(p.last().kind, QStringLiteral("FileDialog"));
        QCOMPARE(p.last().caption, QStringLiteral("Neue Datenbank"));
        trigger("ffnen1");
        QCOMPARE(p.last().caption, QStringLiteral("Datei öffnen"));
        trigger("Passwortschutz1");
        QCOMPARE(p.last().caption, QStringLiteral("ACHTUNG!!!!!"));
        trigger("FilternnachRestspielzeit1"); // the filter dialog, unanswered: Cancel
        QCOMPARE(p.last().objectName, QStringLiteral("DFilter"));
        // The filter dialog went unanswered, and Table1 must not end up filtered by it.
        QVERIFY(!m.Table1->filtered());
        // The locate-by-number entry is checked only by the count of boxes it raises, exactly one.
        const int before = p.shown().size();
        trigger("MediumNrLokalisieren1");
        QCOMPARE(p.shown().size(), before + 1);
        InstallIntroboxDoor(); // as the program does at start
        trigger("About1");
        QCOMPARE(p.last().kind, QStringLiteral("TIntrobox"));

        // Triggering the checkable edit entry unlocks the tables, which the later editing-only
        // entries need.
        trigger("MenEditieren");
        QVERIFY(!m.Table1->readOnly());
        for (const char *n : {"HauptfensterHilfe1", "WasistNeu1", "BekannteProbleme1", "HilfezurHilfe1", "Inhalt1",
                              "NumHilfe1", "RestHilfe1", "ZhlHilfe1"})
            trigger(n);
        emit m.Menus->SpBHelp->Click();
        emit m.Menus->SPBHelpIdx->Click();
        // One number per request in trigger order, eight entries then two buttons. Inhalt1 and
        // SPBHelpIdx send 0, and SpBHelp sends 10, the same context as HauptfensterHilfe1.
        QCOMPARE(helpAsked, QList<int>({10, 11, 12, 13, 0, 20, 21, 22, 10, 0}));
        trigger("Packen1");
        // Packing opens its own dialog kind, not a message box.
        QCOMPARE(p.last().kind, QStringLiteral("TDPack"));
        trigger("UngltigeGrafikenlschen1");
        QCOMPARE(p.last().caption, QStringLiteral("Löschen ungültiger Grafiken!"));
        // The invalid-picture warning offers two buttons.
        QCOMPARE(p.last().buttons.size(), 2);
        trigger("Flush1");
        QCOMPARE(p.unscripted(), p.shown().size()); // every box above went unanswered: nothing else asked

        // The two numbering entries act as a pair: each sets the mode on Records and leaves
        // exactly one of them checked.
        trigger("MenNumAlleMedien");
        QCOMPARE(m.Records->numberingMode(), NumberingMode::AcrossAll);
        QVERIFY(entry("MenNumAlleMedien")->isChecked() && !entry("MenNumProMedTyp")->isChecked());
        trigger("MenNumProMedTyp");
        QCOMPARE(m.Records->numberingMode(), NumberingMode::PerKind);
        QVERIFY(!entry("MenNumAlleMedien")->isChecked() && entry("MenNumProMedTyp")->isChecked());

        // Shown first, so the window no longer being visible proves that the quit entry closed it.
        m.show();
        trigger("MenBeenden");
        QVERIFY(!m.isVisible());
        // Quitting also closed the tables, not only the window.
        QVERIFY(!m.Table1->active());
    }

    // Sets the settings globals directly and rebuilds the card, then triggers the check-pair
    // entries. It checks the globals, the card, the check marks and the values written under the
    // program's settings key.
    void checkPairsAreSavedSettings()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, card::numberedFilms(5, 30));
        TMainform &m = fx.open();
        fx.unlock();
        bRest1bis4 = true;
        ATTS = false;
        // Rebuilds the card from the globals just set, so the push-down button reflects bRest1bis4
        // = true.
        m.ShowMediumFilms();
        emit m.Component<QMenu>("PopupEinstellungen")->aboutToShow();
        QVERIFY(entry("Filme1bis5bercksichtigen1")->isChecked() && !entry("AlleFilmebercksichtigen1")->isChecked());
        QVERIFY(!entry("ATTSZhlwerk1")->isChecked() && entry("KumulativSPLP1")->isChecked());
        // With the rest computed over films 1 to 5, the card shows SpB5PushDown for the five-film
        // medium.
        QVERIFY(m.Component<TPZSpeedButton>("SpB5PushDown")->isVisibleTo(m.Component<QWidget>("PanelKrt")));

        trigger("AlleFilmebercksichtigen1");
        // The entry updates both the global and the record handler's own copy.
        QVERIFY(!bRest1bis4 && !m.Records->rest1to5);
        QVERIFY(!entry("Filme1bis5bercksichtigen1")->isChecked() && entry("AlleFilmebercksichtigen1")->isChecked());
        QVERIFY(!m.Component<TPZSpeedButton>("SpB5PushDown")->isVisibleTo(m.Component<QWidget>("PanelKrt"))); // the card follows at once
        trigger("ATTSZhlwerk1");
        QVERIFY(ATTS);
        QVERIFY(entry("ATTSZhlwerk1")->isChecked() && !entry("KumulativSPLP1")->isChecked());
        // Opened after the triggers and read again later without reopening; this shows that each
        // trigger writes at once rather than on exit.
        platform::Registry r;
        QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), false));
        // bRest1bis4 is stored as a one-byte binary value, 0 for off and 1 for on, while ATTS is
        // stored as a boolean.
        QCOMPARE(r.readBinary(QStringLiteral("bRest1bis4")), QByteArray(1, '\0'));
        QVERIFY(r.readBool(QStringLiteral("ATTS")));
        trigger("Filme1bis5bercksichtigen1");
        trigger("KumulativSPLP1");
        QVERIFY(bRest1bis4 && !ATTS);
        QCOMPARE(r.readBinary(QStringLiteral("bRest1bis4")), QByteArray(1, '\1'));
        QVERIFY(!r.readBool(QStringLiteral("ATTS")));

        // The one-film entry shows the setting.
        dvd_kk_nur1film = false;
        // Check marks are set from the global only when the drop-down's rules run, hence the emit
        // after each change.
        emit m.Component<QMenu>("PopupEinstellungen")->aboutToShow();
        QVERIFY(!entry("Men_dvd_kk_nur1film")->isChecked());
        dvd_kk_nur1film = true;
        emit m.Component<QMenu>("PopupEinstellungen")->aboutToShow();
        QVERIFY(entry("Men_dvd_kk_nur1film")->isChecked());
        // The entry runs the card's switch of the rule.
        const bool before = m.Records->dvdKkNur1Film;
        trigger("Men_dvd_kk_nur1film");
        QCOMPARE(m.Records->dvdKkNur1Film, !before);
    }

    // Drives the five user query slots through a fake stored-query dialog. It fills, runs, deletes
    // and refills slots, then checks that a new window reads them back from the settings.
    void querySlots()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        // Names fed in order to successive dialog calls. Captions drop the folder and a
        // case-insensitive ".sql" ending: "Doku.sQl" gives "Doku". "Neu.sql.txt" and "Serien" stay
        // as written.
        QStringList files{"/home/u/Abfragen/Krimis.sql", "Alle Filme.SQL", "Neu.sql.txt", "Serien", "Doku.sQl"};
        int asked = 0;
        // Each call takes the file at the current count and SQL numbered by the new count. The
        // first call yields "Krimis.sql" with FilmNr = 1.
        m.Menus->ExecStoredQueryDialog = [&](QString &file, QString &sql) {
            file = files.value(asked);
            sql = QStringLiteral("SELECT * FROM Film WHERE FilmNr = %1").arg(++asked);
            return true;
        };
        // With no slot in use, both separators are hidden and the delete entry is disabled.
        m.Menus->ShowFreeQueryMenu();
        QVERIFY(!entry("FreeQuerySep")->isVisible() && !entry("FreeQueryPopSep")->isVisible());
        QVERIFY(!entry("Menpunktlschen1")->isEnabled());
        trigger("NeuerMenpunkt1");
        QCOMPARE(FreeQueryMenu[0].Caption, QStringLiteral("Krimis"));
        QVERIFY(FreeQueryMenu[0].Enabled);
        // A used slot adds its entry and separator above the fixed entries, and a delete entry of
        // the same caption under "Menüpunkt &löschen".
        QCOMPARE(walk(m.Menus->Submenu(QStringLiteral("EigeneAbfragen1"))),
                 QStringList({"Krimis", "—", "&Neuer Menüpunkt...", "Menüpunkt &löschen", "  Krimis"}));
        QCOMPARE(walk(m.Menus->PopupMenuQuery),
                 QStringList({"Krimis", "—", "Gespeicherte Abfrage ausführen...", "SQL-Abfragetext erstellen...",
                              "Abfrage tabellarisch definieren..."}));
        QVERIFY(entry("Menpunktlschen1")->isEnabled());
        // Without the query runner the slots cannot run.
        m.Menus->RunQuerySQL = nullptr;
        m.Menus->ShowFreeQueryMenu();
        QVERIFY(!entry("FreeQueryMen1")->isEnabled() && !entry("FreeQueryPop1")->isEnabled());
        QStringList ran;
        m.Menus->RunQuerySQL = [&](const QString &sql) { ran << sql; };
        m.Menus->ShowFreeQueryMenu();
        // The menu entry and the popup entry of slot 1 run the same stored SQL, so both runs
        // record FilmNr = 1.
        trigger("FreeQueryMen1");
        trigger("FreeQueryPop1");
        QCOMPARE(ran, QStringList({"SELECT * FROM Film WHERE FilmNr = 1", "SELECT * FROM Film WHERE FilmNr = 1"}));

        // Four more calls fill slots 1 to 4 with FilmNr 2 to 5. After that, NeuerMenpunkt1 is off
        // because all five slots are used.
        for (int i = 0; i < 4; ++i)
            trigger("NeuerMenpunkt1");
        QCOMPARE(FreeQueryMenu[1].Caption, QStringLiteral("Alle Filme"));
        QCOMPARE(FreeQueryMenu[2].Caption, QStringLiteral("Neu.sql.txt"));
        QCOMPARE(FreeQueryMenu[3].Caption, QStringLiteral("Serien"));
        QCOMPARE(FreeQueryMenu[4].Caption, QStringLiteral("Doku"));
        QVERIFY(!entry("NeuerMenpunkt1")->isEnabled());

        // Deleting slot 2 (index 1) marks it unused and hides its menu, popup and delete entries;
        // a new entry is possible again.
        trigger("FreeQueryDel2");
        QVERIFY(!FreeQueryMenu[1].Enabled);
        QVERIFY(!entry("FreeQueryMen2")->isVisible() && !entry("FreeQueryPop2")->isVisible()
                && !entry("FreeQueryDel2")->isVisible());
        QVERIFY(entry("NeuerMenpunkt1")->isEnabled());
        // The sixth dialog call yields "Western.sql" with FilmNr = 6. It lands in the freed index
        // 1, not at the end.
        files << QStringLiteral("Western.sql");
        trigger("NeuerMenpunkt1");
        QCOMPARE(FreeQueryMenu[1].Caption, QStringLiteral("Western"));
        QCOMPARE(FreeQueryMenu[1].SQL, QStringLiteral("SELECT * FROM Film WHERE FilmNr = 6"));
        // Leaves only index 1 ("Western") and index 4 ("Doku") in use.
        for (const char *n : {"FreeQueryDel1", "FreeQueryDel3", "FreeQueryDel4"})
            trigger(n);

        // A new start reads the slots back from the settings.
        fx.form.reset();
        // The global slot array is wiped, so whatever the new window shows must have come from
        // LoadFreeQueryMenu.
        for (auto &e : FreeQueryMenu)
            e = TFreeQueryMenuEntry();
        TMainform &again = fx.open();
        LoadFreeQueryMenu();
        again.Menus->ShowFreeQueryMenu();
        // Order follows slot index, Western at 1 before Doku at 4, with matching delete entries
        // below.
        QCOMPARE(walk(again.Menus->Submenu(QStringLiteral("EigeneAbfragen1"))),
                 QStringList({"Western", "Doku", "—", "&Neuer Menüpunkt...", "Menüpunkt &löschen", "  Western",
                              "  Doku"}));
        QCOMPARE(FreeQueryMenu[4].SQL, QStringLiteral("SELECT * FROM Film WHERE FilmNr = 5"));
        QVERIFY(!FreeQueryMenu[0].Enabled && !FreeQueryMenu[2].Enabled && !FreeQueryMenu[3].Enabled);
    }

    // Protects the database with a password, reopens it with and without the password, then
    // removes the protection with an empty password. Each step checks the order and text of the
    // boxes.
    void passwordProtectionRoundTrip()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("Alien")}});
        addPerson(QStringLiteral("Ridley Scott"), {});
        TMainform &m = fx.open();
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        // Fills the first password field and, only when the dialog has one, the second. The same
        // answer thus serves both the dialog that sets a password and the one that asks for it.
        auto password = [](const QString &pwd) {
            return [pwd](QDialog &d) {
                d.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(pwd);
                if (auto *e2 = d.findChild<QLineEdit *>(QStringLiteral("Edit2")))
                    e2->setText(pwd);
            };
        };
        p.clear();
        // Answers in the order the boxes come: OK to the warning, the password dialog, then Yes to
        // protecting the person table as well.
        p.answer(mrOk).answerDialog(password(QStringLiteral("geheim"))).answer(mrYes);
        m.Commands->Passwortschutz1Click();
        QCOMPARE(p.shown().size(), 3);
        QCOMPARE(p.shown().at(0).caption, QStringLiteral("ACHTUNG!!!!!"));
        QCOMPARE(p.shown().at(1).kind, QStringLiteral("TDPwd"));
        QCOMPARE(p.shown().at(2).caption, QStringLiteral("Personenkartei auch schützen?"));
        QVERIFY(p.shown().at(2).text.startsWith(
            QStringLiteral("Soll die Personenkartei auch verschlüsselt werden?\nHintergrund der Frage:\nBenutzen nur Sie")));
        QVERIFY(p.shown().at(2).text.endsWith(QStringLiteral("(Die Reihenfolge bei der Eingabe der Passwörter spielt "
                                                             "dabei keine Rolle.)")));
        // Setting the password leaves the tables open and the card still showing its film.
        QVERIFY(m.Table1->active() && m.Table11->active() && m.Table2->active());
        QCOMPARE(m.Component<TPZSpeedButton>("Film1")->Caption(), QStringLiteral("Alien"));

        // Reopened, the database asks; without the password it stays closed.
        p.clear();
        // Cancel at the password prompt makes the reopen fail and leaves Table1 closed.
        p.answer(mrCancel);
        QVERIFY(!reopenDatabase());
        QVERIFY(!m.Table1->active());
        p.clear();
        p.answerDialog(password(QStringLiteral("geheim")));
        QVERIFY(reopenDatabase());
        QCOMPARE(p.shown().size(), 1); // one password opens all three tables
        QCOMPARE(p.shown().at(0).kind, QStringLiteral("TDPwd"));
        QVERIFY(m.Table1->active() && m.FilmTable->active() && m.PersTable->active());

        // An empty password removes the protection, of the person table too.
        fx.unlock();
        p.clear();
        // Same three steps with an empty password, which removes the protection; Yes extends that
        // to the person table.
        p.answer(mrOk).answerDialog(password(QString())).answer(mrYes);
        m.Commands->Passwortschutz1Click();
        QCOMPARE(p.shown().size(), 3);
        QCOMPARE(p.shown().at(2).caption, QStringLiteral("Auch Personenkartei?"));
        QCOMPARE(p.shown().at(2).text, QStringLiteral("Soll auch der Passwortschutz der Personenkartei entfernt werden?"));
        p.clear();
        QVERIFY(reopenDatabase());
        // No prompt at all on reopening shows that no table is protected any more.
        QCOMPARE(p.shown().size(), 0);
        QVERIFY(m.PersTable->active());
    }

    // Answers No to protecting the person table, then opens Pers.DB with a fresh table after all
    // passwords are dropped. It must open with no box shown.
    void personTableKeepsItsProtectionOnNo()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        p.answer(mrOk)
            .answerDialog([](QDialog &d) {
                d.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("x1"));
                d.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("x1"));
            })
            .answer(mrNo);
        // OK to the warning, "x1" in both fields, then No to the person-table question.
        m.Commands->Passwortschutz1Click();
        CloseDatabaseTables();
        engine::Session::instance().removeAllPasswords();
        // The person table is still open to everyone.
        engine::Table pers;
        pers.setTableName(fx.base + QStringLiteral("DB/Pers.DB"));
        p.clear();
        pers.open();
        QVERIFY(pers.active());
        QCOMPARE(p.shown().size(), 0);
        pers.close();
    }

    // Plants a good and a bad picture among the films and among the persons, then runs the check.
    // It verifies the report texts, the cleared fields and when the pack question comes.
    void unreadablePicturesAreClearedThenPackingOffered()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("Gut")}, {2, QStringLiteral("Kaputt")}});
        const QByteArray good = pngBytes();
        // The bytes planted as the unreadable picture for both the film and the person tables.
        const QByteArray bad = QByteArray("BM") + QByteArray(40, '\x7f');
        setPicture(FilmTablePath(fx.base), QStringLiteral("Medium;KassNr;FilmNr"),
                   QVariantList{QStringLiteral("VHS-SB"), 1, 1}, good);
        setPicture(FilmTablePath(fx.base), QStringLiteral("Medium;KassNr;FilmNr"),
                   QVariantList{QStringLiteral("VHS-SB"), 1, 2}, bad);
        addPerson(QStringLiteral("Anna"), bad);
        addPerson(QStringLiteral("Bert"), good);
        TMainform &m = fx.open();
        fx.unlock();
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        p.clear();
        // The wait box is gone before each report shows.
        int waitBoxOverReport = 0;
        // Counts how many report dialogs open while Waitbox is still set; zero means the wait box
        // always closed first.
        const auto report = [&](QDialog &) { waitBoxOverReport += Waitbox != nullptr; };
        // Answers in order: OK to the warning, the two reports, then No to the pack question.
        p.answer(mrOk).answerDialog(report).answerDialog(report).answer(mrNo);
        trigger("UngltigeGrafikenlschen1");
        QCOMPARE(waitBoxOverReport, 0);
        // Each check reports what it found.
        QCOMPARE(fx.settings.captions(),
                 QStringList({"Löschen ungültiger Grafiken!", "Fertig", "Fertig", "Datenbank packen?"}));
        // Two film pictures were found (Gut and Kaputt), one was invalid and deleted. Persons give
        // the same counts with Anna and Bert.
        QCOMPARE(p.shown().at(1).text, QStringLiteral("Es wurden 2 Film-Grafiken überprüft, davon wurden 1 als ungültig "
                                                      "erkannt und 1 erfolgreich gelöscht!"));
        QCOMPARE(p.shown().at(2).text, QStringLiteral("Es wurden 2 Personen-Grafiken überprüft, davon wurden 1 als "
                                                      "ungültig erkannt und 1 erfolgreich gelöscht!"));
        QCOMPARE(p.shown().at(0).text,
                 QStringLiteral("Diese Funktion durchsucht die Film-Anhänge und die Personen-Kartei nach ungültigen "
                                "Grafiken, die Fehlermeldungen verursachen. \nDiese werden gelöscht, damit Tarvo "
                                "wieder ordnungsgemäß funktioniert!"));
        QCOMPARE(p.shown().at(0).icon, kit::BoxIcon::Information);
        QCOMPARE(p.shown().at(3).text,
                 QStringLiteral("Die ungültigen Bitmaps wurden bisher nur \"gestrichen\". Um sie auch physikalisch aus "
                                "den Datenbankdateien zu entfernen, muss die Datenbank \"gepackt\" werden. Soll das "
                                "nun geschehen?"));
        // Locates a record and returns its Grafik bytes. A list value means a compound key and a
        // scalar a single field. The inner lambda is there because QVERIFY returns void, which an
        // enclosing lambda that returns bytes cannot do.
        auto picture = [&](engine::Table &t, const QString &key, const QVariant &v) {
            [&] { QVERIFY(v.typeId() == QMetaType::QVariantList ? t.locate(key, v.toList()) : t.locate(key, v)); }();
            return t.fieldByName(QStringLiteral("Grafik"))->asBytes();
        };
        const QString filmKey = QStringLiteral("Medium;KassNr;FilmNr");
        QCOMPARE(picture(*m.FilmTable, filmKey, QVariantList{QStringLiteral("VHS-SB"), 1, 1}), good);
        QVERIFY(picture(*m.FilmTable, filmKey, QVariantList{QStringLiteral("VHS-SB"), 1, 2}).isEmpty());
        // The deleted picture's field is null, not merely empty.
        QVERIFY(m.FilmTable->fieldByName(QStringLiteral("Grafik"))->isNull());
        QCOMPARE(picture(*m.PersTable, QStringLiteral("Name"), QStringLiteral("Bert")), good);
        QVERIFY(picture(*m.PersTable, QStringLiteral("Name"), QStringLiteral("Anna")).isEmpty());

        // Nothing left to clear: no pack question. Yes to it opens the pack dialog.
        p.clear();
        // A second run finds nothing invalid, so after the two reports no pack question follows.
        p.answer(mrOk);
        trigger("UngltigeGrafikenlschen1");
        QCOMPARE(fx.settings.captions(), QStringList({"Löschen ungültiger Grafiken!", "Fertig", "Fertig"}));
        addPerson(QStringLiteral("Carl"), bad);
        // The window's person table must be refreshed to see Carl, who was added through a
        // separate table.
        m.PersTable->refresh();
        p.clear();
        // Five answers: OK to the warning, OK to each report, Yes to packing, then Cancel to the
        // pack dialog it opens.
        p.answer(mrOk).answer(mrOk).answer(mrOk).answer(mrYes).answer(mrCancel);
        trigger("UngltigeGrafikenlschen1");
        QCOMPARE(p.shown().size(), 5);
        QCOMPARE(p.last().kind, QStringLiteral("TDPack"));
    }

    // Creates six films with 20,000-character texts and deletes five of them, leaving that room in
    // the file. Packing with all three boxes ticked must shrink the film file by more than 50,000
    // bytes and reopen the tables with the window's state intact.
    void packingPacksTheThreeTablesOfTheOpenDatabase()
    {
        // Deleted films keep their room in the file until the table is packed.
        QList<card::Film> films;
        for (int i = 1; i <= 6; ++i)
            films.append({i, QStringLiteral("Film %1").arg(i), 30, false, false, {}, false, {}, QString(20000, u'x')});
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, films);
        {
            engine::Table t;
            t.setTableName(FilmTablePath(fx.base));
            t.open();
            // Films 2 to 6 are deleted by key, leaving film 1 as the only live record.
            for (int nr = 2; nr <= 6; ++nr) {
                QVERIFY(t.locate(QStringLiteral("Medium;KassNr;FilmNr"), QVariantList{QStringLiteral("VHS-SB"), 1, nr}));
                t.deleteRecord();
            }
        }
        addPerson(QStringLiteral("Anna"), QByteArray());
        const qint64 before = QFileInfo(FilmTablePath(fx.base)).size();
        TMainform &m = fx.open();
        fx.unlock();
        // Shown so that the open card windows and the search are live while the tables are packed.
        m.show();
        // The film and person cards are open and a quick search shows its finds.
        m.ImageClick(1);
        trigger("PersonenKarteikarte1");
        m.QuickSearch(QStringLiteral("Film"));
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        p.clear();
        // The pack dialog's three check boxes are all ticked before it is accepted.
        p.answerDialog([](QDialog &d) {
            for (const char *box : {"CheckBox1", "CheckBox2", "CheckBox3"})
                d.findChild<QCheckBox *>(QLatin1String(box))->setChecked(true);
        });
        trigger("Packen1");
        // The only box raised is the packing dialog itself.
        QCOMPARE(fx.settings.captions(), QStringList{QStringLiteral("Tabellen Packen!")});
        QVERIFY(QFileInfo(FilmTablePath(fx.base)).size() < before - 50000);
        // Every table the window uses is active again after packing.
        for (engine::Table *t : {m.Table1.get(), m.Table2.get(), m.FilmTable.get(), m.PersTable.get()})
            QVERIFY(t->active());
        // Packing keeps the editable state that unlock set.
        QVERIFY(!m.Table1->readOnly());
        QCOMPARE(m.FilmTable->recordCount(), 1);
        // The status counts are recomputed after packing and match the one medium and one film
        // that are left.
        QCOMPARE(m.findChild<QLabel *>(QStringLiteral("Status1"))->text(), QStringLiteral("1 Medien, 1 Filme"));
    }

    // Routes file and https URLs to a recorder, so nothing really opens. The manual entry reports
    // a missing PDF with an error box. Once the file exists, the manual and the two web entries
    // open their URLs with no box.
    void manualAndWebPagesOpenWithTheDesktop()
    {
        noDatabase();
        UrlRecorder rec;
        // QDesktopServices calls the recorder's "open" slot for these schemes instead of the
        // system handler.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &rec, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &rec, "open");
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        trigger("BeschriftenPDF1");
        QCOMPARE(p.last().caption, QStringLiteral("Fehler!"));
        QCOMPARE(p.last().text, QStringLiteral("Fehler beim Öffnen der PDF-Datei!\rDie Datei \"%1\" fehlt.")
                                    .arg(ProgDir + QStringLiteral("Etikettendruck.pdf")));
        // On error the PDF is not handed to the desktop.
        QVERIFY(rec.urls.isEmpty());
        QFile pdf(ProgDir + QStringLiteral("Etikettendruck.pdf"));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        // Only the file's existence is checked, so a one-line stub is enough.
        pdf.write("%PDF-1.4\n");
        pdf.close();
        p.clear();
        trigger("BeschriftenPDF1");
        trigger("TarvoHomepage1");
        trigger("TarvoFORUM1");
        // Handlers are removed before the comparisons, so a failing compare cannot leave them
        // installed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(p.shown().size(), 0);
        // URLs come in trigger order: the local PDF, then the homepage, then the forum.
        QCOMPARE(rec.urls, QList<QUrl>({QUrl::fromLocalFile(ProgDir + QStringLiteral("Etikettendruck.pdf")),
                                        QUrl(TarvoHomepageUrl), QUrl(TarvoForumUrl)}));
    }

    // Checks that Ctrl+digit selects a film and that F6 to F10 run their entries only once wired
    // and only without modifiers. It also checks that editing keys make the lock blink while the
    // window is locked.
    void cardKeys()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}});
        TMainform &m = fx.open();
        // Ctrl+2 moves the film table to FilmNr 2 of the current medium; Ctrl+1 moves it back.
        QTest::keyClick(&m, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(m.FilmTable->fieldByName(QStringLiteral("FilmNr"))->asInteger(), 2);
        QTest::keyClick(&m, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(m.FilmTable->fieldByName(QStringLiteral("FilmNr"))->asInteger(), 1);
        // Keys of windows that are not wired do nothing; once wired they run.
        QMap<QString, int> ran;
        // Pressed before wiring; these presses must do nothing, and ran does not exist yet to
        // count them.
        for (int k : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10})
            QTest::keyClick(&m, Qt::Key(k));
        for (const char *n : {"AnhMedium1", "FilmKarteikarte1", "PersonenKarteikarte1", "MediumzureingelegtenCDDVD1",
                              "InternetSuche1"}) {
            const QString name = QLatin1String(n);
            // name is captured by value, so each entry counts under its own key.
            m.Menus->Wire(name, [&ran, name] { ++ran[name]; });
        }
        // Wiring the CD/DVD locate and web search entries also enables their speed buttons.
        QVERIFY(m.Menus->SpBLocateSN->isEnabled() && m.Menus->SpBWeb->isEnabled());
        for (int k : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10})
            QTest::keyClick(&m, Qt::Key(k));
        // Shift+F6 adds nothing, so AnhMedium1 stays at one run.
        QTest::keyClick(&m, Qt::Key_F6, Qt::ShiftModifier); // only without modifier keys
        QCOMPARE(ran, (QMap<QString, int>{{"AnhMedium1", 1}, {"FilmKarteikarte1", 1}, {"PersonenKarteikarte1", 1},
                                          {"MediumzureingelegtenCDDVD1", 1}, {"InternetSuche1", 1}}));
        // Insert, Delete and the keypad's plus and minus blink the lock while locked.
        for (auto [key, mod] : {std::pair{Qt::Key_Insert, Qt::NoModifier}, std::pair{Qt::Key_Delete, Qt::NoModifier},
                                std::pair{Qt::Key_Plus, Qt::KeypadModifier}, std::pair{Qt::Key_Minus, Qt::KeypadModifier}}) {
            // The lock is reset on each round, so a blink started by the previous key cannot pass
            // the next check.
            m.Component<TLockButton>("LockButton1")->SetLocked(true);
            QVERIFY(!m.Component<TLockButton>("LockButton1")->Blinking());
            QTest::keyClick(&m, key, mod);
            QVERIFY(m.Component<TLockButton>("LockButton1")->Blinking());
        }
        // Still one medium: Insert and Delete while locked neither added nor removed a record.
        QCOMPARE(m.Table1->recordCount(), 1);
    }

    // The application state signals reach the window and change the caption label's font colour.
    // It goes to another colour on leaving and back to the same one on return.
    void applicationActivationReachesTheWindows()
    {
        TMainform &m = noDatabase();
        // Marks the window as the active form; the colour check below runs with this flag set.
        m.FormIsActive = true;
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        const QColor active = m.LabelBl->FontColor();
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(m.LabelBl->FontColor() != active); // the caption takes the inactive look
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(m.LabelBl->FontColor(), active);
    }

    // The show button opens a film list under the card and grows the window. The standard button
    // restores a moved column order, and the hide button shrinks the window back to its exact
    // earlier height.
    void filmTableUnderTheCard()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}});
        TMainform &m = fx.open();
        TMainCommands &c = *m.Commands;
        QVERIFY(c.ButtShowFilmtab->isVisibleTo(m.Component<QWidget>("PanelKrt")) && !c.ButtHideFilmtab->isVisibleTo(m.Component<QWidget>("PanelKrt")));
        const int h = m.height();
        emit c.ButtShowFilmtab->Click();
        QVERIFY(m.Component<QWidget>("PanelFilmListe")->isVisibleTo(&m));
        QVERIFY(m.height() > h);
        QVERIFY(m.QueryFL->active());
        // The list query holds the two films of the one medium.
        QCOMPARE(m.QueryFL->recordCount(), 2);
        QVERIFY(!c.ButtShowFilmtab->isVisibleTo(m.Component<QWidget>("PanelKrt")) && c.ButtHideFilmtab->isVisibleTo(m.Component<QWidget>("PanelKrt")));
        QVERIFY(c.SpbStd->isVisibleTo(m.Component<QWidget>("PanelKrt")));
        const QString first = m.Component<dbui::DbGrid>("DBGridFL")->columns().at(0).fieldName;
        // Moves the first column to position 3, so that the restore can be seen.
        m.Component<dbui::DbGrid>("DBGridFL")->moveGridColumn(0, 3);
        QVERIFY(m.Component<dbui::DbGrid>("DBGridFL")->columns().at(0).fieldName != first);
        emit c.SpbStd->Click();
        QCOMPARE(m.Component<dbui::DbGrid>("DBGridFL")->columns().at(0).fieldName, first);
        emit c.ButtHideFilmtab->Click();
        QVERIFY(!m.Component<QWidget>("PanelFilmListe")->isVisibleTo(&m));
        // The window returns to exactly the height it had before the list was shown.
        QCOMPARE(m.height(), h);
        QVERIFY(c.ButtShowFilmtab->isVisibleTo(m.Component<QWidget>("PanelKrt")));
    }
    // Checks that the window fills every door marked as its own and that its numbering door sets
    // the menu check marks. After the window is deleted, the doors that reach it are empty while
    // the others keep their functions.
    void theWindowFillsTheDoorsFromBelowAndEmptiesItsOwn()
    {
        noDatabase();
        const TDatabaseDoors &db = UpwardDoors.Database;
        const TMediumRecordDoors &rec = UpwardDoors.Records;
        // The record handler's doors are the same object as the global UpwardDoors.Records, not a
        // copy.
        QVERIFY(&fx.form->Records->doors() == &rec);
        // Every door is filled: one left empty is a step that silently never
        // happens. The list of doors is the one the declarations keep.
        QStringList empty;
        int doors = 0;
        // The callback is handed each door's name, who fills it and the door itself. Only doors
        // filled by MainWindow must be set here.
        ForEachUpwardDoor(UpwardDoors, [&](const char *name, TDoorFiller by, const auto &door) {
            ++doors;
            if (by == TDoorFiller::MainWindow && !door)
                empty << QLatin1String(name);
        });
        // The count ties the walk to UpwardDoorCount, so a door left out of the walk is caught.
        QCOMPARE(doors, UpwardDoorCount);
        QCOMPARE(empty, QStringList());
        // The numbering door sets the check marks of the menu.
        rec.onNumberingMenu(NumberingMenuState::PerKind);
        QVERIFY(entry("MenNumProMedTyp")->isChecked());
        QVERIFY(!entry("MenNumAlleMedien")->isChecked());
        rec.onNumberingMenu(NumberingMenuState::None);
        QVERIFY(!entry("MenNumProMedTyp")->isChecked());
        QVERIFY(!entry("MenNumAlleMedien")->isChecked());
        // Gone with the window: every door that reaches it; the others stay.
        fx.form.reset();
        // Cleared as well, so no code reaches the deleted window through the global.
        Mainform = nullptr;
        // Each door listed here belongs to the window and is empty once the window is gone.
        for (bool set : {bool(db.SetEditing), bool(db.BeforeDatabaseCommand), bool(db.LeaveDatabase),
                         bool(db.NewDatabaseTour), bool(db.ImportTour), bool(db.LockButtonHint),
                         bool(rec.onNumberingMenu), bool(rec.resetInsertFocus), bool(rec.afterPostRefresh), bool(rec.afterDeleteRefresh),
                         bool(rec.filmsChanged), bool(rec.showFilmWindow), bool(rec.execSplitFreeDialog)})
            QVERIFY(!set);
        // These two doors are not among the window's, so they stay set.
        QVERIFY(db.ImportOldDatabase);
        QVERIFY(db.LoadFreeFieldCaptions);
    }
};

// QTEST_MAIN creates the application object and runs each private slot in declaration order,
// calling init before and cleanup after each one.
QTEST_MAIN(TestMainMenus)
#include "tst_mainmenus.moc"

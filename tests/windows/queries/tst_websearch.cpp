// The web search: the sites of "search.ini", the search address, the links
// of the HTML export, and the two dialogs with the browser intercepted.
#include "app/apppaths.h"
#include "app/settingsfixture.h"
#include "online/urlcatcher.h"
#include "dbui/memorydataset.h"
#include "kit/enterexitbutton.h"
#include "online/websearch.h"
#include "platform/inifile.h"
#include "platform/textfile.h"
#include "windows/queries/dwebsuche.h"
#include "windows/queries/dwebsucheeinst.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Builds an ini object from bytes in memory, so the parsing tests need no file on disk.
platform::IniFile iniOf(const QByteArray &text)
{
    platform::IniFile ini;
    ini.setBytes(text);
    return ini;
}

// Search1 and Search2 are read. Search3 is missing, so Search4 is never reached. Search2 has
// neither Description nor Home, which brings out the defaults. Setup picks the second site and
// names the fields that propose terms: "Free1" for media and "Titel" for films, with no entry for
// persons.
const QByteArray kSites = "[Search1]\r\nURI=http://www.example.org/suche?q=%s&typ=film\r\nName=Filmlexikon "
                          "(deutsch)\r\nDescription=Das Lexikon.\r\nHome=http://www.example.org/\r\n"
                          "[Search2]\r\nURI=http://find.example.com/?s=\r\nName=Finder\r\n"
                          "[Search4]\r\nURI=http://never.example.net/%s\r\nName=Nie\r\n"
                          "[Setup]\r\nDefault=2\r\nMed=Free1\r\nFilm=Titel\r\n";

// A one-row data set with the single field "Titel" (size 40). It is opened and placed on its first
// row so the hook and the dialog can read the current title.
std::unique_ptr<MemoryDataSet> films(const QString &title)
{
    engine::FieldDef f;
    f.name = QStringLiteral("Titel");
    f.size = 40;
    auto ds = std::make_unique<MemoryDataSet>(QList<engine::FieldDef>{f});
    ds->addRow({title});
    ds->open();
    ds->first();
    return ds;
}

} // namespace

class TstWebSearch : public QObject
{
    Q_OBJECT
    SettingsFixture fx;
    // Receives every http address that QDesktopServices would open, once initTestCase registers
    // it. It lives across tests, so init empties its list.
    UrlCatcher urls;

    // Every test that writes, reads or removes the per-user search.ini goes through this path
    // inside the fixture's folder.
    QString iniPath() const { return fx.path(QStringLiteral("data/Ozo-Software/Tarvo/search.ini")); }
    void writeIni(const QByteArray &bytes)
    {
        // The folder is made first because the write is given a full path. QVERIFY here returns
        // only from this helper.
        QDir().mkpath(QFileInfo(iniPath()).path());
        QVERIFY(platform::writeFileBytes(iniPath(), bytes));
    }

private slots:
    void initTestCase()
    {
        // Sends http addresses to the catcher's "open" slot instead of a browser.
        // withoutABrowserTheAddressIsShown removes this handler for one call and sets it again.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    void init()
    {
        // Resets the fixture's settings and presenter for each test, and forgets the addresses
        // caught by the previous one.
        fx.setUp();
        urls.opened.clear();
        // The per-user folder exists: no question about making it.
        QDir().mkpath(fx.path(QStringLiteral("data/Ozo-Software/Tarvo")));
    }

    // With kSites, Default=2 becomes the zero-based selection 1. The field for "Film" comes from
    // Setup's Film key. Search2 gets the default description and "-" as home.
    void sitesEndAtTheFirstMissingNumber()
    {
        TWebSearchSites s;
        QVERIFY(ParseWebSearchSites(iniOf(kSites), QStringLiteral("Film"), s));
        QCOMPARE(s.sites.size(), 2);
        QCOMPARE(s.sites.at(1).name, QStringLiteral("Finder"));
        QCOMPARE(s.sites.at(1).description, QStringLiteral("Keine Beschreibung verfügbar."));
        QCOMPARE(s.sites.at(1).home, QStringLiteral("-"));
        QCOMPARE(s.selected, 1);
        QCOMPARE(s.fieldName, QStringLiteral("Titel"));
        // A site without URI adds nothing, but the list goes on.
        QVERIFY(ParseWebSearchSites(iniOf("[Search1]\r\nName=leer\r\n[Search2]\r\nURI=x\r\n"), QString(), s));
        // The nameless Search1 adds no site, yet Search2 is still read. A site with no Name gets
        // "*unbenannt*".
        QCOMPARE(s.sites.size(), 1);
        QCOMPARE(s.sites.at(0).name, QStringLiteral("*unbenannt*"));
        // Without Search1 the list is empty from the start, and the parse reports failure.
        QVERIFY(!ParseWebSearchSites(iniOf("[Search2]\r\nURI=x\r\n"), QString(), s));
    }

    // With two sites only Default=2 selects anything but the first. Zero, three, negative and
    // non-numeric values all fall back to index 0.
    void aDefaultOutOfRangeSelectsTheFirst_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("selected");
        QTest::newRow("0") << QByteArray("0") << 0;
        QTest::newRow("3") << QByteArray("3") << 0;
        QTest::newRow("-1") << QByteArray("-1") << 0;
        QTest::newRow("junk") << QByteArray("zwei") << 0;
        QTest::newRow("2") << QByteArray("2") << 1;
    }
    void aDefaultOutOfRangeSelectsTheFirst()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, selected);
        TWebSearchSites s;
        // Two sites, "a" and "b", with the tested Default value appended to a Setup section.
        QVERIFY(ParseWebSearchSites(iniOf("[Search1]\r\nURI=a\r\n[Search2]\r\nURI=b\r\n[Setup]\r\nDefault=" + value
                                          + "\r\n"),
                                    QString(), s));
        QCOMPARE(s.selected, selected);
    }

    // Only the first %s is replaced, and spaces become '+'. A '.' is escaped as %2E. With no %s
    // the term is appended. "é" becomes the single byte %E9, not a UTF-8 pair.
    void theTermGoesWhereTheUriSays()
    {
        TWebSearchSite site;
        site.uri = QStringLiteral("http://x.de/find?q=%s&lang=de");
        QCOMPARE(WebSearchUrl(site, QStringLiteral("Der Pate")), QStringLiteral("http://x.de/find?q=Der+Pate&lang=de"));
        site.uri = QStringLiteral("http://x.de/%s/%s");
        QCOMPARE(WebSearchUrl(site, QStringLiteral("a.b")), QStringLiteral("http://x.de/a%2Eb/%s"));
        site.uri = QStringLiteral("http://x.de/?s=");
        QCOMPARE(WebSearchUrl(site, QStringLiteral("Amélie")), QStringLiteral("http://x.de/?s=Am%E9lie"));
        // Cut at 255 characters, but never inside an escape.
        site.uri = QString();
        // An empty URI leaves only the escaped term, so 300 letters are cut to exactly 255.
        QCOMPARE(WebSearchUrl(site, QString(300, u'x')).size(), 255);
        // 254 letters plus "é" would need 254 + 3 = 257 characters. The whole %E9 is dropped,
        // leaving 254 letters.
        QCOMPARE(WebSearchUrl(site, QString(254, u'x') + QStringLiteral("é")), QString(254, u'x'));
    }

    // A trailing parenthesised part is dropped from the link name, as in "Filmlexikon (deutsch)"
    // giving "Filmlexikon". One followed by more text stays whole. A name that is only a
    // parenthesis leaves nothing.
    void linksOfTheExport()
    {
        QCOMPARE(WebSearchLinkName(QStringLiteral("Filmlexikon (deutsch)")), QStringLiteral("Filmlexikon"));
        QCOMPARE(WebSearchLinkName(QStringLiteral("IMDb (englisch) Suche")), QStringLiteral("IMDb (englisch) Suche"));
        QCOMPARE(WebSearchLinkName(QStringLiteral("(alles)")), QString());
        TWebSearchSites s;
        QVERIFY(ParseWebSearchSites(iniOf(kSites), QStringLiteral("Film"), s));
        // One anchor per site in file order, opening a new window. The '&' of the address is
        // written as &amp; in the href.
        const QStringList links = WebSearchLinks(s, QStringLiteral("Der Pate"));
        QCOMPARE(links,
                 QStringList({QStringLiteral("<a href=\"http://www.example.org/suche?q=Der+Pate&amp;typ=film\" "
                                             "target=\"_blank\">Filmlexikon</a>"),
                              QStringLiteral("<a href=\"http://find.example.com/?s=Der+Pate\" "
                                             "target=\"_blank\">Finder</a>")}));
        // An empty term gives no links at all.
        QVERIFY(WebSearchLinks(s, QString()).isEmpty());
        // The name is text, never mark-up: escaped, its letters named.
        QCOMPARE(WebSearchLinkText(QStringLiteral("Kino & <Co> für Groß (alt)")),
                 QStringLiteral("Kino &amp; &lt;Co&gt; f&uuml;r Gro&szlig;"));
    }

    void theExportHookReadsOnceAndWarnsOnce()
    {
        // No file: one message for the whole export, no links.
        TWebSearchLinksHook hook = WebSearchLinksHook(ShowWebSearchError);
        // One hook serves a whole export. Without the file, three calls return no links and show
        // only one error box.
        auto ds = films(QStringLiteral("Der Pate"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(hook(QStringLiteral("Film"), *ds).isEmpty());
        // The error text is the missing file's path, then a CR, then the explanation.
        QCOMPARE(fx.captions(), QStringList({QStringLiteral("Datei nicht gefunden:")}));
        QCOMPARE(fx.presenter->shown().at(0).text,
                 iniPath() + QStringLiteral("\rDiese Datei definiert die angebotenen Internet-Suchen. Ohne sie kann "
                                            "diese Funktion nicht genutzt werden."));
        QCOMPARE(fx.presenter->shown().at(0).icon, kit::BoxIcon::Error);

        // A fresh hook is made after writing the file, so it reads the new contents.
        writeIni(kSites);
        fx.presenter->clear();
        hook = WebSearchLinksHook(ShowWebSearchError);
        QCOMPARE(hook(QStringLiteral("Film"), *ds).size(), 2);
        // The file is not read again within the export.
        QFile::remove(iniPath());
        // The file is gone, yet the same hook still builds links from the sites it read before.
        QVERIFY(hook(QStringLiteral("Film"), *ds).first().contains(QStringLiteral("Der+Pate")));
        // kSites' Setup names no field for persons, so "Pers" proposes nothing. "-" gets nothing
        // either.
        QVERIFY(hook(QStringLiteral("Pers"), *ds).isEmpty()); // no field for persons
        QVERIFY(hook(QStringLiteral("-"), *ds).isEmpty());
        // The presenter was cleared after the first hook, so the second hook showed no box.
        QCOMPARE(fx.presenter->shown().size(), 0);
    }

    // Checks the search.ini shipped in TARVO_PROGDIR. It must use CR LF line ends and have at
    // least three sites. Every site needs an https address containing %s and a web address as its
    // home, and the film field must be "Titel".
    void theSitesThatComeWithTheProgram()
    {
        platform::IniFile ini(QStringLiteral(TARVO_PROGDIR "/search.ini"));
        QVERIFY(ini.load());
        const QByteArray bytes = platform::readFileBytes(ini.fileName()).value();
        // Equal counts mean every LF is preceded by a CR.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n')); // CR LF throughout
        TWebSearchSites s;
        QVERIFY(ParseWebSearchSites(ini, QStringLiteral("Film"), s));
        QVERIFY(s.sites.size() >= 3);
        for (const TWebSearchSite &site : s.sites) {
            QVERIFY(site.uri.startsWith(QLatin1String("https://")) && site.uri.contains(QLatin1String("%s")));
            QVERIFY(IsWebAddress(site.home));
        }
        QCOMPARE(s.fieldName, QStringLiteral("Titel"));
    }

    // A file with only Setup fails to read. The error is returned in caption and text with the
    // wording the code uses, and no box is shown.
    void aFileWithoutSitesIsReported()
    {
        writeIni("[Setup]\r\nDefault=1\r\n");
        TWebSearchSites s;
        TWebSearchError error;
        QVERIFY(!ReadWebSearchSites(s, QStringLiteral("Film"), nullptr, &error));
        QCOMPARE(error.caption, QStringLiteral("Datei search.ini feherhaft:"));
        QCOMPARE(error.text, QStringLiteral("Es fehlt die Sektion \"Search1\" oder die Angabe \"URI=\" darin."));
        QCOMPARE(fx.presenter->shown().size(), 0); // the caller shows it
    }

    void theDialogSearchesAndRemembersTheSite()
    {
        writeIni(kSites);
        auto ds = films(QStringLiteral("Der Pate"));
        fx.presenter->answerDialog(
            [](QDialog &d) {
                auto &dlg = static_cast<TDWebSuche &>(d);
                QCOMPARE(dlg.windowTitle(), QStringLiteral("Internet-Suche"));
                // The two sites of kSites, with Default=2 preselecting Finder, whose home "-"
                // shows the KeinHome label instead of a link.
                QCOMPARE(dlg.CBSite->count(), 2);
                QCOMPARE(dlg.CBSite->currentIndex(), 1);
                QVERIFY(dlg.KeinHome->isVisibleTo(&dlg));
                QVERIFY(!dlg.WebLinkStart->isVisibleTo(&dlg));
                QCOMPARE(dlg.EditSuchbegr->text(), QStringLiteral("Der Pate"));
                dlg.CBSite->setCurrentIndex(0);
                // Choosing the first site shows its description and its home link.
                QCOMPARE(dlg.Memo1->toPlainText(), QStringLiteral("Das Lexikon."));
                QVERIFY(dlg.WebLinkStart->isVisibleTo(&dlg) && !dlg.KeinHome->isVisibleTo(&dlg));
                dlg.EditSuchbegr->clear();
                // OK is disabled while the term is empty and enabled again once it has text.
                QVERIFY(!dlg.OKButt->isEnabled());
                dlg.EditSuchbegr->setText(QStringLiteral("Der Pate"));
                QVERIFY(dlg.OKButt->isEnabled());
                dlg.OKButt->click();
            },
            mrCancel);
        // After OK, the first site's address with the term is opened. Default is rewritten to 1,
        // the one-based number of the chosen site.
        ExecWebSearch(QStringLiteral("Film"), ds.get());
        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(urls.opened.first().toString(QUrl::FullyEncoded),
                 QStringLiteral("http://www.example.org/suche?q=Der+Pate&typ=film"));
        platform::IniFile ini(iniPath());
        QVERIFY(ini.load());
        QCOMPARE(ini.readInteger(QStringLiteral("Setup"), QStringLiteral("Default"), 0), 1);
        // The rest of the file stays as it was.
        QCOMPARE(ini.readString(QStringLiteral("Search1"), QStringLiteral("Name")), QStringLiteral("Filmlexikon (deutsch)"));

        // From elsewhere no term is proposed; without a file no dialog.
        fx.presenter->clear();
        // Called with "-" and no data set, the dialog starts with an empty term.
        fx.presenter->answerDialog([](QDialog &d) {
            QVERIFY(static_cast<TDWebSuche &>(d).EditSuchbegr->text().isEmpty());
        }, mrCancel);
        ExecWebSearch(QStringLiteral("-"), nullptr);
        QFile::remove(iniPath());
        // Without the file no dialog opens. The second shown box is the "Datei nicht gefunden:"
        // error.
        ExecWebSearch(QStringLiteral("Film"), ds.get());
        QCOMPARE(fx.captions().last(), QStringLiteral("Datei nicht gefunden:"));
        QCOMPARE(fx.presenter->shown().size(), 2);
    }

    // The OK runs with the preselected Finder site. Without an http handler nothing opens. The
    // first shown box is a warning ending in two CRs and the address.
    void withoutABrowserTheAddressIsShown()
    {
        writeIni(kSites);
        auto ds = films(QStringLiteral("Der Pate"));
        // No handler for http: on the tests' platform no browser starts.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        fx.presenter->answerDialog([](QDialog &d) { static_cast<TDWebSuche &>(d).OKButt->click(); }, mrCancel);
        ExecWebSearch(QStringLiteral("Film"), ds.get());
        // The catcher is registered again at once, so the later tests still catch addresses.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
        QCOMPARE(fx.presenter->shown().size(), 2);
        const kit::ShownBox &box = fx.presenter->shown().at(0);
        QCOMPARE(box.icon, kit::BoxIcon::Warning);
        QVERIFY2(box.text.startsWith(QStringLiteral("Die Seite konnte nicht geöffnet werden")), qPrintable(box.text));
        QVERIFY(box.text.endsWith(QStringLiteral("\r\rhttp://find.example.com/?s=Der+Pate")));
    }

    // The settings dialog shows Setup's Film and Med values, and the no-proposal entry for the
    // missing Pers key. Choosing index 0 for Med removes that key from the file. Pers is written
    // as "Name", and Film keeps "Titel".
    void theSettingsWriteTheProposingFields()
    {
        writeIni(kSites);
        fx.presenter->answerDialog([](QDialog &d) {
            auto &dlg = static_cast<TDWebSucheEinst &>(d);
            QCOMPARE(dlg.CBFilm->currentText(), QStringLiteral("Titel"));
            QCOMPARE(dlg.CBMed->currentText(), QStringLiteral("Free1"));
            QCOMPARE(dlg.CBPers->currentText(), NoWebSearchProposal);
            dlg.CBMed->setCurrentIndex(0);
            dlg.CBPers->setCurrentText(QStringLiteral("Name"));
            dlg.BtnOK->click();
            QCOMPARE(dlg.result(), int(mrOk));
        });
        ExecWebSearchSettings();
        platform::IniFile ini(iniPath());
        QVERIFY(ini.load());
        QVERIFY(!ini.valueExists(QStringLiteral("Setup"), QStringLiteral("Med")));
        QCOMPARE(ini.readString(QStringLiteral("Setup"), QStringLiteral("Pers")), QStringLiteral("Name"));
        QCOMPARE(ini.readString(QStringLiteral("Setup"), QStringLiteral("Film")), QStringLiteral("Titel"));
        // Cancel, or no file: nothing written.
        fx.presenter->answerDialog([](QDialog &d) { static_cast<TDWebSucheEinst &>(d).CBFilm->setCurrentIndex(0); },
                                   mrCancel);
        // Cancel leaves Film as it was, even though the fill changed its choice.
        ExecWebSearchSettings();
        QVERIFY(ini.load());
        QCOMPARE(ini.readString(QStringLiteral("Setup"), QStringLiteral("Film")), QStringLiteral("Titel"));
        // A refused save: said with the file, and the dialog stays open with
        // the choice made.
        fx.presenter->clear();
        // The ini file is replaced by a folder of the same name, so the save fails. The dialog
        // stays open with result 0 and its choice kept. A "Fehler" box names the file.
        fx.presenter->answerDialog([this](QDialog &d) {
            auto &dlg = static_cast<TDWebSucheEinst &>(d);
            dlg.CBFilm->setCurrentIndex(0);
            QVERIFY(QFile::remove(iniPath()));
            QVERIFY(QDir().mkpath(iniPath()));
            dlg.BtnOK->click();
            QCOMPARE(dlg.result(), 0);
            QCOMPARE(dlg.CBFilm->currentIndex(), 0);
            QCOMPARE(fx.presenter->last().caption, QStringLiteral("Fehler"));
            QVERIFY2(fx.presenter->last().text.startsWith(
                         QStringLiteral("Die Datei \"%1\" konnte nicht ").arg(iniPath())),
                     qPrintable(fx.presenter->last().text));
        }, mrCancel);
        ExecWebSearchSettings();
        // Once the folder is removed there is no file. The dialog's OK then writes nothing and
        // does not create one.
        QVERIFY(QDir(iniPath()).removeRecursively());
        fx.presenter->answerDialog([](QDialog &d) { static_cast<TDWebSucheEinst &>(d).CBFilm->setCurrentIndex(0); });
        ExecWebSearchSettings();
        QVERIFY(!QFile::exists(iniPath()));
    }

    // Another program changes a key while the dialog is open: only the key
    // the user changed is written, the other program's stays.
    void theSettingsKeepAnotherProgramsKey()
    {
        writeIni(kSites);
        fx.presenter->answerDialog([this](QDialog &d) {
            platform::IniFile other(iniPath());
            QVERIFY(other.load());
            // This write happens while the dialog is open, after it has read the file and before
            // its OK.
            other.writeString(QStringLiteral("Setup"), QStringLiteral("Film"), QStringLiteral("Untertitel"));
            QVERIFY(other.save());
            auto &dlg = static_cast<TDWebSucheEinst &>(d);
            dlg.CBPers->setCurrentText(QStringLiteral("Name"));
            dlg.BtnOK->click();
        });
        ExecWebSearchSettings();
        platform::IniFile ini(iniPath());
        QVERIFY(ini.load());
        // Film keeps the other program's value, and Med keeps the file's value. Only Pers, changed
        // in the dialog, is written.
        QCOMPARE(ini.readString(QStringLiteral("Setup"), QStringLiteral("Film")), QStringLiteral("Untertitel"));
        QCOMPARE(ini.readString(QStringLiteral("Setup"), QStringLiteral("Med")), QStringLiteral("Free1"));
        QCOMPARE(ini.readString(QStringLiteral("Setup"), QStringLiteral("Pers")), QStringLiteral("Name"));
    }
};

QTEST_MAIN(TstWebSearch)
#include "tst_websearch.moc"

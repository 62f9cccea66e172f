/*
 * Checks the settings layer against a temporary store: init runs AppFixture::setUp before each
 * test, so every test gets new registry files, a "prog" and a "data" folder and scripted dialogs.
 * A test seeds values through the SettingsStore helpers, calls LoadSettings, SaveSettings or the
 * profile-folder functions, then checks the globals, what was stored and the boxes shown. The
 * scripted dialogs hand out queued answers in order and record every box, and clear empties that
 * record. A restart of the program is simulated by platform::resetRegistryStores before a load,
 * plus ResetProfileDirCache where the profile folder must be looked up again.
 */
#include "app/apppaths.h"
#include "app/settings.h"
#include "app/appfixture.h"
#include "data/smalldisk.h"
#include "platform/textfile.h"
#include "platform/progdir.h"

#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <unistd.h>

#include <sys/inotify.h>
#include <unistd.h>

using platform::Registry;

// One fixture serves all tests; because init replaces its temporary folder and dialogs, no test
// sees files, stores or boxes left by another.
class TstSettings : public QObject
{
    Q_OBJECT
    AppFixture fx;

    // Lets a test compare the whole sequence of box captions at once, which checks both which
    // boxes came and their order.
    QStringList captions() const { return fx.captions(); }

private slots:
    // QtTest calls init before every test function, so each one starts from defaults and an empty
    // store.
    void init() { fx.setUp(); }

    // An empty store with no FirstRun value: the first load must count as a first run, ask only
    // the folder question, and keep the defaults for every value that is missing.
    void freshUserIsFirstRunWithoutFailureBox()
    {
        // The queued answer is taken by the first box that asks; here it accepts the per-user
        // folder, which the load then creates.
        fx.dialogs->answer(mrYes); // the per-user folder question
        LoadSettings();
        QVERIFY(FirstRunDetected);
        // Only the per-user folder question: no failed-groups box, no box about
        // the machine's sheet values.
        QCOMPARE(captions(), QStringList{QStringLiteral("Installation beim ersten Start")});
        // The per-user folder is the base folder set by setUpStore plus two subfolders, and
        // GetProfileDir returns it with a trailing separator.
        const QString profile = fx.path(QStringLiteral("data/Ozo-Software/Tarvo/"));
        QCOMPARE(GetProfileDir(), profile);
        // Accepting the folder also creates its SQL subfolder.
        QVERIFY(QFileInfo(profile + QStringLiteral("SQL")).isDir());
        // No installer: the machine's sheet values are stored with their defaults.
        QVERIFY(!ZFSetupMissing);
        // The machine store is empty, so the sheet layout must come from its defaults and be
        // stored, leaving ZFSetupMissing false.
        QCOMPARE(ZFSheetLayout.ZFRTop, 184);
        // Defaults survive where values are missing.
        QVERIFY(ATTS);
        QVERIFY(dvd_kk_nur1film);
        // In memory the interval is 30000 while the seeded and saved value elsewhere in these
        // tests is 30, so the global and the stored value use different units.
        QCOMPARE(NetRefreshInterval, 30000);
        QVERIFY(PrintRest && PrintTon && PrintLen && PrintKategSymb && FreeStrikeOut);
        QVERIFY(!PrintFree && !PrintKat && !PrintAnhSymb && !PrintAnhSymbMemo);
        QCOMPARE(AnhGrScale, quint8(10));
        QCOMPARE(PersDruckFontSize, quint8(12));
        QCOMPARE(PersDruckFontName, QStringLiteral("Arial"));
        QCOMPARE(CDDrive, DefaultCDDrive);
        QCOMPARE(LabelFont, TFontSpec());

        // Until the settings are saved, every start is a first run.
        fx.dialogs->clear();
        // Drops the cached stores so the next load reads the files as a new start would.
        platform::resetRegistryStores();
        LoadSettings();
        QVERIFY(FirstRunDetected);
        // FirstRunDetected stays true because nothing was saved, but the folder now exists, so the
        // question is not asked again.
        QCOMPARE(fx.dialogs->shown().size(), 0); // the folder exists now: no question
        // Once saved, the next start is no first run and shows nothing.
        SaveSettings();
        // Forces the next GetProfileDir to look the folder up afresh instead of returning the
        // cached path.
        ResetProfileDirCache();
        fx.dialogs->clear();
        platform::resetRegistryStores();
        LoadSettings();
        QVERIFY(!FirstRunDetected);
        QCOMPARE(GetProfileDir(), profile);
        QCOMPARE(fx.dialogs->shown().size(), 0);
    }

    // Sets every persisted global to a non-default value, saves, resets to defaults, loads, and
    // checks that each value came back unchanged.
    void everyGroupRoundTrips()
    {
        // The folder must exist: a stored DBsDir naming a missing folder is replaced on load by
        // the program's DBs folder, as a row of loadRulesOfSingleValues shows.
        QDir().mkpath(fx.path(QStringLiteral("dbs")));
        SymbolFile = QStringLiteral("Symbole\\x.bmp");
        DBFile = QStringLiteral("/home/u/DBs/Sammlung/");
        PersDBFile = QStringLiteral("/home/u/Pers");
        ShowTipODay = false;
        SymbDirF = QStringLiteral("/a");
        SymbDirK = QStringLiteral("/b");
        SymbTypK = 3;
        LFont = QStringLiteral("Courier New");
        LPP = 60;
        ListSpAnz = 4;
        ListUseKategFont = true;
        AnhFont = QStringLiteral("Times");
        AnhGrScale = 12;
        AnhPrintFlag1 = true;
        AnhPrintFlag2 = false;
        AnhShrinkPicture = true;
        PersDruckFontName = QStringLiteral("Verdana");
        PersDruckFontSize = 14;
        PersDruckBackSide = PersDruckMedIndex = true;
        MaxSizeSub = 20;
        MaxSizeMin = 9;
        MaxSizeSymb = 7;
        FilmSizeIdent = 2;
        PrintFreeNr = 3;
        PrintHFreeNr = 4;
        PrintRest = PrintTon = false;
        PrintAnhSymb = PrintAnhSymbMemo = PrintLen = true;
        PrintFree = false;
        PrintKat = false;
        PrintKategSymb = FreeStrikeOut = false;
        PlayTimeFormat = 3;
        PrintHZF = PrintHFree = PrintEndPos = true;
        NrEtiSeparate = false;
        LabelAlignMode = 2;
        PrintSterne = true;
        VCenter = false;
        FormatSymbMode = 3;
        GridBoolBothSymbols = false;
        GridBoolTrueSymbolOnly = GridBoolTickStyle = true;
        ZFOn = true;
        ZFShowHint = false;
        PFSetNever = PFClearAlways = PFNoReadOnlyAsk = true;
        bRest1bis4 = true;
        ATTS = false;
        dvd_kk_nur1film = false;
        CDDrive = QStringLiteral("/media/cdrom1");
        DBsDir = fx.path(QStringLiteral("dbs/"));
        RegelVerleihzeit = 300;
        AutoMahnliste = true;
        ErsterVerleih = false;
        NetRefreshInterval = 45000;
        UpdChkMode = 2;
        // With SPLayoutsValid set the column-layout arrays are written;
        // columnLayoutsOnlyWhenComplete shows that an incomplete set is not taken as a layout.
        SPLayoutsValid = true;
        for (int i = 0; i < SPColumnsF; ++i) {
            SPBreitenF[i] = 10 + i;
            SPReihenfolgeF[i] = SPColumnsF - i;
        }
        // A negative width must survive the round trip as well.
        SPBreitenMF[26] = -1;
        LabelFont = {QStringLiteral("Arial Black"), 14, fsBold | fsUnderline, platform::clRed};
        NrEtiFont = {QStringLiteral("Impact"), 30, fsItalic | fsStrikeOut, platform::clNavy};
        SaveSettings();
        // A successful save shows no box.
        QCOMPARE(fx.dialogs->shown().size(), 0);

        // Snapshot, back to the defaults, load.
        const auto saved = [] {
            // The lambda reads the globals when called, so calling it before and after the load
            // gives two lists in the same order; an index in a failure message maps back to this
            // list. It also holds globals left at their defaults above, which must survive too.
            return QVariantList{SymbolFile, DBFile, PersDBFile, ShowTipODay, SymbDirF, SymbDirK, SymbTypK, LFont,
                                LPP, ListSpAnz, ListUseKategFont, AnhFont, AnhGrScale, AnhPrintFlag1,
                                AnhPrintFlag2, AnhShrinkPicture, PersDruckFontName, PersDruckFontSize,
                                PersDruckBackSide, PersDruckListFilms, PersDruckMedIndex, MaxSizeSub, MaxSizeMin,
                                MaxSizeSymb, FilmSizeIdent, PrintFreeNr, PrintHFreeNr, PrintRest, PrintTon,
                                PrintAnhSymb, PrintAnhSymbMemo, PrintLen, PrintFree, PrintKategSymb, FreeStrikeOut,
                                PrintKat, PlayTimeFormat, PrintHZF, PrintHKateg, PrintHFree, NrEtiSeparate,
                                PrintEndPos, LabelAlignMode, PrintSterne, PrintHNr, VCenter, FormatSymbMode,
                                GridBoolBothSymbols, GridBoolTrueSymbolOnly, GridBoolTickStyle, ZFOn, ZFShowHint,
                                PFSetAlways, PFSetNever, PFClearAlways, PFClearNever, PFNoReadOnlyAsk, bRest1bis4,
                                ATTS, dvd_kk_nur1film, CDDrive, DBsDir, RegelVerleihzeit, AutoMahnliste,
                                ErsterVerleih, NetRefreshInterval, UpdChkMode, SPLayoutsValid, SPBreitenF[5],
                                SPReihenfolgeF[28], SPBreitenMF[26], LabelFont.Name, LabelFont.Size,
                                LabelFont.Style, LabelFont.Color, NrEtiFont.Name, NrEtiFont.Size, NrEtiFont.Style,
                                NrEtiFont.Color};
        };
        const QVariantList before = saved();
        // Restores all defaults, so each value compared afterwards must have been read from the
        // store.
        InitSettingsDefaults(fx.path(QStringLiteral("prog")));
        platform::resetRegistryStores();
        // Answers the per-user folder question that this load can raise, keeping the program
        // folder.
        fx.dialogs->answer(mrNo); // per-user folder: none wanted
        LoadSettings();
        QVERIFY(!FirstRunDetected);
        const QVariantList after = saved();
        // Comparing element by element lets the failure message name the index and both values.
        for (int i = 0; i < before.size(); ++i)
            QVERIFY2(before[i] == after[i], qPrintable(QStringLiteral("value %1: %2 != %3")
                                                          .arg(i)
                                                          .arg(before[i].toString(), after[i].toString())));
        // Colours stay Windows colour values.
        QCOMPARE(QColor(platform::toQColor(LabelFont.Color)), QColor(Qt::red));
        QVERIFY(FontSpecToQFont(NrEtiFont).italic());
    }

    // The settings saved on a full disk: the file stays as it was and the box
    // names it and the cause.
    void saveOnAFullDisk()
    {
        // A disk small enough to fill; the macro ends the test early when such a disk is not
        // available.
        SmallDisk disk(128);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString file = disk.filePath(QStringLiteral("user.reg"));
        // Points the user store at the small disk and seeds it, so a complete file exists before
        // the disk is filled.
        platform::setUserRegistryFile(file);
        SettingsStore::seedReturningUser();
        // Keeps the file's bytes to prove that the failed save left it untouched.
        const QByteArray before = *platform::readFileBytes(file);
        disk.fill();
        // Flipping a value gives the save something to change.
        dvd_kk_nur1film = !dvd_kk_nur1film;
        SaveSettings();
        QCOMPARE(*platform::readFileBytes(file), before);
        // No temporary or partial file may remain beside the store.
        QCOMPARE(disk.entries(), QStringList{QStringLiteral("user.reg")});
        QVERIFY(!fx.dialogs->shown().isEmpty());
        const QString text = fx.dialogs->last().text;
        // The box must name the file and the disk-full text.
        QVERIFY2(text.contains(file) && text.contains(QStringLiteral("Der Datenträger ist voll.")), qPrintable(text));
        // With room again the setting is kept.
        disk.empty();
        fx.dialogs->clear();
        SaveSettings();
        QCOMPARE(fx.dialogs->shown().size(), 0);
        const bool saved = dvd_kk_nur1film;
        // Flipping only the in-memory value proves that the following load reads the saved one.
        dvd_kk_nur1film = !saved;
        LoadSettings();
        QCOMPARE(dvd_kk_nur1film, saved);
    }

    // A returning user whose store holds wrongly typed, oversized or missing values: one box lists
    // each failed group. The list also names groups that were never seeded, so a missing value
    // fails its group as well.
    void failedGroupsComeInOneBox()
    {
        SettingsStore::seed([](Registry &r) {
            r.writeString(QStringLiteral("FirstRun"), QStringLiteral("No"));
            r.writeInteger(QStringLiteral("ShowTipODay"), 0);   // wrong kind: tip stays on, no name
            SettingsStore::seedByte(r, "AnhFont", 1);         // wrong kind
            r.writeString(QStringLiteral("MaxSizeSub"), QStringLiteral("x"));
            r.writeBinary(QStringLiteral("PrintFlags"), QByteArray(2, '\0')); // larger than its byte
            r.writeString(QStringLiteral("Symbol"), QStringLiteral("s.bmp"));
            r.writeBinary(QStringLiteral("SymbTypK"), QByteArray(3, '\1'));  // fails: folders empty, type 2
            r.writeString(QStringLiteral("SymbDirF"), QStringLiteral("/x"));
        });
        // FirstRun is "No", so failures are reported rather than treated as a new user.
        LoadSettings();
        QVERIFY(!FirstRunDetected);
        QCOMPARE(fx.dialogs->shown().size(), 1);
        const auto &box = fx.dialogs->shown().at(0);
        QCOMPARE(box.caption, QStringLiteral("Laden der Benutzer-Einstellungen"));
        // The group names are joined by "\r", with a closing line asking the user to check and
        // save again.
        QCOMPARE(box.text,
                 QStringLiteral("Folgende Benutzer-Einstellungen konnten nicht (aus der Registry) geladen werden:"
                                "\rListendruck-Einstellungen\rAnhang-Druck-Optionen"
                                "\rEtikettendruckoptionen (Maximalgrößen)\rEtikettendruck-Flags"
                                "\rZählwerksmodus\rEinstellung \"Nur 1 Film pro DVD oder Kaufkassette\""
                                "\rVerleih-Einstellungen\rNetRefreshInterval"
                                "\rÜberprüfen Sie diese Einstellungen und speichern Sie sie erneut (mit OK)."));
        QVERIFY(ShowTipODay);
        // The symbol file belongs to a group of its own, so it loads although the symbol type
        // failed.
        QCOMPARE(SymbolFile, QStringLiteral("s.bmp"));
        // SymbDirF was stored as "/x" yet is empty: a failed group gives up the values already
        // read from it.
        QCOMPARE(SymbDirF, QString());
        QCOMPARE(SymbTypK, quint8(2));
        // A first-run value suppresses the box.
        SettingsStore::seed([](Registry &r) { r.writeString(QStringLiteral("FirstRun"), QStringLiteral("Yes")); });
        fx.dialogs->clear();
        fx.dialogs->answer(mrNo);
        LoadSettings();
        QVERIFY(FirstRunDetected);
        QCOMPARE(captions(), QStringList{QStringLiteral("Installation beim ersten Start")});
    }

    // Each row stores one value: its QVariant type picks the kind written, "global" names the
    // setting to read back, and "expected" is compared as text.
    void loadRulesOfSingleValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value"); // QString: string, int: DWORD, QByteArray: raw
        QTest::addColumn<QString>("global");
        QTest::addColumn<QVariant>("expected");
        // A PrintFlags byte of 48 sets PrintKat; flagBytesAreWrittenBackAsRead shows that PrintLen
        // and PrintFree are off with it.
        QTest::newRow("PrintFlags 48 is the category column") << "PrintFlags" << QVariant(QByteArray(1, 48))
                                                              << "PrintKat" << QVariant(true);
        // 13 is out of range and falls back to the default 10, while 8 is kept.
        QTest::newRow("AnhGrScale 13") << "AnhGrScale" << QVariant(QByteArray(1, 13)) << "AnhGrScale" << QVariant(10);
        QTest::newRow("AnhGrScale 8") << "AnhGrScale" << QVariant(QByteArray(1, 8)) << "AnhGrScale" << QVariant(8);
        // Size 5 is rejected and the default 12 is used.
        QTest::newRow("PersDruckFontSize 5") << "PersDruckFontSize" << QVariant(QByteArray(1, 5))
                                             << "PersDruckFontSize" << QVariant(12);
        // A column count of 6 ends as 0.
        QTest::newRow("ListSpAnz 6") << "ListSpAnz" << QVariant(QByteArray(1, 6)) << "ListSpAnz" << QVariant(0);
        // "Ja" gives mode 1, "nein" mode 2, any other text mode 0; a saved mode 1 is written as
        // "yes".
        QTest::newRow("UpdChk Ja") << "UpdChk" << QVariant(QStringLiteral("Ja")) << "UpdChkMode" << QVariant(1);
        QTest::newRow("UpdChk nein") << "UpdChk" << QVariant(QStringLiteral("nein")) << "UpdChkMode" << QVariant(2);
        QTest::newRow("UpdChk other") << "UpdChk" << QVariant(QStringLiteral("?")) << "UpdChkMode" << QVariant(0);
        // Among these rows only "no" and "0" turn the tip off; "false" leaves it on.
        QTest::newRow("ShowTipODay no") << "ShowTipODay" << QVariant(QStringLiteral("no")) << "ShowTipODay"
                                        << QVariant(false);
        QTest::newRow("ShowTipODay 0") << "ShowTipODay" << QVariant(QStringLiteral("0")) << "ShowTipODay"
                                       << QVariant(false);
        QTest::newRow("ShowTipODay false") << "ShowTipODay" << QVariant(QStringLiteral("false")) << "ShowTipODay"
                                           << QVariant(true);
        // Both 0 and -7 end at 5000 and 3000000 at 900000, so the loaded interval is held between
        // these bounds.
        QTest::newRow("NetRefreshInterval 0") << "NetRefreshInterval" << QVariant(0) << "NetRefreshInterval"
                                              << QVariant(5000);
        QTest::newRow("NetRefreshInterval huge") << "NetRefreshInterval" << QVariant(3000000) << "NetRefreshInterval"
                                                 << QVariant(900000);
        QTest::newRow("NetRefreshInterval negative") << "NetRefreshInterval" << QVariant(-7) << "NetRefreshInterval"
                                                     << QVariant(5000);
        // An empty drive gives the default mount point; a given one is kept.
        QTest::newRow("CDDrive empty") << "CDDrive" << QVariant(QString()) << "CDDrive" << QVariant(QStringLiteral("/media/cdrom"));
        QTest::newRow("CDDrive mount point") << "CDDrive" << QVariant(QStringLiteral("/media/dvd")) << "CDDrive"
                                             << QVariant(QStringLiteral("/media/dvd"));
        // A PrintFlags2 byte of 6 leaves the time format at 0.
        QTest::newRow("PlayTimeFormat 6 keeps") << "PrintFlags2" << QVariant(QByteArray(1, 6)) << "PlayTimeFormat"
                                                << QVariant(0);
        // Bit 16 of PrintFlags3 turns vertical centring off.
        QTest::newRow("PrintFlags3 16 is VCenter off") << "PrintFlags3" << QVariant(QByteArray(1, 16)) << "VCenter"
                                                       << QVariant(false);
        // The expected path is written with "<prog>" for the program folder, matching the
        // substitution in the test body.
        QTest::newRow("DBsDir missing folder") << "DBsDir" << QVariant(QStringLiteral("/no/such/folder"))
                                               << "DBsDir" << QVariant(QStringLiteral("<prog>DBs/"));
        QTest::newRow("PersDruckFontName empty") << "PersDruckFontName" << QVariant(QString())
                                                 << "PersDruckFontName" << QVariant(QStringLiteral("Arial"));
    }

    // Every value of a complete returning user is seeded first, so only the row's value can differ
    // from a normal load.
    void loadRulesOfSingleValues()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QString, global);
        QFETCH(QVariant, expected);
        SettingsStore::seedReturningUser();
        SettingsStore::seed([&](Registry &r) {
            // QByteArray rows are written as raw binary, int rows as integers, and every other
            // row, empty strings included, as a string.
            if (value.typeId() == QMetaType::QByteArray)
                r.writeBinary(name, value.toByteArray());
            else if (value.typeId() == QMetaType::Int)
                r.writeInteger(name, value.toInt());
            else
                r.writeString(name, value.toString());
        });
        LoadSettings();
        // ProgDir inside DBsDir is replaced by "<prog>", so the expected value does not depend on
        // the temporary path.
        const QHash<QString, QVariant> globals = {
            {"PrintKat", PrintKat}, {"AnhGrScale", AnhGrScale}, {"PersDruckFontSize", PersDruckFontSize},
            {"ListSpAnz", ListSpAnz}, {"UpdChkMode", UpdChkMode}, {"ShowTipODay", ShowTipODay},
            {"NetRefreshInterval", NetRefreshInterval}, {"CDDrive", CDDrive},
            {"PlayTimeFormat", PlayTimeFormat}, {"VCenter", VCenter},
            {"DBsDir", DBsDir.replace(ProgDir, QStringLiteral("<prog>"))},
            {"PersDruckFontName", PersDruckFontName}};
        // Comparing as text makes quint8, int and bool globals comparable with the int or bool in
        // the row.
        QCOMPARE(globals.value(global).toString(), expected.toString());
        // These rules fix values without any box.
        QCOMPARE(fx.dialogs->shown().size(), 0);
    }

    // A full save must replace the store file exactly once and hold all groups, and a save that
    // cannot write keeps none of them.
    void aSaveWritesTheFileOnceWithAllGroupsOrNone()
    {
        // Each store of the file puts a new file in its place (created there
        // or renamed over the old one): inotify counts them.
        const QFileInfo store(platform::userRegistryFile());
        // The folder must exist before inotify can watch it.
        QVERIFY(QDir().mkpath(store.absolutePath()));
        // Non-blocking, so the read loop ends when no events are left instead of waiting.
        const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(fd >= 0);
        QVERIFY(inotify_add_watch(fd, QFile::encodeName(store.absolutePath()).constData(), IN_CREATE | IN_MOVED_TO)
                >= 0);
        SPLayoutsValid = true; // every group, the column layouts included
        SaveSettings();
        int writes = 0;
        // Aligned so that the records in the buffer can be read through an inotify_event pointer.
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = read(fd, events, sizeof events)) > 0;) {
            for (char *e = events; e < events + n;) {
                const auto *ev = reinterpret_cast<const inotify_event *>(e);
                // Only events carrying the store's own name count, so a temporary file that is
                // created and then renamed onto the store counts once.
                if (ev->len > 0 && QFile::decodeName(ev->name) == store.fileName())
                    ++writes;
                // Each record is the fixed header followed by len bytes of name.
                e += sizeof(inotify_event) + ev->len;
            }
        }
        close(fd);
        // One write means all groups went into the store together.
        QCOMPARE(writes, 1);
        Registry r;
        // The label font sits in a subkey of its own, and the layout arrays are present because
        // SPLayoutsValid was set.
        QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO\\NrEtiFt"), false));
        QCOMPARE(r.readString(QStringLiteral("Name")), NrEtiFont.Name);
        QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), false));
        QVERIFY(r.valueExists(QStringLiteral("SPReihenfolgeMF")));
        QCOMPARE(fx.dialogs->shown().size(), 0);

        // A store that cannot be written keeps none of the groups and says so
        // once.
        QFile blocker(fx.path(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        platform::setUserRegistryFile(fx.path(QStringLiteral("blocker/user.reg")));
        SaveSettings();
        // A single "FEHLER!" box for the whole save, not one per group.
        QCOMPARE(captions(), QStringList{QStringLiteral("FEHLER!")});
        QVERIFY(fx.dialogs->shown().first().text.contains(QStringLiteral("blocker")));
        // No group may have reached the store.
        QVERIFY(!Registry().keyExists(QStringLiteral("Software\\Ozo-Software\\TARVO")));
    }

    // Flag bytes and mode strings read from the store must be written back with the same meaning.
    void flagBytesAreWrittenBackAsRead()
    {
        SettingsStore::seedReturningUser();
        SettingsStore::seed([](Registry &r) {
            SettingsStore::seedByte(r, "PrintFlags", 48);
            r.writeString(QStringLiteral("UpdChk"), QStringLiteral("Ja"));
            // 2 + 4 = 6 sets PFSetNever and PFClearAlways and leaves the other two modes off.
            SettingsStore::seedByte(r, "PrintedFlagAutoSetClearMode", 2 + 4);
        });
        LoadSettings();
        QVERIFY(PrintKat && !PrintLen && !PrintFree);
        QVERIFY(PFSetNever && PFClearAlways && !PFSetAlways && !PFClearNever);
        SaveSettings();
        Registry r;
        QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), false));
        QCOMPARE(r.readBinary(QStringLiteral("PrintFlags")), QByteArray(1, 48));
        // "Ja" was read as mode 1, which is saved as "yes".
        QCOMPARE(r.readString(QStringLiteral("UpdChk")), QStringLiteral("yes"));
        QCOMPARE(r.readBinary(QStringLiteral("PrintedFlagAutoSetClearMode")), QByteArray(1, 6));
        // Values from the seeded returning user that the load did not change are saved as they
        // were.
        QCOMPARE(r.readString(QStringLiteral("FirstRun")), QStringLiteral("No"));
        QCOMPARE(r.readInteger(QStringLiteral("NetRefreshInterval")), 30);
    }

    // Eight layout arrays make one layout; with SPReihenfolgeMF missing they must not be taken as
    // valid or written back.
    void columnLayoutsOnlyWhenComplete()
    {
        SettingsStore::seedReturningUser();
        // Seven of eight: not taken as a layout, and nothing written back.
        SettingsStore::seed([](Registry &r) {
            // Each array is filled with 0x01 bytes; 56 bytes give 14 four-byte entries, 116 give
            // 29, 36 give 9 and 108 give 27.
            for (const char *n : {"SPBreitenK", "SPReihenfolgeK"})
                r.writeBinary(QLatin1String(n), QByteArray(56, '\1'));
            for (const char *n : {"SPBreitenF", "SPReihenfolgeF"})
                r.writeBinary(QLatin1String(n), QByteArray(116, '\1'));
            for (const char *n : {"SPBreitenP", "SPReihenfolgeP"})
                r.writeBinary(QLatin1String(n), QByteArray(36, '\1'));
            r.writeBinary(QStringLiteral("SPBreitenMF"), QByteArray(108, '\1'));
        });
        LoadSettings();
        QVERIFY(!SPLayoutsValid);
        // The arrays are still read: four 0x01 bytes make the first entry 0x01010101.
        QCOMPARE(SPBreitenK[0], 0x01010101);
        // Deleting a value from the store and saving shows whether the save writes the layouts
        // back; it must write neither this one nor the missing one.
        SettingsStore::seed([](Registry &r) { r.deleteValue(QStringLiteral("SPBreitenK")); });
        SaveSettings();
        Registry r;
        QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), false));
        QVERIFY(!r.valueExists(QStringLiteral("SPBreitenK")));
        QVERIFY(!r.valueExists(QStringLiteral("SPReihenfolgeMF")));
    }

    // Menu entry 2 is stored in a subkey numbered from 1, and entries never saved load disabled.
    void freeQueryMenuEntriesSitBelowTheMainKey()
    {
        FreeQueryMenu[2] = {QStringLiteral("SELECT * FROM FILM"), QStringLiteral("&Alle Filme"), true};
        SaveFreeQueryMenu();
        Registry r;
        QVERIFY(r.keyExists(QStringLiteral("Software\\Ozo-Software\\TARVO\\FreeQueryMen3")));
        QVERIFY(!r.keyExists(QStringLiteral("Software\\Ozo-Software\\TARVO\\FreeQueryMen")));
        FreeQueryMenu[2] = {};
        LoadFreeQueryMenu();
        QCOMPARE(FreeQueryMenu[2].SQL, QStringLiteral("SELECT * FROM FILM"));
        QCOMPARE(FreeQueryMenu[2].Caption, QStringLiteral("&Alle Filme"));
        QVERIFY(FreeQueryMenu[2].Enabled);
        QVERIFY(!FreeQueryMenu[0].Enabled);
    }

    // The self-adhesive sheet layout lives in the machine store; negative values like -3 must
    // survive.
    void selfAdhesiveSetup()
    {
        ZFSheetLayout.ZFRTop = 190;
        ZFSheetLayout.ZFKY = -3;
        QVERIFY(SaveSelfAdhesiveSetup());
        QCOMPARE(fx.dialogs->shown().size(), 0);
        ZFSheetLayout = TZFSheetLayout();
        LoadSelfAdhesiveSetup(false);
        QCOMPARE(ZFSheetLayout.ZFRTop, 190);
        QCOMPARE(ZFSheetLayout.ZFKY, -3);
        QVERIFY(!ZFSetupMissing);
        QCOMPARE(fx.dialogs->shown().size(), 0);
        // A missing value of the big-label group: its box, then the hint.
        {
            // Opens the machine root directly to remove one value of the big-label group.
            Registry m(platform::RegistryRoot::LocalMachine);
            QVERIFY(m.openKey(QStringLiteral("SOFTWARE\\Ozo-Software\\TARVO"), false));
            m.deleteValue(QStringLiteral("ZFGAv"));
        }
        // Cleared first, so the check below shows that the load set it.
        ZFShowHint = false;
        LoadSelfAdhesiveSetup(false);
        // The error box comes first, then the hint box.
        QCOMPARE(captions(), (QStringList{QStringLiteral("Registry-Fehler!"),
                                          QStringLiteral("Hinweis zu den Registry-Fehlern")}));
        QVERIFY(fx.dialogs->shown().at(0).text.contains(QStringLiteral("\"große\"")));
        QVERIFY(ZFShowHint && ZFSetupMissing && ZFSheetLayout.Changed);
        // Silent: no boxes, but the hint flag still set.
        fx.dialogs->clear();
        // A silent load shows no boxes.
        LoadSelfAdhesiveSetup(true);
        QCOMPARE(fx.dialogs->shown().size(), 0);
        QVERIFY(!ZFSetupMissing);
    }

    // Both machine files lie inside a file, so neither can be created.
    void machineValuesThatCannotBeStored()
    {
        QFile blocker(fx.path(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        platform::setMachineRegistryFiles(fx.path(QStringLiteral("blocker/sys.reg")),
                                          fx.path(QStringLiteral("blocker/machine.reg")));
        LoadSelfAdhesiveSetup(true); // the box comes even when silent
        QCOMPARE(captions(), QStringList{QStringLiteral("Information")});
        QVERIFY(ZFSetupMissing && ZFSheetLayout.Changed);
        fx.dialogs->clear();
        // Saving must fail, first with a registry error box, then the general error box.
        QVERIFY(!SaveSelfAdhesiveSetup());
        QCOMPARE(captions(), (QStringList{QStringLiteral("Registry-Fehler"), QStringLiteral("FEHLER!")}));
    }

    // "/tmp/abcde" has exactly 10 characters and is rejected, so the folder question is asked and
    // a "no" leaves the program folder.
    void profileFolderRules()
    {
        // A stored folder of exactly 10 characters is not accepted.
        SettingsStore::seed([](Registry &r) { r.writeString(QStringLiteral("ProfileDir"), QStringLiteral("/tmp/abcde")); });
        fx.dialogs->answer(mrNo);
        QCOMPARE(GetProfileDir(), ProgDir);
        QCOMPARE(captions(), QStringList{QStringLiteral("Installation beim ersten Start")});
        // Declined is remembered: the question is not asked again.
        ResetProfileDirCache();
        fx.dialogs->clear();
        QCOMPARE(GetProfileDir(), ProgDir);
        QCOMPARE(fx.dialogs->shown().size(), 0);
        // An existing folder is taken without a question.
        SettingsStore::seed([](Registry &r) { r.deleteValue(QStringLiteral("ProfileDir")); });
        // An existing per-user folder is taken without asking, and profile paths are resolved
        // inside it.
        QDir().mkpath(fx.path(QStringLiteral("data/Ozo-Software/Tarvo")));
        ResetProfileDirCache();
        QCOMPARE(GetProfileDir(), fx.path(QStringLiteral("data/Ozo-Software/Tarvo/")));
        QCOMPARE(fx.dialogs->shown().size(), 0);
        QCOMPARE(ExpandProfilePath(QStringLiteral("search.ini")),
                 fx.path(QStringLiteral("data/Ozo-Software/Tarvo/search.ini")));
        // A fresh home has no $XDG_DATA_HOME yet: it is made, and the question asked.
        SettingsStore::seed([](Registry &r) { r.deleteValue(QStringLiteral("ProfileDir")); });
        // With an empty base folder the location comes from XDG_DATA_HOME; the folder is created
        // when the user agrees.
        qputenv("XDG_DATA_HOME", fx.path(QStringLiteral("fresh/share")).toUtf8());
        SetProfileBaseDir(QString());
        fx.dialogs->answer(mrYes);
        QCOMPARE(GetProfileDir(), fx.path(QStringLiteral("fresh/share/Ozo-Software/Tarvo/")));
        QVERIFY(QFileInfo(fx.path(QStringLiteral("fresh/share/Ozo-Software/Tarvo"))).isDir());
        // Removed again so the variable does not reach later tests in the same process.
        qunsetenv("XDG_DATA_HOME");
    }

    // A read-only program folder: the per-user folder is used without a question and one
    // information box names both folders.
    void readOnlyProgramFolderTakesThePerUserFolder()
    {
        // Installed: no question, the per-user folder, and one notice naming
        // both folders.
        SetProgramFolderWritable(false);
        const QString profile = fx.path(QStringLiteral("data/Ozo-Software/Tarvo/"));
        QCOMPARE(GetProfileDir(), profile);
        QCOMPARE(fx.dialogs->shown().size(), 1);
        QCOMPARE(fx.dialogs->last().caption, QStringLiteral("Installation beim ersten Start"));
        QCOMPARE(fx.dialogs->last().icon, platform::MessageIcon::Information);
        QVERIFY(fx.dialogs->last().text.contains(profile));
        QVERIFY(fx.dialogs->last().text.contains(ProgDir));
        QVERIFY(QFileInfo(profile + QStringLiteral("SQL")).isDir());
        // Said once: the next start finds the folder.
        ResetProfileDirCache();
        fx.dialogs->clear();
        QCOMPARE(GetProfileDir(), profile);
        QCOMPARE(fx.dialogs->shown().size(), 0);
        // A program folder stored by an earlier "Nein" that can no longer be
        // written gives way to the per-user folder.
        SettingsStore::seed([&](Registry &r) { r.writeString(QStringLiteral("ProfileDir"), ProgDir); });
        ResetProfileDirCache();
        QCOMPARE(GetProfileDir(), profile);
        // Writable, the user chooses; the question names both folders.
        SetProgramFolderWritable(true);
        // Removing the per-user folder and the stored choice brings the question back, now with a
        // question icon.
        QDir(profile).removeRecursively();
        SettingsStore::seed([](Registry &r) { r.deleteValue(QStringLiteral("ProfileDir")); });
        ResetProfileDirCache();
        fx.dialogs->answer(mrNo);
        QCOMPARE(GetProfileDir(), ProgDir);
        QCOMPARE(fx.dialogs->last().icon, platform::MessageIcon::Question);
        QVERIFY(fx.dialogs->last().text.contains(profile));
        QVERIFY(!fx.dialogs->last().text.contains(QStringLiteral("Windows")));
        // The per-user folder cannot be made (a file stands in its way): said with
        // the folder, and that the settings cannot be stored where the program
        // folder is read-only.
        SetProgramFolderWritable(false);
        SettingsStore::seed([](Registry &r) { r.deleteValue(QStringLiteral("ProfileDir")); });
        // A file named like the first subfolder blocks creating the per-user folder, so the
        // program folder is returned with one error box.
        QDir().mkpath(fx.path(QStringLiteral("blocked")));
        QFile blocker(fx.path(QStringLiteral("blocked/Ozo-Software")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SetProfileBaseDir(fx.path(QStringLiteral("blocked")));
        fx.dialogs->clear();
        QCOMPARE(GetProfileDir(), ProgDir);
        QCOMPARE(captions(), QStringList{QStringLiteral("Fehler")});
        QVERIFY(fx.dialogs->last().text.contains(QStringLiteral("lassen sie sich nicht speichern")));
    }

    // When the per-user folder is created, the program folder's search.ini and SQL files are
    // copied into it and its path is stored as ProfileDir.
    void createdProfileGetsTheProgramsUserFiles()
    {
        QFile f(fx.path(QStringLiteral("prog/search.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Sites]\r\n");
        f.close();
        QDir().mkpath(fx.path(QStringLiteral("prog/SQL")));
        QFile q(fx.path(QStringLiteral("prog/SQL/Alle.SQL")));
        QVERIFY(q.open(QIODevice::WriteOnly));
        q.close();
        fx.dialogs->answer(mrYes);
        const QString dir = GetProfileDir();
        QVERIFY(QFile::exists(dir + QStringLiteral("search.ini")));
        QVERIFY(QFile::exists(dir + QStringLiteral("SQL/Alle.SQL")));
        Registry r;
        QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), false));
        QCOMPARE(r.readString(QStringLiteral("ProfileDir")), dir);
    }

    // Another program of the same user changed the list font while this
    // one ran: this one's save of all its settings keeps it.
    void saveKeepsAnotherProgramsSetting()
    {
        fx.dialogs->answer(mrYes);
        LoadSettings();
        SaveSettings();
        QFile f(fx.path(QStringLiteral("config/user.reg")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonObject top = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        QJsonArray keys = top.value(QStringLiteral("keys")).toArray();
        int changed = 0;
        // Assigning through the iterators writes into the arrays, and the changed values array
        // must be put back into its key object.
        for (auto k = keys.begin(); k != keys.end(); ++k) {
            QJsonObject ko = k->toObject();
            QJsonArray values = ko.value(QStringLiteral("values")).toArray();
            for (auto v = values.begin(); v != values.end(); ++v) {
                QJsonObject vo = v->toObject();
                if (vo.value(QStringLiteral("name")).toString() != QLatin1String("LFont"))
                    continue;
                vo.insert(QStringLiteral("data"), QStringLiteral("Verdana"));
                *v = vo;
                ++changed;
            }
            ko.insert(QStringLiteral("values"), values);
            *k = ko;
        }
        // Exactly one LFont value is in the file.
        QCOMPARE(changed, 1);
        top.insert(QStringLiteral("keys"), keys);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(top).toJson());
        f.close();
        // A change to another setting makes the save write, yet the list font edited in the file
        // must stay as it is there.
        ShowTipODay = !ShowTipODay;
        SaveSettings();
        Registry r;
        QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), false));
        QCOMPARE(r.readString(QStringLiteral("LFont")), QStringLiteral("Verdana"));
        // The tip flag is stored as "Yes" or "No".
        QCOMPARE(r.readString(QStringLiteral("ShowTipODay")), ShowTipODay ? QStringLiteral("Yes") : QStringLiteral("No"));
    }

    // Garbage in the store: the load reports the damage, moves the file aside and starts with
    // fresh settings.
    void damagedStoreIsReportedAndKept()
    {
        QDir().mkpath(fx.path(QStringLiteral("config")));
        QFile f(fx.path(QStringLiteral("config/user.reg")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\x01\x02garbage");
        f.close();
        platform::resetRegistryStores();
        // OK for the damage box, then "no" for the folder question that follows it.
        fx.dialogs->answer(mrOk).answer(mrNo);
        LoadSettings();
        QCOMPARE(fx.dialogs->shown().first().caption, QStringLiteral("Registry-Fehler"));
        QVERIFY(fx.dialogs->shown().first().text.contains(QStringLiteral("beschädigt")));
        // The damaged file is kept under a name beginning "user.reg.beschaedigt-".
        QCOMPARE(QDir(fx.path(QStringLiteral("config"))).entryList({QStringLiteral("user.reg.beschaedigt-*")}).size(), 1);
        QVERIFY(FirstRunDetected); // the settings start afresh

        // Damaged by another program while this one runs: told once, at the
        // next save, with where the damaged file went; the settings in use
        // are stored again.
        LFont = QStringLiteral("Verdana");
        SaveSettings();
        fx.dialogs->clear();
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{ abgebrochen");
        f.close();
        ATTS = false;
        // Two saves after the damage give only one box.
        SaveSettings();
        SaveSettings();
        QCOMPARE(fx.captions(), QStringList{QStringLiteral("Registry-Fehler")});
        const QStringList copies =
            QDir(fx.path(QStringLiteral("config"))).entryList({QStringLiteral("user.reg.beschaedigt-*")});
        // A second damaged copy was kept beside the first.
        QCOMPARE(copies.size(), 2);
        QVERIFY(fx.dialogs->shown().first().text.contains(QStringLiteral("konnten nicht gelesen werden")));
        // The second quoted part of the box text is the path of the copy, which must be one of the
        // kept files.
        QVERIFY(copies.contains(QFileInfo(fx.dialogs->shown().first().text.section(QLatin1Char('"'), 3, 3)).fileName()));
        // Reading afresh proves that both settings held in memory were stored again.
        platform::resetRegistryStores();
        Registry r;
        QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), false));
        QCOMPARE(r.readString(QStringLiteral("LFont")), QStringLiteral("Verdana"));
        QCOMPARE(r.readBool(QStringLiteral("ATTS")), false);
    }

    // Empty or blank font names print in Arial, while the stored name stays empty.
    void fontsFallBackToArial()
    {
        QCOMPARE(FontNameOrArial(QString()), QStringLiteral("Arial"));
        QCOMPARE(FontNameOrArial(QStringLiteral("  ")), QStringLiteral("Arial"));
        QCOMPARE(FontNameOrArial(QStringLiteral("Times")), QStringLiteral("Times"));
        SettingsStore::seedReturningUser();
        LoadSettings(); // "LFont" and "AnhFont" missing: empty, printed in Arial
        QCOMPARE(LFont, QString());
        // A loaded empty name still yields an Arial QFont.
        QCOMPARE(FontSpecToQFont({LFont, 10, 0, 0}).family(), QStringLiteral("Arial"));
        const TFontSpec f{QStringLiteral("Arial"), 12, fsBold, platform::clBlue};
        // QFont has no colour, so the colour is passed back in separately for the round trip.
        QCOMPARE(QFontToFontSpec(FontSpecToQFont(f), platform::clBlue), f);
    }

    // Relative program paths take ProgDir with backslashes turned into slashes, relative database
    // paths take DBsDir, and link paths take DBBase plus "LNK/". URLs in any letter case, drive
    // paths and absolute paths of links stay unchanged, while drive paths for databases get
    // forward slashes.
    void pathRules()
    {
        DBsDir = QStringLiteral("/dbs/");
        DBBase = QStringLiteral("/dbs/Sammlung/");
        QCOMPARE(ExpandProgramPath(QStringLiteral("Symbole\\a.bmp")), ProgDir + QStringLiteral("Symbole/a.bmp"));
        QCOMPARE(ExpandProgramPath(QStringLiteral("/x/a.bmp")), QStringLiteral("/x/a.bmp"));
        QCOMPARE(ExpandDBPath(QStringLiteral("Neu")), QStringLiteral("/dbs/Neu"));
        QCOMPARE(ExpandDBPath(QStringLiteral("C:\\Daten\\Neu")), QStringLiteral("C:/Daten/Neu"));
        QCOMPARE(ExpandLinkPath(QStringLiteral("bild.jpg")), QStringLiteral("/dbs/Sammlung/LNK/bild.jpg"));
        QCOMPARE(ExpandLinkPath(QStringLiteral("http://x.de/a")), QStringLiteral("http://x.de/a"));
        QCOMPARE(ExpandLinkPath(QStringLiteral("hTTpS://x.de/a")), QStringLiteral("hTTpS://x.de/a"));
        QCOMPARE(ExpandLinkPath(QStringLiteral("D:\\Filme\\a.avi")), QStringLiteral("D:\\Filme\\a.avi"));
        QCOMPARE(ExpandLinkPath(QStringLiteral("/home/u/a.avi")), QStringLiteral("/home/u/a.avi"));
        QCOMPARE(ExtractDirectory(QStringLiteral("/a/b/c.tarvo")), QStringLiteral("/a/b/"));
        QVERIFY(IsAbsolutePath(QStringLiteral("\\\\server\\share")));
        QVERIFY(!IsAbsolutePath(QStringLiteral("a")));
    }

    // Installed, the executable lies in bin/ and its files in share/tarvo/, which
    // the user may not write: new databases are proposed in the user's data folder.
    void installedLayout()
    {
        const QString root = fx.path(QStringLiteral("usr/"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("bin")));
        QCOMPARE(platform::programDirOf(root + QStringLiteral("bin"), QStringLiteral("../share/tarvo")),
                 root + QStringLiteral("bin/"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("share/tarvo")));
        QCOMPARE(platform::programDirOf(root + QStringLiteral("bin"), QStringLiteral("../share/tarvo")),
                 root + QStringLiteral("share/tarvo/"));

        const QString data = fx.path(QStringLiteral("data"));
        // A writable install folder gets DBs/ inside it; a missing one gives the per-user data
        // path.
        QCOMPARE(DefaultDatabaseFolder(root, data), root + QStringLiteral("DBs/"));
        QCOMPARE(DefaultDatabaseFolder(fx.path(QStringLiteral("missing")), data),
                 data + QStringLiteral("/Ozo-Software/Tarvo/DBs/"));
        if (::geteuid() != 0) { // root may write anywhere
            // Removing the owner's write permission makes the install folder read-only for this
            // check.
            QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QCOMPARE(DefaultDatabaseFolder(root, data), data + QStringLiteral("/Ozo-Software/Tarvo/DBs/"));
            // Write permission is restored so the temporary folder can be removed.
            QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }
};

// QTEST_MAIN builds main, and the moc include is needed because the Q_OBJECT class is declared in
// this file.
QTEST_MAIN(TstSettings)
#include "tst_settings.moc"

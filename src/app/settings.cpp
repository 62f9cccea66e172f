/*
 * Keeps the program's settings in globals and moves them between those globals and the user's and
 * the machine's registry-style stores. InitSettingsDefaults gives every global its start value and
 * must run before LoadSettings, which reads the user's main key in guarded groups: a failing group
 * falls back or is named in one collected message. LoadSettings then loads the machine's sheet
 * layout and, on a first run, settles the per-user folder through GetProfileDir. SaveSettings
 * writes the same groups in one batch, packing several booleans into bit-flag bytes that the
 * loader splits again. GetProfileDir caches its folder, and storing it under the main key lets
 * later starts skip the choice.
 */
#include "app/settings.h"
#include "app/labelsettings.h"

#include "app/appmessage.h"
#include "app/apppaths.h"
#include "platform/paths.h"
#include "platform/registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <optional>

using platform::Registry;
using platform::RegistryError;
using platform::RegistryRoot;

QString ProgDir, SkinDir, DBsDir, HelpFile, SymbolFile, DBFile, PersDBFile, DBBase, PersBase;
bool NetworkMode = false;

bool ShowTipODay = true;
QString SymbDirF, SymbDirK;
quint8 SymbTypK = 2;
QString LFont;
quint8 LPP = 0, ListSpAnz = 0;
bool ListUseKategFont = false;
QString AnhFont;
quint8 AnhGrScale = 10;
bool AnhPrintFlag1 = false, AnhPrintFlag2 = false, AnhShrinkPicture = true;
QString PersDruckFontName;
quint8 PersDruckFontSize = 12;
bool PersDruckBackSide = false, PersDruckListFilms = false, PersDruckMedIndex = false;
// Being namespace-scope globals these start at zero; their real defaults come only from
// InitSettingsDefaults.
quint8 MaxSizeSub, MaxSizeMin, MaxSizeSymb, FilmSizeIdent, PrintFreeNr, PrintHFreeNr;
bool PrintRest, PrintTon, PrintAnhSymb, PrintAnhSymbMemo, PrintLen, PrintFree, PrintKategSymb,
    FreeStrikeOut, PrintKat;
int PlayTimeFormat;
bool PrintHZF, PrintHKateg, PrintHFree, NrEtiSeparate, PrintEndPos;
int LabelAlignMode;
bool PrintSterne, PrintHNr, VCenter;
int FormatSymbMode;
bool GridBoolBothSymbols, GridBoolTrueSymbolOnly, GridBoolTickStyle;
bool ZFOn, ZFShowHint;
bool PFSetAlways, PFSetNever, PFClearAlways, PFClearNever, PFNoReadOnlyAsk;
bool bRest1bis4, ATTS, dvd_kk_nur1film;
QString CDDrive;
const QString DefaultCDDrive = QStringLiteral("/media/cdrom");
quint16 RegelVerleihzeit;
bool AutoMahnliste, ErsterVerleih;
// Held in milliseconds but stored in seconds; LoadSettings multiplies by 1000 and SaveSettings
// divides by 1000.
int NetRefreshInterval = 30000;
int UpdChkMode = 0;

// Column widths and orders for four tables, one qint32 per column, sized by the SPColumns
// constants.
qint32 SPBreitenK[SPColumnsK], SPReihenfolgeK[SPColumnsK];
qint32 SPBreitenF[SPColumnsF], SPReihenfolgeF[SPColumnsF];
qint32 SPBreitenP[SPColumnsP], SPReihenfolgeP[SPColumnsP];
qint32 SPBreitenMF[SPColumnsMF], SPReihenfolgeMF[SPColumnsMF];
// Set only when all eight layout values were found at load; SaveSettings writes the layouts only
// while it is true.
bool SPLayoutsValid = false;

TFontSpec LabelFont, NrEtiFont;
TFreeQueryMenuEntry FreeQueryMenu[FreeQueryMenuCount];
TZFSheetLayout ZFSheetLayout;
// True when the machine's sheet values could not be opened, or when a load that was allowed to
// show boxes found a group missing.
bool ZFSetupMissing = false;
bool FirstRunDetected = false;
bool AppTerminating = false;

namespace {

// The user's settings file as the messages name it.
QString settingsFileName()
{
    return DisplayPath(platform::userRegistryFile());
}

const QString kMainKey = QStringLiteral("Software\\Ozo-Software\\TARVO");
const QString kNrEtiKey = QStringLiteral("Software\\Ozo-Software\\TARVO\\NrEtiFt");
const QString kMachineKey = QStringLiteral("SOFTWARE\\Ozo-Software\\TARVO");

// Empty means not yet resolved; GetProfileDir fills it, and InitSettingsDefaults,
// ResetProfileDirCache and SetProfileBaseDir empty it so the next call resolves it again.
QString g_profileDir;     // cache of GetProfileDir
// Empty means the standard per-user data location is used.
QString g_profileBase;    // injected base of the per-user folder

// The base of the per-user folder and of new databases in an installed program.
QString profileBase()
{
    return g_profileBase.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                   : g_profileBase;
}

// ---- raw values --------------------------------------------------------------

// Reads a raw one-byte value into b; a missing value leaves b.
void readByte(Registry &r, const char *name, quint8 &b)
{
    r.readBinaryData(QLatin1String(name), &b, 1);
}

// A raw one-byte value read over preset (a missing value gives preset).
quint8 byteOr(Registry &r, const char *name, quint8 preset)
{
    // preset is a by-value copy, so the read writes into it and a missing value returns the preset
    // unchanged.
    readByte(r, name, preset);
    return preset;
}

// A raw one-byte value taken only within lo..hi; anything else gives def.
quint8 byteInRange(Registry &r, const char *name, int lo, int hi, quint8 def)
{
    // Reads over 0, so a missing value is 0 and gives def unless lo is 0. For AnhGrScale (8..12,
    // default 10): missing gives 10, a stored 15 gives 10, a stored 9 stays 9.
    const quint8 b = byteOr(r, name, 0);
    return (b >= lo && b <= hi) ? b : def;
}

void writeByte(Registry &r, const char *name, quint8 b)
{
    r.writeBinaryData(QLatin1String(name), &b, 1);
}

void readLayout(Registry &r, const char *name, qint32 *values, int count, bool *present)
{
    // Four little-endian bytes per column.
    QByteArray buf(count * 4, '\0');
    // Start from what the array holds, so a shorter value keeps the rest.
    for (int i = 0; i < count; ++i)
        qToLittleEndian(values[i], buf.data() + 4 * i);
    // Any read that finds the value counts as present, even one shorter than count*4 bytes; only a
    // negative result means absent.
    const int n = r.readBinaryData(QLatin1String(name), buf.data(), int(buf.size()));
    *present = n >= 0;
    if (n < 0)
        return;
    for (int i = 0; i < count; ++i)
        values[i] = qFromLittleEndian<qint32>(buf.constData() + 4 * i);
}

void writeLayout(Registry &r, const char *name, const qint32 *values, int count)
{
    QByteArray buf(count * 4, '\0');
    for (int i = 0; i < count; ++i)
        qToLittleEndian(values[i], buf.data() + 4 * i);
    r.writeBinary(QLatin1String(name), buf);
}

// Runs one group of reads or writes; false when any of them failed.
bool guarded(const std::function<void()> &f)
{
    // Only RegistryError is caught; any other exception passes to the caller.
    try {
        f();
        return true;
    } catch (const RegistryError &) {
        return false;
    }
}

bool isFirstRunValue(const QString &v)
{
    // Empty, "no" in any case and "0" are not a first run; anything else, such as "Yes" or "1",
    // is.
    return !(v.isEmpty() || v.toUpper() == QLatin1String("NO") || v == QLatin1String("0"));
}

int updChkModeOf(const QString &v)
{
    // Only the first letter counts, upper-cased: "yes" or "ja" gives 1, "no" gives 2, empty or
    // anything else gives 0. SaveSettings writes "yes", "no" or an empty string back, so the
    // values round-trip.
    const QChar c = v.isEmpty() ? QChar() : v.at(0).toUpper();
    if (c == QLatin1Char('J') || c == QLatin1Char('Y'))
        return 1;
    if (c == QLatin1Char('N'))
        return 2;
    return 0;
}

void applyPrintFlags(quint8 b)
{
    // Bit i of the byte is one flag, from 1 (PrintRest) up to 128 (FreeStrikeOut).
    PrintRest = b & 1;
    PrintTon = b & 2;
    PrintAnhSymb = b & 4;
    PrintAnhSymbMemo = b & 8;
    PrintLen = b & 16;
    PrintFree = b & 32;
    PrintKategSymb = b & 64;
    FreeStrikeOut = b & 128;
    // Both "length" and "free" set is how the category column is stored.
    if (PrintLen && PrintFree) {
        PrintLen = PrintFree = false;
        PrintKat = true;
    } else {
        PrintKat = false;
    }
}

quint8 composePrintFlags()
{
    int b = (PrintRest ? 1 : 0) + (PrintTon ? 2 : 0) + (PrintAnhSymb ? 4 : 0) + (PrintAnhSymbMemo ? 8 : 0)
            + (PrintLen ? 16 : 0) + (PrintFree ? 32 : 0) + (PrintKategSymb ? 64 : 0)
            + (FreeStrikeOut ? 128 : 0);
    // PrintKat has no bit of its own: it is stored as 16+32 when neither length nor free is set.
    // With only PrintKat true the byte is 48, and applyPrintFlags(48) clears PrintLen and
    // PrintFree again and sets PrintKat.
    if (!PrintLen && !PrintFree && PrintKat)
        b += 16 + 32;
    return quint8(b);
}

void applyPrintFlags2(quint8 b)
{
    // The low three bits are the play-time format; a value of 5 to 7 leaves PlayTimeFormat as it
    // was. For example 69 (64+5) keeps the format and sets only NrEtiSeparate.
    if ((b & 7) <= 4)
        PlayTimeFormat = b & 7;
    PrintHZF = b & 8;
    PrintHKateg = b & 16;
    PrintHFree = b & 32;
    NrEtiSeparate = b & 64;
    PrintEndPos = b & 128;
}

quint8 composePrintFlags2()
{
    // PlayTimeFormat is added into the low three bits, so it has to be within 0..7 to leave the
    // flag bits untouched.
    return quint8(PlayTimeFormat + (PrintHZF ? 8 : 0) + (PrintHKateg ? 16 : 0) + (PrintHFree ? 32 : 0)
                  + (NrEtiSeparate ? 64 : 0) + (PrintEndPos ? 128 : 0));
}

void applyPrintFlags3(quint8 b)
{
    // Bits 0 and 1 give the align mode 0..2, with 3 ignored. VCenter is stored inverted, so a zero
    // byte means centred. Bits 6 and 7 give FormatSymbMode; bit 5 is read by neither this function
    // nor its writer.
    if ((b & 3) <= 2)
        LabelAlignMode = b & 3;
    PrintSterne = b & 4;
    PrintHNr = b & 8;
    VCenter = !(b & 16);
    FormatSymbMode = (b >> 6) & 3;
}

quint8 composePrintFlags3()
{
    return quint8(LabelAlignMode + (PrintSterne ? 4 : 0) + (PrintHNr ? 8 : 0) + (VCenter ? 0 : 16)
                  + FormatSymbMode * 64);
}

// A group of writes is kept whole, or not at all; inside the batch of a save
// it is stored with the other groups.
bool storeGroup(Registry &r, const std::function<void()> &f)
{
    // commit is reached only when every write in f went through; a RegistryError skips it and
    // guarded returns false.
    return guarded([&] {
        platform::RegistryBatch batch(r);
        f();
        batch.commit();
    });
}

void writeGroup(Registry &r, const std::function<void()> &f, const char *caption, const char *text)
{
    // Unlike storeGroup, a failure here is shown to the user with the given caption and text.
    if (!storeGroup(r, f))
        AppMessage(QString::fromUtf8(text), QString::fromUtf8(caption), platform::MessageIcon::Error);
}

} // namespace

// ---- fonts -------------------------------------------------------------------

QString FontNameOrArial(const QString &name)
{
    // A name made only of blanks also gives "Arial"; any other name is returned untrimmed.
    return name.trimmed().isEmpty() ? QStringLiteral("Arial") : name;
}

QFont FontSpecToQFont(const TFontSpec &f)
{
    QFont font(FontNameOrArial(f.Name));
    // A size of 0 or less becomes 10 points.
    font.setPointSize(f.Size > 0 ? f.Size : 10);
    font.setBold(f.Style & fsBold);
    font.setItalic(f.Style & fsItalic);
    font.setUnderline(f.Style & fsUnderline);
    font.setStrikeOut(f.Style & fsStrikeOut);
    return font;
}

TFontSpec QFontToFontSpec(const QFont &font, platform::TColor color)
{
    TFontSpec f;
    f.Name = font.family();
    f.Size = font.pointSize() > 0 ? font.pointSize() : 10;
    f.Style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0)
              | (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
    f.Color = color;
    return f;
}

void WriteFontToRegistry(Registry &key, const TFontSpec &font)
{
    key.writeString(QStringLiteral("Name"), font.Name);
    // Size is held to one byte (0..255) and only the four style bits are kept; the colour goes as
    // four little-endian bytes.
    writeByte(key, "Size", quint8(qBound(0, font.Size, 255)));
    writeByte(key, "Style", quint8(font.Style & 15));
    unsigned char c[4];
    qToLittleEndian(qint32(font.Color), c);
    key.writeBinaryData(QStringLiteral("Color"), c, 4);
}

void ReadFontFromRegistry(Registry &key, TFontSpec &font)
{
    // Starts from a default spec, so every value that is missing keeps its default.
    font = TFontSpec();
    if (key.valueExists(QStringLiteral("Name")))
        font.Name = key.readString(QStringLiteral("Name"));
    // Size is pre-set from the default, truncated to a byte, so readByte leaves it in place when
    // "Size" is missing.
    quint8 size = quint8(font.Size), style = 0;
    readByte(key, "Size", size);
    font.Size = size;
    readByte(key, "Style", style);
    font.Style = style & 15;
    unsigned char c[4];
    // The buffer holds the default colour first, and the colour is taken only when the read finds
    // the value.
    qToLittleEndian(qint32(font.Color), c);
    if (key.readBinaryData(QStringLiteral("Color"), c, 4) >= 0)
        font.Color = qFromLittleEndian<qint32>(c);
}

// ---- defaults ----------------------------------------------------------------

void InitSettingsDefaults(const QString &progDir)
{
    // ProgDir is set first because SkinDir, DBsDir and HelpFile are built from it.
    ProgDir = platform::withTrailingSeparator(progDir);
    SkinDir = ProgDir + QStringLiteral("Skins/");
    // Uses profileBase(), so a SetProfileBaseDir call has to come before this one to change the
    // database folder.
    DBsDir = DefaultDatabaseFolder(ProgDir, profileBase());
    HelpFile = ProgDir + QStringLiteral("Tarvo.hlp");
    SymbolFile = QStringLiteral("Symbole\\Fuss-Recycle.bmp");
    DBFile.clear();
    PersDBFile.clear();
    DBBase.clear();
    PersBase.clear();
    NetworkMode = false;

    ShowTipODay = true;
    SymbDirF = SymbDirK = QStringLiteral("Symbole");
    SymbTypK = 2;
    LFont = QStringLiteral("Arial");
    LPP = ListSpAnz = 0;
    ListUseKategFont = false;
    AnhFont = QStringLiteral("Arial");
    AnhGrScale = 10;
    AnhPrintFlag1 = AnhPrintFlag2 = false;
    AnhShrinkPicture = true;
    PersDruckFontName = QStringLiteral("Arial");
    PersDruckFontSize = 12;
    PersDruckBackSide = PersDruckListFilms = PersDruckMedIndex = false;
    MaxSizeMin = 10;
    MaxSizeSub = 12;
    MaxSizeSymb = 6;
    FilmSizeIdent = 0;
    PrintFreeNr = PrintHFreeNr = 1;
    PrintRest = PrintTon = PrintLen = PrintKategSymb = FreeStrikeOut = true;
    PrintFree = PrintKat = PrintAnhSymb = false;
    PrintAnhSymbMemo = true;
    PlayTimeFormat = 0;
    PrintHZF = PrintHKateg = PrintHFree = PrintEndPos = false;
    NrEtiSeparate = true;
    LabelAlignMode = 0;
    PrintSterne = PrintHNr = false;
    VCenter = true;
    FormatSymbMode = 0;
    GridBoolBothSymbols = true;
    GridBoolTrueSymbolOnly = false;
    GridBoolTickStyle = true;
    ZFOn = false;
    ZFShowHint = true;
    PFSetAlways = PFSetNever = PFClearAlways = PFClearNever = PFNoReadOnlyAsk = false;
    bRest1bis4 = false;
    ATTS = true;
    dvd_kk_nur1film = true;
    CDDrive = DefaultCDDrive;
    RegelVerleihzeit = 7;
    AutoMahnliste = false;
    ErsterVerleih = true;
    NetRefreshInterval = 30000;
    UpdChkMode = 0;
    // Widths and orders of each table are zeroed together.
    for (auto *a : {SPBreitenK, SPReihenfolgeK})
        std::fill(a, a + SPColumnsK, 0);
    for (auto *a : {SPBreitenF, SPReihenfolgeF})
        std::fill(a, a + SPColumnsF, 0);
    for (auto *a : {SPBreitenP, SPReihenfolgeP})
        std::fill(a, a + SPColumnsP, 0);
    for (auto *a : {SPBreitenMF, SPReihenfolgeMF})
        std::fill(a, a + SPColumnsMF, 0);
    SPLayoutsValid = false;
    LabelFont = TFontSpec();
    NrEtiFont = TFontSpec();
    for (auto &e : FreeQueryMenu)
        e = TFreeQueryMenuEntry();
    ZFSheetLayout = TZFSheetLayout();
    ZFSetupMissing = false;
    FirstRunDetected = false;
    AppTerminating = false;
    g_profileDir.clear();
}

// ---- loader ------------------------------------------------------------------

// A damaged settings file met since the last look (at start, or written
// over by another program while this one runs) is told once.
static void reportUserSettingsDamage()
{
    // takeRegistryDamageMessage hands out the message once, so a later call stays quiet until new
    // damage is met.
    const QString damage = platform::takeRegistryDamageMessage(RegistryRoot::CurrentUser);
    if (!damage.isEmpty())
        AppMessage(damage, QStringLiteral("Registry-Fehler"), platform::MessageIcon::Warning);
}

void LoadSettings()
{
    reportUserSettingsDamage();

    Registry r;
    bool created = false;
    // The key is created when missing; created tells whether this open had to make it.
    if (!r.openKey(kMainKey, true, &created)) {
        AppMessage(QStringLiteral("Es existiert noch kein Eintrag in der Einstellungsdatei \"%1\" und er ließ "
                                  "sich auch nicht anlegen!")
                       .arg(settingsFileName()),
                   QStringLiteral("Fehler"), platform::MessageIcon::Information);
        return;
    }
    // No installer writes "FirstRun" here: a key that had to be made means
    // this user starts Tarvo for the first time, and it stays a first run
    // (as the installer's value did) until the settings are first saved.
    bool firstRun = created;
    // Marks the new key as a first run; a failure to write it is ignored, since firstRun is
    // already true.
    if (created)
        guarded([&] { r.writeString(QStringLiteral("FirstRun"), QStringLiteral("Yes")); });
    QString failed;
    // Runs read in a guard; on failure runs fallback first and then, only for a named group,
    // appends "\r" and the name to the list shown later. Groups with a null name fail silently.
    auto group = [&](const char *name, const std::function<void()> &read,
                     const std::function<void()> &fallback = {}) {
        if (guarded(read))
            return;
        if (fallback)
            fallback();
        if (name)
            failed += QLatin1Char('\r') + QString::fromUtf8(name);
    };

    group(nullptr, [&] {
        const QString v = r.readString(QStringLiteral("ShowTipODay"));
        // Only "no" (any case) or "0" turn the tip off; an empty value keeps it on.
        ShowTipODay = !(v.toUpper() == QLatin1String("NO") || v == QLatin1String("0"));
    }, [] { ShowTipODay = true; });
    group("Dateinamen", [&] {
        SymbolFile = r.readString(QStringLiteral("Symbol"));
        // No fallback: when a later read fails, the values read before it stay set.
        DBFile = r.readString(QStringLiteral("DBFile"));
        PersDBFile = r.readString(QStringLiteral("PersDBFile"));
    });
    group(nullptr, [&] {
        SymbDirF = r.readString(QStringLiteral("SymbDirF"));
        SymbDirK = r.readString(QStringLiteral("SymbDirK"));
        readByte(r, "SymbTypK", SymbTypK);
    }, [] {
        SymbDirF.clear();
        SymbDirK.clear();
        SymbTypK = 2;
    });
    group("Listendruck-Einstellungen", [&] {
        LFont = r.readString(QStringLiteral("LFont"));
        readByte(r, "LPP", LPP);
        readByte(r, "ListSpAnz", ListSpAnz);
        // A column count above 5 is taken as 0.
        if (ListSpAnz > 5)
            ListSpAnz = 0;
        ListUseKategFont = r.readBool(QStringLiteral("ListUseKategFont"));
    });
    group("Anhang-Druck-Optionen", [&] {
        AnhFont = r.readString(QStringLiteral("AnhFont"));
        AnhGrScale = byteInRange(r, "AnhGrScale", 8, 12, 10);
        // A missing flag byte reads as 0 and clears all three flags, AnhShrinkPicture included.
        const quint8 flags = byteOr(r, "PrintFlagsAnh", 0);
        AnhPrintFlag1 = flags & 1;
        AnhPrintFlag2 = flags & 2;
        AnhShrinkPicture = flags & 4;
    });
    group("Personen-Druck-Optionen", [&] {
        PersDruckFontName = r.readString(QStringLiteral("PersDruckFontName"));
        if (PersDruckFontName.isEmpty())
            PersDruckFontName = QStringLiteral("Arial");
        PersDruckFontSize = byteInRange(r, "PersDruckFontSize", 6, 20, 12);
        const quint8 flags = byteOr(r, "PersDruckFlags", 0);
        PersDruckBackSide = flags & 1;
        PersDruckListFilms = flags & 2;
        PersDruckMedIndex = flags & 4;
    });
    group("Etikettendruckoptionen (Maximalgrößen)", [&] {
        readByte(r, "MaxSizeSub", MaxSizeSub);
        readByte(r, "MaxSizeMin", MaxSizeMin);
        readByte(r, "MaxSizeSymb", MaxSizeSymb);
    });
    group("Etikettendruck-Flags", [&] {
        readByte(r, "FilmSizeIdent", FilmSizeIdent);
        readByte(r, "PrintFreeNr", PrintFreeNr);
        readByte(r, "PrintHFreeNr", PrintHFreeNr);
        // The presets apply when a byte is missing. 211 is 128+64+16+2+1, which sets PrintRest,
        // PrintTon, PrintLen, PrintKategSymb and FreeStrikeOut, the same as InitSettingsDefaults;
        // 64 sets only NrEtiSeparate with play-time format 0.
        applyPrintFlags(byteOr(r, "PrintFlags", 211));
        applyPrintFlags2(byteOr(r, "PrintFlags2", 64));
        applyPrintFlags3(byteOr(r, "PrintFlags3", 0));
    });
    group("Grid-Druck-Flags", [&] {
        const quint8 b = byteOr(r, "PrintGridFlags", 6);
        GridBoolBothSymbols = b & 1;
        GridBoolTrueSymbolOnly = b & 2;
        GridBoolTickStyle = b & 4;
    });
    group("Zweckform Flags", [&] {
        // A missing byte gives 2: ZFOn false and ZFShowHint true.
        const quint8 b = byteOr(r, "ZFFlags", 2);
        ZFOn = b & 1;
        ZFShowHint = b & 2;
    });
    group("\"Etikett gedruckt\"-Auto-Manipulations-Modus", [&] {
        const quint8 b = byteOr(r, "PrintedFlagAutoSetClearMode", 0);
        PFSetAlways = b & 1;
        PFSetNever = b & 2;
        PFClearAlways = b & 4;
        PFClearNever = b & 8;
        PFNoReadOnlyAsk = b & 16;
    });
    group("Restspielzeit-Berechnungsmodus", [&] {
        // The current value is the preset, so a missing byte leaves it unchanged.
        bRest1bis4 = byteOr(r, "bRest1bis4", bRest1bis4 ? 1 : 0) != 0;
    });
    group("Zählwerksmodus", [&] { ATTS = r.readBool(QStringLiteral("ATTS")); });
    group("Einstellung \"Nur 1 Film pro DVD oder Kaufkassette\"",
          [&] { dvd_kk_nur1film = r.readBool(QStringLiteral("dvd_kk_nur1film")); });
    group(nullptr, [&] {
        const QString v = r.readString(QStringLiteral("CDDrive"));
        CDDrive = v.isEmpty() ? DefaultCDDrive : v;
    }, [] { CDDrive = DefaultCDDrive; });
    group(nullptr, [&] {
        const QString v = r.readString(QStringLiteral("DBsDir"));
        // The stored folder is taken only when it names an existing folder; otherwise DBsDir keeps
        // the value InitSettingsDefaults gave it.
        if (!v.isEmpty() && QFileInfo(platform::toNativeSeparators(v)).isDir())
            DBsDir = platform::withTrailingSeparator(platform::toNativeSeparators(v));
    });
    group("Verleih-Einstellungen", [&] {
        unsigned char w[2];
        // Pre-filled with the current loan period, so a missing value keeps it; two little-endian
        // bytes.
        qToLittleEndian(RegelVerleihzeit, w);
        if (r.readBinaryData(QStringLiteral("RegelVerleihzeit"), w, 2) >= 0)
            RegelVerleihzeit = qFromLittleEndian<quint16>(w);
        AutoMahnliste = r.readBool(QStringLiteral("AutoMahnliste"));
        ErsterVerleih = r.readBool(QStringLiteral("ErsterVerleih"));
    });
    group("NetRefreshInterval", [&] {
        // 0 would refresh without pause and large values overflow the timer.
        NetRefreshInterval = qBound(5, int(r.readInteger(QStringLiteral("NetRefreshInterval"))), 900) * 1000;
    });
    group("Online-Update-Überprüfung", [&] { UpdChkMode = updChkModeOf(r.readString(QStringLiteral("UpdChk"))); });
    group(nullptr, [&] {
        struct { const char *name; qint32 *a; int n; } layouts[] = {
            {"SPBreitenK", SPBreitenK, SPColumnsK}, {"SPReihenfolgeK", SPReihenfolgeK, SPColumnsK},
            {"SPBreitenF", SPBreitenF, SPColumnsF}, {"SPReihenfolgeF", SPReihenfolgeF, SPColumnsF},
            {"SPBreitenP", SPBreitenP, SPColumnsP}, {"SPReihenfolgeP", SPReihenfolgeP, SPColumnsP},
            {"SPBreitenMF", SPBreitenMF, SPColumnsMF}, {"SPReihenfolgeMF", SPReihenfolgeMF, SPColumnsMF},
        };
        // Reading stops at the first missing layout, but arrays read before it keep their new
        // values. SPLayoutsValid is set only when all eight were present.
        bool present = true;
        for (const auto &l : layouts) {
            readLayout(r, l.name, l.a, l.n, &present);
            if (!present)
                break;
        }
        if (present)
            SPLayoutsValid = true;
    });
    group(nullptr, [&] {
        // A stored first-run value also makes this a first run when the key already existed; only
        // SaveSettings writes "No".
        if (isFirstRunValue(r.readString(QStringLiteral("FirstRun"))))
            firstRun = true;
    });
    {
        // ReadFontFromRegistry resets f before reading, so after a failure LabelFont gets defaults
        // plus whatever was read before the error.
        TFontSpec f;
        group("Etikettenschriftart", [&] { ReadFontFromRegistry(r, f); });
        LabelFont = f;
    }
    r.closeKey();

    // When the key can be neither opened nor made, NrEtiFont keeps its earlier value.
    if (r.openKey(kNrEtiKey, true)) {
        TFontSpec f;
        group("Nummernetikett-Schriftart", [&] { ReadFontFromRegistry(r, f); });
        NrEtiFont = f;
        r.closeKey();
    }

    FirstRunDetected = firstRun;
    // On a first run missing values are expected, so the list of failed groups is not shown.
    if (!firstRun && !failed.isEmpty())
        AppMessage(QStringLiteral("Folgende Benutzer-Einstellungen konnten nicht (aus der Registry) geladen werden:")
                       + failed + QLatin1Char('\r')
                       + QStringLiteral("Überprüfen Sie diese Einstellungen und speichern Sie sie erneut (mit OK)."),
                   QStringLiteral("Laden der Benutzer-Einstellungen"), platform::MessageIcon::Information);

    // The sheet-value boxes are kept quiet on a first run. The per-user folder is settled then
    // too, unless the program is already shutting down.
    LoadSelfAdhesiveSetup(firstRun);
    if (firstRun && !AppTerminating)
        GetProfileDir();
}

// ---- writer ------------------------------------------------------------------

void SaveSettings()
{
    Registry r;
    const QString noKey = QStringLiteral("Fehler beim Zugriff auf die Einstellungsdatei \"%1\"!\r"
                                         "Oder es existiert noch keine Eintragung! (nochmal probieren!)")
                              .arg(settingsFileName());
    // Every group below goes into one batch: the file is written once, with
    // all groups or (when that write fails) with none of them.
    platform::RegistryBatch save(r);
    const auto store = [&] {
        try {
            // A failing commit is reported with the error text and is not rethrown.
            save.commit();
        } catch (const platform::RegistryError &e) {
            AppMessage(noKey + QStringLiteral("\r\r") + e.message(), QStringLiteral("FEHLER!"),
                       platform::MessageIcon::Error);
        }
    };
    // The key is opened before any group runs, since every write goes to the current key.
    const bool opened = r.openKey(kMainKey, true);
    reportUserSettingsDamage();
    if (!opened) {
        AppMessage(noKey, QStringLiteral("FEHLER!"), platform::MessageIcon::Error);
        return;
    }
    // storeGroup groups fail silently; writeGroup groups show a box.
    storeGroup(r, [&] {
        // Writing "No" here is what ends the first-run state LoadSettings detects.
        r.writeString(QStringLiteral("FirstRun"), QStringLiteral("No"));
        r.writeString(QStringLiteral("ShowTipODay"), ShowTipODay ? QStringLiteral("Yes") : QStringLiteral("No"));
    });
    writeGroup(r, [&] {
        r.writeString(QStringLiteral("Symbol"), SymbolFile);
        r.writeString(QStringLiteral("DBFile"), DBFile);
        r.writeString(QStringLiteral("PersDBFile"), PersDBFile);
    }, "Registry-Fehler!", "Fehler beim Speichern der Dateinamen!");
    storeGroup(r, [&] {
        r.writeString(QStringLiteral("SymbDirF"), SymbDirF);
        r.writeString(QStringLiteral("SymbDirK"), SymbDirK);
        writeByte(r, "SymbTypK", SymbTypK);
        // DBsDir is stored here but read back in its own silent group, which accepts it only as an
        // existing folder.
        r.writeString(QStringLiteral("DBsDir"), DBsDir);
    });
    writeGroup(r, [&] {
        r.writeString(QStringLiteral("LFont"), LFont);
        writeByte(r, "LPP", LPP);
        writeByte(r, "ListSpAnz", ListSpAnz);
        r.writeBool(QStringLiteral("ListUseKategFont"), ListUseKategFont);
    }, "Registry-Fehler!", "Fehler beim Speichern der Listen-Druck-Einstellungen!");
    writeGroup(r, [&] {
        writeByte(r, "MaxSizeSub", MaxSizeSub);
        writeByte(r, "MaxSizeMin", MaxSizeMin);
        writeByte(r, "MaxSizeSymb", MaxSizeSymb);
    }, "Registry-Fehler!", "Fehler beim Speichern der Maximalgrößen (Etikettenoptionen)");
    writeGroup(r, [&] {
        writeByte(r, "PrintFlagsAnh",
                  quint8((AnhPrintFlag1 ? 1 : 0) + (AnhPrintFlag2 ? 2 : 0) + (AnhShrinkPicture ? 4 : 0)));
        writeByte(r, "AnhGrScale", AnhGrScale);
        r.writeString(QStringLiteral("AnhFont"), AnhFont);
    }, "Registry-Fehler!", "Fehler beim Speichern der Anhang-Druck-Optionen");
    writeGroup(r, [&] {
        writeByte(r, "PersDruckFlags",
                  quint8((PersDruckBackSide ? 1 : 0) + (PersDruckListFilms ? 2 : 0) + (PersDruckMedIndex ? 4 : 0)));
        writeByte(r, "PersDruckFontSize", PersDruckFontSize);
        r.writeString(QStringLiteral("PersDruckFontName"), PersDruckFontName);
    }, "Registry-Fehler", "Fehler beim Speichern der Personen-Druck-Optionen");
    writeGroup(r, [&] {
        writeByte(r, "FilmSizeIdent", FilmSizeIdent);
        writeByte(r, "PrintFreeNr", PrintFreeNr);
        writeByte(r, "PrintHFreeNr", PrintHFreeNr);
        writeByte(r, "PrintFlags", composePrintFlags());
        writeByte(r, "PrintFlags2", composePrintFlags2());
        writeByte(r, "PrintFlags3", composePrintFlags3());
    }, "Registry-Fehler!", "Fehler beim Speichern der Etiketten-Druck-Flags");
    writeGroup(r, [&] {
        writeByte(r, "PrintGridFlags", quint8((GridBoolBothSymbols ? 1 : 0) + (GridBoolTrueSymbolOnly ? 2 : 0)
                                              + (GridBoolTickStyle ? 4 : 0)));
    }, "Registry-Fehler!", "Fehler beim Speichern der Grid-Druck-Flags");
    writeGroup(r, [&] { writeByte(r, "ZFFlags", quint8((ZFOn ? 1 : 0) + (ZFShowHint ? 2 : 0))); },
               "Registry-Fehler!", "Fehler beim Speichern der ZweckForm-Flags");
    writeGroup(r, [&] {
        writeByte(r, "PrintedFlagAutoSetClearMode",
                  quint8((PFSetAlways ? 1 : 0) + (PFSetNever ? 2 : 0) + (PFClearAlways ? 4 : 0)
                         + (PFClearNever ? 8 : 0) + (PFNoReadOnlyAsk ? 16 : 0)));
    }, "Registry-Fehler!",
               "Fehler beim Speichern des Modus zum automatischen Ändern des \"Etikett gedruckt\"-Feldes");
    writeGroup(r, [&] { writeByte(r, "bRest1bis4", bRest1bis4 ? 1 : 0); }, "Registry-Fehler",
               "Fehler beim Speichern des Restspielzeit-Berechnungsmodus");
    writeGroup(r, [&] { r.writeBool(QStringLiteral("ATTS"), ATTS); }, "Registry-Fehler!",
               "Fehler beim Speichern des Zählwerksmodus");
    writeGroup(r, [&] { r.writeBool(QStringLiteral("dvd_kk_nur1film"), dvd_kk_nur1film); }, "Registry-Fehler!",
               "Fehler beim Speichern der Einstellung \"Nur 1 Film auf DVD oder Kaufkassette\"");
    storeGroup(r, [&] { r.writeString(QStringLiteral("CDDrive"), CDDrive); });
    writeGroup(r, [&] {
        r.writeBool(QStringLiteral("AutoMahnliste"), AutoMahnliste);
        r.writeBool(QStringLiteral("ErsterVerleih"), ErsterVerleih);
        unsigned char w[2];
        qToLittleEndian(RegelVerleihzeit, w);
        r.writeBinaryData(QStringLiteral("RegelVerleihzeit"), w, 2);
    }, "Registry-Fehler!", "Fehler beim Speichern der Verleih-Einstellungen");
    // For example 30000 ms is stored as 30.
    writeGroup(r, [&] { r.writeInteger(QStringLiteral("NetRefreshInterval"), NetRefreshInterval / 1000); },
               "Registry-Fehler", "Fehler beim Speichern des NetRefreshIntervals");
    writeGroup(r, [&] {
        r.writeString(QStringLiteral("UpdChk"), UpdChkMode == 1   ? QStringLiteral("yes")
                                                : UpdChkMode == 2 ? QStringLiteral("no")
                                                                  : QString());
    }, "Registry-Fehler", "Fehler beim Speichern der Einstellung für die automatische Online-Update-Prüfung.");
    // Layouts that were not all loaded are not written, so partial values never reach the store.
    if (SPLayoutsValid)
        writeGroup(r, [&] {
            writeLayout(r, "SPBreitenK", SPBreitenK, SPColumnsK);
            writeLayout(r, "SPReihenfolgeK", SPReihenfolgeK, SPColumnsK);
            writeLayout(r, "SPBreitenF", SPBreitenF, SPColumnsF);
            writeLayout(r, "SPReihenfolgeF", SPReihenfolgeF, SPColumnsF);
            writeLayout(r, "SPBreitenP", SPBreitenP, SPColumnsP);
            writeLayout(r, "SPReihenfolgeP", SPReihenfolgeP, SPColumnsP);
            writeLayout(r, "SPBreitenMF", SPBreitenMF, SPColumnsMF);
            writeLayout(r, "SPReihenfolgeMF", SPReihenfolgeMF, SPColumnsMF);
        }, "Registry-Fehler!", "Fehler beim Speichern der Tabellenspalten-Anordnungen und -Breiten!");
    writeGroup(r, [&] { WriteFontToRegistry(r, LabelFont); }, "Registry-Fehler!",
               "Fehler beim Speichern der Etiketten-Schriftart");
    r.closeKey();

    // The main key's groups are still committed through store() before returning.
    if (!r.openKey(kNrEtiKey, true)) {
        AppMessage(noKey, QStringLiteral("FEHLER!"), platform::MessageIcon::Error);
        store();
        return;
    }
    writeGroup(r, [&] { WriteFontToRegistry(r, NrEtiFont); }, "Registry-Fehler!",
               "Fehler beim Speichern der Nr-Etikett-Schriftart");
    r.closeKey();
    store();
}

// ---- free-query menu -----------------------------------------------------------

static QString freeQueryKey(int n)
{
    // Each menu item has its own subkey; the numeric suffix runs from 1.
    return kMainKey + QStringLiteral("\\FreeQueryMen") + QString::number(n);
}

void SaveFreeQueryMenuItem(int n)
{
    // Item n is stored from FreeQueryMenu[n - 1]; an n outside 1..FreeQueryMenuCount is ignored.
    if (n < 1 || n > FreeQueryMenuCount)
        return;
    Registry r;
    if (!r.openKey(freeQueryKey(n), true)) {
        AppMessage(QStringLiteral("Fehler beim Zugriff auf die Einstellungsdatei \"%1\" beim Versuch, "
                                  "den Menüpunkt zu speichern!\rOder es existiert noch keine Eintragung! "
                                  "(nochmal probieren!)")
                       .arg(settingsFileName()),
                   QStringLiteral("FEHLER!"), platform::MessageIcon::Error);
        return;
    }
    const TFreeQueryMenuEntry &e = FreeQueryMenu[n - 1];
    writeGroup(r, [&] {
        r.writeString(QStringLiteral("SQL"), e.SQL);
        r.writeString(QStringLiteral("Caption"), e.Caption);
        r.writeBool(QStringLiteral("Enabled"), e.Enabled);
    }, "Registry-Fehler!", "Fehler beim Speichern des Menüpunktes");
}

void SaveFreeQueryMenu()
{
    for (int n = 1; n <= FreeQueryMenuCount; ++n)
        SaveFreeQueryMenuItem(n);
}

void LoadFreeQueryMenu()
{
    for (int n = 1; n <= FreeQueryMenuCount; ++n) {
        Registry r;
        // The open creates a missing subkey, so a load leaves one key for every item.
        if (!r.openKey(freeQueryKey(n), true))
            continue;
        TFreeQueryMenuEntry &e = FreeQueryMenu[n - 1];
        // Each value on its own: a fresh key has no "Enabled" yet.
        guarded([&] { e.SQL = r.readString(QStringLiteral("SQL")); });
        guarded([&] { e.Caption = r.readString(QStringLiteral("Caption")); });
        guarded([&] { e.Enabled = r.readBool(QStringLiteral("Enabled")); });
    }
}

// ---- machine-wide values -----------------------------------------------------------

bool OpenMachineKey(Registry &key, bool forWriting)
{
    // Reports damage to the machine store once before using it.
    const QString damage = platform::takeRegistryDamageMessage(RegistryRoot::LocalMachine);
    if (!damage.isEmpty())
        AppMessage(damage, QStringLiteral("Registry-Fehler"), platform::MessageIcon::Warning);
    bool created = false;
    // An existing key is opened without creating. A missing one is left alone for reading; for
    // writing it is made. The result is false when the key had to be made, even though it is then
    // open, so callers that write test hasCurrentKey instead.
    if (key.keyExists(kMachineKey))
        return key.openKey(kMachineKey, false);
    if (!forWriting)
        return false;
    if (!key.openKey(kMachineKey, true, &created, QStringLiteral("MyClass"))) {
        AppMessage(QStringLiteral("Fehler beim Öffnen von HKEY_LOCAL_MACHINE\\SOFTWARE !!"),
                   QStringLiteral("Registry-Fehler"), platform::MessageIcon::Error);
        return false;
    }
    return !created;
}

namespace {
struct ZFGroup
{
    const char *readError;
    const char *writeError;
    // Pointers to qint32 members of TZFSheetLayout, so that loading, saving and installing the
    // defaults share one table of names and fields.
    std::vector<std::pair<const char *, qint32 TZFSheetLayout::*>> values;
};

const std::vector<ZFGroup> &zfGroups()
{
    // Built once, on first use.
    static const std::vector<ZFGroup> groups = {
        {"Fehler beim Lesen des Setups für Selbstklebe-Rückenetiketten!",
         "Fehler beim Speichern der Rückenetiketten-Abmessungen!",
         {{"ZFRTop", &TZFSheetLayout::ZFRTop}, {"ZFRLeft", &TZFSheetLayout::ZFRLeft},
          {"ZFRA", &TZFSheetLayout::ZFRA}, {"ZFRAnz", &TZFSheetLayout::ZFRAnz}}},
        {"Fehler beim Lesen des Setups für \"große\" Selbstklebeetiketten!",
         "Fehler beim Speichern der Abmessungen der \"großen\" Etiketten!",
         {{"ZFGTop", &TZFSheetLayout::ZFGTop}, {"ZFGLeft", &TZFSheetLayout::ZFGLeft},
          {"ZFGAh", &TZFSheetLayout::ZFGAh}, {"ZFGAv", &TZFSheetLayout::ZFGAv},
          {"ZFGAnz", &TZFSheetLayout::ZFGAnz}}},
        {"Fehler beim Lesen der Drucker-Kalibrierung für Selbstklebeetiketten!",
         "Fehler beim Speichern der Drucker-Kalibrierung!",
         {{"ZFKX", &TZFSheetLayout::ZFKX}, {"ZFKY", &TZFSheetLayout::ZFKY}}},
    };
    return groups;
}
} // namespace

namespace {
// No installer writes the machine's sheet values on this platform: the
// first start stores the start-up defaults in their place, as the
// installer did. False when they cannot be stored.
bool installSheetDefaults()
{
    Registry r(RegistryRoot::LocalMachine);
    bool created = false;
    if (!r.openKey(kMachineKey, true, &created, QStringLiteral("MyClass")))
        return false;
    // Writes whatever ZFSheetLayout holds now; at the first load that is the value
    // InitSettingsDefaults gave it.
    return storeGroup(r, [&] {
        for (const ZFGroup &g : zfGroups())
            for (const auto &[name, field] : g.values) {
                unsigned char b[4];
                qToLittleEndian(ZFSheetLayout.*field, b);
                r.writeBinaryData(QLatin1String(name), b, 4);
            }
    });
}
} // namespace

void LoadSelfAdhesiveSetup(bool silent)
{
    Registry r(RegistryRoot::LocalMachine);
    // An existing key is opened first. Failing that, the defaults are installed and the key is
    // opened again; only when both fail is the setup marked missing.
    if (!OpenMachineKey(r, false) && !(installSheetDefaults() && OpenMachineKey(r, false))) {
        ZFSetupMissing = true;
        ZFSheetLayout.Changed = true;
        AppMessage(QStringLiteral("Registry-Lesefehler: Die Einstellungen für das Selbstklebeetiketten-Setup "
                                      "wurden nicht gefunden.\rÜberprüfen Sie diese Einstellungen, wenn Sie auf "
                                      "Selbstklebeetiketten drucken möchten.!"),
                       QStringLiteral("Information"), platform::MessageIcon::Warning);
        return;
    }
    bool anyBox = false;
    for (const ZFGroup &g : zfGroups()) {
        bool ok = guarded([&] {
            for (const auto &[name, field] : g.values) {
                unsigned char b[4];
                // Anything other than exactly four bytes fails the whole group through the guard;
                // fields of the group read before it keep their new values.
                if (r.readBinaryData(QLatin1String(name), b, 4) != 4)
                    throw RegistryError(QString());
                ZFSheetLayout.*field = qFromLittleEndian<qint32>(b);
            }
        });
        if (!ok) {
            ZFShowHint = true;
            ZFSheetLayout.Changed = true;
            // In silent mode a failing group still sets the hint and the changed mark, but shows
            // no box.
            if (!silent) {
                AppMessage(QString::fromUtf8(g.readError), QStringLiteral("Registry-Fehler!"), platform::MessageIcon::Error);
                anyBox = true;
            }
        }
    }
    r.closeKey();
    BoundSheetLayout(ZFSheetLayout); // values from the store held to what the set-up offers
    if (anyBox)
        AppMessage(QStringLiteral("Bitte wählen Sie im Menü \"Einstellungen/ Selbstklebeetiketten einrichten\", um "
                                  "die fehlenden Einstellungen wieder zu speichern. Dann werden auch diese "
                                  "Fehlermeldungen wieder verschwinden."),
                   QStringLiteral("Hinweis zu den Registry-Fehlern"), platform::MessageIcon::Information);
    // Follows only whether a box was shown, so a silent load with failing groups leaves it false.
    ZFSetupMissing = anyBox;
}

bool SaveSelfAdhesiveSetup()
{
    Registry r(RegistryRoot::LocalMachine);
    // No installer makes the machine key here, so the first save makes it.
    OpenMachineKey(r, true);
    if (!r.hasCurrentKey()) {
        AppMessage(QStringLiteral("Fehler beim Zugriff auf die Einstellungen des Rechners (/var/lib/tarvo/ oder "
                                  "\"%1\")!\rOder das Programm war nicht ordnungsgemäß installiert.")
                       .arg(DisplayFolder(ExtractDirectory(settingsFileName()))),
                   QStringLiteral("FEHLER!"), platform::MessageIcon::Error);
        return false;
    }
    // Each group is tried even after one fails, and each failure shows its own box.
    bool all = true;
    for (const ZFGroup &g : zfGroups()) {
        bool ok = storeGroup(r, [&] {
            for (const auto &[name, field] : g.values) {
                unsigned char b[4];
                qToLittleEndian(ZFSheetLayout.*field, b);
                r.writeBinaryData(QLatin1String(name), b, 4);
            }
        });
        if (!ok) {
            AppMessage(QString::fromUtf8(g.writeError), QStringLiteral("Registry-Fehler!"), platform::MessageIcon::Error);
            all = false;
        }
    }
    // The changed mark is cleared only when all three groups were stored.
    if (all)
        ZFSheetLayout.Changed = false;
    return all;
}

// ---- per-user folder -------------------------------------------------------------

namespace {
// When set, it replaces the check of the program folder.
std::optional<bool> g_progWritable; // as tests set it
} // namespace

void SetProgramFolderWritable(std::optional<bool> writable)
{
    g_progWritable = writable;
}

bool ProgramFolderWritable()
{
    if (g_progWritable)
        return *g_progWritable;
    const QFileInfo prog(ProgDir);
    // The folder has to exist and be writable.
    return prog.isDir() && prog.isWritable();
}

QString DisplayPath(const QString &path)
{
    // Home gets a trailing separator, and a home of just "/" is left out. With home /home/u, the
    // path /home/u/a/b is shown as ~/a/b.
    const QString home = platform::withTrailingSeparator(QDir::homePath());
    if (home.size() > 1 && path.startsWith(home))
        return QStringLiteral("~/") + path.mid(home.size());
    return path;
}

QString DisplayFolder(const QString &folder)
{
    // cleanPath drops a trailing separator, so one is added back before shortening.
    return DisplayPath(platform::withTrailingSeparator(QDir::cleanPath(folder)));
}

void ResetProfileDirCache()
{
    g_profileDir.clear();
}

void SetProfileBaseDir(const QString &dir)
{
    g_profileBase = dir;
    g_profileDir.clear();
}

namespace {

// Ok means a usable folder is cached; Absent means none is stored or it no longer fits; NoKey
// means the main key could not be opened.
enum class ProfileRead { Ok, Absent, NoKey };

ProfileRead ReadProfileDir()
{
    Registry r;
    if (!r.openKey(kMainKey, true))
        return ProfileRead::NoKey;
    // A failed read leaves the cache as it was (empty, since GetProfileDir calls this only with an
    // empty cache).
    guarded([&] { g_profileDir = r.readString(QStringLiteral("ProfileDir")); });
    // Only a path longer than ten characters that names an existing folder is taken.
    if (g_profileDir.length() > 10 && QFileInfo(g_profileDir).isDir()) {
        g_profileDir = platform::withTrailingSeparator(g_profileDir);
        // The program folder chosen once, now read-only (an install over a
        // copy that was writable): the per-user folder takes over.
        if (QFileInfo(g_profileDir) == QFileInfo(ProgDir) && !ProgramFolderWritable())
            return ProfileRead::Absent;
        return ProfileRead::Ok;
    }
    return ProfileRead::Absent;
}

void WriteProfileDir()
{
    Registry r;
    // A failure to store the path is ignored; the cache keeps it for this run.
    if (r.openKey(kMainKey, true))
        guarded([&] { r.writeString(QStringLiteral("ProfileDir"), g_profileDir); });
}

bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    // Copies recursively and stops at the first failure; what was copied before it stays.
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = platform::joinPath(to, it.fileName());
        if (it.fileInfo().isDir()) {
            if (!copyFolder(src, dst))
                return false;
        } else if (!QFile::copy(src, dst)) {
            return false;
        }
    }
    return true;
}

// Copies the user files that ship in the program folder; a file the program
// folder does not carry is left out, an existing target is a failure.
bool CopyUserFilesToProfile()
{
    for (const char *name : {"search.ini", "userlabels2.db", "userlabels2.px", "userlabels2.val"}) {
        const QString src = ProgDir + QLatin1String(name);
        if (!QFile::exists(src))
            continue;
        // The target is the cached profile folder, so GetProfileDir must have set it first.
        if (!QFile::copy(src, g_profileDir + QLatin1String(name)))
            return false;
    }
    const QString sql = ProgDir + QStringLiteral("SQL");
    if (QFileInfo(sql).isDir())
        return copyFolder(sql, g_profileDir + QStringLiteral("SQL"));
    // Without an SQL folder in the program folder, an empty one is made.
    return QDir().mkpath(g_profileDir + QStringLiteral("SQL"));
}

} // namespace

QString GetProfileDir()
{
    // Returns the cached folder, so the store is read and the user asked at most once per cache.
    if (!g_profileDir.isEmpty())
        return g_profileDir;
    const ProfileRead read = ReadProfileDir();
    if (read == ProfileRead::Ok)
        return g_profileDir;
    if (read == ProfileRead::NoKey) {
        AppMessage(QStringLiteral("Die Einstellungsdatei \"%1\" konnte nicht geöffnet werden, beim Versuch, den "
                                  "Pfad des Ordners für Ihre eigenen Dateien zu lesen.\rDieser Fehler sollte nicht mehr "
                                  "auftreten, wenn Sie eine Benutzereinstellung (z.B. Etikettendruck-Einstellungen) "
                                  "öffnen und mit OK neu speichern.")
                       .arg(settingsFileName()),
                   QStringLiteral("Registry-Fehler"), platform::MessageIcon::Error);
        g_profileDir.clear();
        return g_profileDir;
    }
    // NoBase: no usable base folder. Exists: the folder was already there. Created: it was made
    // now. Failed: making it did not work. Declined: the user said no.
    enum { NoBase, Exists, Created, Failed, Declined } outcome;
    // profileBase() is read once here so the checks below all use the same value.
    const QString base = profileBase();
    // In a fresh home $XDG_DATA_HOME may not exist yet; it is the user's to
    // make (a base given by a test is taken as it is).
    if (g_profileBase.isEmpty() && !base.isEmpty())
        QDir().mkpath(base);
    // Installed, the program folder is the system's: the files can only go
    // to the per-user folder, so there is nothing to choose.
    const bool progWritable = ProgramFolderWritable();
    // Without a base folder there is nothing to create, so the program folder is used.
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        outcome = NoBase;
    } else {
        g_profileDir = platform::withTrailingSeparator(base) + QStringLiteral("Ozo-Software/Tarvo/");
        if (QFileInfo(g_profileDir).isDir()) {
            outcome = Exists;
        } else if (!progWritable) {
            QDir().mkpath(g_profileDir);
            outcome = QFileInfo(g_profileDir).isDir() ? Created : Failed;
            if (outcome == Created)
                AppMessage(QStringLiteral("Tarvo legt Ihre eigenen Dateien (Einstellungen zur Internet-Suche, eigene "
                                          "Etikettenformate, eigene SQL-Anfragen) im Ordner \"%1\" an, weil im "
                                          "Tarvo-Programmordner \"%2\" nur der Systemverwalter schreiben darf.")
                               .arg(DisplayFolder(g_profileDir), DisplayFolder(ProgDir)),
                           QStringLiteral("Installation beim ersten Start"), platform::MessageIcon::Information);
        } else if (AppMessage(QStringLiteral(
                                  "Tarvo möchte in Ihrem persönlichen Ordner unter \"%1\" einen Ordner für gewisse "
                                  "Benutzerdaten (Einstellungen zur Internet-Suche, eigene Etikettenformate, eigene "
                                  "SQL-Anfragen) anlegen. Vorteile: \r1. Nutzung auch ohne Schreibrecht im "
                                  "Programmordner problemlos möglich,\r2. separate Einstellungen für jeden "
                                  "Benutzer.\rWollen Sie das erlauben? (empfohlen!)\r(Wenn Sie mit \"Nein\" "
                                  "antworten, werden diese Dateien im Tarvo-Programmordner \"%2\" abgelegt.)")
                                  .arg(DisplayFolder(g_profileDir), DisplayFolder(ProgDir)),
                              QStringLiteral("Installation beim ersten Start"), platform::MessageIcon::Question,
                              platform::MessageButtons::YesNo)
                   == mrYes) {
            QDir().mkpath(g_profileDir);
            outcome = QFileInfo(g_profileDir).isDir() ? Created : Failed;
        } else {
            outcome = Declined;
        }
    }
    // The wanted path is kept because g_profileDir may be replaced by ProgDir below, while the
    // failure message names the folder that could not be made.
    const QString wanted = g_profileDir;
    // In all three cases the files stay in the program folder.
    if (outcome == NoBase || outcome == Failed || outcome == Declined)
        g_profileDir = ProgDir;
    if (outcome == Failed)
        AppMessage(QStringLiteral("Tarvo hat versucht, einmalig in Ihrem persönlichen Ordner den Ordner \"%1\" für "
                                  "gewisse Benutzereinstellungen (WebSuche, eigene Etikettenformate etc.) anzulegen. "
                                  "Das ist gescheitert, weshalb diese Dateien nun im Tarvo-Programmordner \"%2\" "
                                  "abgelegt werden. Folge: Diese Einstellungen sind bei Mehrbenutzerbetrieb für alle "
                                  "Benutzer identisch%3")
                       .arg(DisplayFolder(wanted), DisplayFolder(ProgDir),
                            progWritable ? QStringLiteral(".")
                                         : QStringLiteral(", und solange Sie dort kein Schreibrecht haben, lassen "
                                                          "sie sich nicht speichern.")),
                   QStringLiteral("Fehler"), platform::MessageIcon::Error);
    // Exists and Declined are stored so the next start neither asks nor creates. Created is stored
    // only once the user files were copied, and a failed copy falls back to the program folder.
    // NoBase and Failed are not stored, so the next start tries again.
    if (outcome == Exists || outcome == Declined) {
        WriteProfileDir();
    } else if (outcome == Created) {
        if (CopyUserFilesToProfile())
            WriteProfileDir();
        else
            g_profileDir = ProgDir;
    }
    return g_profileDir;
}

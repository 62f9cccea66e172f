/*
 * Finds the number a new medium gets and supplies the decisions and German texts of the checks the
 * media table runs on edit, post and delete. NextFreeNumber asks a MediumNumberSource up to three
 * questions and keeps a caller-owned GapCache between calls. Once a gap search returns the number
 * right after the highest one, later calls with a matching cache skip the search until someone
 * clears it. The other functions hold no state: each maps a detection outcome, key or kind change,
 * lending date, delete or failed film lock to a yes/no answer or to message text, with a caption
 * constant for the box.
 */
#include "data/mediumnumbering.h"

#include "data/tapearithmetic.h"

NextNumber NextFreeNumber(MediumNumberSource &source, GapCache &cache, NumberingMode mode,
                          const QString &kindIn)
{
    // The cut kind is used both in the source's questions and in the cache comparison, so both see
    // the same text.
    const QString kind = CutKind(kindIn);
    NextNumber r;
    // Without a number 1 the answer is 1 at once, even when higher numbers exist, and the cache is
    // left as it was.
    if (!source.hasNumberOne(kind)) {
        r.number = 1;
        return r;
    }
    // This is one past the highest number; numbers 1 to 7 give 8, and a highest of 32767 gives
    // 32768.
    const int max = source.maxNumber(kind) + 1;
    // Across all media the cached kind is ignored; per kind the cache only counts for the kind it
    // was filled for.
    const bool cacheHit = cache.valid && cache.noGap
        && (mode == NumberingMode::AcrossAll || cache.kind == kind);
    // A full range is checked by a real search, so that a stale cache does
    // not hide a gap that would still be free.
    if (cacheHit && max <= kMaxMediumNr) {
        r.number = max;
        return r;
    }
    // Examples: numbers 1, 2, 3, 5 give 3 and so 4; numbers 1 to 7 give 7 and so 8, which equals
    // max. An empty answer gives 1.
    const std::optional<int> before = source.lowestNumberBeforeGap(kind);
    const int result = before ? *before + 1 : 1;
    // The cache is filled before the range check, but a later hit still needs max within range, so
    // an exhausted table is searched again each time.
    cache.valid = true;
    cache.kind = kind;
    cache.noGap = (result == max);
    // With every number from 1 to 32767 taken the search gives 32768, so the error text is set and
    // number stays 0.
    if (result > kMaxMediumNr) {
        r.error = MediumNumbersExhaustedText();
        return r;
    }
    r.number = result;
    return r;
}

QString MediumNumbersExhaustedText()
{
    return QStringLiteral(
               "Es ist keine freie Mediennummer mehr vorhanden: Mediennummern reichen nur von "
               "1 bis %1. Löschen Sie ein nicht mehr benötigtes Medium oder ändern Sie dessen "
               "Nummer, um eine Nummer freizugeben.")
        .arg(kMaxMediumNr);
}

// A set index wins whatever the error code. A damaged index counts only on the card's data set,
// and every other failure falls back to per-kind numbering.
NumberingDetection DetectNumberingMode(bool indexSet, int errorCode, bool onTable1)
{
    if (indexSet)
        return NumberingDetection::AcrossAll;
    if (errorCode == kDamagedIndexErrorCode && onTable1)
        return NumberingDetection::IndexError;
    return NumberingDetection::PerKind;
}

const char *const kIndexErrorCaption = "Indexfehler";

QString IndexErrorText(const QString &engineMessage)
{
    // The engine's message is put in double quotes, and each step the user must take follows on
    // its own line.
    return QStringLiteral("BDE meldet Fehler ") + QLatin1Char('"') + engineMessage + QLatin1Char('"')
        + QStringLiteral("beim Öffnen des Sekundär-Indexes, welcher den Numerierungsmodus")
        + QStringLiteral(" festlegt. Bitte gehen Sie wie folgt vor:") + QLatin1Char('\n')
        + QStringLiteral("- Schalten Sie den Editiermodus ein.") + QLatin1Char('\n')
        + QStringLiteral(
            "- Wählen Sie Menü \"Einstellungen / Numerierungsmodus / Separate Numerierung\"")
        + QLatin1Char('\n')
        + QStringLiteral("- Falls Sie vorher die durchgehende Numerierung verwendet haben, "
                         "schalten Sie diese erneut ein.");
}

// When neither part changed, the number's text is returned.
QString KeyChangeWhat(bool kindChanged, bool nrChanged)
{
    const QString kind = QStringLiteral("den Medientyp");
    const QString nr = QStringLiteral("die Mediennummer");
    if (kindChanged && nrChanged)
        return kind + QStringLiteral(" und ") + nr;
    return kindChanged ? kind : nr;
}

const char *const kErrorCaption = "Fehler";

QString KeyTakenText(bool kindChanged, bool nrChanged)
{
    return QStringLiteral("Sie haben versucht, den Index dieses Mediums (")
        + KeyChangeWhat(kindChanged, nrChanged)
        + QStringLiteral(") zu ändern! Es existiert aber bereits ein Medium mit dem \"neuen\" "
                         "Index, daher wurde die Änderung nicht übernommen!");
}

// Trimming means a kind of nothing but spaces also counts as missing.
bool KindMissing(const QString &kind)
{
    return kind.trimmed().isEmpty();
}

QString KindMissingText()
{
    return QStringLiteral("Der Medientyp darf nicht leer sein, denn Medientyp und Nummer bilden zusammen den "
                          "Schlüssel des Mediums. Bitte geben Sie einen Medientyp ein (z. B. VHS-SB, VHS-KK oder "
                          "DVD). Das Medium wurde nicht gespeichert!");
}

const char *const kKindChangeCaption = "Sind Sie sicher?";

QString KindChangeQuestion(const QString &oldKind, const QString &newKind)
{
    return QStringLiteral("Wollen Sie wirklich den Medientyp des gerade angezeigten Mediums von ")
        + oldKind + QStringLiteral(" nach ") + newKind + QStringLiteral(" ändern?");
}

bool IsOneFilmKind(const QString &kind)
{
    // The comparison is exact and case-sensitive, so "dvd" is not a one-film kind.
    return kind == QLatin1String("VHS-KK") || kind == QLatin1String("DVD");
}

bool KindChangeRefused(const QString &newKind, int filmCount, bool oneFilmOnly)
{
    // All three conditions must hold: media with zero or one film can always change kind.
    return oneFilmOnly && IsOneFilmKind(newKind) && filmCount > 1;
}

QString OneFilmRuleText()
{
    return QStringLiteral("Medien mit mehr als einem Film können nicht in Kaufkassetten oder "
                          "DVDs umgewandelt werden!");
}

// The same test serves the return date too. Only an empty borrower triggers it; a borrower of
// spaces does not.
bool LendingDateNeedsCorrection(bool hasLendingDate, const QString &borrower)
{
    return hasLendingDate && borrower.isEmpty();
}

const char *const kLendingCorrectionCaption = "Korrektur!";
const char *const kLendingCorrectionText =
    "Sie können kein Verleihdatum eintragen, wenn überhaupt nicht vermerkt ist, \\Idass\\i die "
    "Kassette/Disc überhaupt verliehen ist! Das Datum wurde nicht gespeichert!";
const char *const kReturnCorrectionText =
    "Sie können kein Rückgabedatum eintragen, wenn überhaupt nicht vermerkt ist, \\Idass\\i die "
    "Kassette/Disc überhaupt verliehen ist! Das Datum wurde nicht gespeichert!";

// Fewer than two also refuses a count of 0.
bool LastMediumDeleteRefused(qint64 mediaCount)
{
    return mediaCount < 2;
}

const char *const kLastMediumText =
    "Dies ist das einzige Medium der Datenbank. Die Datenbank muß immer mindestens ein Medium "
    "enthalten, daher kann dieses Medium nicht gelöscht werden!";

const char *const kFilmLockCaption = "Konnte Filmtabelle nicht sperren";

QString FilmLockFailedText(FilmLockPurpose purpose, const QString &engineMessage)
{
    // Each head ends mid-sentence, and this tail completes that sentence.
    static const char *const tail =
        " keine Konflikte durch Sperren anderer Benutzer auftreten können, wurde versucht, die "
        "Filmtabelle komplett zu sperren. Das ist fehlgeschlagen, wahrscheinlich weil gerade ein "
        "anderer Netzwerk-Client auf der Filmtabelle arbeitet. Probieren Sie es später nochmal.";
    QString head;
    switch (purpose) {
    case FilmLockPurpose::KeyChange:
        head = QStringLiteral(
            "Um den Schlüssel dieses Mediums zu ändern, müssen auch alle darauf enthaltenen Filme "
            "aktualisiert werden. Um sicher zu stellen, dass beim Ändern einer Menge noch zu "
            "bestimmender Filme");
        break;
    case FilmLockPurpose::MediumDelete:
        head = QStringLiteral(
            "Um dieses Medium löschen zu können, müssen ebenfalls alle darauf enthaltenen Filme "
            "gelöscht werden. Um sicher zu stellen, dass beim Löschen einer Menge noch zu "
            "bestimmender Filme");
        break;
    case FilmLockPurpose::TapeOperation:
        head = QStringLiteral(
            "Um diese Aktion durchführen zu können, müssen mehrere Film-Datensätzebearbeitet "
            "werden. Um sicher zu stellen, dass dabei");
        break;
    }
    // The engine's own message follows after a blank line, in square brackets.
    return head + QString::fromUtf8(tail) + QStringLiteral("\n\n[Das Datenbanksystem meldete:\n")
        + engineMessage + QLatin1Char(']');
}

/*
 * Writes one record of a film, person or medium as a text file. writeAttachment produces the lines
 * (a heading by kind, the non-empty free fields with their captions, the memo either wrapped or
 * with its own breaks, and for a person a film list taken from the context) into an ExportOutput.
 * ExportAttachment runs this through RunExport in the DOS or Windows code page. A read error from
 * the data set becomes a message and a false result.
 */
#include "exchange/attachmentexport.h"

#include "engine/dataset.h"
#include "engine/engineerror.h"
#include "engine/field.h"
#include "exchange/exportoutput.h"
#include "exchange/exportsource.h"
#include "exchange/filmtext.h"

namespace {

QString value(engine::DataSet &s, const QString &name)
{
    engine::Field *f = s.findField(name);
    return f ? f->asString() : QString();
}

// Two medium codes get spelled-out names; any other code is written as stored.
QString mediumKindName(const QString &kind)
{
    if (kind == QLatin1String("VHS-KK"))
        return QStringLiteral("Kaufkassette");
    if (kind == QLatin1String("VHS-SB"))
        return QStringLiteral("SB-Kassette");
    return kind;
}

bool isBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

// Fills each line with up to width characters. A CR, LF or CR LF ends the line early and is
// dropped. A line that would split a word ends after its last blank or hyphen, which stays at the
// end of the line. With width 10, "Ein kurzer Text" gives "Ein ", "kurzer ", "Text". Two breaks in
// a row give an empty line, and an empty memo gives no lines.
QStringList WrapMemo(const QString &memo, int width)
{
    QStringList lines;
    qsizetype pos = 0;
    const qsizetype len = memo.size();
    while (pos < len) {
        qsizetype n = qMin<qsizetype>(width, len - pos);
        // A line break within the next width characters ends the line there.
        qsizetype brk = -1;
        for (qsizetype i = pos; i < pos + n; ++i)
            if (isBreak(memo.at(i))) {
                brk = i;
                break;
            }
        if (brk >= 0) {
            n = brk - pos;
        } else if (pos + n < len && !isBreak(memo.at(pos + n))) {
            qsizetype cut = -1;
            for (qsizetype i = pos + n - 1; i >= pos; --i)
                if (memo.at(i) == QLatin1Char(' ') || memo.at(i) == QLatin1Char('-')) {
                    cut = i;
                    break;
                }
            if (cut >= 0)
                n = cut - pos + 1;
        }
        lines.append(memo.mid(pos, n));
        pos += n;
        if (pos < len && memo.at(pos) == QLatin1Char('\r'))
            ++pos;
        if (pos < len && memo.at(pos) == QLatin1Char('\n'))
            ++pos;
    }
    return lines;
}

namespace {

// Writes the heading by kind, a blank line, each non-empty free field, another blank line, the
// memo and, for a person when asked, the film list. Films have 15 free fields, persons 7 and media
// 5.
bool writeAttachment(ExportOutput &out, AttachmentKind kind, engine::DataSet &record,
                     const AttachmentExportOptions &options, const AttachmentExportContext &context, QString *error)
{
    try {
        int freeCount = 5;
        switch (kind) {
        case AttachmentKind::Film:
            freeCount = 15;
            out.writeLine(FilmTitleText(value(record, QStringLiteral("Titel")), value(record, QStringLiteral("Untertitel"))));
            if (options.playTimes) {
                engine::Field *len = record.findField(QStringLiteral("Len"));
                out.writeLine(FilmPlayTimeText(len ? len->asInteger() : 0, false, false, context.playTimeFormat));
            }
            break;
        case AttachmentKind::Person:
            freeCount = 7;
            out.writeLine(value(record, QStringLiteral("Name")));
            break;
        case AttachmentKind::Medium:
            out.writeLine(mediumKindName(value(record, QStringLiteral("Medium"))) + QStringLiteral(" Nr. ")
                          + value(record, QStringLiteral("Nr")));
            break;
        }
        out.writeLine(QString());
        for (int n = 1; n <= freeCount; ++n) {
            const QString v = value(record, QStringLiteral("Free%1").arg(n));
            if (v.isEmpty())
                continue;
            // A caption with no context entry takes the default. The '&' that marks a shortcut is
            // removed, so "Frei&3" is written as "Frei3", followed by two blanks and the value.
            QString caption = n <= context.freeCaptions.size() ? context.freeCaptions.at(n - 1)
                                                               : QStringLiteral("Frei&%1").arg(n);
            out.writeLine(caption.remove(QLatin1Char('&')) + QStringLiteral("  ") + v);
        }
        out.writeLine(QString());
        const QString memo = value(record, QStringLiteral("Memo"));
        if (options.wrapWidth > 0) {
            for (const QString &l : WrapMemo(memo, options.wrapWidth))
                out.writeLine(l);
        } else if (!memo.isEmpty()) {
            // The memo's own line breaks stay, each as CR LF.
            QString m = memo;
            // CR LF and lone CR first become LF, so each break turns into exactly one CR LF.
            m.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            m.replace(QLatin1String("\n"), QLatin1String("\r\n"));
            out.writeLine(m);
        }
        if (kind == AttachmentKind::Person && options.personFilms) {
            out.writeLine(QString());
            out.writeLine(context.filmsCaption);
            for (const QString &f : context.films)
                out.writeLine(f);
        }
    } catch (const engine::EngineError &e) {
        // A read error ends the export with its message, and RunExport then returns false without
        // finishing the file.
        if (error)
            *error = ExportReadErrorText(e.message());
        return false;
    }
    return true;
}

} // namespace

// The DOS or Windows code page is chosen by option. If characters are missing and the user picks
// UTF-8, RunExport calls writeAttachment a second time on a new UTF-8 output.
bool ExportAttachment(AttachmentKind kind, engine::DataSet &record, const AttachmentExportOptions &options,
                      const AttachmentExportContext &context, QString *error)
{
    const ExportCharset charset = options.dosCharset ? ExportCharset::Dos : ExportCharset::Windows;
    return RunExport(options.fileName, charset, options.askLosses, [&](ExportOutput &out) {
        return writeAttachment(out, kind, record, options, context, error);
    }, error);
}

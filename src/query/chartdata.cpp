/*
 * Prepares a query result in an engine::DataSet for charting: column descriptions to choose from,
 * the series values, and axis texts that stay distinct. ChartAxisLabels works only on label texts
 * such as those BuildChartSeries gathers into each series.
 */
#include "query/chartdata.h"

#include "engine/dataset.h"
#include "engine/field.h"

#include <QHash>
#include <QSet>

namespace query {

QList<ChartColumn> ChartColumnsOf(const engine::DataSet &set, const QStringList &shownFields)
{
    QList<ChartColumn> cols;
    for (int i = 0; i < set.fieldCount(); ++i) {
        const engine::Field *f = set.field(i);
        ChartColumn c;
        c.name = f->fieldName();
        // Only the integer and float types count as numeric and only String as a string; a date or
        // any other type sets neither flag.
        switch (f->dataType()) {
        case engine::FieldType::SmallInt:
        case engine::FieldType::Integer:
        case engine::FieldType::LargeInt:
        case engine::FieldType::Float:
            c.numeric = true;
            break;
        case engine::FieldType::String:
            c.string = true;
            break;
        default:
            break;
        }
        c.shown = shownFields.contains(c.name, Qt::CaseInsensitive);
        cols << c;
    }
    return cols;
}

QStringList ChartAxisLabels(const QStringList &labels, bool labelled)
{
    QStringList out;
    out.reserve(labels.size());
    QHash<QString, int> seen; // how often each label came before
    QSet<QString> used;
    for (int i = 0; i < labels.size(); ++i) {
        const QString label = labelled ? labels[i] : QString::number(i + 1);
        // seen[label] is 0 on a label's first use and 1 on its second, so "A", "A" becomes "A" and
        // "A" with one zero-width space.
        QString text = label + QString(seen[label]++, QChar(0x200B));
        if (text.isEmpty())
            text = QString(QChar(0x200B)); // the axis takes no empty entry
        // Catches a suffixed text that meets an equal earlier one: two empty labels give one, then
        // two, zero-width spaces.
        while (used.contains(text))
            text += QChar(0x200B);
        used.insert(text);
        out << text;
    }
    return out;
}

QList<ChartSeriesData> BuildChartSeries(engine::DataSet &set, const ChartPlan &plan, ChartKind kind)
{
    const QList<int> columns = kind == ChartKind::Pie ? QList<int>{plan.pieColumn} : plan.valueColumns;
    QList<ChartSeriesData> out;
    const int rows = set.recordCount();
    QStringList labels;
    for (int r = 0; r < rows; ++r)
        labels << (plan.labelColumn >= 0 ? set.valueAt(r, plan.labelColumn).toString() : QString());
    for (int col : columns) {
        // Out-of-range columns are skipped, so fewer series may come back than were asked for.
        if (col < 0 || col >= set.fieldCount())
            continue;
        ChartSeriesData s;
        s.title = set.field(col)->fieldName();
        s.labels = labels;
        s.labelled = plan.labelColumn >= 0;
        for (int r = 0; r < rows; ++r)
            s.values << set.valueAt(r, col).toDouble();
        out << s;
    }
    return out;
}

} // namespace query

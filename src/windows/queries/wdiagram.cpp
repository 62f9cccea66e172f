/*
 * Shows query results as a chart in one reusable top-level window. ShowChartWindow closes any
 * window held in the global WDiagram, creates a new form, fills it through SetChart and shows it.
 * CloseChartWindow, FormClose and the destructor reset that global when it refers to the form.
 * SetChart builds a fresh QChart for the pie, bar or line kind from the series list, swaps it into
 * the chart view and deletes the old chart. FormShow and FormResize keep the chart background and
 * the view's size in step with the form.
 */
#include "windows/queries/wdiagram.h"

#include "kit/help.h"
#include "kit/pzspeedbutton.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

// The chart window that is open, or null. ShowChartWindow replaces it, and the destructor,
// FormClose and CloseChartWindow reset it.
TWDiagram *WDiagram = nullptr;

namespace {
constexpr int hcDiagram = 69;
} // namespace

TWDiagram::TWDiagram(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("WDiagram"));
    setWindowTitle(QStringLiteral("Abfrageergebnisse\\b (Diagrammansicht)"));
    // Qt does not delete the form on close. Disposal is left to the caFree action set in FormClose
    // and to the explicit delete in CloseChartWindow.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(640, 480);
    DBChart1 = new QChartView(this);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    // This is the starting geometry only. FormResize refits the view to the parent and leaves 32
    // pixels at the bottom for the help button.
    DBChart1->setGeometry(0, 0, 620, 430);
    SpBHelp = new TPZSpeedButton(this);
    SpBHelp->setObjectName(QStringLiteral("SpBHelp"));
    SpBHelp->SetCaption(QStringLiteral("?"));
    SpBHelp->setToolTip(QStringLiteral("Hilfe"));
    SpBHelp->setGeometry(594, 436, 24, 24);
    connect(SpBHelp, &TPZSpeedButton::Click, this, [] { kit::showHelp(hcDiagram); });
}

TWDiagram::~TWDiagram()
{
    // The global is cleared only while it still refers to this form, so destroying an older window
    // does not null out a newer one.
    if (WDiagram == this)
        WDiagram = nullptr;
}

QChart *TWDiagram::Chart() const
{
    return DBChart1->chart();
}

void TWDiagram::FormCreate()
{
    tOzoFormMetal::FormCreate();
}

void TWDiagram::FormShow()
{
    tOzoFormMetal::FormShow();
    QChart *c = Chart();
    // The form colour is set first so the chart has a background even without a skin image. A
    // usable skin then replaces it.
    c->setBackgroundBrush(Color);
    // The metal look tiles the brushed-metal skin behind the chart.
    if (SkinsInUse && !SkinInactive().isNull())
        c->setBackgroundBrush(QBrush(SkinInactive()));
    // The view is refitted once on show, because the form's size may differ from the one set in
    // the constructor.
    FormResize();
}

void TWDiagram::FormResize()
{
    tOzoFormMetal::FormResize();
    // The layout step is skipped while the chart view is missing or has no parent.
    if (!DBChart1 || !DBChart1->parentWidget())
        return;
    const QSize area = DBChart1->parentWidget()->size();
    // With a 640x480 parent the chart gets 640x448 and the help button sits at (612, 452). The
    // clamp keeps the height at 0 for parents under 32 pixels tall.
    DBChart1->setGeometry(0, 0, area.width(), std::max(0, area.height() - 32));
    SpBHelp->move(area.width() - 28, area.height() - 28);
}

void TWDiagram::FormClose(TCloseAction &action)
{
    tOzoFormMetal::FormClose(action);
    // The global is cleared so that ShowChartWindow and CloseChartWindow no longer reach this form
    // after it is closed.
    action = caFree;
    if (WDiagram == this)
        WDiagram = nullptr;
}

// For Pie only the first series is used. For Bar and Line each series becomes one bar set or one
// line, and the first series' labels form the category axis. A Pie request with an empty list
// falls through every branch and leaves a chart with no series.
void TWDiagram::SetChart(query::ChartKind kind, const QList<query::ChartSeriesData> &series)
{
    m_kind = kind;
    auto *chart = new QChart;
    QStringList title = {QStringLiteral("Dargestelltes Feld:")};
    if (kind == query::ChartKind::Pie && !series.isEmpty()) {
        const query::ChartSeriesData &s = series.first();
        auto *pie = new QPieSeries(chart);
        pie->setName(s.title);
        for (int i = 0; i < s.values.size(); ++i) {
            // labels.value(i) yields an empty string when there are fewer labels than values, so a
            // short label list does not index out of range.
            QPieSlice *slice = pie->append(s.labels.value(i), s.values[i]);
            slice->setLabelVisible(true);
            slice->setLabelArmLengthFactor(0.08);
        }
        chart->addSeries(pie);
        title << s.title;
        // The fixed heading and the series title are joined with an HTML line break, so the series
        // title shows on a second line.
        chart->setTitle(title.join(QStringLiteral("<br>")));
    } else if (kind == query::ChartKind::Bar) {
        auto *bars = new QBarSeries(chart);
        for (const auto &s : series) {
            auto *set = new QBarSet(s.title);
            for (double v : s.values)
                set->append(v);
            bars->append(set);
        }
        bars->setLabelsVisible(false);
        chart->addSeries(bars);
        auto *x = new QBarCategoryAxis(chart);
        if (!series.isEmpty())
            x->append(query::ChartAxisLabels(series.first().labels, series.first().labelled));
        chart->addAxis(x, Qt::AlignBottom);
        bars->attachAxis(x);
        auto *y = new QValueAxis(chart);
        chart->addAxis(y, Qt::AlignLeft);
        bars->attachAxis(y);
    } else if (kind == query::ChartKind::Line) {
        auto *x = new QCategoryAxis(chart);
        // Labels sit on the x positions 0, 1, 2 and so on, which match the point indices used
        // below, so label i marks value i.
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        if (!series.isEmpty()) {
            const QStringList labels = query::ChartAxisLabels(series.first().labels, series.first().labelled);
            for (int i = 0; i < labels.size(); ++i)
                x->append(labels[i], i);
        }
        chart->addAxis(x, Qt::AlignBottom);
        auto *y = new QValueAxis(chart);
        chart->addAxis(y, Qt::AlignLeft);
        // Both bounds start at 0, so the axis always includes zero. Values 3, 7, 5 give 0 to 7,
        // and values -2, 4 give -2 to 4.
        double lo = 0, hi = 0;
        for (const auto &s : series) {
            auto *line = new QLineSeries(chart);
            line->setName(s.title);
            line->setPointLabelsVisible(false);
            for (int i = 0; i < s.values.size(); ++i) {
                line->append(i, s.values[i]);
                lo = std::min(lo, s.values[i]);
                hi = std::max(hi, s.values[i]);
            }
            chart->addSeries(line);
            line->attachAxis(x);
            line->attachAxis(y);
        }
        // When all values are 0 or there are none, hi equals lo, and the range becomes lo to lo+1
        // so the axis has a nonzero span.
        y->setRange(lo, hi > lo ? hi : lo + 1);
    }
    // Bar and line charts carry no title; series names appear only in the legend.
    if (kind != query::ChartKind::Pie)
        chart->setTitle(QString());
    chart->legend()->setVisible(true);
    // The previous chart is deleted only after the view holds the new one, because
    // QChartView::setChart releases ownership of the old chart rather than deleting it.
    QChart *old = DBChart1->chart();
    DBChart1->setChart(chart);
    delete old;
}

TWDiagram *ShowChartWindow(QWidget *owner, query::ChartKind kind, const QList<query::ChartSeriesData> &series)
{
    // There is only ever one chart window. The previous one is closed and deleted before a new one
    // is created.
    CloseChartWindow();
    // The window is parented to the owner's top-level window and then made a separate window with
    // its own frame.
    WDiagram = CreateForm<TWDiagram>(owner ? owner->window() : nullptr);
    WDiagram->setWindowFlag(Qt::Window, true);
    if (owner)
        WDiagram->setWindowIcon(owner->window()->windowIcon());
    WDiagram->SetChart(kind, series);
    WDiagram->show();
    return WDiagram;
}

void CloseChartWindow()
{
    if (!WDiagram)
        return;
    // The global is cleared before close(), so FormClose and the destructor find nothing to reset,
    // and the form is then deleted here.
    TWDiagram *w = WDiagram;
    WDiagram = nullptr;
    w->close();
    delete w;
}

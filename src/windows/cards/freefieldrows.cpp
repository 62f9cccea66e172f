/*
 * Builds the rows of free-field controls on a panel and later switches a row between its combo box
 * and its link editor. Each row has a caption label, a combo box bound to its Free field, an
 * optional hidden line edit bound to the same field in the same place, and a speed button.
 * ShowFreeFieldRow then shows either the combo, or the link editor together with its button.
 */
#include "windows/cards/freefieldrows.h"

#include "dbui/dbcombobox.h"
#include "dbui/dbedit.h"
#include "kit/pzspeedbutton.h"

#include <QLabel>

std::vector<TFreeFieldRow> AddFreeFieldRows(QWidget *panel, dbui::DataSource *source, const TFreeFieldRowLayout &l)
{
    std::vector<TFreeFieldRow> rows;
    for (int i = 0; i < l.count; ++i) {
        const int nr = i + 1;
        // Rows fill one column before the next begins. With rowsPerColumn 5, i = 7 lands in column
        // 1, row 2; with rowsPerColumn 0 or less, every row stays in column 0.
        const int column = l.rowsPerColumn > 0 ? i / l.rowsPerColumn : 0;
        const int row = l.rowsPerColumn > 0 ? i % l.rowsPerColumn : i;
        const QPoint at(column * l.columnWidth, row * l.rowHeight);
        // Row numbers start at 1, so the third row binds field Free3.
        const QString field = QStringLiteral("Free%1").arg(nr);
        TFreeFieldRow r;
        r.nr = nr;
        r.caption = new QLabel(panel);
        r.caption->setObjectName(l.captionName + QString::number(nr));
        // A caption is the user's text, never mark-up; "&" marks its key.
        r.caption->setTextFormat(Qt::PlainText);
        r.caption->setGeometry(l.caption.translated(at));
        r.combo = new dbui::DbComboBox(panel);
        r.combo->setObjectName(QStringLiteral("DBEF%1").arg(nr));
        r.combo->setGeometry(l.combo.translated(at));
        r.combo->setDataSource(source);
        r.combo->setDataField(field);
        r.combo->setProperty("Tag", nr);
        if (l.linkEdits) {
            r.link = new dbui::DbEdit(panel);
            r.link->setObjectName(QStringLiteral("DBEFL%1").arg(nr));
            // The link editor takes the combo's rectangle and field, because only one of the two
            // is shown at a time.
            r.link->setGeometry(l.combo.translated(at));
            r.link->setDataSource(source);
            r.link->setDataField(field);
            r.link->setProperty("Tag", nr);
            r.link->hide();
        }
        // On rows without a link editor the button stays visible, since ShowFreeFieldRow leaves
        // those rows untouched.
        r.button = new TPZSpeedButton(panel);
        r.button->setObjectName(QStringLiteral("ButtF%1").arg(nr));
        r.button->setGeometry(l.button.translated(at));
        r.button->SetCaption(QStringLiteral("▾"));
        r.button->setProperty("Tag", nr);
        r.caption->setBuddy(r.combo); // the caption's "&" marks its key
        rows.push_back(r);
    }
    return rows;
}

void ShowFreeFieldRow(const TFreeFieldRow &row, bool fileLink)
{
    // Rows built without linkEdits keep their combo and button as they are.
    if (!row.link)
        return;
    row.combo->setVisible(!fileLink);
    row.link->setVisible(fileLink);
    row.button->setVisible(fileLink);
    // The caption's key moves to whichever editor is visible.
    row.caption->setBuddy(fileLink ? static_cast<QWidget *>(row.link) : static_cast<QWidget *>(row.combo));
}

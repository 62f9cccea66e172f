/*
 * Tests the data-aware controls, each bound through a DataSource to one field of an in-memory film
 * table. Each test binds one or more controls to a field by name. It then drives them with
 * simulated keys, focus changes or direct data-set calls, and checks three things: the control's
 * text, the field's current value, and the committed value read with stored(row, column). The data
 * set's state after each action shows whether a control started an edit, posted it or left the
 * record alone. ErrorLog redirects the error sink so reported messages can be counted instead of
 * shown.
 */
#include "dbui/checkbinding.h"
#include "dbui/datasource.h"
#include "dbui/dbcombobox.h"
#include "dbui/dbedit.h"
#include "dbui/dbimage.h"
#include "dbui/dbmemo.h"
#include "dbui/dbtext.h"
#include "dbui/errorsink.h"
#include "platform/pictureloader.h"
#include "jpegsample.h"
#include "memorydataset.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using engine::DataSetState;
using engine::FieldType;

namespace {

// Builds a seven-field table with three rows; stored() column indices follow this order: 0 Titel,
// 2 Datum, 3 LP, 4 Memo, 5 Grafik, 6 Code. Row 0 has a date, LP true, a CRLF memo and Code "J".
// Row 1 has a null date, LP false and a lower-case "j". Row 2 has a date but null LP, Memo and
// Code. The read-only switch is set before the set is opened.
std::unique_ptr<MemoryDataSet> makeFilms(bool readOnly = false)
{
    auto ds = std::make_unique<MemoryDataSet>(QList<engine::FieldDef>{
        {"Titel", FieldType::String, 10},
        {"Len", FieldType::SmallInt},
        {"Datum", FieldType::Date},
        {"LP", FieldType::Boolean},
        {"Memo", FieldType::Memo},
        {"Grafik", FieldType::Graphic},
        {"Code", FieldType::String, 1},
    });
    ds->addRow({QStringLiteral("Alien"), 117, QDate(2024, 5, 1), true, QStringLiteral("Zeile 1\r\nZeile 2"),
                QVariant(), QStringLiteral("J")});
    ds->addRow({QStringLiteral("Brazil"), 142, QVariant(), false, QVariant(), QVariant(), QStringLiteral("j")});
    ds->addRow({QStringLiteral("Casablanca"), 102, QDate(1999, 1, 9), QVariant(), QVariant(), QVariant(),
                QVariant()});
    ds->setReadOnly(readOnly);
    ds->open();
    return ds;
}

// Errors the controls report, instead of a box.
struct ErrorLog
{
    // Every message the controls report while this log is installed, in order.
    QStringList texts;
    // The sink that was active before the constructor replaced it, so the destructor can put it
    // back.
    dbui::ErrorSink previous;
    // The installed lambda captures this, so messages reach this instance only; the object must
    // stay in place while the sink is installed.
    ErrorLog()
    {
        previous = dbui::setErrorSink([this](const QString &t) { texts << t; });
    }
    ~ErrorLog() { dbui::setErrorSink(previous); }
};

} // namespace

// QTest runs each private slot as its own test; every slot builds its own data set, so no state
// carries between them.
class TstControls : public QObject
{
    Q_OBJECT
private slots:
    // Checks the two notices a DataSource passes on. dataChange carries nullptr when the record
    // moves and the changed Field pointer when a value is set. Disabling the source makes it
    // report Inactive and stop record notices; enabling it again reports Browse.
    void dataSourceNotices()
    {
        auto ds = makeFilms();
        dbui::DataSource src(ds.get());
        QList<engine::Field *> changes;
        connect(&src, &dbui::DataSource::dataChange, this, [&](engine::Field *f) { changes << f; });
        QSignalSpy states(&src, &dbui::DataSource::stateChange);

        ds->next();
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.last(), nullptr); // the record moved: no field

        changes.clear();
        ds->edit();
        // Only at least one state notice is required, not an exact count.
        QVERIFY(states.count() >= 1);
        ds->fieldByName("Len")->setValue(99);
        QVERIFY(changes.contains(ds->fieldByName("Len")));
        // Cancel drops the test value 99 so the later record moves are not posts.
        ds->cancel();

        // A disabled source shows nothing and passes on no record notices.
        src.setEnabled(false);
        QCOMPARE(src.state(), DataSetState::Inactive);
        changes.clear();
        ds->next();
        QVERIFY(changes.isEmpty());
        src.setEnabled(true);
        QCOMPARE(src.state(), DataSetState::Browse);
    }

    // Checks that a DbEdit holds typed text apart from the field until the record is posted, or
    // until a record move posts it implicitly. Cancel restores the shown text from the field.
    void editWritesBackOnPostAndDiscardsOnCancel()
    {
        auto ds = makeFilms();
        dbui::DataSource src(ds.get());
        dbui::DbEdit title;
        title.setDataSource(&src);
        title.setDataField(QStringLiteral("Titel"));
        QCOMPARE(title.text(), QStringLiteral("Alien"));

        // Typing puts the record into edit state; the field gets the text
        // only when the record is posted.
        title.selectAll();
        QTest::keyClicks(&title, QStringLiteral("Aliens"));
        QCOMPARE(ds->state(), DataSetState::Edit);
        // The field still has the old value: typing changes only the control and the data-set
        // state.
        QCOMPARE(ds->fieldByName("Titel")->asString(), QStringLiteral("Alien"));
        ds->post();
        // Row 0, column 0 (Titel) of the committed rows.
        QCOMPARE(ds->stored(0, 0).toString(), QStringLiteral("Aliens"));
        QCOMPARE(title.text(), QStringLiteral("Aliens"));

        // Cancel drops the typed text and shows the stored value again.
        title.selectAll();
        QTest::keyClicks(&title, QStringLiteral("Xyz"));
        QCOMPARE(title.text(), QStringLiteral("Xyz"));
        ds->cancel();
        // Back to the posted "Aliens", not the original "Alien".
        QCOMPARE(title.text(), QStringLiteral("Aliens"));
        QCOMPARE(ds->stored(0, 0).toString(), QStringLiteral("Aliens"));

        // Written back on post or on moving on, each field is announced to
        // the data-change handler with its name, as if set by hand.
        QList<engine::Field *> changes;
        connect(&src, &dbui::DataSource::dataChange, this, [&](engine::Field *f) { changes << f; });
        title.selectAll();
        QTest::keyClicks(&title, QStringLiteral("Alien 3"));
        ds->post();
        QVERIFY(changes.contains(ds->fieldByName("Titel")));
        changes.clear();
        title.selectAll();
        QTest::keyClicks(&title, QStringLiteral("Alien 4"));
        // Moving on while in edit state posts first, and the typed text reaches the field before
        // that post, as the stored value shows.
        ds->next();
        QVERIFY(changes.contains(ds->fieldByName("Titel")));
        QCOMPARE(ds->stored(0, 0).toString(), QStringLiteral("Alien 4"));
        // Back to row 0, so the next call lands on Brazil.
        ds->first();

        // The edit follows the record.
        ds->next();
        QCOMPARE(title.text(), QStringLiteral("Brazil"));
        ds->close();
        // A closed set leaves the bound edit empty.
        QCOMPARE(title.text(), QString());
    }

    // Checks text conversion for Date and SmallInt fields, and what happens when a typed value
    // cannot be converted.
    void datesAndNumbers()
    {
        ErrorLog log;
        auto ds = makeFilms();
        dbui::DataSource src(ds.get());
        dbui::DbEdit date;
        date.setDataSource(&src);
        date.setDataField(QStringLiteral("Datum"));
        dbui::DbEdit len;
        len.setDataSource(&src);
        len.setDataField(QStringLiteral("Len"));
        QCOMPARE(date.text(), QStringLiteral("01.05.2024"));
        QCOMPARE(len.text(), QStringLiteral("117"));

        date.selectAll();
        // Typed as day.month.two-digit-year; after the post it is stored as 3 October 1990 and
        // shown again padded as "03.10.1990".
        QTest::keyClicks(&date, QStringLiteral("3.10.90"));
        ds->post();
        QCOMPARE(ds->stored(0, 2).toDate(), QDate(1990, 10, 3));
        QCOMPARE(date.text(), QStringLiteral("03.10.1990"));

        // A value the field refuses stops the post; the record stays in edit
        // state with the text kept for correcting.
        len.selectAll();
        QTest::keyClicks(&len, QStringLiteral("zwei"));
        bool refused = false;
        // The refused conversion surfaces from post() as an engine::EngineError, not through the
        // sink.
        try {
            ds->post();
        } catch (const engine::EngineError &e) {
            refused = e.message().contains(QStringLiteral("Integerwert"));
        }
        QVERIFY(refused);
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(len.text(), QStringLiteral("zwei"));
        ds->cancel();
        QCOMPARE(len.text(), QStringLiteral("117"));

        // Leaving the control reports a refused value through the sink.
        len.selectAll();
        QTest::keyClicks(&len, QStringLiteral("7x"));
        QVERIFY(!len.link()->writeBackReported());
        QCOMPARE(log.texts.size(), 1);
        QVERIFY(log.texts.first().contains(QStringLiteral("'7x'")));
        ds->cancel();
    }

    // Checks that String fields cap typed text at the field's size and that other types report
    // size 0.
    void fieldSizeLimits()
    {
        auto ds = makeFilms();
        dbui::DataSource src(ds.get());
        dbui::DbEdit title;
        title.setDataSource(&src);
        title.setDataField(QStringLiteral("Titel"));
        title.selectAll();
        // Fourteen characters typed into a size-10 field keep only the first ten.
        QTest::keyClicks(&title, QStringLiteral("Zwoelf Zeichen"));
        QCOMPARE(title.text(), QStringLiteral("Zwoelf Zei"));

        dbui::DbComboBox combo;
        combo.setDataSource(&src);
        combo.setDataField(QStringLiteral("Titel"));
        QCOMPARE(combo.link()->fieldSize(), 10);
        QCOMPARE(combo.text(), QStringLiteral("Alien"));

        // The kit's guard refuses keys through the key-press hook; here one
        // that refuses once the text holds the field's size, as it does.
        int refusals = 0;
        // The hook gets the key by reference and may replace it; backspace is always let through
        // so the text can shrink. Trace: the cursor sits after "Alien" (5 characters) and 16
        // characters are typed. The first five, " - Di", fill the text to 10. The remaining 11 are
        // replaced, giving refusals == 11.
        combo.link()->onKeyPress = [&](QChar &key) {
            if (key != QLatin1Char('\b') && combo.text().size() >= combo.link()->fieldSize()) {
                key = QChar(7);
                ++refusals;
            }
        };
        combo.lineEdit()->setCursorPosition(5);
        QTest::keyClicks(&combo, QStringLiteral(" - Die Rueckkehr"));
        QCOMPARE(combo.text(), QStringLiteral("Alien - Di"));
        QCOMPARE(refusals, 11);
        // Backspace passes the hook and removes the "i" at the cursor.
        QTest::keyClick(&combo, Qt::Key_Backspace);
        QCOMPARE(combo.text(), QStringLiteral("Alien - D"));
        ds->cancel();

        // Fields of other types have no size to keep to.
        dbui::DbEdit len;
        len.setDataSource(&src);
        len.setDataField(QStringLiteral("Len"));
        QCOMPARE(len.link()->fieldSize(), 0);
    }

    // Checks the ways a key can be refused. With a read-only set, each edit key emits editRefused
    // once: "ab" gives 2, Return in the memo and X in the combo give 1 each. Navigation keys emit
    // nothing, and the set stays in Browse throughout. The control's own read-only switch, a
    // calculated field and a source without automatic edit all refuse silently.
    void readOnlySetRefusesAndReports()
    {
        auto ds = makeFilms(true);
        dbui::DataSource src(ds.get());
        dbui::DbEdit title;
        title.setDataSource(&src);
        title.setDataField(QStringLiteral("Titel"));
        dbui::DbMemo memo;
        memo.setDataSource(&src);
        memo.setDataField(QStringLiteral("Memo"));
        dbui::DbComboBox combo;
        combo.setDataSource(&src);
        combo.setDataField(QStringLiteral("Titel"));
        QSignalSpy titleRefused(&title, &dbui::DbEdit::editRefused);
        QSignalSpy memoRefused(&memo, &dbui::DbMemo::editRefused);
        QSignalSpy comboRefused(&combo, &dbui::DbComboBox::editRefused);

        QVERIFY(title.isReadOnly());
        QTest::keyClicks(&title, QStringLiteral("ab"));
        QCOMPARE(titleRefused.count(), 2);
        QCOMPARE(title.text(), QStringLiteral("Alien"));
        QTest::keyClick(&memo, Qt::Key_Return);
        QCOMPARE(memoRefused.count(), 1);
        QTest::keyClick(&combo, Qt::Key_X);
        QCOMPARE(comboRefused.count(), 1);
        QCOMPARE(combo.text(), QStringLiteral("Alien"));
        QCOMPARE(ds->state(), DataSetState::Browse);

        // Moving about is no edit attempt.
        QTest::keyClick(&title, Qt::Key_Left);
        QTest::keyClick(&title, Qt::Key_End);
        QCOMPARE(titleRefused.count(), 2);

        // The control's own read-only switch refuses without a notice (the
        // set is not the reason).
        auto writable = makeFilms();
        dbui::DataSource src2(writable.get());
        dbui::DbEdit fixed;
        fixed.setDataSource(&src2);
        fixed.setDataField(QStringLiteral("Titel"));
        fixed.setDataReadOnly(true);
        QSignalSpy fixedRefused(&fixed, &dbui::DbEdit::editRefused);
        QTest::keyClicks(&fixed, QStringLiteral("z"));
        QCOMPARE(fixedRefused.count(), 0);
        QCOMPARE(writable->state(), DataSetState::Browse);
        QVERIFY(fixed.isReadOnly());

        // A calculated field is never typed into.
        auto calc = std::make_unique<MemoryDataSet>(QList<engine::FieldDef>{{"Len", FieldType::SmallInt}});
        calc->addRow({100});
        // Calculated fields are added before open; their values come only from the onCalcFields
        // handler.
        calc->addCalcField(QStringLiteral("bRest"), FieldType::Integer);
        // Holds the handle returned by subscribe for the whole test, alongside the calculated set.
        engine::Subscriptions subs;
        subs.push_back(calc->onCalcFields.subscribe([](engine::DataSet &d) {
            // For the single row, 240 - 100 = 140, the text checked below.
            d.fieldByName(QStringLiteral("bRest"))->setValue(240 - d.fieldByName(QStringLiteral("Len"))->asInteger());
        }));
        calc->open();
        dbui::DataSource calcSrc(calc.get());
        dbui::DbEdit rest;
        rest.setDataSource(&calcSrc);
        rest.setDataField(QStringLiteral("bRest"));
        QCOMPARE(rest.text(), QStringLiteral("140"));
        QVERIFY(rest.isReadOnly());
        QTest::keyClicks(&rest, QStringLiteral("1"));
        QCOMPARE(calc->state(), DataSetState::Browse);

        // Without automatic edit the key is not taken either.
        src2.setAutoEdit(false);
        dbui::DbEdit manual;
        manual.setDataSource(&src2);
        manual.setDataField(QStringLiteral("Titel"));
        QTest::keyClicks(&manual, QStringLiteral("z"));
        QCOMPARE(manual.text(), QStringLiteral("Alien"));
        QCOMPARE(writable->state(), DataSetState::Browse);
    }

    // Checks that moving focus to another control writes the typed text into the field but does
    // not post. The window must be shown and active before setFocus takes effect, hence the waits
    // and QTRY_VERIFY.
    void writesBackWhenTheFocusLeaves()
    {
        auto ds = makeFilms();
        dbui::DataSource src(ds.get());
        QWidget window;
        auto *title = new dbui::DbEdit(&window);
        title->setDataSource(&src);
        title->setDataField(QStringLiteral("Titel"));
        auto *len = new dbui::DbEdit(&window);
        len->setDataSource(&src);
        len->setDataField(QStringLiteral("Len"));
        // Places the second edit below the first inside the shared window.
        len->move(0, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        title->setFocus();
        QTRY_VERIFY(title->hasFocus());
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Aliens"));
        QCOMPARE(ds->fieldByName("Titel")->asString(), QStringLiteral("Alien"));
        len->setFocus();
        QTRY_VERIFY(len->hasFocus());
        // The field has the text; the record is still being edited.
        QCOMPARE(ds->fieldByName("Titel")->asString(), QStringLiteral("Aliens"));
        QCOMPARE(ds->state(), DataSetState::Edit);
        ds->cancel();
        QCOMPARE(title->text(), QStringLiteral("Alien"));
    }

    // The stored CRLF shows as a single newline in the memo. On post, every line break, including
    // the typed Return, is stored as CRLF again.
    void memoKeepsCrLf()
    {
        auto ds = makeFilms();
        dbui::DataSource src(ds.get());
        dbui::DbMemo memo;
        memo.setDataSource(&src);
        memo.setDataField(QStringLiteral("Memo"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));
        memo.moveCursor(QTextCursor::End);
        QTest::keyClick(&memo, Qt::Key_Return);
        QTest::keyClicks(&memo, QStringLiteral("Zeile 3"));
        QCOMPARE(ds->state(), DataSetState::Edit);
        ds->post();
        QCOMPARE(ds->stored(0, 4).toString(), QStringLiteral("Zeile 1\r\nZeile 2\r\nZeile 3"));
    }

    // Checks that showPopup emits dropDown before the list opens, so a handler can refill the
    // items without losing the current text. Picking an item starts an edit and writes the item's
    // text.
    void comboPicksFromList()
    {
        auto ds = makeFilms();
        dbui::DataSource src(ds.get());
        dbui::DbComboBox combo;
        combo.setDataSource(&src);
        combo.setDataField(QStringLiteral("Titel"));
        int drops = 0;
        connect(&combo, &dbui::DbComboBox::dropDown, this, [&] {
            ++drops;
            combo.clear();
            combo.addItems({QStringLiteral("Metropolis"), QStringLiteral("Nosferatu")});
        });
        combo.showPopup();
        QCOMPARE(drops, 1);
        QVERIFY(combo.droppedDown());
        QCOMPARE(combo.text(), QStringLiteral("Alien")); // filling kept the text
        combo.hidePopup();
        QVERIFY(!combo.droppedDown());

        // Index 1 of the list just filled: "Nosferatu".
        emit combo.activated(1);
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(combo.text(), QStringLiteral("Nosferatu"));
        ds->post();
        QCOMPARE(ds->stored(0, 0).toString(), QStringLiteral("Nosferatu"));

        // Choose-only style: a stored value not in the list still shows.
        combo.setStyle(dbui::DbComboBox::DropDownList);
        ds->next();
        QCOMPARE(combo.text(), QStringLiteral("Brazil"));
    }

    // DbText follows the record: a null date shows as empty text, and dates are shown as
    // dd.MM.yyyy.
    void readOnlyText()
    {
        auto ds = makeFilms();
        dbui::DataSource src(ds.get());
        dbui::DbText date;
        date.setDataSource(&src);
        date.setDataField(QStringLiteral("Datum"));
        QCOMPARE(date.text(), QStringLiteral("01.05.2024"));
        ds->next();
        QCOMPARE(date.text(), QString());
        ds->next();
        QCOMPARE(date.text(), QStringLiteral("09.01.1999"));
    }

    // Checks CheckBinding against a Boolean field and a String field with "J"/"N" as its true and
    // false strings. Reads map true or "J" to Checked, and null to Grayed; row 1's lower-case "j"
    // reads as Unchecked. Writes need a successful beginChange: Grayed stores null, and Unchecked
    // stores the false string. On the locked set, beginChange fails and emits the link's
    // editRefused once.
    void checkBinding()
    {
        auto ds = makeFilms();
        dbui::DataSource src(ds.get());
        dbui::CheckBinding lp;
        lp.setDataSource(&src);
        lp.setDataField(QStringLiteral("LP"));
        dbui::CheckBinding code;
        code.setDataSource(&src);
        code.setDataField(QStringLiteral("Code"));
        code.setStringForTrue(QStringLiteral("J"));
        code.setStringForFalse(QStringLiteral("N"));
        using S = dbui::CheckBinding::State;

        QCOMPARE(lp.readState(), S::Checked);
        QCOMPARE(code.readState(), S::Checked);
        QSignalSpy moved(&code, &dbui::CheckBinding::stateChanged);
        ds->next();
        QVERIFY(moved.count() >= 1);
        QCOMPARE(lp.readState(), S::Unchecked);
        QCOMPARE(code.readState(), S::Unchecked); // a small j is not J
        ds->next();
        QCOMPARE(lp.readState(), S::Grayed);      // null
        QCOMPARE(code.readState(), S::Grayed);

        // beginChange puts the set into Edit; both bindings share that record, so lp can write
        // without its own beginChange.
        QVERIFY(code.beginChange());
        QCOMPARE(ds->state(), DataSetState::Edit);
        QVERIFY(code.writeState(S::Checked));
        QVERIFY(lp.writeState(S::Checked));
        ds->post();
        // Row 2, column 6 is Code; row 2, column 3 is LP.
        QCOMPARE(ds->stored(2, 6).toString(), QStringLiteral("J"));
        QCOMPARE(ds->stored(2, 3).toBool(), true);
        QVERIFY(code.beginChange());
        QVERIFY(code.writeState(S::Unchecked));
        QVERIFY(lp.writeState(S::Grayed));
        ds->post();
        QCOMPARE(ds->stored(2, 6).toString(), QStringLiteral("N"));
        QVERIFY(ds->stored(2, 3).isNull());

        // Writing outside edit state does nothing.
        QVERIFY(!code.writeState(S::Checked));

        auto locked = makeFilms(true);
        dbui::DataSource lockedSrc(locked.get());
        dbui::CheckBinding box;
        box.setDataSource(&lockedSrc);
        box.setDataField(QStringLiteral("LP"));
        QSignalSpy refused(box.link(), &dbui::FieldLink::editRefused);
        QVERIFY(!box.beginChange());
        QCOMPARE(refused.count(), 1);
        QCOMPARE(locked->state(), DataSetState::Browse);

        dbui::CheckBinding readOnlyBox;
        readOnlyBox.setDataSource(&src);
        readOnlyBox.setDataField(QStringLiteral("LP"));
        readOnlyBox.setReadOnly(true);
        // The control's own read-only switch blocks beginChange even on a writable set.
        QVERIFY(!readOnlyBox.beginChange());
    }

    // Checks DbImage loading and error paths. A file load stores the file's own bytes unchanged
    // and decodes them for display. A truncated picture and a non-picture file each report their
    // message. Copy, paste and cut go through the system clipboard, and a locked set refuses
    // changes with editRefused. QTemporaryDir removes its files when the test ends.
    void pictureControl()
    {
        ErrorLog log;
        QTemporaryDir dir;
        auto ds = makeFilms();
        dbui::DataSource src(ds.get());
        dbui::DbImage image;
        image.setDataSource(&src);
        image.setDataField(QStringLiteral("Grafik"));
        QVERIFY(!image.hasPicture());

        const QByteArray jpeg = testdata::encodeJpeg(testdata::samplePicture(40, 30));
        const QString path = dir.filePath(QStringLiteral("cover.jpg"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(jpeg);
        }
        QVERIFY(image.loadFromFile(path));
        QCOMPARE(ds->state(), DataSetState::Edit);
        QVERIFY(image.hasPicture());
        QCOMPARE(image.picture().size(), QSize(40, 30));
        ds->post();
        QCOMPARE(ds->stored(0, 5).toByteArray(), jpeg); // the file's own bytes

        // A damaged picture in the field shows nothing and says why.
        ds->next();
        ds->edit();
        // Half the bytes of a valid JPEG gives a truncated picture.
        ds->fieldByName("Grafik")->setAsBytes(jpeg.left(jpeg.size() / 2));
        QVERIFY(!image.hasPicture());
        QVERIFY(image.pictureError().contains(QStringLiteral("unvollständig")));
        ds->cancel();

        // A file that is no picture is refused with its message.
        const QString text = dir.filePath(QStringLiteral("liesmich.txt"));
        {
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kein Bild");
        }
        QVERIFY(!image.loadFromFile(text));
        // The truncated field above reported through pictureError(), not the sink; only the
        // refused file reached the log.
        QCOMPARE(log.texts.size(), 1);
        QVERIFY(log.texts.first().contains(QStringLiteral("keine Grafik")));

        // Clipboard: copy from the first film, paste as a bitmap.
        ds->first();
        QVERIFY(image.copyToClipboard());
        ds->next();
        QVERIFY(image.pasteFromClipboard());
        // A pasted picture is stored in BMP format, whatever the source bytes were.
        QCOMPARE(platform::PictureLoader::detect(ds->fieldByName("Grafik")->asBytes()), platform::PictureFormat::Bmp);
        QVERIFY(image.cutToClipboard());
        // Cut empties the field after copying.
        QVERIFY(ds->fieldByName("Grafik")->isNull());
        ds->cancel();

        // Write-protected: every change is refused and reported.
        auto locked = makeFilms(true);
        dbui::DataSource lockedSrc(locked.get());
        dbui::DbImage lockedImage;
        lockedImage.setDataSource(&lockedSrc);
        lockedImage.setDataField(QStringLiteral("Grafik"));
        QSignalSpy refused(&lockedImage, &dbui::DbImage::editRefused);
        // Each attempt counts once: a load and a paste give 2, and the set never leaves Browse.
        QVERIFY(!lockedImage.loadFromFile(path));
        QVERIFY(!lockedImage.pasteFromClipboard());
        QCOMPARE(refused.count(), 2);
        QCOMPARE(locked->state(), DataSetState::Browse);
    }

    // Checks that a stretched picture is decoded to fit the control, keeping its aspect ratio. For
    // an 800x600 picture in 80x80 the scale is min(80/800, 80/600) = 0.1, giving 80x60. In 200x160
    // the scale is min(0.25, 0.267) = 0.25, giving 200x150. Turning stretch off decodes at full
    // size.
    void stretchedPictureDecodedAtShownSize()
    {
        auto ds = makeFilms();
        dbui::DataSource src(ds.get());
        dbui::DbImage image;
        // Without a frame the contents area equals the widget size, so the expected sizes come out
        // exact.
        image.setFrameShape(QFrame::NoFrame);
        image.setStretch(true);
        image.resize(80, 80);
        image.show(); // resize events reach only a shown control
        image.setDataSource(&src);
        image.setDataField(QStringLiteral("Grafik"));
        const QByteArray jpeg = testdata::encodeJpeg(testdata::samplePicture(800, 600));
        ds->edit();
        ds->fieldByName("Grafik")->setAsBytes(jpeg);
        QCOMPARE(image.picture().size(), QSize(80, 60));
        // Larger control: decoded anew for it; unstretched: full size.
        image.resize(200, 160);
        QCOMPARE(image.picture().size(), QSize(200, 150));
        image.setStretch(false);
        QCOMPARE(image.picture().size(), QSize(800, 600));
        ds->cancel();
    }
};

// QTEST_MAIN creates the QApplication needed by the widgets and runs every private slot of
// TstControls.
QTEST_MAIN(TstControls)
#include "tst_controls.moc"

// Tables and query results larger than the blocks their rows are read in:
// a table's row ids come block by block as rows are reached, a query's rows
// as they are read. Row numbers, order, counts, posts within and beyond the
// rows read so far, another user's changes between blocks, and live editing
// stay as with everything read at once.
#include "fixtureschemas.h"
#include "engine/query.h"
#include "engine/session.h"
#include "engine/table.h"
#include "engine/tablefile.h"
#include "enginetest.h"
#include "data/tampertable.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <random>

using namespace engine;
using namespace enginetest;

namespace {

constexpr int kMedia = 1000; // "DVD" 2, 4, ..., 2000 with Len = 10 * Nr

struct Collection
{
    QTemporaryDir dir;
    QString media, films;

    Collection()
    {
        makeShuffledMedia(dir, media, films, kMedia, 7, [](int nr) { return QStringLiteral("Film %1").arg(nr); });
    }

    QString quoted(const QString &path) const { return u'"' + path + u'"'; }
};

// The media of a collection, open in one cursor.
struct OpenMedia
{
    Collection c;
    Session s;
    Table t{&s};

    OpenMedia() { openTable(t, c.media); }
};

bool strictlyRising(const QList<int> &l)
{
    for (qsizetype i = 1; i < l.size(); ++i)
        if (l[i] <= l[i - 1])
            return false;
    return true;
}

} // namespace

class TstLargeResults : public QObject
{
    Q_OBJECT
private slots:
    void tableRowNumbersWithoutReadingEveryId()
    {
        Collection c;
        Session s;
        Table t(&s);
        openTable(t, c.media);
        QCOMPARE(nrOf(t), 2);
        // Rows far beyond the first block, before anything counted them.
        const int nr = t.fieldByName(QStringLiteral("Nr"))->index();
        QCOMPARE(t.valueAt(600, nr).toInt(), 1202);
        QCOMPARE(t.valueAt(999, nr).toInt(), 2000);
        QVERIFY(!t.valueAt(1000, nr).isValid());
        t.setRecNo(700);
        QCOMPARE(nrOf(t), 1400);
        QCOMPARE(t.recNo(), 700);
        QCOMPARE(t.moveBy(5000), 300);
        QVERIFY(t.eof());
        QCOMPARE(nrOf(t), 2000);
        t.close();
        t.open();
        QCOMPARE(walkOn(t), evens(2, 2000));
        QCOMPARE(t.recordCount(), kMedia);
        t.last();
        QCOMPARE(t.recNo(), kMedia);
        // Key searches and locate land beyond the first block.
        t.close();
        t.open();
        QVERIFY(t.findKey({QStringLiteral("DVD"), 1800}));
        QCOMPARE(t.recNo(), 900);
        t.close();
        t.open();
        QVERIFY(t.locate(QStringLiteral("Len"), 16000));
        QCOMPARE(t.recNo(), 800);
        // A range over many rows.
        t.setRange({QStringLiteral("DVD"), 100}, {QStringLiteral("DVD"), 1500});
        QCOMPARE(nrOf(t), 100);
        QCOMPARE(walkOn(t), evens(100, 1500));
        QCOMPARE(t.recordCount(), 701);
    }

    void tablePostsWithinAndBeyondTheIdsRead()
    {
        Collection c;
        Session s;
        Table t(&s);
        openTable(t, c.media);
        appendMedium(t, QStringLiteral("DVD"), 3, 30);    // among the first rows
        QCOMPARE(t.recNo(), 2);
        appendMedium(t, QStringLiteral("DVD"), 1999, 10); // beyond the ids read
        // Before it: 2..1998 (999 rows) and 3.
        QCOMPARE(t.recNo(), 1001);
        // A key moved from the first rows to far beyond them: 2..1500
        // without 10 (749 rows) and 3 lie before it.
        QVERIFY(t.locate(QStringLiteral("Nr"), 10));
        t.edit();
        t.fieldByName(QStringLiteral("Nr"))->setAsInteger(1501);
        t.post();
        QCOMPARE(nrOf(t), 1501);
        QCOMPARE(t.recNo(), 751);
        t.setRecNo(900);
        const int gone = nrOf(t);
        t.deleteRecord();
        QCOMPARE(t.recordCount(), kMedia + 1);
        t.first();
        const QList<int> all = walkOn(t);
        QCOMPARE(all.size(), kMedia + 1);
        QVERIFY(strictlyRising(all));
        QVERIFY(all.contains(3) && all.contains(1999) && all.contains(1501));
        QVERIFY(!all.contains(10) && !all.contains(gone));
        // Read afresh, the same.
        t.close();
        t.open();
        QCOMPARE(walkOn(t), all);
    }

    void tableLocatedRecordTakesItsPlaceWhenNeeded()
    {
        // A record located beyond the ids read is current before its place
        // is looked up; moving, counting and editing find it where it is.
        Collection c;
        Session s, other;
        Table t(&s), same(&s), tb(&other);
        Field *twice = t.addCalcField(QStringLiteral("Twice"), FieldType::Integer);
        engine::Subscriptions subs;
        subs.push_back(t.onCalcFields.subscribe([twice](DataSet &ds) {
            twice->setValue(2 * ds.fieldByName(QStringLiteral("Len"))->asInteger());
        }));
        openTable(t, c.media);
        openTable(same, c.media);
        openTable(tb, c.media);
        QVERIFY(t.locate(QStringLiteral("Len"), 16000));
        QCOMPARE(nrOf(t), 1600);
        QCOMPARE(twice->asInteger(), 32000);
        t.prior();
        QCOMPARE(nrOf(t), 1598);
        QCOMPARE(t.recNo(), 799);
        QVERIFY(t.locate(QStringLiteral("Medium;Nr"), {QStringLiteral("DVD"), 1800}));
        t.next();
        QCOMPARE(nrOf(t), 1802);
        // An insert given up returns to the record found.
        t.close();
        t.open();
        QVERIFY(t.locate(QStringLiteral("Nr"), 1400));
        t.append();
        t.cancel();
        QCOMPARE(nrOf(t), 1400);
        QCOMPARE(t.recNo(), 700);
        // Within a range: 100, 102, ... 1400 is the 651st row.
        t.setRange({QStringLiteral("DVD"), 100}, {QStringLiteral("DVD"), 1500});
        QVERIFY(t.locate(QStringLiteral("Nr"), 1400));
        QCOMPARE(t.recNo(), 651);
        t.cancelRange();

        // Another program removes the record found: editing it says so, and
        // the next record is the one after it.
        t.close();
        t.open();
        QVERIFY(t.locate(QStringLiteral("Nr"), 1000));
        QVERIFY(tb.findKey({QStringLiteral("DVD"), 1000}));
        tb.deleteRecord();
        QCOMPARE(errorCode([&] { t.edit(); }), int(ErrRecordGone));
        QCOMPARE(t.recNo(), 500);
        t.next();
        QCOMPARE(nrOf(t), 1002);
        // Another cursor of the program removes it: the record after it
        // takes its place.
        t.close();
        t.open();
        QVERIFY(t.locate(QStringLiteral("Nr"), 1200));
        QVERIFY(same.findKey({QStringLiteral("DVD"), 1200}));
        same.deleteRecord();
        QCOMPARE(t.recNo(), 599);
        QCOMPARE(nrOf(t), 1202);
        t.next();
        QCOMPARE(nrOf(t), 1204);
    }

    void tableAnotherUsersChangesBetweenBlocks()
    {
        Collection c;
        Session a, b;
        Table ta(&a), tb(&b);
        openTable(ta, c.media);
        openTable(tb, c.media);
        for (int i = 0; i < 100; ++i)
            ta.next();
        QCOMPARE(nrOf(ta), 202);
        // Another user removes media among those read and adds one at the end.
        for (int nr = 2; nr <= 20; nr += 2) {
            QVERIFY(tb.findKey({QStringLiteral("DVD"), nr}));
            tb.deleteRecord();
        }
        appendMedium(tb, QStringLiteral("DVD"), 2002, 20020);
        QList<int> rest = walkOn(ta);
        QVERIFY(strictlyRising(rest));
        QCOMPARE(rest.first(), 202);
        QCOMPARE(rest.last(), 2002);
        QCOMPARE(rest.size(), (2002 - 202) / 2 + 1);
        QCOMPARE(ta.recordCount(), kMedia - 10 + 1);
    }

    void tableCountedBeforeItsIdsAreRead()
    {
        OpenMedia m;
        Table &t = m.t;
        const int nr = t.fieldByName(QStringLiteral("Nr"))->index();
        QCOMPARE(t.recordCount(), kMedia);
        // The rows the count promises are all there, the last one too.
        QCOMPARE(t.valueAt(kMedia - 1, nr).toInt(), 2000);
        QVERIFY(!t.valueAt(kMedia, nr).isValid());
        // The cursor's own posts and deletes, before and beyond the ids read.
        appendMedium(t, QStringLiteral("DVD"), 3, 30);
        appendMedium(t, QStringLiteral("DVD"), 1999, 10);
        QCOMPARE(t.recordCount(), kMedia + 2);
        QVERIFY(t.locate(QStringLiteral("Nr"), 3));
        t.deleteRecord();
        QCOMPARE(t.recordCount(), kMedia + 1);
        t.last();
        QCOMPARE(t.recNo(), kMedia + 1);
        QCOMPARE(t.recordCount(), kMedia + 1);
        // Ranges, a cancelled range and a filter count as the rows they show.
        t.close();
        t.open();
        t.setRange({QStringLiteral("DVD"), 100}, {QStringLiteral("DVD"), 1500});
        QCOMPARE(t.recordCount(), 701);
        t.cancelRange();
        QCOMPARE(t.recordCount(), kMedia + 1);
        t.onFilterRecord = [](DataSet &d) { return d.fieldByName(QStringLiteral("Nr"))->asInteger() % 4 == 0; };
        t.setFiltered(true);
        QCOMPARE(t.recordCount(), 500);
        t.setRange({QStringLiteral("DVD"), 100}, {QStringLiteral("DVD"), 1500});
        QCOMPARE(t.recordCount(), 351);
    }

    void tableCountedThenChangedByAnotherProgram()
    {
        OpenMedia m;
        Table &t = m.t;
        const int nr = t.fieldByName(QStringLiteral("Nr"))->index();
        QCOMPARE(t.recordCount(), kMedia);
        // 200 rows at the end go: the rows beyond them are no rows, the
        // cursor finds the new last one, and the count follows.
        tamper(m.c.media, "DELETE FROM data WHERE Nr > 1600");
        QVERIFY(!t.valueAt(900, nr).isValid());
        QCOMPARE(t.bookmarkAt(900), InvalidBookmark);
        t.setRecNo(950);
        QCOMPARE(nrOf(t), 1600);
        t.last();
        QCOMPARE(t.recNo(), 800);
        QCOMPARE(t.recordCount(), 800);
        // Rows added at the end after the count: the last record is the
        // newest, and the count follows once the cursor has been there.
        t.close();
        t.open();
        QCOMPARE(t.recordCount(), 800);
        tamper(m.c.media, "INSERT INTO data(Medium, Nr, Len) VALUES('DVD', 3000, 1), ('DVD', 3002, 1)");
        t.last();
        QCOMPARE(nrOf(t), 3002);
        QCOMPARE(t.recNo(), 802);
        QCOMPARE(t.recordCount(), 802);
        t.first();
        QCOMPARE(walkOn(t).size(), 802);
    }

    void queryRowsComeAsTheyAreRead()
    {
        Collection c;
        Session s;
        Query q(&s);
        q.setSql({"SELECT Medium, Nr, Len FROM " + c.quoted(c.media)});
        q.open();
        QCOMPARE(nrOf(q), 2);
        QCOMPARE(walkOn(q), evens(2, 2000));
        QCOMPARE(q.recordCount(), kMedia);
        // Rows read again after the pass, by their row ids.
        const int len = q.fieldByName(QStringLiteral("Len"))->index();
        QCOMPARE(q.valueAt(3, len).toInt(), 80);
        QCOMPARE(q.valueAt(777, len).toInt(), 15560);
        // Counted first, then read.
        q.close();
        q.open();
        QCOMPARE(q.recordCount(), kMedia);
        QCOMPARE(walkOn(q), evens(2, 2000));
        // Read partly, back in the event loop, read on: the statement runs
        // again over the rows read before.
        q.close();
        q.open();
        for (int i = 0; i < 300; ++i)
            q.next();
        QCoreApplication::processEvents();
        QCOMPARE(walkOn(q), evens(602, 2000));
        QCOMPARE(q.valueAt(500, len).toInt(), 10020);
    }

    void queryJoinAndComputedColumns()
    {
        Collection c;
        Session s;
        Query q(&s);
        q.setSql({"SELECT M.Nr, M.Len, F.Titel FROM " + c.quoted(c.films) + " F, " + c.quoted(c.media) + " M",
                  "WHERE M.Medium = F.Medium AND M.Nr = F.KassNr ORDER BY M.Nr"});
        q.open();
        int rows = 0;
        for (; !q.eof(); q.next(), ++rows) {
            const int nr = nrOf(q);
            QCOMPARE(nr, 2 * (rows + 1));
            QCOMPARE(q.fieldByName(QStringLiteral("Titel"))->asString(), QStringLiteral("Film %1").arg(nr));
            QCOMPARE(q.fieldByName(QStringLiteral("Len"))->asInteger(), 10 * nr);
            if (rows == 400)
                QCoreApplication::processEvents();
        }
        QCOMPARE(rows, kMedia);
        // Computed columns are kept as they are read.
        q.close();
        q.setSql({"SELECT Nr, Len / 10 + Nr AS Twice FROM " + c.quoted(c.media)});
        q.open();
        for (int i = 0; i < 200; ++i)
            q.next();
        QCoreApplication::processEvents();
        rows = 200;
        for (; !q.eof(); q.next(), ++rows)
            QCOMPARE(q.fieldByName(QStringLiteral("Twice"))->asInteger(), 2 * nrOf(q));
        QCOMPARE(rows, kMedia);
        QCOMPARE(q.recordCount(), kMedia);
    }

    void queryTablesChangedBetweenBlocks()
    {
        Collection c;
        Session s;
        Query q(&s);
        Table t(&s);
        openTable(t, c.media);
        q.setSql({"SELECT Medium, Nr FROM " + c.quoted(c.media)});
        q.open();
        for (int i = 0; i < 200; ++i)
            q.next();
        QCOMPARE(nrOf(q), 402);
        // Beyond the rows read: the rest of the result follows the change.
        QVERIFY(t.findKey({QStringLiteral("DVD"), 1800}));
        t.deleteRecord();
        QList<int> expected = evens(402, 2000);
        expected.removeAll(1800);
        QCOMPARE(walkOn(q), expected);
        QCOMPARE(q.recordCount(), kMedia - 1);
        // Among the rows read: the result is read anew, whole and in order.
        q.close();
        q.open();
        for (int i = 0; i < 200; ++i)
            q.next();
        QVERIFY(t.findKey({QStringLiteral("DVD"), 4}));
        t.deleteRecord();
        q.next();
        QCOMPARE(q.recordCount(), kMedia - 2);
        q.first();
        const QList<int> all = walkOn(q);
        QCOMPARE(all.size(), kMedia - 2);
        QVERIFY(strictlyRising(all));
        QVERIFY(!all.contains(4) && !all.contains(1800));
    }

    void writesBesideAResultBeingRead()
    {
        Collection c;
        Session s;
        Query q(&s);
        q.setSql({"SELECT Medium, Nr, Len FROM " + c.quoted(c.media)});
        q.open();
        for (int i = 0; i < 10; ++i)
            q.next();
        QCOMPARE(nrOf(q), 22);
        // Another connection writes while the result is being read (no
        // event loop in between): not kept out by the open statement.
        Session other;
        Query upd(&other);
        upd.setSql({"UPDATE " + c.quoted(c.media) + " SET Len = 5 WHERE Nr = 4"});
        QCOMPARE(upd.execSQL(), 1);
        // A change through the reading connection is committed at once: a
        // third connection sees it.
        Table t(&s);
        openTable(t, c.media);
        QVERIFY(t.findKey({QStringLiteral("DVD"), 6}));
        t.edit();
        t.fieldByName(QStringLiteral("Len"))->setAsInteger(9);
        t.post();
        Session third;
        Query check(&third);
        check.setSql({"SELECT Len FROM " + c.quoted(c.media) + " WHERE Nr = 6"});
        check.open();
        QCOMPARE(check.fieldByName(QStringLiteral("Len"))->asInteger(), 9);
        check.close();
        // The result reads on where it stood, the changed rows as they are now.
        QCOMPARE(nrOf(q), 22);
        QCOMPARE(walkOn(q), evens(22, 2000));
        const int len = q.fieldByName(QStringLiteral("Len"))->index();
        QCOMPARE(q.valueAt(1, len).toInt(), 5);
        QCOMPARE(q.valueAt(2, len).toInt(), 9);
        QCOMPARE(q.valueAt(3, len).toInt(), 80);
    }

    void liveResultEditedBeyondTheFirstBlock()
    {
        Collection c;
        Session s;
        Query q(&s);
        q.setSql({"SELECT * FROM " + c.quoted(c.media)});
        q.setRequestLive(true);
        q.open();
        QVERIFY(q.isLive());
        q.setRecNo(301);
        QCOMPARE(nrOf(q), 602);
        q.edit();
        q.fieldByName(QStringLiteral("Len"))->setAsInteger(7);
        q.post();
        QCOMPARE(q.recNo(), 301);
        QCOMPARE(q.fieldByName(QStringLiteral("Len"))->asInteger(), 7);
        q.next();
        QCOMPARE(nrOf(q), 604);
        q.append();
        q.fieldByName(QStringLiteral("Medium"))->setAsString(QStringLiteral("DVD"));
        q.fieldByName(QStringLiteral("Nr"))->setAsInteger(2001);
        q.fieldByName(QStringLiteral("Len"))->setAsInteger(1);
        q.post();
        QCOMPARE(q.recordCount(), kMedia + 1);
        QCOMPARE(nrOf(q), 2001);
        q.setRecNo(10);
        q.deleteRecord();
        QCOMPARE(q.recordCount(), kMedia);
        QCOMPARE(nrOf(q), 22);
        Table t(&s);
        openTable(t, c.media);
        QVERIFY(t.findKey({QStringLiteral("DVD"), 602}));
        QCOMPARE(t.fieldByName(QStringLiteral("Len"))->asInteger(), 7);
        QVERIFY(!t.findKey({QStringLiteral("DVD"), 20}));
        QVERIFY(t.findKey({QStringLiteral("DVD"), 2001}));
    }
};

QTEST_GUILESS_MAIN(TstLargeResults)
#include "tst_largeresults.moc"

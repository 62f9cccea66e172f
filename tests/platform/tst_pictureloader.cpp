/*
 * Tests of platform::PictureLoader. detect tells the format from the leading bytes, and decode
 * returns an image or an error text, shrinking the image to a given shown size. The
 * fieldBytesFrom* functions produce the bytes kept in a picture field. Test pictures come from
 * testdata::samplePicture and the JPEG encoders in dbui/jpegsample.h. The cases cover colour, grey
 * and CMYK JPEG, lossless BMP, refusal of oversized frames, downscaling, truncated and randomly
 * damaged data, and files that are no picture, and each failing result must carry a message.
 */
#include "platform/pictureloader.h"
#include "dbui/jpegsample.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using platform::PictureFormat;
using platform::PictureLoader;

namespace {

// Encodes img as BMP in memory with Qt's own writer, giving both BMP input and a reference
// encoding.
QByteArray bmpBytes(const QImage &img)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return out;
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Lossy compression: compare colours within a tolerance.
bool near(QRgb a, QRgb b, int tol)
{
    // Each of red, green and blue may differ by at most tol, and alpha is not compared.
    return qAbs(qRed(a) - qRed(b)) <= tol && qAbs(qGreen(a) - qGreen(b)) <= tol
           && qAbs(qBlue(a) - qBlue(b)) <= tol;
}

} // namespace

class TstPictureLoader : public QObject
{
    Q_OBJECT
private slots:
    void goodJpeg()
    {
        const QImage src = testdata::samplePicture(120, 80);
        const QByteArray jpeg = testdata::encodeJpeg(src, 95);
        QCOMPARE(PictureLoader::detect(jpeg), PictureFormat::Jpeg);
        const auto r = PictureLoader::decode(jpeg);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.image.size(), QSize(120, 80));
        // Inside a flat block, away from the edges of the checker pattern.
        QVERIFY(near(r.image.pixel(8, 8), src.pixel(8, 8), 12));
        QVERIFY(near(r.image.pixel(100, 70), src.pixel(100, 70), 12));

        // The third argument to encodeJpeg asks for a grey JPEG, which must decode with equal red,
        // green and blue.
        const auto gray = PictureLoader::decode(testdata::encodeJpeg(src, 90, true));
        QVERIFY2(gray.ok(), qPrintable(gray.error));
        const QRgb g = gray.image.pixel(40, 40);
        QVERIFY(qRed(g) == qGreen(g) && qGreen(g) == qBlue(g));
    }

    void cmykJpeg()
    {
        const unsigned char red[4] = {255, 0, 0, 255}; // inverted: no cyan, full magenta and yellow
        const auto r = PictureLoader::decode(testdata::encodeCmykJpeg(16, 16, red));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(near(r.image.pixel(8, 8), qRgb(255, 0, 0), 8));
    }

    // Patches a valid 16x16 JPEG so only its frame header claims width x height. After FF C0 come
    // a two-byte length at +2 and the precision at +4, then the height at +5..+6 and the width at
    // +7..+8, each high byte first.
    static QByteArray claimingSize(int width, int height)
    {
        QByteArray jpeg = testdata::encodeJpeg(testdata::samplePicture(16, 16));
        // The frame header: FF C0, length, precision, height, width.
        const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
        jpeg[sof + 5] = char(height >> 8);
        jpeg[sof + 6] = char(height & 0xFF);
        jpeg[sof + 7] = char(width >> 8);
        jpeg[sof + 8] = char(width & 0xFF);
        return jpeg;
    }

    void hugeDimensionsRefusedBeforeAllocating()
    {
        // 60000x60000 and 14000x14000 are far over the limit, and 8001x8000 is 64,008,000 pixels,
        // just over the 64,000,000 the message names. Each must fail with the size message
        // although a small shown size is given.
        for (const QSize claim : {QSize(60000, 60000), QSize(14000, 14000), QSize(8001, 8000)}) {
            const auto r = PictureLoader::decode(claimingSize(claim.width(), claim.height()), QSize(200, 200));
            QVERIFY(!r.ok());
            QVERIFY2(r.error.contains(QStringLiteral("zu groß")), qPrintable(r.error));
            QVERIFY(r.error.contains(QStringLiteral("höchstens 64 Millionen Bildpunkte")));
        }
        // A cover at the limit is not refused for its size, and comes out
        // at the size it is shown.
        const auto atLimit = PictureLoader::decode(claimingSize(8000, 8000), QSize(200, 200));
        // 8000x8000 is exactly 64,000,000 pixels. The body still holds only 16x16 data, so
        // decoding may fail otherwise, and the test only demands that the size is not the reason.
        QVERIFY2(!atLimit.error.contains(QStringLiteral("zu groß")), qPrintable(atLimit.error));
        if (atLimit.ok())
            QCOMPARE(atLimit.image.size(), QSize(200, 200));
    }

    void decodedNoLargerThanShown()
    {
        const QImage src = testdata::samplePicture(800, 600);
        const QByteArray jpeg = testdata::encodeJpeg(src);
        // Shown in 100 x 100: 100 x 75 (from libjpeg's 1/8 scale).
        QCOMPARE(PictureLoader::decode(jpeg, QSize(100, 100)).image.size(), QSize(100, 75));
        // 3/8 (300 x 225) covers 250 x 187, brought down to it.
        QCOMPARE(PictureLoader::decode(jpeg, QSize(250, 250)).image.size(), QSize(250, 187));
        // Never enlarged; no fit is full size.
        QCOMPARE(PictureLoader::decode(jpeg, QSize(2000, 2000)).image.size(), QSize(800, 600));
        // Without a shown size the picture is decoded at full size.
        QCOMPARE(PictureLoader::decode(jpeg).image.size(), QSize(800, 600));
        // The scaled picture is the same picture.
        const QImage small = PictureLoader::decode(jpeg, QSize(80, 60)).image;
        // The reference is Qt's smooth scaling of the source, and a tolerance of 24 allows for
        // JPEG loss and the different scaling paths.
        const QImage ref = src.scaled(80, 60, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(near(small.pixel(40, 30), ref.pixel(40, 30), 24));
        // Other formats follow the same rule.
        QCOMPARE(PictureLoader::decode(bmpBytes(src), QSize(100, 100)).image.size(), QSize(100, 75));
        // shownSize never goes below 1x1 and never enlarges: 800x600 into 1x1 gives 1x1, and 20x10
        // in a 30x30 box stays 20x10.
        QCOMPARE(PictureLoader::shownSize(QSize(800, 600), QSize(1, 1)), QSize(1, 1));
        QCOMPARE(PictureLoader::shownSize(QSize(20, 10), QSize(30, 30)), QSize(20, 10));
    }

    void damagedBytesNeverCrash()
    {
        // Every variant either decodes or says why; none may bring the
        // program down.
        const QByteArray jpeg = testdata::encodeJpeg(testdata::samplePicture(64, 64));
        const QByteArray bmp = bmpBytes(testdata::samplePicture(21, 13));
        // A fixed linear congruential generator seeded with 12345 damages the same bytes on every
        // run, so a failure can be repeated. The shift drops the generator's weakest low bits.
        quint32 seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        for (const QByteArray &good : {jpeg, bmp}) {
            for (int round = 0; round < 300; ++round) {
                QByteArray bad = good;
                // One to eight bytes are overwritten at random positions with random values. Every
                // third round also cuts the data at a random length, possibly to nothing.
                const int flips = 1 + int(next() % 8);
                for (int i = 0; i < flips; ++i)
                    bad[qsizetype(next() % quint32(bad.size()))] = char(next() & 0xFF);
                if (round % 3 == 0)
                    bad.truncate(qsizetype(next() % quint32(bad.size())));
                const auto r = PictureLoader::decode(bad);
                // Together these two checks demand that success comes with an image, and failure
                // comes with a message and a null image.
                QVERIFY(r.ok() || !r.error.isEmpty());
                QVERIFY(r.ok() == !r.image.isNull());
            }
        }
    }

    void goodBmpIsExact()
    {
        const QImage src = testdata::samplePicture(33, 17); // odd width: padded rows
        const QByteArray bmp = bmpBytes(src);
        QCOMPARE(PictureLoader::detect(bmp), PictureFormat::Bmp);
        const auto r = PictureLoader::decode(bmp);
        QVERIFY2(r.ok(), qPrintable(r.error));
        // BMP is lossless, so once both are in RGB32 the decoded pixels equal the source,
        // including the padded rows.
        QCOMPARE(r.image.convertToFormat(QImage::Format_RGB32), src);
    }

    void fieldBytesLoadBackIdentically()
    {
        QTemporaryDir dir;
        const QString jpgPath = dir.filePath(QStringLiteral("cover.jpg"));
        const QString bmpPath = dir.filePath(QStringLiteral("szene.bmp"));
        const QByteArray jpeg = testdata::encodeJpeg(testdata::samplePicture(64, 48));
        const QByteArray bmp = bmpBytes(testdata::samplePicture(20, 10));
        QVERIFY(writeFile(jpgPath, jpeg));
        QVERIFY(writeFile(bmpPath, bmp));

        QString error;
        // The file's own bytes go into the field; nothing is re-encoded.
        QCOMPARE(PictureLoader::fieldBytesFromFile(jpgPath, &error), jpeg);
        QCOMPARE(PictureLoader::fieldBytesFromFile(bmpPath, &error), bmp);
        // Decoding the bytes and loading the file give identical images.
        QCOMPARE(PictureLoader::decode(jpeg).image, PictureLoader::loadFile(jpgPath).image);

        // Another format Qt reads is kept as a bitmap of the same pixels.
        const QString pngPath = dir.filePath(QStringLiteral("bild.png"));
        const QImage png = testdata::samplePicture(16, 16);
        QVERIFY(png.save(pngPath, "PNG"));
        // A PNG is not stored as PNG: fieldBytesFromFile turns it into a BMP with the same pixels.
        const QByteArray stored = PictureLoader::fieldBytesFromFile(pngPath, &error);
        QCOMPARE(PictureLoader::detect(stored), PictureFormat::Bmp);
        QCOMPARE(PictureLoader::decode(stored).image.convertToFormat(QImage::Format_RGB32), png);

        // A transparent clipboard picture is flattened onto white.
        QImage alpha(4, 4, QImage::Format_ARGB32);
        alpha.fill(Qt::transparent);
        const auto flat = PictureLoader::decode(PictureLoader::fieldBytesFromImage(alpha));
        QVERIFY(flat.ok());
        QCOMPARE(flat.image.pixel(1, 1), qRgb(255, 255, 255));
        // A null image gives empty field bytes.
        QVERIFY(PictureLoader::fieldBytesFromImage(QImage()).isEmpty());
    }

    void oldEngineGraphicHeader()
    {
        const QImage src = testdata::samplePicture(8, 8);
        const QByteArray bmp = bmpBytes(src);
        // Puts an 8-byte prefix before the BMP: the four bytes 01 00 00 01, then the BMP's length
        // as a 32-bit number, low byte first. detect and decode look past it, and
        // fieldBytesFromData strips it, leaving the plain BMP.
        QByteArray withHeader("\x01\x00\x00\x01", 4);
        const quint32 size = quint32(bmp.size());
        for (int i = 0; i < 4; ++i)
            withHeader.append(char((size >> (8 * i)) & 0xFF));
        withHeader += bmp;
        QCOMPARE(PictureLoader::detect(withHeader), PictureFormat::Bmp);
        QCOMPARE(PictureLoader::decode(withHeader).image.convertToFormat(QImage::Format_RGB32), src);
        QString error;
        QCOMPARE(PictureLoader::fieldBytesFromData(withHeader, &error), bmp);
    }

    void truncatedJpeg()
    {
        const QByteArray jpeg = testdata::encodeJpeg(testdata::samplePicture(200, 150));
        // The cuts are at half, ten bytes short of the end, 200 bytes and 4 bytes. Each must fail
        // with a message naming JPEG, so even a stream cut after its first bytes is reported as a
        // damaged JPEG.
        for (const qsizetype cut : {jpeg.size() / 2, jpeg.size() - 10, qsizetype(200), qsizetype(4)}) {
            const auto r = PictureLoader::decode(jpeg.left(cut));
            QVERIFY2(!r.ok(), qPrintable(QString::number(cut)));
            QVERIFY(r.image.isNull());
            QVERIFY2(r.error.startsWith(QStringLiteral("Die JPEG-Grafik ist")), qPrintable(r.error));
        }
        // The cut at half is reported as incomplete in particular.
        QVERIFY(PictureLoader::decode(jpeg.left(jpeg.size() / 2)).error.contains(QStringLiteral("unvollständig")));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kaputt.jpg"));
        QVERIFY(writeFile(path, jpeg.left(jpeg.size() / 3)));
        QString error;
        // fieldBytesFromFile refuses a truncated JPEG instead of storing it, and reports why
        // through the error pointer.
        QVERIFY(PictureLoader::fieldBytesFromFile(path, &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("unvollständig")));
    }

    void damagedHeaders()
    {
        QByteArray jpeg = testdata::encodeJpeg(testdata::samplePicture(50, 50));
        // Wipe everything after the signature: no frame header follows.
        QByteArray wiped = jpeg;
        // Bytes 3 to 199 become 0x55, keeping only the first three signature bytes, so no frame
        // header can be found.
        for (qsizetype i = 3; i < 200 && i < wiped.size(); ++i)
            wiped[i] = char(0x55);
        QVERIFY(!PictureLoader::decode(wiped).ok());

        QByteArray bmp = bmpBytes(testdata::samplePicture(10, 10));
        // 20 bytes keep the BMP signature but cut the header, which gives the fixed damaged-BMP
        // message.
        bmp.truncate(20);
        const auto r = PictureLoader::decode(bmp);
        QVERIFY(!r.ok());
        QCOMPARE(r.error, QStringLiteral("Die BMP-Grafik ist beschädigt und lässt sich nicht lesen."));
    }

    void foreignFiles()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("notiz.txt"));
        QVERIFY(writeFile(text, "Dies ist kein Bild.\r\n"));
        const auto r = PictureLoader::loadFile(text);
        QVERIFY(!r.ok());
        QVERIFY(r.error.contains(QStringLiteral("keine Grafik")));
        // Text is Unknown, while an empty array is None, a value of its own, and decoding it
        // fails.
        QCOMPARE(PictureLoader::detect("Dies ist kein Bild."), PictureFormat::Unknown);

        QString error;
        QVERIFY(PictureLoader::fieldBytesFromFile(text, &error).isEmpty());
        QVERIFY(!error.isEmpty());

        // A file that does not exist fails with a message as well.
        const auto missing = PictureLoader::loadFile(dir.filePath(QStringLiteral("fehlt.jpg")));
        QVERIFY(!missing.ok());
        QVERIFY(!missing.error.isEmpty());

        QCOMPARE(PictureLoader::detect(QByteArray()), PictureFormat::None);
        QVERIFY(!PictureLoader::decode(QByteArray()).ok());
    }
};

QTEST_GUILESS_MAIN(TstPictureLoader)
#include "tst_pictureloader.moc"

/*
 * Shows a field's bytes as a picture and writes pictures back from the clipboard or a file.
 * showField keeps the raw bytes in m_bytes and decodes them through PictureLoader into m_picture;
 * in stretch mode the decode is brought down to the control's size in device pixels, recorded in
 * m_decodedFit and redone on resize. paintEvent only places and draws m_picture. Every write goes
 * through writeBytes, which needs the link's beginEdit first, and empty bytes clear the field.
 */
#include "dbui/dbimage.h"

#include "dbui/errorsink.h"
#include "platform/pictureloader.h"
#include "engine/field.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace dbui {

DbImage::DbImage(QWidget *parent)
    : QFrame(parent)
    , FieldControl(this)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    connect(m_link, &FieldLink::dataChanged, this, &DbImage::showField);
    connect(m_link, &FieldLink::editRefused, this, &DbImage::editRefused);
}

void DbImage::setStretch(bool on)
{
    // The decode size depends on stretch, so the picture is decoded again.
    if (on != m_stretch) {
        m_stretch = on;
        if (!m_bytes.isEmpty())
            decodeShown();
        update();
    }
}

void DbImage::setCenter(bool on)
{
    // Centring only moves the drawn picture; no decode is needed.
    if (on != m_center) {
        m_center = on;
        update();
    }
}

void DbImage::showField()
{
    engine::Field *f = field();
    // A missing or null field gives empty bytes; the early return needs equal non-empty bytes, or
    // empty bytes with no picture shown.
    const QByteArray bytes = f && !f->isNull() ? f->asBytes() : QByteArray();
    // Notices come for every record change and post; the same picture is
    // not decoded twice.
    if (bytes == m_bytes && (!bytes.isEmpty() || m_picture.isNull()))
        return;
    m_bytes = bytes;
    decodeShown();
    update();
    emit pictureChanged();
}

QSize DbImage::shownFit() const
{
    // An invalid size decodes at full size; stretched, the contents size in device pixels, at
    // least 1×1. Example: 100×80 at ratio 2 gives 200×160.
    if (!m_stretch)
        return QSize();
    return (QSizeF(contentsRect().size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
}

void DbImage::decodeShown()
{
    // The fit used is recorded for resizeEvent and copyToClipboard.
    m_decodedFit = shownFit();
    if (m_bytes.isEmpty()) {
        m_picture = QImage();
        m_error.clear();
        return;
    }
    platform::PictureResult r = platform::PictureLoader::decode(m_bytes, m_decodedFit);
    m_picture = std::move(r.image);
    m_error = r.error;
}

void DbImage::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A stretched picture that was brought down for a smaller control is
    // decoded anew for the new size.
    const QSize fit = shownFit();
    if (!m_stretch || m_bytes.isEmpty() || fit == m_decodedFit)
        return;
    const QSize had = m_picture.size();
    // A picture that filled the old fit in either direction, or exceeds the new fit, is decoded
    // again; one smaller on both sides is kept. Example: old fit 200×160, picture 200×100, new fit
    // 300×200: the width filled the fit, so it is redone.
    const bool broughtDown = had.width() >= m_decodedFit.width() || had.height() >= m_decodedFit.height();
    const bool tooLarge = had.width() > fit.width() || had.height() > fit.height();
    if (broughtDown || tooLarge)
        decodeShown();
}

void DbImage::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter p(this);
    const QRect area = contentsRect();
    QRect target(QPoint(0, 0), m_picture.size());
    if (m_stretch) {
        target.setSize(m_picture.size().scaled(area.size(), Qt::KeepAspectRatio));
        target.moveCenter(area.center());
    } else if (m_center) {
        target.moveCenter(area.center());
    } else {
        target.moveTopLeft(area.topLeft());
    }
    // The clip keeps the picture off the frame.
    p.setClipRect(area);
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_stretch);
    p.drawImage(target, m_picture);
}

bool DbImage::writeBytes(const QByteArray &bytes)
{
    engine::Field *f = field();
    // No field or a refused edit writes nothing and returns false.
    if (!f || !m_link->beginEdit())
        return false;
    return guarded([&] {
        if (bytes.isEmpty())
            f->clear();
        else
            f->setAsBytes(bytes);
    });
}

bool DbImage::copyToClipboard() const
{
    if (m_picture.isNull())
        return false;
    // The clipboard gets the whole picture, not the one shown.
    QApplication::clipboard()->setImage(m_decodedFit.isValid() ? platform::PictureLoader::decode(m_bytes).image : m_picture);
    return true;
}

bool DbImage::cutToClipboard()
{
    if (m_picture.isNull())
        return false;
    if (!m_link->canModify()) {
        // Checked before the copy, so a field that cannot change leaves the clipboard as it was.
        m_link->beginEdit(); // reports the refusal
        return false;
    }
    copyToClipboard();
    return writeBytes(QByteArray());
}

bool DbImage::pasteFromClipboard()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasImage())
        return false;
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    if (image.isNull())
        return false;
    return writeBytes(platform::PictureLoader::fieldBytesFromImage(image));
}

bool DbImage::setPictureBytes(const QByteArray &bytes)
{
    QString error;
    const QByteArray stored = platform::PictureLoader::fieldBytesFromData(bytes, &error);
    // Empty bytes mean the data could not be turned into field bytes; the error is reported and
    // the field left as it was.
    if (stored.isEmpty()) {
        reportError(error);
        return false;
    }
    return writeBytes(stored);
}

bool DbImage::loadFromFile(const QString &path)
{
    // Checked before the file is read, so a refusal costs no read.
    if (!m_link->canModify()) {
        m_link->beginEdit(); // reports the refusal
        return false;
    }
    QString error;
    const auto bytes = platform::readFileBytes(path, &error);
    if (!bytes) {
        reportError(error);
        return false;
    }
    return setPictureBytes(*bytes);
}

bool DbImage::clearPicture()
{
    return writeBytes(QByteArray());
}

void DbImage::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Ctrl+Insert, Shift+Insert and Shift+Delete work as copy, paste and cut; handled keys are
    // accepted, others go to the frame.
    if (event->matches(QKeySequence::Copy) || (ctrl && event->key() == Qt::Key_Insert)) {
        copyToClipboard();
    } else if (event->matches(QKeySequence::Paste) || (shift && event->key() == Qt::Key_Insert)) {
        pasteFromClipboard();
    } else if (event->matches(QKeySequence::Cut) || (shift && event->key() == Qt::Key_Delete)) {
        cutToClipboard();
    } else {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace dbui

/*
 * Turns a typed address into a link target and caption, and opens addresses through the desktop,
 * falling back to the clipboard and a message. It also provides a red, underlined label that does
 * both. SetHRef runs ApplyWebLinkHRef on the label's current text, and Click hands the stored
 * address to OpenWebAddress before recolouring the label.
 */
#include "kit/weblink.h"

#include "kit/presenter.h"
#include "platform/desktopopen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrl>

static bool hasScheme(const QString &v)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(v).hasMatch() || v.startsWith(QLatin1String("MAILTO:"), Qt::CaseInsensitive);
}

// The address as a caption shows it: without "http://" or "mailto:".
static QString bareAddress(const QString &v)
{
    if (v.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || v.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return v.mid(7);
    return v;
}

WebLinkText ApplyWebLinkHRef(const QString &value, const QString &previous, const QString &caption,
                             const QString &componentName)
{
    WebLinkText r;
    const bool unchanged = hasScheme(value);
    r.href = unchanged ? value : QStringLiteral("http://") + value;
    r.caption = caption;
    // A caption that was empty, equal to the old address or equal to the component's name was not
    // set by hand, and it follows the new address.
    if (r.caption.isEmpty() || r.caption == previous || r.caption == componentName)
        r.caption = value;
    if (QStringLiteral("http://") + r.caption == previous)
        r.caption = unchanged ? bareAddress(value) : value;
    return r;
}

QString WebAddressNotOpenedText(const QString &address)
{
    return QStringLiteral("Die Seite konnte nicht geöffnet werden: Es ließ sich kein Browser starten.\r"
                          "Die Adresse steht jetzt in der Zwischenablage; Sie können sie selbst in einen "
                          "Browser einfügen:\r\r")
        + address;
}

bool OpenWebAddress(const QString &address, const QString &caption)
{
    const auto tell = [address, caption] {
        if (QClipboard *clip = QGuiApplication::clipboard())
            clip->setText(address);
        kit::messageBox(WebAddressNotOpenedText(address), caption, kit::MsgButtons::Ok, kit::BoxIcon::Warning);
    };
    // The same lambda serves both failures: at once, when no opener starts, and later, when the
    // started opener ends with an error.
    if (platform::openWithDesktop(QUrl(address, QUrl::TolerantMode), tell))
        return true;
    tell();
    return false;
}

TWebLink::TWebLink(QWidget *parent) : QLabel(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, platform::toQColor(0xFF0000));
    setPalette(pal);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TWebLink::SetHRef(const QString &value)
{
    const WebLinkText t = ApplyWebLinkHRef(value, FHRef, text(), objectName());
    FHRef = t.href;
    setText(t.caption);
}

void TWebLink::Click()
{
    emit clicked();
    if (!FHRef.isEmpty())
        OpenWebAddress(FHRef);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, platform::toQColor(FSelColor));
    setPalette(pal);
}

void TWebLink::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Click();
}

/*
 * Builds a modal message dialog from a text, a caption, a set of buttons and an icon, and reports
 * the chosen button as the dialog's result code. resultsOf turns the button set into an ordered
 * list of result codes, captionOf gives each code its label, and the constructor makes one push
 * button per code, each ending the dialog with that code. reject, which QDialog calls for Esc and
 * for closing the window, ends the dialog only when the constructor found an answer for Esc.
 * buttonCaptions reads the labels back as the buttons show them.
 */
#include "kit/systemmessagebox.h"

#include "kit/textfit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace kit {

QList<TModalResult> SystemMessageBox::resultsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {mrOk};
    case MsgButtons::OkCancel: return {mrOk, mrCancel};
    case MsgButtons::YesNo: return {mrYes, mrNo};
    case MsgButtons::YesNoCancel: return {mrYes, mrNo, mrCancel};
    case MsgButtons::RetryCancel: return {mrRetry, mrCancel};
    case MsgButtons::AbortRetryIgnore: return {mrAbort, mrRetry, mrIgnore};
    }
    // Reached only for a value outside the enum; such a box gets a single OK.
    return {mrOk};
}

QString SystemMessageBox::captionOf(TModalResult result)
{
    switch (result) {
    case mrOk: return QStringLiteral("OK");
    case mrCancel: return QStringLiteral("Abbrechen");
    // The "&" marks the Alt letter; OK and Cancel have none. Cancel and Abort share a word but
    // never appear in the same set.
    case mrYes: return QStringLiteral("&Ja");
    case mrNo: return QStringLiteral("&Nein");
    case mrRetry: return QStringLiteral("&Wiederholen");
    case mrAbort: return QStringLiteral("&Abbrechen");
    case mrIgnore: return QStringLiteral("&Ignorieren");
    // Any other result gets an empty label.
    default: return QString();
    }
}

SystemMessageBox::SystemMessageBox(const QString &text, const QString &caption, MsgButtons buttons,
                                   BoxIcon icon, int defaultButton, QWidget *parent)
    : QDialog(parent), m_results(resultsOf(buttons))
{
    setObjectName(QStringLiteral("MessageBox"));
    setWindowTitle(caption);
    setModal(true);

    auto *top = new QHBoxLayout;
    // SP_CustomBase stays only for BoxIcon::None, and then no icon label is added.
    QStyle::StandardPixmap sp = QStyle::SP_CustomBase;
    switch (icon) {
    case BoxIcon::Information: sp = QStyle::SP_MessageBoxInformation; break;
    case BoxIcon::Warning: sp = QStyle::SP_MessageBoxWarning; break;
    case BoxIcon::Error: sp = QStyle::SP_MessageBoxCritical; break;
    case BoxIcon::Question: sp = QStyle::SP_MessageBoxQuestion; break;
    case BoxIcon::None: break;
    }
    if (sp != QStyle::SP_CustomBase) {
        auto *iconLabel = new QLabel(this);
        iconLabel->setObjectName(QStringLiteral("Icon"));
        // The icon is drawn at the style's message box icon size and held to the top beside the
        // text.
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(style()->standardIcon(sp, nullptr, this).pixmap(size, size));
        iconLabel->setAlignment(Qt::AlignTop);
        top->addWidget(iconLabel);
    }
    // The program's texts break lines with a carriage return; the label
    // breaks at line feeds.
    QString shown = text;
    // The CRLF pairs go first, so each becomes one break and not two: "a\r\nb" gives "a\nb", while
    // a lone "\r" is turned afterwards.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    auto *textLabel = new QLabel(shown, this);
    textLabel->setObjectName(QStringLiteral("Text"));
    // Plain text, so markup in a message shows as written.
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setWordWrap(true);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stretch 1 gives the text all spare width beside the icon.
    top->addWidget(textLabel, 1);

    auto *row = new QHBoxLayout;
    // The stretches before and after the buttons centre them in the row.
    row->addStretch(1);
    for (int i = 0; i < m_results.size(); ++i) {
        const TModalResult r = m_results.at(i);
        auto *b = new QPushButton(captionOf(r), this);
        // Names count from 1: the first button is "Button1".
        b->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        // r is captured per button, so each ends the dialog with its own code, which exec then
        // returns.
        connect(b, &QPushButton::clicked, this, [this, r] { done(r); });
        row->addWidget(b);
        m_buttons.append(b);
    }
    row->addStretch(1);
    // A default outside the buttons, such as 2 or -1 for YesNo's two buttons, falls back to the
    // first; m_buttons is never empty because resultsOf yields at least one code.
    const int def = (defaultButton >= 0 && defaultButton < m_buttons.size()) ? defaultButton : 0;
    m_buttons.at(def)->setDefault(true);
    m_buttons.at(def)->setFocus();

    // Esc closes the box only where the box has an answer for it, as the
    // system's box does: Cancel, or the single OK.
    if (m_results.contains(mrCancel))
        m_escape = mrCancel;
    else if (m_results == QList<TModalResult>{mrOk})
        m_escape = mrOk;

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(row);
    // The whole caption stays readable in the title bar, also where the
    // window manager puts its window icon before it and writes it in a font
    // a fifth larger than ours (openbox).
    const int title = TitleBarNeeds(this);
    // TitleBarNeeds adds 96 to the bold title width; (title - 96) / 5 adds a fifth of that width
    // and 24 adds the window icon. For a 200-pixel title: 296 + 40 + 24 = 360, capped at 800.
    setMinimumWidth(std::min(title + (title - 4 * 24) / 5 + 24, 800));
}

QStringList SystemMessageBox::buttonCaptions() const
{
    // The labels keep their "&" marks, in the order of m_results.
    QStringList out;
    for (const QPushButton *b : m_buttons)
        out << b->text();
    return out;
}

void SystemMessageBox::reject()
{
    // For YesNo and AbortRetryIgnore, Esc and the close button do nothing, so one of the buttons
    // must be chosen.
    if (m_escape != mrNone)
        done(m_escape);
}

} // namespace kit

/*
 * Builds the small components of the dialogs. Each maker creates a widget as a child of the given
 * parent, sets its objectName and geometry, and applies the one or two settings its kind needs.
 * TToolRow places speed buttons from left to right. The parent owns every widget created here, so
 * callers keep only the returned pointer.
 */
#include "windows/dialogs/dialogparts.h"

#include "kit/ozocheck.h"
#include "kit/pzspeedbutton.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>

TOzoNewButton *MakeDialogButton(QWidget *parent, const char *name, TOzoButtonKind kind, const QRect &g,
                                const QString &caption)
{
    auto *b = new TOzoNewButton(parent);
    b->setObjectName(QLatin1String(name));
    b->SetKind(kind);
    b->setGeometry(g);
    // An empty caption skips SetCaption, so the button keeps whatever caption it has after
    // SetKind.
    if (!caption.isEmpty())
        b->SetCaption(caption);
    return b;
}

TOzoCheck *MakeDialogCheck(QWidget *parent, const QString &name, const QString &caption, const QRect &g,
                           int radioGroup)
{
    auto *c = new TOzoCheck(parent);
    c->setObjectName(name);
    c->SetCaption(caption);
    c->setGeometry(g);
    // A radioGroup of 0 leaves a plain check box; any other number makes a radio button of that
    // group with the circle image.
    if (radioGroup) {
        c->SetIsRadioButton(true);
        c->SetRadioGroup(radioGroup);
        c->SetImageType(igCirce);
    }
    return c;
}

QLabel *MakeDialogLabel(QWidget *parent, const QString &name, const QString &text, const QRect &g)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(g);
    return l;
}

QSpinBox *MakeDialogSpin(QWidget *parent, const char *name, int lo, int hi, const QRect &g)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(lo, hi);
    s->setGeometry(g);
    return s;
}

QGroupBox *MakeDialogGroup(QWidget *parent, const char *name, const QString &title, const QRect &g)
{
    auto *b = new QGroupBox(title, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(g);
    return b;
}

QAction *AddMenuAction(QMenu *menu, const char *name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
}

TPZSpeedButton *TToolRow::add(const char *name, const QString &caption, const QString &hint, int w)
{
    auto *b = new TPZSpeedButton(m_parent);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(caption);
    b->setToolTip(hint);
    // Each button sits at the running x, 4 pixels from the top and 26 high. m_x then moves past it
    // plus a 2-pixel gap, so with the default start of 4 and width of 28 the buttons start at 4,
    // 34 and 64.
    b->setGeometry(m_x, 4, w, 26);
    m_x += w + 2;
    return b;
}

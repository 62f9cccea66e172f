/*
 * Draws and drives a home-made window frame for dialogs: a title bar with caption labels, shading
 * and title buttons, a client panel, thin edge shapes and a corner grip for resizing, and a system
 * menu. The constructor's BuildFrame makes the widgets, the first show runs FormCreate once
 * through Create, whose CreateFrame picks glyphs, size and flags, and every later resize lays the
 * pieces out again. Mouse presses on the title parts and edge shapes reach eventFilter, which
 * hands moves and resizes to the window system where it can and otherwise tracks the drag itself
 * in one program-wide Drag state. Glyph pixmaps live in a cache shared by all forms, and live
 * TOberForm instances are listed so that caption colours can be switched from outside.
 */
#include "kit/oberform.h"

#include "kit/framewidgets.h"
#include "kit/kitfiles.h"
#include "kit/presenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {
// Program-wide switch read by TOberForm::FormCreate; it affects only forms whose FormCreate has
// not yet run.
bool standardFrames = false;

// Shared by every form and keyed by the full glyph name including the style suffix, so each name
// is loaded only once until ClearFrameGlyphCache empties it.
QHash<QString, QPixmap> &glyphCache()
{
    static QHash<QString, QPixmap> cache;
    return cache;
}

// Every live TOberForm, in construction order; each form removes itself on destroyed, so the list
// never holds a deleted form.
std::vector<TOberForm *> &plainForms()
{
    static std::vector<TOberForm *> list;
    return list;
}

// Turns a frame piece into the edges startSystemResize expects; each corner piece gives its two
// edges, so TopLeft resizes both height and width.
Qt::Edges edgesOf(TFramePiece piece)
{
    switch (piece) {
    case TFramePiece::Top: return Qt::TopEdge;
    case TFramePiece::Bottom: return Qt::BottomEdge;
    case TFramePiece::Left: return Qt::LeftEdge;
    case TFramePiece::Right: return Qt::RightEdge;
    case TFramePiece::TopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case TFramePiece::TopRight: return Qt::TopEdge | Qt::RightEdge;
    case TFramePiece::BottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case TFramePiece::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
    }
    return {};
}
} // namespace

void UseStandardFrames(bool on) { standardFrames = on; }
bool StandardFramesUsed() { return standardFrames; }

// mrNone and a null widget do nothing, and so does a widget whose window is not a QDialog;
// otherwise that dialog ends with the result.
void SetModalResult(QWidget *w, int result)
{
    if (result == mrNone || !w)
        return;
    if (auto *dlg = qobject_cast<QDialog *>(w->window()))
        dlg->done(result);
}

void ClearFrameGlyphCache()
{
    glyphCache().clear();
}

// ---------------------------------------------------------------------------
// TOberFormAbs

TOberFormAbs::TOberFormAbs(QWidget *parent) : QDialog(parent)
{
    // Replaces QDialog's default dialog flags; CreateFrame sets the final flags later.
    setWindowFlags(Qt::Window);
}

TOberFormAbs::~TOberFormAbs()
{
    // Drag state is static and shared, so a drag started on one of this form's widgets is cleared
    // here; otherwise later mouse events would compare against a widget that no longer exists.
    if (Drag().source && Drag().source->window() == this)
        Drag() = DragState{};
}

// One drag state for the whole program, since only one mouse drag can run at a time; it holds the
// moving and resizing flags, the source widget, the piece and the start offset.
TOberFormAbs::DragState &TOberFormAbs::Drag()
{
    static DragState state;
    return state;
}

void TOberFormAbs::Create()
{
    // FCreated is set before FormCreate runs, so a show triggered from inside FormCreate does not
    // run it a second time.
    if (FCreated)
        return;
    FCreated = true;
    FormCreate();
}

void TOberFormAbs::setVisible(bool visible)
{
    // The first show builds the frame before QDialog shows the window, so showEvent and FormShow
    // already see the final size and flags.
    if (visible && !FCreated)
        Create();
    QDialog::setVisible(visible);
}

void TOberFormAbs::SetCaption(const QString &s)
{
    // Both labels show the same text, and BuildFrame places them one pixel apart, which gives the
    // caption its two-coloured look.
    if (LabelWh)
        LabelWh->SetCaption(s);
    if (LabelBl)
        LabelBl->SetCaption(s);
    // The window system shows the caption without mark-up (task bar, and the
    // title itself with standard frames); colour escapes stay in it.
    setWindowTitle(StripCaptionMarkup(s));
}

QString TOberFormAbs::GetCaptionText() const
{
    // LabelBl keeps the caption with its mark-up; windowTitle is only the fallback, and SetCaption
    // stripped the mark-up from it.
    return LabelBl ? LabelBl->Caption() : windowTitle();
}

void TOberFormAbs::done(int r)
{
    // FClosing stops re-entry when FormClose itself calls close or done; FormClose may change the
    // action, which starts as caHide.
    if (FClosing)
        return;
    TCloseAction action = caHide;
    FClosing = true;
    FormClose(action);
    FClosing = false;
    // caNone keeps the window open and caMinimize only minimises it; neither ends a modal loop.
    if (action == caNone)
        return;
    if (action == caMinimize) {
        showMinimized();
        return;
    }
    // caHide ends the dialog with r; caFree ends it too and then schedules its deletion.
    QDialog::done(r);
    if (action == caFree)
        deleteLater();
}

void TOberFormAbs::closeEvent(QCloseEvent *e)
{
    // Closing ends a modal loop with Cancel, as the window system's close
    // does; FormClose may keep the window open.
    if (isVisible())
        done(mrCancel);
    // If FormClose kept the window showing, the event is ignored so Qt does not hide the window
    // after all.
    e->setAccepted(!isVisible());
}

void TOberFormAbs::keyPressEvent(QKeyEvent *e)
{
    // This replaces QDialog's own Escape handling, which would reject the dialog; other keys still
    // reach QDialog.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Escape presses the form's cancel button; a form without one stays.
        for (auto *b : findChildren<QPushButton *>()) {
            // The "tarvoCancel" property is the one TOzoNewButton::SetCancel sets; the first
            // button found that is visible and enabled wins.
            if (b->property("tarvoCancel").toBool() && b->isVisibleTo(this) && b->isEnabled()) {
                b->click();
                return;
            }
        }
        // QDialog::keyPressEvent is skipped, so the dialog does not reject itself; the ignored
        // event goes on to the parent.
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TOberFormAbs::showEvent(QShowEvent *e)
{
    // Read before QDialog::showEvent, so it tells whether the program itself moved the window
    // before this show.
    const bool placed = testAttribute(Qt::WA_Moved);
    QDialog::showEvent(e);
    // A show sent by the window system, such as restoring from minimised, skips FormShow and all
    // placing.
    if (e->spontaneous())
        return;
    // A fixed window in the system's own frame must not be resized by the
    // window manager: its size is held between shows (the size hook and the
    // growth to fit still set it on each show).
    const bool fixedInSystemFrame =
        FStandardFrames && BorderStyle != bsSizeable && BorderStyle != bsSizeToolWin;
    // The size limits are lifted only while FormShow runs, so FormShow can resize the window; it
    // is then fixed at whatever size results.
    if (fixedInSystemFrame) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    FormShow();
    if (fixedInSystemFrame)
        setFixedSize(size());
    // A window the program did not place opens centred on its owner (or
    // the screen), measured with the size it has after FormShow.
    if (placed && !isMaximized()) {
        // A window the program placed (beside its owner, at a button) is
        // never left partly off the screen.
        if (QScreen *scr = screen()) {
            // PlaceOnScreen works with the outer frame, while move takes the inner position, so
            // the offset between the two is added back; for example pos (105,130) with frame
            // corner (100,100) pulled to (0,100) moves to (5,130).
            const QPoint at = PlaceOnScreen(frameGeometry(), scr->availableGeometry());
            if (at != frameGeometry().topLeft())
                move(at + (pos() - frameGeometry().topLeft()));
        }
    } else if (!placed && !isMaximized()) {
        // Without a parent, the window the user works in owns it.
        QWidget *owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
        // A parentless form that is itself the active window would otherwise be centred on itself.
        if (owner == this)
            owner = nullptr;
        QScreen *scr = owner ? owner->screen() : screen();
        // With no owner an empty rectangle is passed, and the screen's available area is then what
        // the window is centred in.
        const QPoint at = CentredPlace(frameGeometry().size(), owner ? owner->frameGeometry() : QRect(),
                                       scr ? scr->availableGeometry() : QRect());
        move(at);
        // The centring move must not count as the program placing the window, or the next show
        // would keep this spot instead of centring again.
        setAttribute(Qt::WA_Moved, false);
    }
    // FPlacedAt and FPlaceCheck arm the one-time check that eventFilter runs on the window's first
    // Expose after this show.
    FPlacedAt = pos();
    FPlaceCheck = true;
    if (QWindow *h = windowHandle())
        h->installEventFilter(this);
}

// Only moves the program makes update FPlacedAt, so the Expose check puts the window back where
// the program put it and not where the window system reported it.
void TOberFormAbs::moveEvent(QMoveEvent *e)
{
    QDialog::moveEvent(e);
    // The program's own moves place the window; the window system's do not.
    if (!e->spontaneous() && isVisible())
        FPlacedAt = pos();
}

void TOberFormAbs::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Before Create the frame is not configured yet, and while FLayoutSuspended is set the layout
    // is left alone.
    if (FLayoutSuspended || !FCreated)
        return;
    // LayoutFrame runs first because FormResize, through TOberForm's LayoutEdges, reads the panel
    // sizes it has just set.
    LayoutFrame();
    FormResize();
}

void TOberFormAbs::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
        // Activation changes and Enter events are where a minimum size raised for a window-system
        // resize is put back.
        restoreSysResizeMinimum();
    } else if (e->type() == QEvent::WindowStateChange) {
        // FMaximized follows the real state, so the menu check stays right even when the window
        // system maximises or restores the window itself.
        FMaximized = isMaximized();
        if (MenMaximieren)
            MenMaximieren->setChecked(FMaximized);
    }
}

// Whatever LoadResourceBitmap returns is cached, a null pixmap included, so each name is loaded at
// most once until ClearFrameGlyphCache.
QPixmap TOberFormAbs::Glyph(const QString &name) const
{
    auto &cache = glyphCache();
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, LoadResourceBitmap(name));
    return *it;
}

void TOberFormAbs::SetButtonGlyph(TPZSpeedButton *b, const QString &name)
{
    if (!b)
        return;
    // The form's style suffix picks the variant of the glyph; the full name is stored as a
    // property so TitleGlyphName can report what a button shows.
    b->SetGlyph(Glyph(name + FStyle.suffix));
    b->setProperty("GlyphName", name + FStyle.suffix);
}

QString TitleGlyphName(const TPZSpeedButton *b)
{
    return b ? b->property("GlyphName").toString() : QString();
}

// Light shapes draw white and dark ones grey; the event filter is what lets a press on the shape
// start a resize.
TFrameShape *TOberFormAbs::makeShape(QWidget *parent, const char *name, bool light, Qt::CursorShape cursor)
{
    auto *s = new TFrameShape(parent);
    s->setObjectName(QLatin1String(name));
    s->PenColor = light ? QColor(255, 255, 255) : QColor(128, 128, 128);
    s->setCursor(cursor);
    s->installEventFilter(this);
    return s;
}

// Only creates the frame widgets with placeholder geometry; LayoutFrame and LayoutEdges give them
// their real places, and CreateFrame decides which of them are shown.
void TOberFormAbs::BuildFrame(const FrameStyle &style)
{
    FStyle = style;
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    PanelHead = new TFramePanel(this);
    named(PanelHead, "PanelHead");
    PanelHead->SetBevelOuter(bvRaised);
    PanelHead->SetBevelWidth(2);
    PanelHead->SetFrameBorder(true);
    PanelHead->setGeometry(0, 0, 300, 22);

    RundLO = new TFrameImage(PanelHead);
    named(RundLO, "RundLO")->setGeometry(0, 0, 3, 16);
    RundLO->hide();
    ImgSysM = new TFrameImage(PanelHead);
    named(ImgSysM, "ImgSysM")->setGeometry(0, 0, 16, 16);
    PanelGraySpace = new TFramePanel(PanelHead);
    named(PanelGraySpace, "PanelGraySpace")->setGeometry(0, 0, 2, 16);
    PanelHeadShade = new TFramePanel(PanelHead);
    named(PanelHeadShade, "PanelHeadShade")->setGeometry(0, 0, 200, 16);
    HeadShade = new TPZShaded(PanelHeadShade);
    named(HeadShade, "HeadShade");
    HeadShade->SetStartColor(QColor(0, 0, 255));
    HeadShade->SetEndColor(QColor(192, 192, 192));
    HeadShade->SetGraduation(25);
    HeadShade->SetDirection(drHorizontal);
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(12);
    captionFont.setBold(true);
    LabelWh = new TPZLabel(PanelHeadShade);
    named(LabelWh, "LabelWh")->setGeometry(5, 0, 65, 17);
    LabelWh->setFont(captionFont);
    LabelWh->SetFontColor(Qt::white);
    // Created after LabelWh, so as a later sibling it lies above it.
    LabelBl = new TPZLabel(PanelHeadShade);
    named(LabelBl, "LabelBl")->setGeometry(4, -1, 65, 17);
    LabelBl->setFont(captionFont);
    RundRO = new TFrameImage(PanelHead);
    named(RundRO, "RundRO")->setGeometry(0, 0, 3, 16);
    RundRO->hide();
    PanelX = new TFramePanel(PanelHead);
    named(PanelX, "PanelX")->setGeometry(0, 0, 16, 16);
    // A null slot leaves the button unconnected, as with WinZoomButt.
    auto titleButton = [&](const char *name, void (TOberFormAbs::*slot)()) {
        auto *b = new TPZSpeedButton(PanelX);
        named(b, name)->setGeometry(0, 0, 16, 16);
        if (slot)
            connect(b, &TPZSpeedButton::Click, this, [this, slot] { (this->*slot)(); });
        return b;
    };
    WinZoomButt = titleButton("WinZoomButt", nullptr);
    WinZoomButt->hide();
    WinDownButt = titleButton("WinDownButt", &TOberFormAbs::WinDownButtClick);
    WinUpButt = titleButton("WinUpButt", &TOberFormAbs::WinUpButtClick);
    WinBigButt = titleButton("WinBigButt", &TOberFormAbs::WinBigButtClick);
    WinXButt = titleButton("WinXButt", &TOberFormAbs::WinXButtClick);

    PanelClient = new TFramePanel(this);
    named(PanelClient, "PanelClient");
    PanelClient->SetBevelOuter(bvRaised);
    PanelClient->SetBevelWidth(2);
    PanelClient->SetFrameBorder(true);
    PanelClient->setGeometry(0, 22, 300, 200);
    ImgEcke = new TFrameImage(PanelClient);
    named(ImgEcke, "ImgEcke")->setGeometry(0, 0, 16, 16);
    ImgEcke->setCursor(Qt::SizeFDiagCursor);
    RundLU = new TFrameImage(PanelClient);
    named(RundLU, "RundLU")->setGeometry(0, 0, 6, 6);
    RundLU->hide();
    RundRU = new TFrameImage(PanelClient);
    named(RundRU, "RundRU")->setGeometry(0, 0, 6, 6);
    RundRU->hide();

    ShapeO = makeShape(PanelHead, "ShapeO", true, Qt::SizeVerCursor);
    ShapeLOL = makeShape(PanelHead, "ShapeLOL", true, Qt::SizeFDiagCursor);
    ShapeLOO = makeShape(PanelHead, "ShapeLOO", true, Qt::SizeFDiagCursor);
    ShapeROO = makeShape(PanelHead, "ShapeROO", true, Qt::SizeBDiagCursor);
    ShapeROR = makeShape(PanelHead, "ShapeROR", false, Qt::SizeBDiagCursor);
    ShapeU = makeShape(PanelClient, "ShapeU", false, Qt::SizeVerCursor);
    ShapeL = makeShape(PanelClient, "ShapeL", true, Qt::SizeHorCursor);
    ShapeR = makeShape(PanelClient, "ShapeR", false, Qt::SizeHorCursor);
    ShapeLUL = makeShape(PanelClient, "ShapeLUL", true, Qt::SizeBDiagCursor);
    ShapeLUU = makeShape(PanelClient, "ShapeLUU", false, Qt::SizeBDiagCursor);
    ShapeRUU = makeShape(PanelClient, "ShapeRUU", false, Qt::SizeFDiagCursor);
    ShapeRUR = makeShape(PanelClient, "ShapeRUR", false, Qt::SizeFDiagCursor);

    // The menu entries call the same handlers as the title buttons and are checkable so they can
    // mirror the rolled-up and maximised states.
    SysMen = new QMenu(this);
    SysMen->setObjectName(QStringLiteral("SysMen"));
    MenMinimieren = SysMen->addAction(QStringLiteral("Mi&nimieren"), this, [this] { WinUpButtClick(); });
    MenMinimieren->setObjectName(QStringLiteral("MenMinimieren"));
    MenMinimieren->setCheckable(true);
    MenMaximieren = SysMen->addAction(QStringLiteral("Ma&ximieren"), this, [this] { WinBigButtClick(); });
    MenMaximieren->setObjectName(QStringLiteral("MenMaximieren"));
    MenMaximieren->setCheckable(true);
    MenLinie = SysMen->addSeparator();
    MenLinie->setObjectName(QStringLiteral("MenLinie"));
    MenSchlieen = SysMen->addAction(QStringLiteral("&Schließen"), this, [this] { WinXButtClick(); });
    MenSchlieen->setObjectName(QStringLiteral("MenSchlieen"));

    // These title parts and images get the filter so that presses on them start moves, double
    // clicks maximise or close, and the corner grip resizes.
    for (QWidget *w : {static_cast<QWidget *>(PanelHead), static_cast<QWidget *>(PanelHeadShade),
                       static_cast<QWidget *>(HeadShade), static_cast<QWidget *>(LabelWh),
                       static_cast<QWidget *>(LabelBl), static_cast<QWidget *>(PanelGraySpace),
                       static_cast<QWidget *>(ImgSysM), static_cast<QWidget *>(ImgEcke)})
        w->installEventFilter(this);
}

int TOberFormAbs::TitleHeight() const
{
    // Zero when the title bar is hidden, as with standard frames, so the client panel then fills
    // the whole window.
    return PanelHead && !PanelHead->isHidden() ? PanelHead->height() : 0;
}

void TOberFormAbs::CreateFrame(bool standard, bool allowRounding)
{
    // Must run after BuildFrame, since it uses the frame widgets and the style stored there.
    FStandardFrames = standard;
    // 2. Glyphs; the window starts rolled down.
    SetButtonGlyph(WinDownButt, QStringLiteral("DOWN"));
    SetButtonGlyph(WinUpButt, QStringLiteral("UP"));
    SetButtonGlyph(WinBigButt, QStringLiteral("BIG"));
    SetButtonGlyph(WinXButt, QStringLiteral("X"));
    if (FStyle.metal)
        SetButtonGlyph(WinZoomButt, QStringLiteral("ZOOMIN"));
    ImgEcke->SetPicture(Glyph(QStringLiteral("ECKE") + FStyle.suffix), QStringLiteral("ECKE") + FStyle.suffix);
    ImgSysM->SetPicture(Glyph(QStringLiteral("SYSM") + FStyle.suffix), QStringLiteral("SYSM") + FStyle.suffix);
    // Called with false while FRolledUp is already false, so it returns at once; the window starts
    // unrolled.
    SetRolledUpImpl(false);

    // 3. The system frame goes away: the designed size is the outer size.
    if (BorderStyle == bsNone)
        resize(width(), height() + TitleHeight());
    else if ((BorderStyle == bsSingle || BorderStyle == bsDialog) && !standard)
        resize(width() - 4, height() - 4);

    // 4. Frame mode.
    if (!IsDialog() && Tag == 0)
        Tag = 1;
    if (IsDialog()) {
        if (standard) {
            // In standard frames a dialog shows only the system menu and close button.
            BorderIcons = biSystemMenu;
        } else {
            // Own-frame dialogs never get minimise or maximise; with rounding allowed the panels
            // lose 4 pixels of frame height and the corner images draw the rounded corners.
            BorderIcons &= ~(biMinimize | biMaximize);
            if (allowRounding) {
                for (TFramePanel *p : {PanelHead, PanelClient}) {
                    p->SetFrameBorder(false);
                    p->SetBevelWidth(1);
                }
                PanelHead->setFixedHeight(PanelHead->height() - 4);
                for (TFrameImage *img : {RundLO, RundRO, RundLU, RundRU})
                    img->show();
                PanelHead->SetRoundCorners(FrameTopLeft | FrameTopRight);
                PanelClient->SetRoundCorners(FrameBottomLeft | FrameBottomRight);
                FRounded = true;
            }
        }
    }

    // 5. Sizeable frames get edges and a grip; all others none.
    const bool sizeable = BorderStyle == bsSizeable || BorderStyle == bsSizeToolWin;
    // A negative Tag marks a form with resize edges; beginMove and endMove use it to hide and show
    // the top edge shapes, for example Tag 1 becomes -1.
    if (sizeable && !standard) {
        Tag = -Tag;
    } else {
        for (TFrameShape *s : {ShapeO, ShapeU, ShapeL, ShapeR, ShapeLOL, ShapeLOO, ShapeROO, ShapeROR,
                               ShapeLUL, ShapeLUU, ShapeRUU, ShapeRUR})
            s->hide();
        ImgEcke->hide();
        // The grip's picture is dropped as well as the grip hidden.
        ImgEcke->SetPicture(QPixmap());
    }

    // 6. Standard frames keep the system's title; ours is hidden.
    Qt::WindowFlags flags = IsDialog() ? Qt::Dialog : Qt::Window;
    if (standard) {
        PanelHead->hide();
        PanelClient->SetBevelOuter(bvNone);
        PanelClient->SetFrameBorder(false);
        // The help flag is dropped in standard frames, so it never affects the buttons below
        // there.
        BorderIcons &= ~biHelp;
        flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (BorderIcons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (BorderIcons & biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (BorderIcons & biMaximize)
            flags |= Qt::WindowMaximizeButtonHint;
    } else {
        // Worked case for the buttons below: with rollUpOnlyWithoutMinimise and biMinimize set,
        // WinDownButt, which minimises every window, is shown and the roll-up WinUpButt is hidden;
        // without biMinimize it is the other way round.
        flags |= Qt::FramelessWindowHint;
        ImgSysM->setVisible(BorderIcons & biSystemMenu);
        const bool big = BorderIcons & biMaximize;
        WinBigButt->setVisible(big);
        MenMaximieren->setVisible(big);
        const bool min = BorderIcons & biMinimize;
        const bool down = (BorderIcons & biHelp) && min;
        WinDownButt->setVisible(FStyle.rollUpOnlyWithoutMinimise ? min : down);
        const bool up = FStyle.rollUpOnlyWithoutMinimise ? !min : min;
        WinUpButt->setVisible(up);
        MenMinimieren->setVisible(up);
        MenLinie->setVisible(up);
        ArrangeTitleButtons();
    }
    // Only a window the program placed keeps its place: setting the size
    // must not count as placing it, or it opens at the screen's corner
    // instead of over its owner.
    const QRect g = geometry();
    // setWindowFlags hides the window and can reset its geometry, so the size, and for a placed
    // window also the place, are set again afterwards.
    const bool placed = testAttribute(Qt::WA_Moved);
    setWindowFlags(flags);
    if (placed)
        setGeometry(g);
    else
        resize(g.size());
    LayoutFrame();
}

void TOberFormAbs::ArrangeTitleButtons()
{
    if (!PanelX)
        return;
    // A negative x means the button is not placed; the buttons array keeps the order of the
    // arguments, with WinXButt last.
    const TTitleButtonRow row =
        ArrangeTitleButtonRow(!WinZoomButt->isHidden(), !WinDownButt->isHidden(), !WinUpButt->isHidden(),
                              !WinBigButt->isHidden());
    TPZSpeedButton *buttons[5] = {WinZoomButt, WinDownButt, WinUpButt, WinBigButt, WinXButt};
    for (int i = 0; i < 5; ++i)
        if (row.x[i] >= 0)
            buttons[i]->move(row.x[i], 0);
    // PanelX's width changes with the visible buttons, so the title is laid out again.
    PanelX->resize(row.panelWidth, PanelX->height());
    LayoutFrame();
}

void TOberFormAbs::LayoutFrame()
{
    if (!PanelHead)
        return;
    // Uses the title height from before the head is resized; PanelHead's height is kept here, only
    // its width follows the window.
    const int w = width(), h = height();
    const int hh = TitleHeight();
    PanelHead->setGeometry(0, 0, w, PanelHead->height());
    const int in = PanelHead->Inset();
    const int ih = std::max(0, PanelHead->height() - 2 * in);
    // Visible pieces pack from the left inset and from the right; for example width 300, inset 2,
    // ImgSysM 16 and PanelGraySpace 2 wide give left 20, a PanelX of 70 gives right 228, and the
    // shade gets 208.
    int left = in, right = w - in;
    for (QWidget *c : {static_cast<QWidget *>(RundLO), static_cast<QWidget *>(ImgSysM),
                       static_cast<QWidget *>(PanelGraySpace)}) {
        if (c->isHidden())
            continue;
        c->setGeometry(left, in, c->width(), ih);
        left += c->width();
    }
    for (QWidget *c : {static_cast<QWidget *>(RundRO), static_cast<QWidget *>(PanelX)}) {
        if (c->isHidden())
            continue;
        right -= c->width();
        c->setGeometry(right, in, c->width(), ih);
    }
    PanelHeadShade->setGeometry(left, in, std::max(0, right - left), ih);
    for (TPZSpeedButton *b : {WinZoomButt, WinDownButt, WinUpButt, WinBigButt, WinXButt})
        b->resize(b->width(), ih);
    // The client panel takes the rest below the title and is clamped at zero height.
    PanelClient->setGeometry(0, hh, w, std::max(0, h - hh));
}

void TOberFormAbs::LayoutEdges()
{
    if (!PanelClient)
        return;
    // Bottom and side shapes sit in client coordinates and top shapes in the head's; each corner
    // is a pair of 16 and 14 pixel pieces next to a straight edge.
    const int W = PanelClient->width(), H = PanelClient->height(), T = PanelHead->width();
    // For example H 200 puts ShapeU at y 196, ShapeR 176 high, and ShapeRUR from y 180 down to the
    // bottom edge.
    ShapeU->setGeometry(16, H - 4, std::max(0, W - 32), 2);
    ShapeRUU->setGeometry(W - 16, ShapeU->y(), 14, 2);
    ShapeR->setGeometry(W - 4, 0, 2, std::max(0, H - 24));
    ShapeRUR->setGeometry(ShapeR->x(), H - 20, 2, 16);
    ShapeL->setGeometry(2, 0, 2, ShapeR->height());
    ShapeLUL->setGeometry(2, ShapeRUR->y(), 2, 16);
    ShapeLUU->setGeometry(2, ShapeU->y(), 14, 2);
    ShapeO->setGeometry(16, 2, std::max(0, T - 32), 2);
    ShapeLOL->setGeometry(2, 2, 2, 16);
    ShapeLOO->setGeometry(2, 2, 14, 2);
    ShapeROO->setGeometry(T - 16, 2, 14, 2);
    ShapeROR->setGeometry(T - 4, 2, 2, 16);
    ImgEcke->move(W - 21, H - 21);
    RundLU->move(1, H - 6);
    RundRU->move(W - 7, H - 6);
    if (HeadShade)
        HeadShade->setGeometry(0, 0, PanelHeadShade->width() * 85 / 100, PanelHeadShade->height());
    const int lw = std::max(0, PanelHeadShade->width() - 5);
    LabelWh->resize(lw, PanelHeadShade->height() + 1);
    LabelBl->resize(lw, PanelHeadShade->height() + 1);
    // The frame's pieces lie above whatever the window put into its client.
    for (QWidget *w : {static_cast<QWidget *>(ShapeU), static_cast<QWidget *>(ShapeL), static_cast<QWidget *>(ShapeR),
                       static_cast<QWidget *>(ShapeLUL), static_cast<QWidget *>(ShapeLUU),
                       static_cast<QWidget *>(ShapeRUU), static_cast<QWidget *>(ShapeRUR),
                       static_cast<QWidget *>(ImgEcke), static_cast<QWidget *>(RundLU), static_cast<QWidget *>(RundRU)})
        w->raise();
}

void TOberFormAbs::SetRolledUpImpl(bool up)
{
    if (up == FRolledUp)
        return;
    // Put back first, so the saved minimum height is the form's own and not one raised for a
    // system resize.
    restoreSysResizeMinimum();
    if (up) {
        // A maximised window cannot take a new height, so it is restored before rolling up.
        if (isMaximized())
            SetMaximizedImpl(false);
        FSavedHeight = height();
        FSavedMinHeight = minimumHeight();
        // The minimum is cleared so the window can shrink to just the title; unrolling brings back
        // both the saved minimum and the saved height.
        setMinimumHeight(0);
        resize(width(), TitleHeight());
        SetButtonGlyph(WinUpButt, QStringLiteral("RESTORE"));
    } else {
        setMinimumHeight(FSavedMinHeight);
        resize(width(), FSavedHeight);
        SetButtonGlyph(WinUpButt, QStringLiteral("UP"));
    }
    FRolledUp = up;
    if (MenMinimieren)
        MenMinimieren->setChecked(up);
}

void TOberFormAbs::SetMaximizedImpl(bool on)
{
    if (on) {
        // FRestoreGeometry stays invalid until the first maximise, and then unmaximising keeps
        // whatever geometry showNormal gives.
        FRestoreGeometry = geometry();
        showMaximized();
        SetButtonGlyph(WinBigButt, QStringLiteral("RESTORE"));
    } else {
        showNormal();
        if (FRestoreGeometry.isValid())
            setGeometry(FRestoreGeometry);
        SetButtonGlyph(WinBigButt, QStringLiteral("BIG"));
    }
    FMaximized = on;
    if (MenMaximieren)
        MenMaximieren->setChecked(on);
}

void TOberFormAbs::WinXButtClick()
{
    // Tag 0 ends the dialog directly; otherwise close goes through closeEvent, which ends a
    // visible form with mrCancel too.
    if (Tag == 0)
        done(mrCancel);
    else
        close();
}

void TOberFormAbs::WinUpButtClick()
{
    SetRolledUpImpl(!FRolledUp);
}

void TOberFormAbs::WinBigButtClick()
{
    // Either Qt's state or the flag counts, so the button restores even when the two disagree.
    if (isMaximized() || FMaximized) {
        SetMaximizedImpl(false);
    } else {
        // A rolled-up window is rolled down first so it maximises at its full height.
        SetRolledUpImpl(false);
        SetMaximizedImpl(true);
    }
}

void TOberFormAbs::WinDownButtClick()
{
    // Popup menus are top-level widgets too, so they are skipped.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu *>(w))
            w->showMinimized();
}

void TOberFormAbs::ImgSysMClick()
{
    // The menu opens just below the title bar, at its left edge.
    kit::popupMenu(*SysMen, mapToGlobal(QPoint(1, TitleHeight() + 1)));
}

void TOberFormAbs::PanelHeadDblClick()
{
    if (WinBigButt && !WinBigButt->isHidden())
        WinBigButtClick();
}

bool TOberFormAbs::pieceOf(QObject *o, TFramePiece *piece) const
{
    // Each corner is two shapes, and the grip image counts as the bottom-right corner; any other
    // object is no frame piece and leaves piece untouched.
    if (o == ShapeO) *piece = TFramePiece::Top;
    else if (o == ShapeU) *piece = TFramePiece::Bottom;
    else if (o == ShapeL) *piece = TFramePiece::Left;
    else if (o == ShapeR) *piece = TFramePiece::Right;
    else if (o == ShapeLOL || o == ShapeLOO) *piece = TFramePiece::TopLeft;
    else if (o == ShapeROO || o == ShapeROR) *piece = TFramePiece::TopRight;
    else if (o == ShapeLUL || o == ShapeLUU) *piece = TFramePiece::BottomLeft;
    else if (o == ShapeRUU || o == ShapeRUR || o == ImgEcke) *piece = TFramePiece::BottomRight;
    else return false;
    return true;
}

bool TOberFormAbs::pressedOnButton(QObject *watched, const QPointF &pos) const
{
    // A press that a control on the title bar let through arrives here
    // mapped to the title part; the control under the pointer tells.
    auto *w = qobject_cast<QWidget *>(watched);
    // Walks from the child under the pointer up to the watched widget, so a press on any part of a
    // button counts.
    for (QWidget *hit = w ? w->childAt(pos.toPoint()) : nullptr; hit && hit != w; hit = hit->parentWidget())
        if (qobject_cast<TPZSpeedButton *>(hit) || qobject_cast<QAbstractButton *>(hit))
            return true;
    return false;
}

bool TOberFormAbs::isTitlePart(QObject *o) const
{
    // ImgSysM and PanelX are not title parts: the first opens the menu, the second holds the title
    // buttons.
    return o && (o == PanelHead || o == PanelHeadShade || o == HeadShade || o == LabelWh || o == LabelBl
                 || o == PanelGraySpace);
}

void TOberFormAbs::beginMove(const QPoint &globalPos)
{
    auto &d = Drag();
    // If the window system takes the move, no drag state or moving look is set up.
    if (windowHandle() && windowHandle()->startSystemMove())
        return; // the window system moves it
    d.moving = true;
    // start is the pointer's offset from the window's position, so each mouse move puts the window
    // at the pointer minus that offset.
    d.start = globalPos - pos();
    FMoveLook = true;
    // While moving, the bevel is lowered unless corners are rounded, and both labels shift one
    // pixel right and down.
    if (!FRounded)
        PanelHead->SetBevelOuter(bvLowered);
    LabelBl->move(5, 0);
    LabelWh->move(6, 1);
    if (Tag < 0)
        for (TFrameShape *s : {ShapeO, ShapeLOL, ShapeLOO, ShapeROO, ShapeROR})
            s->hide();
}

void TOberFormAbs::endMove()
{
    // The shared drag state is always cleared, even when no moving look was shown.
    Drag() = DragState{};
    if (!FMoveLook)
        return;
    FMoveLook = false;
    PanelHead->SetBevelOuter(bvRaised);
    LabelBl->move(4, -1);
    LabelWh->move(5, 0);
    if (Tag < 0)
        for (TFrameShape *s : {ShapeO, ShapeLOL, ShapeLOO, ShapeROO, ShapeROR})
            s->show();
}

void TOberFormAbs::restoreSysResizeMinimum()
{
    // Only undoes a minimum that eventFilter raised; otherwise the current minimum stays.
    if (!FSysResizeActive)
        return;
    FSysResizeActive = false;
    setMinimumSize(FSysResizeMinSaved);
}

void KeepProgramPlacement(QWidget *w, const QPoint &place)
{
    // Non-windows and windows already at place are left alone.
    if (!w || !w->isWindow() || w->pos() == place)
        return;
    const bool moved = w->testAttribute(Qt::WA_Moved);
    w->move(place);
    // The correction must not count as the program placing the window, so WA_Moved keeps its
    // earlier value.
    w->setAttribute(Qt::WA_Moved, moved);
}

bool TOberFormAbs::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // Runs once per show, on the first Expose of the native window.
    if (type == QEvent::Expose && FPlaceCheck && watched == windowHandle()) {
        // A window manager that reparents the window may have reported an
        // older place meanwhile (then Qt thinks the window lies elsewhere).
        FPlaceCheck = false;
        // Skipped while maximised or while a drag runs, since then the position is meant to
        // differ.
        if (!isMaximized() && !Drag().moving && !Drag().resizing)
            KeepProgramPlacement(this, FPlacedAt);
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove
        && type != QEvent::MouseButtonDblClick && type != QEvent::Enter)
        return QDialog::eventFilter(watched, event);
    if (type == QEvent::Enter) {
        restoreSysResizeMinimum();
        return false;
    }
    auto *me = static_cast<QMouseEvent *>(event);
    auto &d = Drag();
    const QPoint global = me->globalPosition().toPoint();
    TFramePiece piece;
    const bool isPiece = pieceOf(watched, &piece);

    if (type == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton) {
        if (watched == ImgSysM) {
            WinXButtClick();
            return true;
        }
        if (isTitlePart(watched)) {
            PanelHeadDblClick();
            return true;
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
        // The press is swallowed so the matching release can open the system menu.
        if (watched == ImgSysM)
            return true;
        if (isTitlePart(watched) && pressedOnButton(watched, me->position()))
            return false; // title-bar buttons never start a move
        if (isTitlePart(watched) && !isMaximized()) {
            d.source = static_cast<QWidget *>(watched);
            beginMove(global);
            return true;
        }
        // No resizing while maximised, rolled up or during another drag.
        if (isPiece && !isMaximized() && !FRolledUp && !d.moving && !d.resizing) {
            auto *w = static_cast<QWidget *>(watched);
            if (windowHandle() && !FSysResizeActive) {
                // Let the window system resize; it keeps the frame's minimum.
                FSysResizeMinSaved = minimumSize();
                // The raised minimum keeps the window system from shrinking the window below the
                // frame; it comes back on activation change or Enter.
                setMinimumSize(std::max(minimumWidth(), FrameMinWidth), std::max(minimumHeight(), FrameMinHeight));
                if (windowHandle()->startSystemResize(edgesOf(piece))) {
                    FSysResizeActive = true;
                    return true;
                }
                // The window system refused, so the form's own minimum is restored and the drag is
                // tracked here instead.
                setMinimumSize(FSysResizeMinSaved);
            }
            d.resizing = true;
            d.piece = piece;
            d.source = w;
            // start is the pointer in the piece's own coordinates; FrameResizeStep compares each
            // later position with it.
            d.start = w->mapFromGlobal(global);
            return true;
        }
        return false;
    }
    if (type == QEvent::MouseMove) {
        // Only moves from the widget the drag began on count, so a shared drag never steers
        // another form.
        if (d.moving && d.source == watched) {
            move(global - d.start);
            return true;
        }
        if (d.resizing && d.source == watched) {
            auto *w = static_cast<QWidget *>(watched);
            setGeometry(FrameResizeStep(geometry(), d.piece, w->mapFromGlobal(global), d.start));
            return true;
        }
        return false;
    }
    if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
        if (watched == ImgSysM) {
            ImgSysMClick();
            return true;
        }
        if (d.source == watched && (d.moving || d.resizing)) {
            endMove();
            return true;
        }
        // A release elsewhere still clears a moving look left from an earlier drag.
        if (FMoveLook)
            endMove();
    }
    return false;
}

// ---------------------------------------------------------------------------
// TOberForm

TOberForm::TOberForm(QWidget *parent) : TOberFormAbs(parent)
{
    // The frame is built at construction, so all its widgets exist before FormCreate runs on the
    // first show.
    BuildFrame({false, QString(), true});
    plainForms().push_back(this);
    connect(this, &QObject::destroyed, [this] {
        auto &l = plainForms();
        // Only the pointer is compared, so this is fine after the form's own parts are gone.
        l.erase(std::remove(l.begin(), l.end(), this), l.end());
    });
}

void TOberForm::FormCreate()
{
    // A title set before the first show is copied into the caption labels.
    SetCaption(windowTitle());
    CreateFrame(StandardFramesUsed(), false);
    // The form starts with the inactive colours; FormActivate switches them when it gets focus.
    LabelBl->SetFontColor(QColor(192, 192, 192));
    LabelWh->SetFontColor(Qt::black);
    HeadShade->SetStartColor(Qt::black);
}

void TOberForm::ShowActiveCaption()
{
    LabelBl->SetFontColor(Qt::white);
    HeadShade->SetStartColor(QColor(0, 0, 255));
}

void TOberForm::ShowInactiveCaption()
{
    LabelBl->SetFontColor(QColor(192, 192, 192));
    HeadShade->SetStartColor(Qt::black);
}

void TOberForm::FormActivate()
{
    ShowActiveCaption();
}

void TOberForm::FormDeactivate()
{
    ShowInactiveCaption();
}

void TOberForm::FormResize()
{
    LayoutEdges();
}

void DeactivateOberForm()
{
    // Changes only the look of the first active form in the list; Qt's active window stays the
    // same, and the next activation change sets the colours again.
    for (TOberForm *f : plainForms())
        if (f->isActiveWindow()) {
            f->ShowInactiveCaption();
            return;
        }
}

void ReactivateOberForm()
{
    // Gives the active form back its active colours, for example after DeactivateOberForm.
    for (TOberForm *f : plainForms())
        if (f->isActiveWindow()) {
            f->ShowActiveCaption();
            return;
        }
}

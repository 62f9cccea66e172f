/*
 * Draws a flat tool button whose look follows a small state machine: SpeedButtonNextState turns
 * each mouse, enable and menu event into the next state, and apply feeds it the button's current
 * context. Buttons that share a nonzero group index under the same parent latch like radio
 * buttons, with releaseGroup raising the others. SpeedButtonLayout places the glyph and caption
 * for a client size, and paintEvent draws the frame, one of three prepared images and the caption
 * for the current state. A caption's mnemonic becomes a shortcut, and for buttons with a pop-up
 * menu an application-wide filter takes Alt+letter before the window's shortcuts see it.
 */
#include "kit/pzspeedbutton.h"

#include "kit/assignchanged.h"
#include "kit/presenter.h"
#include "platform/tcolor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

// Pure function, so the transitions can be checked without a widget. A press only works on a hot
// button: Enter turns bsUp into bsHot, LeftDown turns bsHot into bsPressed (or bsMenu with a
// menu), and LeftUp turns bsPressed into bsLatched for a grouped button or back into bsHot.
// Leaving while pressed drops to bsUp, so a release outside gives no Click.
TPZButtonState SpeedButtonNextState(TPZButtonState s, SpeedEvent event, const SpeedContext &ctx)
{
    switch (event) {
    case SpeedEvent::Enter:
        return ctx.enabled && s == bsUp ? bsHot : s;
    case SpeedEvent::Leave:
    case SpeedEvent::Disable:
        switch (s) {
        case bsHot:
        case bsPressed:
        case bsMenu: return bsUp;
        case bsPressedLatched: return bsLatched;
        default: return s;
        }
    case SpeedEvent::LeftDown:
        if (!ctx.enabled)
            return s;
        switch (s) {
        case bsHot: return ctx.hasMenu ? bsMenu : bsPressed;
        // Pressing a latched button does anything only when all buttons of the group may be up;
        // otherwise it stays latched.
        case bsLatched: return ctx.allowAllUp ? bsPressedLatched : s;
        case bsMenu: return bsPressed;
        default: return s;
        }
    case SpeedEvent::LeftUp:
        switch (s) {
        case bsPressed: return ctx.groupIndex != 0 ? bsLatched : bsHot;
        case bsPressedLatched: return bsHot;
        default: return s;
        }
    case SpeedEvent::Enable:
        return s == bsUp && ctx.pointerOver ? bsHot : s;
    case SpeedEvent::MenuClosed:
        return s == bsMenu ? (ctx.pointerOver ? bsHot : bsUp) : s;
    }
    return s;
}

// Centres glyph and caption together, then, when margin is not -1, moves them so the glyph sits
// margin pixels from the chosen edge. Example: a 25 x 25 client with a 16 x 16 glyph, no caption
// and blLeft gives x = 12 - 8 = 4, y = 4; a margin of 2 gives dx = -2, so the glyph lands at (2,
// 4).
SpeedButtonPlace SpeedButtonLayout(const QSize &client, const QSize &glyph, const QSize &textSize, bool hasCaption,
                                   TPZButtonLayout layout, int margin, int spacing)
{
    const int W = client.width();
    const int H = client.height();
    const int gw = glyph.width();
    const int gh = glyph.height();
    const int tw = hasCaption ? textSize.width() : 0;
    const int th = hasCaption ? textSize.height() : 0;
    // Spacing counts only when there is both a caption and a non-empty glyph to separate.
    const int s = hasCaption && gw > 0 && gh > 0 ? spacing : 0;
    SpeedButtonPlace place;
    int x = 0;
    int y = 0;
    switch (layout) {
    case blLeft: {
        const int extent = gw + s + tw;
        x = W / 2 - extent / 2;
        y = H / 2 - gh / 2;
        place.caption = QRect(QPoint(x + gw + s, H / 2 - th / 2), QPoint(x + gw + s + tw, H / 2 + th / 2));
        break;
    }
    case blRight: {
        const int extent = gw + s + tw;
        x = W / 2 + extent / 2 - gw;
        y = H / 2 - gh / 2;
        place.caption = QRect(QPoint(x - s - tw, H / 2 - th / 2), QPoint(x - s, H / 2 + th / 2));
        break;
    }
    case blTop: {
        const int extent = gh + s + th;
        x = W / 2 - gw / 2;
        y = H / 2 - extent / 2;
        // Captions above or below the glyph take the whole width less 2 pixels on each side, so
        // they can wrap.
        place.caption = QRect(QPoint(2, y + gh + s), QPoint(W - 2, y + gh + s + th));
        break;
    }
    case blBottom: {
        const int extent = gh + s + th;
        x = W / 2 - gw / 2;
        y = H / 2 + extent / 2 - gh;
        place.caption = QRect(QPoint(2, y - s - th), QPoint(W - 2, y - s));
        break;
    }
    }
    // The rectangles above run from corner to corner exclusive of the far edge.
    place.caption.setRight(place.caption.right() - 1);
    place.caption.setBottom(place.caption.bottom() - 1);
    if (margin != -1) {
        int dx = 0;
        int dy = 0;
        switch (layout) {
        case blLeft: dx = margin - x; break;
        case blRight: dx = (W - margin) - (x + gw); break;
        case blTop: dy = margin - y; break;
        case blBottom: dy = (H - margin) - (y + gh); break;
        }
        x += dx;
        y += dy;
        place.caption.translate(dx, dy);
    }
    place.glyph = QPoint(x, y);
    return place;
}

namespace {

QColor highlightColor()
{
    return platform::toQColor(platform::clBtnHighlight);
}

QColor shadowColor()
{
    return platform::toQColor(platform::clBtnShadow);
}

// The 8 x 8 pattern of latched buttons: highlight where x and y have the same
// parity, the button face elsewhere.
const QBrush &latchedBrush()
{
    // The brush is cached and rebuilt only when the button-face colour has changed since it was
    // made.
    static QBrush brush;
    static QColor madeFor;
    const QColor face = platform::toQColor(platform::clBtnFace);
    if (brush.style() == Qt::NoBrush || madeFor != face) {
        QImage img(8, 8, QImage::Format_RGB32);
        const QRgb hi = highlightColor().rgb();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                img.setPixel(x, y, (x % 2) == (y % 2) ? hi : face.rgb());
        brush = QBrush(img);
        madeFor = face;
    }
    return brush;
}

// The disabled glyph: the silhouette of the glyph's drawn pixels (all but the
// transparent ones and white), drawn in the highlight colour 1 pixel right and
// down, then in the shadow colour.
QImage embossed(const QImage &glyph)
{
    // The highlight pass runs first so that the shadow pass overwrites it wherever the two
    // overlap; highlight pixels that would fall past the right or bottom edge are dropped.
    QImage out(glyph.width(), glyph.height(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    if (glyph.isNull())
        return out;
    const QImage src = glyph.convertToFormat(QImage::Format_ARGB32);
    auto drawn = [&](int x, int y) {
        const QRgb p = src.pixel(x, y);
        return qAlpha(p) != 0 && (p & 0xFFFFFFu) != 0xFFFFFFu;
    };
    const QRgb hi = highlightColor().rgb();
    const QRgb sh = shadowColor().rgb();
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (drawn(x, y) && x + 1 < out.width() && y + 1 < out.height())
                out.setPixel(x + 1, y + 1, hi);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (drawn(x, y))
                out.setPixel(x, y, sh);
    return out;
}

void frame(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.left(), r.bottom(), r.left(), r.top());
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
}

} // namespace

TPZSpeedButton::TPZSpeedButton(QWidget *parent)
    : QWidget(parent)
{
    resize(25, 25);
    setMouseTracking(false);
}

void TPZSpeedButton::SetAllowAllUp(bool v)
{
    m_allowAllUp = v;
}

// Leaving the groups (index 0) raises a latched button; moving a down button into another group
// raises the down buttons of that group.
void TPZSpeedButton::SetGroupIndex(int v)
{
    if (v == m_groupIndex)
        return;
    m_groupIndex = v;
    if (v == 0 && (m_state == bsLatched || m_state == bsPressedLatched))
        setState(bsUp);
    else if (Down())
        releaseGroup();
}

// Only grouped buttons can be down, and one is put up only when the group may be all up.
void TPZSpeedButton::SetDown(bool down)
{
    if (m_groupIndex == 0 || down == Down())
        return;
    if (down) {
        setState(bsLatched);
        releaseGroup();
    } else if (m_allowAllUp) {
        setState(bsUp);
    }
}

void TPZSpeedButton::SetGlyph(const QImage &glyph)
{
    m_glyph = glyph;
    // A strip whose width is a whole multiple of its height sets the glyph count: a 48 x 16 strip
    // gives 3, while 80 x 16 gives 5, which falls back to 1. Other widths keep the current count.
    if (!glyph.isNull() && glyph.height() > 0 && glyph.width() % glyph.height() == 0) {
        int n = glyph.width() / glyph.height();
        if (n > 3)
            n = 1;
        m_numGlyphs = n;
    }
    rebuildImages();
    update();
}

void TPZSpeedButton::SetNumGlyphs(TPZNumGlyphs n)
{
    // Counts outside 1 to 4 are clamped rather than refused.
    n = qBound(1, n, 4);
    if (n == m_numGlyphs)
        return;
    m_numGlyphs = n;
    rebuildImages();
    update();
}

void TPZSpeedButton::rebuildImages()
{
    if (m_glyph.isNull()) {
        m_images = TPZImageList();
        return;
    }
    // Always builds exactly three images: 0 is drawn hot, pressed or latched, 1 when up, and 2
    // when disabled. A strip with fewer glyphs reuses the first for image 1 and an embossed copy
    // of it for image 2.
    const int gw = m_glyph.width() / m_numGlyphs;
    m_images = TPZImageList(gw, m_glyph.height());
    // The transparent colour of a bitmap is that of its bottom-left pixel.
    const QRgb key = m_glyph.pixel(0, m_glyph.height() - 1);
    TPZImageList all(gw, m_glyph.height());
    all.AddMasked(m_glyph, key);
    m_images.Add(all.Image(0));
    m_images.Add(m_numGlyphs >= 2 ? all.Image(1) : all.Image(0));
    m_images.Add(m_numGlyphs >= 3 ? all.Image(2) : embossed(all.Image(0)));
}

void TPZSpeedButton::SetLayout(TPZButtonLayout l)
{
    if (AssignChanged(m_layout, l))
        update();
}

void TPZSpeedButton::SetMargin(int m)
{
    // -1 is the lowest margin accepted and means centred; lower values are ignored.
    if (m < -1 || m == m_margin)
        return;
    m_margin = m;
    update();
}

void TPZSpeedButton::SetSpacing(int s)
{
    if (AssignChanged(m_spacing, s))
        update();
}

void TPZSpeedButton::SetCaption(const QString &c)
{
    if (c == m_caption)
        return;
    m_caption = c;
    updateShortcut();
    update();
}

// A caption such as "&Open" yields Alt+O; a caption without a mnemonic leaves the button with no
// shortcut.
void TPZSpeedButton::updateShortcut()
{
    delete m_shortcut;
    m_shortcut = nullptr;
    const QKeySequence key = QKeySequence::mnemonic(m_caption);
    if (key.isEmpty())
        return;
    m_shortcut = new QShortcut(key, this);
    connect(m_shortcut, &QShortcut::activated, this, &TPZSpeedButton::Accelerate);
}

namespace {

// Alt and a letter, seen before the window's shortcuts take them: the letter
// of a visible, enabled menu button of the focus's window opens its menu.
class MenuBarLetters : public QObject
{
public:
    using QObject::QObject;

protected:
    // Both ShortcutOverride and KeyPress are handled: accepting the override makes the key arrive
    // as a key press, and only that press opens the menu. The first matching button in the window
    // wins.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // Keypad presses still count; any other modifier besides Alt, and held-down repeats, are
        // let through.
        if (!widget || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key->isAutoRepeat())
            return false;
        const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
        for (TPZSpeedButton *b : widget->window()->findChildren<TPZSpeedButton *>()) {
            if (!b->PopupMenu() || !b->isVisible() || !b->isEnabled() || b->window() != widget->window()
                || QKeySequence::mnemonic(b->Caption()) != pressed)
                continue;
            // Taken over: the key comes as a key press instead of a shortcut.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                b->Accelerate();
            return true;
        }
        return false;
    }
};

} // namespace

// A single filter serves every button; the QPointer clears if the application deletes it, and a
// later call installs a new one.
void TPZSpeedButton::SetPopupMenu(QMenu *menu)
{
    m_menu = menu;
    static QPointer<MenuBarLetters> letters;
    if (!letters && QCoreApplication::instance()) {
        letters = new MenuBarLetters(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(letters);
    }
}

// Shared by the shortcut and the Alt-letter filter; a hidden or disabled button ignores both.
void TPZSpeedButton::Accelerate()
{
    if (!isEnabled() || !isVisible())
        return;
    if (m_menu)
        showMenu();
    else
        emit Click();
}

SpeedContext TPZSpeedButton::context() const
{
    SpeedContext c;
    c.hasMenu = !m_menu.isNull();
    c.allowAllUp = m_allowAllUp;
    c.groupIndex = m_groupIndex;
    c.enabled = isEnabled();
    c.pointerOver = pointerOver();
    return c;
}

// Reads the cursor itself, since the events that need it carry no position.
bool TPZSpeedButton::pointerOver() const
{
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void TPZSpeedButton::setState(TPZButtonState s)
{
    if (AssignChanged(m_state, s))
        update();
}

void TPZSpeedButton::apply(SpeedEvent e)
{
    setState(SpeedButtonNextState(m_state, e, context()));
}

// Only direct children of the same parent form a group, so buttons in different panels never
// release each other.
void TPZSpeedButton::releaseGroup()
{
    if (m_groupIndex == 0 || !parentWidget())
        return;
    for (TPZSpeedButton *b : parentWidget()->findChildren<TPZSpeedButton *>(Qt::FindDirectChildrenOnly)) {
        if (b != this && b->m_groupIndex == m_groupIndex
            && (b->m_state == bsLatched || b->m_state == bsPressedLatched))
            b->setState(bsUp);
    }
}

void TPZSpeedButton::MouseEnter()
{
    apply(SpeedEvent::Enter);
}

void TPZSpeedButton::MouseLeave()
{
    apply(SpeedEvent::Leave);
}

// The menu opens on the press itself, not on release.
void TPZSpeedButton::MouseDownLeft()
{
    apply(SpeedEvent::LeftDown);
    if (m_state == bsMenu)
        showMenu();
}

// The state is taken before the event so the release can tell a real click: only a release that
// ends bsPressed or bsPressedLatched emits Click, and only a new latch raises the rest of the
// group.
void TPZSpeedButton::MouseUpLeft()
{
    const TPZButtonState before = m_state;
    apply(SpeedEvent::LeftUp);
    if (before == bsPressed && m_state == bsLatched)
        releaseGroup();
    if (before == bsPressed || before == bsPressedLatched)
        emit Click();
}

// The menu pops up under the button's bottom-left corner; once popupMenu returns, MenuClosed gives
// bsHot or bsUp depending on where the pointer is.
void TPZSpeedButton::showMenu()
{
    if (!m_menu)
        return;
    setState(bsMenu);
    kit::popupMenu(*m_menu, mapToGlobal(QPoint(0, height())));
    apply(SpeedEvent::MenuClosed);
}

void TPZSpeedButton::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        // Disabling drops any hot or pressed look; enabling makes the button hot again if the
        // pointer is over it.
        apply(isEnabled() ? SpeedEvent::Enable : SpeedEvent::Disable);
        update();
    } else if (e->type() == QEvent::FontChange && !m_caption.isEmpty()) {
        update();
    }
    QWidget::changeEvent(e);
}

void TPZSpeedButton::enterEvent(QEnterEvent *e)
{
    MouseEnter();
    QWidget::enterEvent(e);
}

void TPZSpeedButton::leaveEvent(QEvent *e)
{
    MouseLeave();
    QWidget::leaveEvent(e);
}

void TPZSpeedButton::mousePressEvent(QMouseEvent *e)
{
    // A button keeps its presses: passed on, a press on a title-bar button
    // would reach the title bar and start moving the window.
    if (e->button() == Qt::LeftButton) {
        // The press starts inside, so mouseMoveEvent can report the first crossing of the edge.
        m_insideWhilePressed = true;
        MouseDownLeft();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void TPZSpeedButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        MouseUpLeft();
        e->accept();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void TPZSpeedButton::mouseMoveEvent(QMouseEvent *e)
{
    // While the button is held the mouse is grabbed; leaving and coming back
    // are seen here.
    if (e->buttons() & Qt::LeftButton) {
        const bool inside = rect().contains(e->position().toPoint());
        if (inside != m_insideWhilePressed) {
            m_insideWhilePressed = inside;
            inside ? MouseEnter() : MouseLeave();
        }
        e->accept();
        return;
    }
    QWidget::mouseMoveEvent(e);
}

// Side layouts measure one line, its text width by one line height; top and bottom layouts measure
// the word-wrapped text within the width less 4, matching the caption rectangle of
// SpeedButtonLayout.
QSize TPZSpeedButton::captionSize() const
{
    if (m_caption.isEmpty())
        return QSize(0, 0);
    const QFontMetrics fm(font());
    if (m_layout == blLeft || m_layout == blRight) {
        const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic | Qt::TextSingleLine,
                                        m_caption);
        return QSize(r.width(), fm.height());
    }
    const QRect r = fm.boundingRect(QRect(2, 0, qMax(1, width() - 4), 100000),
                                    Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, m_caption);
    return r.size();
}

SpeedButtonPlace TPZSpeedButton::Place() const
{
    // A button without images is laid out as if its glyph were 0 x 0.
    const QSize glyph = m_images.Count() ? QSize(m_images.Width(), m_images.Height()) : QSize(0, 0);
    return SpeedButtonLayout(size(), glyph, captionSize(), !m_caption.isEmpty(), m_layout, m_margin, m_spacing);
}

void TPZSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    SpeedButtonPlace place = Place();
    const QRect r = rect();
    // Image indices follow rebuildImages, and shift moves both glyph and caption 1 pixel
    // down-right so a pressed or latched button looks pushed in.
    int image = 1;
    int shift = 0;
    if (!isEnabled()) {
        image = 2;
    } else {
        switch (m_state) {
        case bsUp: image = 1; break;
        case bsHot:
            frame(p, r, highlightColor(), shadowColor());
            image = 0;
            break;
        case bsLatched:
            p.fillRect(r.adjusted(1, 1, -1, -1), latchedBrush());
            frame(p, r, shadowColor(), highlightColor());
            image = 0;
            shift = 1;
            break;
        case bsPressed:
        case bsPressedLatched:
        case bsMenu:
            frame(p, r, shadowColor(), highlightColor());
            image = 0;
            shift = 1;
            break;
        }
    }
    m_images.Draw(p, place.glyph.x() + shift, place.glyph.y() + shift, image);
    if (m_caption.isEmpty())
        return;
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    const QRect text = place.caption.translated(shift, shift);
    p.setFont(font());
    // A disabled caption is drawn twice, in the highlight colour offset by one pixel and then in
    // the shadow colour, matching the embossed glyph.
    if (!isEnabled()) {
        p.setPen(highlightColor());
        p.drawText(text.translated(1, 1), flags, m_caption);
        p.setPen(shadowColor());
    } else {
        p.setPen(palette().color(QPalette::ButtonText));
    }
    p.drawText(text, flags, m_caption);
}

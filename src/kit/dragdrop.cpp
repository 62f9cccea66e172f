/*
 * Connects Qt's drag and drop events to a callback-style component. TDragDrop filters the events
 * of one control and turns each enter, move and drop into an effect mask built from the keys held,
 * the target's effects and the source's actions. It reports that mask through the On… callbacks,
 * which may change it. A drop records its key state, point and effect, lets a subclass take the
 * data unless the drag is the component's own, and queues OnProcessDropped on the event loop.
 * TDragDropFiles accepts only lists of local files, and RefuseFileDropsOutsideTargets stops URL
 * drags on every control of a window that is not such a target.
 */
#include "kit/dragdrop.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

// The drag data carries, under this format, the address of the component that started the drag, so
// IsOwnDrag can recognise it on the drop.
static const QString OwnDragFormat = QStringLiteral("application/x-tarvo-own-drag");

// Example: left button held with Shift gives 0x01 | 0x04 = 0x05.
int DragKeyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    int k = 0;
    if (buttons & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        k |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        k |= MK_ALT;
    return k;
}

TDropEffectMask ComputeDropEffect(int keyState, TDropEffectMask targetEffects, TDropEffectMask allowedEffects)
{
    // The two shortcuts check only the target's effects, not what the source allows. For example,
    // Shift with target copy|move (3) moves even when the source offers only copy.
    const bool shift = keyState & MK_SHIFT, ctrl = keyState & MK_CONTROL;
    if (shift && !ctrl && (targetEffects & DropEffectMove))
        return DropEffectMove;
    if (ctrl && shift && (targetEffects & DropEffectLink))
        return DropEffectLink;
    // In the fallback, copy wins over move and move over link. With target move|link (6) and
    // source 7 the result is move.
    for (TDropEffectMask e : {DropEffectCopy, DropEffectMove, DropEffectLink})
        if ((targetEffects & e) && (allowedEffects & e))
            return e;
    return DropEffectNone;
}

QStringList DroppedLocalFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        // A single non-local address empties the whole list, so a drag that mixes files and web
        // addresses is refused rather than partly taken.
        if (!url.isLocalFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

// Expects one effect: a combined mask such as 3 matches no case and becomes IgnoreAction.
static Qt::DropAction toAction(int effect)
{
    switch (effect) {
    case DropEffectMove:
        return Qt::MoveAction;
    case DropEffectLink:
        return Qt::LinkAction;
    case DropEffectCopy:
        return Qt::CopyAction;
    default:
        return Qt::IgnoreAction;
    }
}

static Qt::DropActions toActions(TDropEffectMask mask)
{
    Qt::DropActions a;
    if (mask & DropEffectCopy)
        a |= Qt::CopyAction;
    if (mask & DropEffectMove)
        a |= Qt::MoveAction;
    if (mask & DropEffectLink)
        a |= Qt::LinkAction;
    return a;
}

static TDropEffectMask fromActions(Qt::DropActions a)
{
    TDropEffectMask m = DropEffectNone;
    if (a & Qt::CopyAction)
        m |= DropEffectCopy;
    if (a & Qt::MoveAction)
        m |= DropEffectMove;
    if (a & Qt::LinkAction)
        m |= DropEffectLink;
    return m;
}

TDragDrop::TDragDrop(QObject *parent) : QObject(parent) {}

TDragDrop::~TDragDrop()
{
    // m_control is a QPointer, so it is already null when the control was destroyed first, and
    // nothing is touched then.
    if (!m_control)
        return;
    m_control->removeEventFilter(this);
    // Owned by the control, we usually go while the control itself is being
    // destroyed: its widget part is gone then, and changing an attribute would
    // send events into what is left of it.
    if (parent() != m_control)
        m_control->setAcceptDrops(false);
}

void TDragDrop::SetDragDropControl(QWidget *control)
{
    // The old control loses the filter and drop acceptance; the new one accepts drops only while
    // target effects are set.
    if (m_control == control)
        return;
    if (m_control) {
        m_control->removeEventFilter(this);
        m_control->setAcceptDrops(false);
    }
    m_control = control;
    if (m_control) {
        m_control->installEventFilter(this);
        m_control->setAcceptDrops(m_targetEffects != DropEffectNone);
    }
}

void TDragDrop::SetTargetEffects(TDropEffectMask effects)
{
    m_targetEffects = effects;
    if (m_control)
        m_control->setAcceptDrops(effects != DropEffectNone);
}

void TDragDrop::MarkOwnDrag(QMimeData &data) const
{
    // The marker is this object's address as decimal text, the same number IsOwnDrag compares
    // against.
    data.setData(OwnDragFormat, QByteArray::number(quintptr(this)));
}

bool TDragDrop::IsOwnDrag(const QMimeData *data) const
{
    // While this component's own drag runs, any drag reaching the control counts as its own,
    // whatever the data says.
    return m_dragging
        || (data && data->hasFormat(OwnDragFormat) && data->data(OwnDragFormat) == QByteArray::number(quintptr(this)));
}

TDropEffectMask TDragDrop::StartDrag(QMimeData *data)
{
    if (!data)
        return DropEffectNone;
    // The data is deleted here when no drag can start; otherwise the QDrag takes it over. exec
    // blocks until the drag ends, proposing copy.
    if (!m_control || m_sourceEffects == DropEffectNone) {
        delete data;
        return DropEffectNone;
    }
    m_dragging = true;
    MarkOwnDrag(*data);
    auto *drag = new QDrag(m_control);
    drag->setMimeData(data);
    const Qt::DropAction result = drag->exec(toActions(m_sourceEffects), Qt::CopyAction);
    m_dragging = false;
    return fromActions(result);
}

bool TDragDrop::AcceptData(const QMimeData *) const
{
    return true;
}

void TDragDrop::TakeData(const QMimeData *) {}

int TDragDrop::effectFor(const QDropEvent *e, bool accepted) const
{
    // A refused drag has no effect; otherwise the effect depends on the key state, the target
    // effects and the actions the source offers.
    if (!accepted)
        return DropEffectNone;
    return ComputeDropEffect(DragKeyState(e->modifiers(), e->buttons()), m_targetEffects,
                             fromActions(e->possibleActions()));
}

void TDragDrop::dragEnter(QDropEvent *e)
{
    // OnDragEnter may change both the effect and the acceptance. The acceptance it leaves is kept
    // in m_accepted and reused by every DragMove until the next enter.
    m_accepted = AcceptData(e->mimeData());
    int effect = effectFor(e, m_accepted);
    bool accept = m_accepted;
    if (OnDragEnter)
        OnDragEnter(e->mimeData(), DragKeyState(e->modifiers(), e->buttons()), e->position().toPoint(), effect, accept);
    m_accepted = accept;
    if (!m_accepted)
        effect = DropEffectNone;
    if (effect == DropEffectNone) {
        e->ignore();
        return;
    }
    e->setDropAction(toAction(effect));
    e->accept();
}

void TDragDrop::dragMove(QDropEvent *e)
{
    // The data is not checked again here; acceptance comes from dragEnter.
    int effect = effectFor(e, m_accepted);
    if (OnDragOver)
        OnDragOver(DragKeyState(e->modifiers(), e->buttons()), e->position().toPoint(), effect);
    if (effect == DropEffectNone) {
        e->ignore();
        return;
    }
    e->setDropAction(toAction(effect));
    e->accept();
}

void TDragDrop::drop(QDropEvent *e)
{
    // The drop asks AcceptData again instead of using m_accepted, and OnDragOver may still change
    // the effect before OnDrop sees it.
    const bool accepted = AcceptData(e->mimeData());
    const int keyState = DragKeyState(e->modifiers(), e->buttons());
    const QPoint pt = e->position().toPoint();
    int effect = effectFor(e, accepted);
    if (OnDragOver)
        OnDragOver(keyState, pt, effect);
    if (effect == DropEffectNone) {
        e->ignore();
        return;
    }
    if (OnDrop)
        OnDrop(e->mimeData(), keyState, pt, effect);
    // Kept for the LastKeyState, LastPoint and LastEffect getters and for the queued callback.
    m_keyState = keyState;
    m_point = pt;
    m_effect = effect;
    // For the component's own drag nothing is taken, so a TDragDropFiles dropped onto itself keeps
    // its Files.
    if (!IsOwnDrag(e->mimeData()))
        TakeData(e->mimeData());
    e->setDropAction(toAction(effect));
    e->accept();
    // Handled after the drop has returned, from the event loop.
    QPointer<TDragDrop> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->OnProcessDropped)
            self->OnProcessDropped(self, self->m_keyState, self->m_point, self->m_effect);
    });
}

bool TDragDrop::eventFilter(QObject *watched, QEvent *event)
{
    // Filters only while target effects are set. Each handled event returns true, so the control
    // itself never sees it.
    if (watched == m_control && m_targetEffects != DropEffectNone) {
        switch (event->type()) {
        case QEvent::DragEnter:
            dragEnter(static_cast<QDropEvent *>(event));
            return true;
        case QEvent::DragMove:
            dragMove(static_cast<QDropEvent *>(event));
            return true;
        case QEvent::DragLeave:
            if (OnDragLeave)
                OnDragLeave();
            return true;
        case QEvent::Drop:
            drop(static_cast<QDropEvent *>(event));
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

QMimeData *TDragDropFiles::CreateDragData() const
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &f : Files)
        urls << QUrl::fromLocalFile(f);
    data->setUrls(urls);
    MarkOwnDrag(*data);
    return data;
}

TDropEffectMask TDragDropFiles::StartDrag()
{
    // An empty list starts no drag, and no drag data is created.
    if (Files.isEmpty())
        return DropEffectNone;
    return TDragDrop::StartDrag(CreateDragData());
}

bool TDragDropFiles::AcceptData(const QMimeData *data) const
{
    // Accepts a drag only when it carries at least one address and every address is a local file.
    return !DroppedLocalFiles(data).isEmpty();
}

void TDragDropFiles::TakeData(const QMimeData *data)
{
    Files = DroppedLocalFiles(data);
}

namespace {

// Event filter that swallows URL drags on controls that are not drop targets.
class FileDropRefusal : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop)
            return false;
        auto *e = static_cast<QDropEvent *>(event);
        // Drags without addresses, such as plain text between controls, pass through, and so do
        // drags onto a control's own target.
        if (!e->mimeData() || !e->mimeData()->hasUrls() || isDropTarget(watched))
            return false;
        // Ignoring and swallowing the event shows the drag as not allowed, and the control never
        // pastes it.
        e->ignore();
        return true;
    }

private:
    // Looks only at TDragDrop objects that are direct children of the widget and bound to it; a
    // component parented elsewhere is not found.
    static bool isDropTarget(QObject *w)
    {
        for (TDragDrop *dd : w->findChildren<TDragDrop *>(Qt::FindDirectChildrenOnly))
            if (dd->DragDropControl() == w && dd->TargetEffects() != DropEffectNone)
                return true;
        return false;
    }
};

} // namespace

void RefuseFileDropsOutsideTargets(QWidget *window)
{
    // The filter object is owned by the window. Only the controls that exist at this call get the
    // filter.
    auto *refusal = new FileDropRefusal(window);
    // Every control, also one that takes drops only once it is bound to a field.
    for (QWidget *w : window->findChildren<QWidget *>())
        w->installEventFilter(refusal);
}

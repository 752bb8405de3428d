// Windows that fit the screen.
#include "platform/widgets/WindowFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

namespace vesk {
namespace {

constexpr char kFitted[] = "veskFittedToScreen";
constexpr char kPlacing[] = "veskPlacingOnScreen";  // shown, not yet framed by the window manager

QRect screenRoom(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The window manager's frame and caption around a window's own area (known only once it is framed).
QSize frameRoom(const QWidget* window) {
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    if (window->isVisible() && frame != inner) return frame.size() - inner.size();
    return QSize(16, 2 * window->fontMetrics().height() + 8);
}

// The size the window's own area may have on the screen.
QSize roomFor(const QWidget* window) { return screenRoom(window).size() - frameRoom(window); }

// The extent of the controls a widget places itself: as far right and down as they reach, with the
// margin they keep on the left and at the top kept on the other sides too.
QSize extentOf(const QList<QWidget*>& controls) {
    QRect reach;
    for (const QWidget* c : controls) reach = reach.united(c->geometry());
    if (reach.isNull()) return {};
    return QSize(reach.right() + 1 + std::max(reach.left(), 0), reach.bottom() + 1 + std::max(reach.top(), 0));
}

QScrollArea* newScrollArea(QWidget* parent, QWidget* inside) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("scrolledArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);  // a window made larger than its content shows all of it, unscrolled
    area->setWidget(inside);
    return area;
}

// A widget of `size` holding `controls`, moved up by `shift` (they were placed below a menu bar).
QWidget* scrolledInside(const QList<QWidget*>& controls, QSize size, int shift) {
    auto* inside = new QWidget;
    inside->setObjectName(QStringLiteral("scrolledInside"));
    for (QWidget* control : controls) {
        const bool hidden = control->testAttribute(Qt::WA_WState_ExplicitShowHide) && control->isHidden();
        const QPoint at = control->pos() - QPoint(0, shift);
        control->setParent(inside);
        control->move(at);
        if (!hidden) control->show();
    }
    inside->setMinimumSize(size);
    inside->resize(size);
    return inside;
}

// The direct child widgets of `window` that no layout places.
QList<QWidget*> placedControls(QWidget* window) {
    QList<QWidget*> placed;
    QLayout* layout = window->layout();
    for (QObject* o : window->children()) {
        auto* control = qobject_cast<QWidget*>(o);
        if (!control || control->isWindow()) continue;
        if (layout && (layout->indexOf(control) >= 0 || layout->menuBar() == control)) continue;
        placed << control;
    }
    return placed;
}

bool fixedSize(const QWidget* window) { return window->minimumSize() == window->maximumSize(); }

void resizeWithin(QWidget* window, QSize whole, QSize room, bool keepFixed) {
    QSize fits(std::min(whole.width(), room.width()), std::min(whole.height(), room.height()));
    // A window cut in height gets a vertical scroll bar: it is widened by the bar, where the screen has room.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    if (fits.height() < whole.height()) fits.setWidth(std::min(whole.width() + bar, room.width()));
    if (fits.width() < whole.width()) fits.setHeight(std::min(fits.height() + bar, room.height()));
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (keepFixed) window->setFixedSize(fits);
    window->resize(fits);
}

// Moves a window whose frame would leave the screen's available area back onto it.
void keepOnScreen(QWidget* window) {
    const QRect room = screenRoom(window);
    const QSize frame = window->size() + frameRoom(window);
    QPoint at = window->isVisible() ? window->frameGeometry().topLeft() : window->pos();
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - frame.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - frame.height())));
    if (at != (window->isVisible() ? window->frameGeometry().topLeft() : window->pos())) window->move(at);
}

// Watches the windows of the whole application as they are shown.
class ScreenFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Move && type != QEvent::WindowActivate) || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow()) return false;
        const Qt::WindowType kind = window->windowType();
        if (kind != Qt::Window && kind != Qt::Dialog) return false;
        if (type == QEvent::Show && !window->property(kFitted).toBool()) {
            fitWindowWithinScreen(window);
            keepOnScreen(window);
            window->setProperty(kPlacing, true);
        } else if (type != QEvent::Show && window->property(kPlacing).toBool() &&
                   window->frameGeometry() != window->geometry()) {
            // Framed by the window manager at last: its caption is kept on the screen too.
            window->setProperty(kPlacing, false);
            keepOnScreen(window);
        }
        return false;
    }
};

}  // namespace

void fitWindowWithinScreen(QWidget* window) {
    if (!window || window->property(kFitted).toBool()) return;
    window->setProperty(kFitted, true);
    const QSize room = roomFor(window);
    const QSize whole = window->size().expandedTo(window->minimumSize());
    if (whole.width() <= room.width() && whole.height() <= room.height()) return;
    const bool keepFixed = fixedSize(window);

    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        QWidget* central = main->centralWidget();
        if (!central || qobject_cast<QScrollArea*>(central)) return;
        const QSize content = extentOf(placedControls(central)).expandedTo(central->minimumSize());
        central->setMinimumSize(content);
        main->takeCentralWidget();
        main->setCentralWidget(newScrollArea(main, central));
        resizeWithin(window, whole, room, keepFixed);
        return;
    }

    const QList<QWidget*> controls = placedControls(window);
    QLayout* layout = window->layout();
    if (controls.isEmpty() || (layout && !qobject_cast<QBoxLayout*>(layout))) {
        // Everything is in a layout of its own: the window is made no larger than the screen.
        resizeWithin(window, whole, room, keepFixed);
        return;
    }
    if (!layout) {
        QWidget* inside = scrolledInside(controls, whole, 0);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(newScrollArea(window, inside));
        resizeWithin(window, whole, room, keepFixed);
        return;
    }
    // A box of bars (a menu bar above, a status bar below) around controls placed in the space between:
    // the controls scroll in that space.
    auto* box = static_cast<QBoxLayout*>(layout);
    const int shift = layout->menuBar() ? layout->menuBar()->sizeHint().height() : 0;
    for (int i = box->count() - 1; i >= 0; --i) {
        if (box->itemAt(i)->spacerItem()) delete box->takeAt(i);
    }
    QWidget* inside = scrolledInside(controls, extentOf(controls) - QSize(0, 2 * shift), shift);
    box->insertWidget(0, newScrollArea(window, inside), 1);
    resizeWithin(window, whole, room, keepFixed);
}

void fitWindowsWithinScreen() {
    static QPointer<ScreenFitter> installed;
    if (installed || !qApp) return;
    installed = new ScreenFitter(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace vesk

// Controls held out of reach during a long task.
#include "platform/widgets/HeldControls.h"

namespace vesk {

void HeldControls::hold(QWidget& window, const QList<QAction*>& actions) {
    if (held_) return;
    held_ = true;
    for (QWidget* c : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow() && c->isEnabled()) {
            c->setEnabled(false);
            widgets_ << c;
        }
    // A shortcut of an enabled action would still reach its command.
    QList<QAction*> all = actions;
    all << window.findChildren<QAction*>();
    for (QAction* a : std::as_const(all))
        if (a && a->isEnabled() && !actions_.contains(a)) {
            a->setEnabled(false);
            actions_ << a;
        }
}

void HeldControls::release() {
    for (const QPointer<QWidget>& c : std::as_const(widgets_))
        if (c) c->setEnabled(true);
    for (const QPointer<QAction>& a : std::as_const(actions_))
        if (a) a->setEnabled(true);
    widgets_.clear();
    actions_.clear();
    held_ = false;
}

}  // namespace vesk

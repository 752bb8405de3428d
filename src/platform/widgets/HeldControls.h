// A window's controls held out of reach while a long task processes events (the e-file waits): its
// child widgets and its actions are disabled, and exactly those it disabled are enabled again.
#pragma once

#include <QAction>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace vesk {

class HeldControls {
public:
    // Disables `window`'s direct child widgets (not the windows it owns: a status window shown during
    // the task stays usable) and its actions with their shortcuts, `actions` among them.
    void hold(QWidget& window, const QList<QAction*>& actions = {});
    // Enables again what hold disabled.
    void release();
    bool held() const { return held_; }

private:
    QList<QPointer<QWidget>> widgets_;
    QList<QPointer<QAction>> actions_;
    bool held_ = false;
};

}  // namespace vesk

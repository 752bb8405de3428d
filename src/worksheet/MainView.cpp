// The main window's and the client database's handles for the procedures.
#include "worksheet/MainView.h"

#include "clients/ClientRecord.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "platform/ModuleState.h"
#include "platform/IgnoreFailure.h"
#include "platform/WindowHost.h"

namespace vesk {

namespace {
// The three holders are function-local statics, created at first use, so setters and the reset can
// run during start-up in any order.
std::function<ClientHandles()>& handlesSource() {
    static std::function<ClientHandles()> source;
    return source;
}
std::function<ClientPickList*(QObject*)>& resolver() {
    static std::function<ClientPickList*(QObject*)> r;
    return r;
}
// A borrowed pointer: nothing here deletes the view, so whoever sets it must clear it before the
// view goes away.
MainView*& theMainView() {
    static MainView* view = nullptr;
    return view;
}
[[maybe_unused]] const bool kMainViewResetRegistered = registerStateReset([] {
    handlesSource() = {};
    resolver() = {};
    theMainView() = nullptr;
});
}  // namespace

// The keystroke names no target, so the pick list must already have the focus; clientCheck focuses
// it first.
void MainView::dropDownPickList() { SendKeystroke(Keystroke::F4, true); }

void setClientHandlesSource(std::function<ClientHandles()> source) { handlesSource() = std::move(source); }
// The source is asked anew at each call, so no handle is kept here. Without a source the handles
// are empty, which the callers below test for.
ClientHandles clientHandles() { return handlesSource() ? handlesSource()() : ClientHandles{}; }

MainView* mainView() { return theMainView(); }
void setMainView(MainView* view) { theMainView() = view; }

void setPickListResolver(std::function<ClientPickList*(QObject*)> r) { resolver() = std::move(r); }
// Gives null without a resolver or a window, so callers must check the result.
ClientPickList* pickListOf(QObject* window) { return resolver() && window ? resolver()(window) : nullptr; }

bool clientIsPicked() {
    dao::Recordset* rs = clientHandles().rsClient;
    if (!rs) return false;
    try {
        return rs->hasCurrent();
    } catch (const dao::DaoError&) {
        return false;  // a closed database: nothing can be picked
    }
}

void unpickClient() {
    dao::Recordset* rs = clientHandles().rsClient;
    if (!rs) return;
    // Leaving the row is best effort: a DaoError is dropped here and does not reach the caller.
    ignoreFailure<dao::DaoError>("a closed or unreadable table has no current row to leave",
                                 [&] { SetNoCurrentClient(*rs); });
}

}  // namespace vesk

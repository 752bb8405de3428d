// Operations of other subsystems that the main window's commands start. app/ sets those that are
// built; a command whose operation is not set tells the user plainly that the feature is not yet
// available.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace vesk {

namespace book {
class Workbook;
}
class OpenReturns;

// Each operation on the open return is handed the program's open returns.
struct WorksheetHooks {
    std::function<void(OpenReturns&)> printReturn;             // PrintReturn
    std::function<void(OpenReturns&)> printTransmittalLetter;  // PrintTransmittalLetter
    std::function<void(OpenReturns&)> printPaymentVoucher;     // PrintPaymentVoucher
    std::function<void(OpenReturns&)> eFileThisNow;            // EFileThisNow (it makes its own client check)
    // The acknowledgement cycle on the main window's return (it refuses before fetching when a
    // reply could not be processed).
    std::function<void(OpenReturns&)> getAcknowledgments;
    std::function<void(OpenReturns&)> convertDosClients;       // ConvertDosClients
    // The multi-site load and the ST-2 home window, shown modal until the user closes it.
    std::function<void(OpenReturns&)> multiSiteHandOver;
    // Prints `area` ("$B$180:$H$200") of `book` with the print dialog.
    std::function<void(book::Workbook& book, const QString& area)> printWorkbookArea;
};
WorksheetHooks& worksheetHooks();

// "<feature> is not yet available in this version." with the program's title.
void notYetAvailable(const QString& feature);

// Runs `hook` when it is set, otherwise tells that `feature` is not yet available.
void runOrNotYet(const std::function<void()>& hook, const QString& feature);
void runOrNotYet(const std::function<void(OpenReturns&)>& hook, OpenReturns& returns, const QString& feature);

// Shows a task window modal over `owner`; a window that is not built yet gets the not-yet message.
// Returns the window's result code (-1 when it is not built).
int showTaskWindow(const QString& name, QObject* owner);

}  // namespace vesk

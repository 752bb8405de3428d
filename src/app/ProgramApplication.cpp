// The last handler of the event loop.
#include "app/ProgramApplication.h"

#include <exception>

#include "dao/DaoError.h"
#include "platform/MsgBox.h"

namespace vesk {
namespace {

// Keeps a failed command from ending the program. Qt hands each event to notify, which runs the
// delivery inside deliverReportingFailures; an exception that leaves the handler becomes a message
// box there. Database errors are caught ahead of the general case to get their own title and
// wording, and a database that is merely in use gets no advice to restart.
void report(const QString& title, const QString& what) {
    MsgBox(what + QStringLiteral("\r\rWhat was saved before is kept; the command that failed did not finish. "
                                 "Try it again, and if it fails again, save your work and restart VeskTaxIL."),
           vbOKOnly + vbExclamation, title);
}

}  // namespace

bool deliverReportingFailures(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const dao::DaoError& e) {
        if (dao::isInUse(e)) {
            // Nothing is wrong: the other workstation's lock passes, and the same command then succeeds.
            MsgBox(QStringLiteral("The client database could not be read or written.\r\r") + e.description(),
                   vbOKOnly + vbExclamation, QStringLiteral("Data File Problem"));
        } else {
            report(QStringLiteral("Data File Problem"),
                   QStringLiteral("The client database could not be read or written.\r\r") + e.description());
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("VeskTaxIL"), QStringLiteral("The command failed: ") + QString::fromLocal8Bit(e.what()));
    }
    // Reached only after a caught exception; a delivery that succeeds returns its own result
    // above.
    return false;
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    return deliverReportingFailures([&] { return QApplication::notify(receiver, event); });
}

}  // namespace vesk

// VeskTaxIL: the preparer's program. Wires the real platform services, registers the windows and
// runs the start-up procedure.
#include <QApplication>
#include <QTimer>

#include "app/Program.h"
#include "core/Databases.h"
#include "core/Startup.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/widgets/WidgetServices.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VeskTaxIL"));
    QApplication::setApplicationVersion(QStringLiteral(VESK_VERSION));
    static vesk::WidgetWindowHost host;
    static vesk::OpenReturns returns;
    vesk::setUpProgram(host, returns);

    if (!vesk::programFolderWritable()) {
        vesk::MsgBox(QStringLiteral("The program folder %1 cannot be written to.\rVeskTaxIL keeps its work files there: "
                                    "install it in a folder of your own.").arg(vesk::programFolder()),
                     vesk::vbCritical);
        return 1;
    }
    // --exit-after-start: start up to the main window, then end (used to measure the start).
    const bool exitAfterStart = QCoreApplication::arguments().contains(QStringLiteral("--exit-after-start"));
    QTimer::singleShot(0, [exitAfterStart] {
        vesk::Main();
        if (exitAfterStart) QCoreApplication::exit(0);
    });
    const int code = app.exec();
    vesk::CloseDatabases();
    return code;
}

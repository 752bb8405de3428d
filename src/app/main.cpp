// VeskTaxIL: the preparer's program. Wires the real platform services and starts the program.
#include <QApplication>
#include <QMainWindow>

#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/widgets/WidgetServices.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VeskTaxIL"));
    QApplication::setApplicationVersion(QStringLiteral(VESK_VERSION));

    static vesk::WidgetWindowHost host;
    vesk::installWidgetServices(host);

    if (!vesk::programFolderWritable()) {
        vesk::MsgBox(QStringLiteral("The program folder %1 cannot be written to.\rVeskTaxIL keeps its work files there: "
                                    "install it in a folder of your own.").arg(vesk::programFolder()),
                     vesk::vbCritical);
        return 1;
    }

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("VeskTaxIL"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}

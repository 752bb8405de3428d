// The installer step: creates the folders the program expects when they are missing.
#include <QCoreApplication>
#include <QTextStream>

#include "platform/Install.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const vesk::Status status = vesk::installDataFolders();
    if (!status) {
        QTextStream(stderr) << status.message() << '\n';
        return 1;
    }
    return 0;
}

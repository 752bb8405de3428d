// VeskTaxIL: the preparer's program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VeskTaxIL"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("VeskTaxIL"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}

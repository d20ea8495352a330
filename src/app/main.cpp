#include "gui/shell/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellora"));
    QApplication::setApplicationVersion(QStringLiteral("5.9"));
    vellora::MainWindow window;
    window.show();
    return app.exec();
}

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varendo"));
    QApplication::setApplicationVersion(QStringLiteral(VARENDO_VERSION));

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmListeMain"));
    window.setWindowTitle(QStringLiteral("Varendo"));
    auto *label = new QLabel(QStringLiteral("Varendo — B2B ordering client for automotive spare parts\nVersion %1")
                                 .arg(QStringLiteral(VARENDO_VERSION)));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(800, 500);
    window.show();
    return app.exec();
}

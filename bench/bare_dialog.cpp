// The bare counterpart of the program's start: a Qt dialog with a label and a line edit, nothing else.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Kullanıcı Kodu")));
    layout->addWidget(new QLineEdit);
    dialog.show();
    return app.exec();
}

#include <QApplication>

#include "models/AppIdentity.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(AppIdentity::organizationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(AppIdentity::applicationName));
    QCoreApplication::setApplicationVersion(QStringLiteral(MIRVALE_VERSION));
    return 0;
}

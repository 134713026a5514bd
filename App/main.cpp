#include "Platform/Logging/AppLog.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    AppLog::beginSession();
    const int status = app.exec();
    AppLog::flush();
    return status;
}

/*
 * Makes the running executable's own folder the process's working folder.
 */
#include "app/start_folder.h"

#include <QCoreApplication>
#include <QDir>

void EnterProgramFolder() { QDir::setCurrent(QCoreApplication::applicationDirPath()); }

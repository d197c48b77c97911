/*
 * Leaves the working folder exactly as the process was started with it.
 */
#include "app/start_folder.h"

void EnterProgramFolder() {}

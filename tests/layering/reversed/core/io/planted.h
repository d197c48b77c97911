#pragma once
// The check's own fixture: the io layer reaching up into the core.
#include "core/record.h"
#include "core/io/file_bytes.h"

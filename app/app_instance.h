// The module instance handle whose resources the game loads (bitmaps, cursor, dialog templates).
#pragma once

#include "platform/platform.h"

// Stored by the entry point once the main window exists; null before.
extern plat::Instance AppInstance;

// The module instance handle, process-wide.
#include "app/app_instance.h"

plat::Instance AppInstance = nullptr;

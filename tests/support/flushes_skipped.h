// While one lives, flushes of the file layer report success without
// reaching the disk: for tests that make thousands of changes and whose
// subject is not what survives a crash (the crash trials see every flush
// themselves).
#pragma once

#include "support/installed_watcher.h"

class FlushesSkipped : public InstalledWatcher {};

// The one lock of the library: the process-wide tables are written only while it is held.
#pragma once

#include <mutex>

namespace quadrelle {

std::mutex& tableLoadMutex();

}  // namespace quadrelle

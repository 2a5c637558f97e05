// Temporary placeholders so the tree links while modules are being written.
// Each is replaced by the module that defines the routine; this file goes away when all exist.
#include <ostream>
#include <stdexcept>

#include "run.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace qorv {

[[noreturn]] static void NotYet(const char* what) { throw std::logic_error(what); }


}  // namespace qorv

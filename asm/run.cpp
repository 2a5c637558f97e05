/*
 * Builds a run on the caller's output and error streams.
 */
#include "run.h"

namespace qorv {

Run::Run(std::ostream& out, std::ostream& err) : Out(out), Err(err) {}

Run::~Run() = default;

}  // namespace qorv

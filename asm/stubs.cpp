// Temporary placeholders so the tree links while modules are being written.
// Each is replaced by the module that defines the routine; this file goes away when all exist.
#include <ostream>
#include <stdexcept>

#include "run.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace qorv {

[[noreturn]] static void NotYet(const char* what) { throw std::logic_error(what); }

__attribute__((weak)) int Run::PushFile(const std::string& name) { NotYet("PushFile"); }
__attribute__((weak)) int Run::PushMacro(const std::string& name, const char* body, const std::string& params) { NotYet("PushMacro"); }
__attribute__((weak)) int Run::PopMacro(int arg) { NotYet("PopMacro"); }
__attribute__((weak)) int Run::ReadLine() { NotYet("ReadLine"); }
__attribute__((weak)) int32_t Run::CurrentLine() const { NotYet("CurrentLine"); }
__attribute__((weak)) int32_t Run::CurrentLine2() const { NotYet("CurrentLine2"); }
__attribute__((weak)) int Run::CurrentFile() const { NotYet("CurrentFile"); }
__attribute__((weak)) int Run::FileExists(const std::string& name) const { NotYet("FileExists"); }
__attribute__((weak)) int Run::IncludeSearch(const std::string& name) { NotYet("IncludeSearch"); }
__attribute__((weak)) void Run::StoreDebugInfo(uint16_t address, int fileIndex, int32_t line) { NotYet("StoreDebugInfo"); }
__attribute__((weak)) void Run::ListDebugInfo() { NotYet("ListDebugInfo"); }
__attribute__((weak)) std::unique_ptr<std::ostream> Run::CreateBinary(const std::string& name, const std::string& text, int version, int flags, const std::string& notice) { NotYet("CreateBinary"); }
__attribute__((weak)) void Run::puti(int value, std::ostream& out) { NotYet("puti"); }
__attribute__((weak)) void Run::putl(int32_t value, std::ostream& out) { NotYet("putl"); }
__attribute__((weak)) int Run::BuildMacro(int arg) { NotYet("BuildMacro"); }
__attribute__((weak)) std::string Run::MacroCallText(const char* rest) { NotYet("MacroCallText"); }
__attribute__((weak)) int Run::StartStruct(int arg) { NotYet("StartStruct"); }
__attribute__((weak)) int Run::AddStruct(int arg) { NotYet("AddStruct"); }
__attribute__((weak)) int Run::PadStruct(int arg) { NotYet("PadStruct"); }
__attribute__((weak)) int Run::StopStruct(int arg) { NotYet("StopStruct"); }
__attribute__((weak)) int Run::EndStruct(int arg) { NotYet("EndStruct"); }
__attribute__((weak)) void Run::ListStruct(bool withValue) { NotYet("ListStruct"); }

}  // namespace qorv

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
__attribute__((weak)) int Run::SearchTree(const std::string& name, SymbolNode*& node) { NotYet("SearchTree"); }
__attribute__((weak)) int Run::SetIdentifier(const std::string& name, int32_t value, int type, int flags) { NotYet("SetIdentifier"); }
__attribute__((weak)) int Run::GetIdentifier(const std::string& name, int32_t& value) { NotYet("GetIdentifier"); }
__attribute__((weak)) void Run::CheckLabels() { NotYet("CheckLabels"); }
__attribute__((weak)) void Run::StoreDebugInfo(uint16_t address, int fileIndex, int32_t line) { NotYet("StoreDebugInfo"); }
__attribute__((weak)) void Run::ListDebugInfo() { NotYet("ListDebugInfo"); }
__attribute__((weak)) std::unique_ptr<std::ostream> Run::CreateBinary(const std::string& name, const std::string& text, int version, int flags, const std::string& notice) { NotYet("CreateBinary"); }
__attribute__((weak)) void Run::puti(int value, std::ostream& out) { NotYet("puti"); }
__attribute__((weak)) void Run::putl(int32_t value, std::ostream& out) { NotYet("putl"); }
__attribute__((weak)) int Run::Scanner(int mode) { NotYet("Scanner"); }
__attribute__((weak)) int Run::Push(EntryKind kind, int32_t value, std::string text) { NotYet("Push"); }
__attribute__((weak)) int Run::PushLocation(int arg) { NotYet("PushLocation"); }
__attribute__((weak)) int Run::MakeNumber(int arg) { NotYet("MakeNumber"); }
__attribute__((weak)) int Run::Binary(int op) { NotYet("Binary"); }
__attribute__((weak)) int Run::Unary(int op) { NotYet("Unary"); }
__attribute__((weak)) size_t Run::ConvertString(std::string& text) { NotYet("ConvertString"); }
__attribute__((weak)) int Run::Org(int arg) { NotYet("Org"); }
__attribute__((weak)) int Run::Segment(int arg) { NotYet("Segment"); }
__attribute__((weak)) int Run::End(int arg) { NotYet("End"); }
__attribute__((weak)) int Run::Equate(int arg) { NotYet("Equate"); }
__attribute__((weak)) int Run::Include(int arg) { NotYet("Include"); }
__attribute__((weak)) int Run::ListCtl(int arg) { NotYet("ListCtl"); }
__attribute__((weak)) int Run::Optimize(int arg) { NotYet("Optimize"); }
__attribute__((weak)) int Run::Nop(int arg) { NotYet("Nop"); }
__attribute__((weak)) int Run::Return(int arg) { NotYet("Return"); }
__attribute__((weak)) int Run::BuildMacro(int arg) { NotYet("BuildMacro"); }
__attribute__((weak)) std::string Run::MacroCallText(const char* rest) { NotYet("MacroCallText"); }
__attribute__((weak)) int Run::StartStruct(int arg) { NotYet("StartStruct"); }
__attribute__((weak)) int Run::AddStruct(int arg) { NotYet("AddStruct"); }
__attribute__((weak)) int Run::PadStruct(int arg) { NotYet("PadStruct"); }
__attribute__((weak)) int Run::StopStruct(int arg) { NotYet("StopStruct"); }
__attribute__((weak)) int Run::EndStruct(int arg) { NotYet("EndStruct"); }
__attribute__((weak)) void Run::ListStruct(bool withValue) { NotYet("ListStruct"); }
__attribute__((weak)) int strcmpxyz(const std::string& a, const std::string& b) { return a.compare(b); }

}  // namespace qorv

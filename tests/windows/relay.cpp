// quendle-relay PROGRAM [ARGUMENT...]: runs PROGRAM with a Windows pipe as its
// standard input and copies the relay's own standard input into that pipe;
// standard output and standard error are shared. The relay ends with the
// program's exit code as soon as the program ends.
//
// Wine gives a program started from a Unix shell a standard input on which
// PeekNamedPipe fails, so an engine reading it could never tell that a line
// waits. Started through the relay, the engine sees the pipe a Windows GUI
// gives it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <string>

namespace {

// One argument in the quoting CommandLineToArgvW and the C runtime undo.
void AppendQuoted(std::string& line, const char* argument) {
  if (!line.empty()) line += ' ';
  line += '"';
  std::size_t backslashes = 0;
  for (const char* c = argument; *c != '\0'; ++c) {
    if (*c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped.
    line.append(*c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += *c;
  }
  line.append(2 * backslashes, '\\');  // they precede the closing quote
  line += '"';
}

HANDLE Inheritable(HANDLE handle) {
  HANDLE copy = nullptr;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return handle;
  if (DuplicateHandle(GetCurrentProcess(),
                      handle,
                      GetCurrentProcess(),
                      &copy,
                      0,
                      TRUE,
                      DUPLICATE_SAME_ACCESS) == 0) {
    return handle;
  }
  return copy;
}

void Complain(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE),
            text,
            static_cast<DWORD>(std::strlen(text)),
            &written,
            nullptr);
}

// Copies standard input into the pipe until either side ends, then closes
// the pipe: the program reads the end of its input.
DWORD WINAPI CopyInput(LPVOID pipe) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  char buffer[4096];
  for (;;) {
    DWORD count = 0;
    if (ReadFile(input, buffer, sizeof buffer, &count, nullptr) == 0 || count == 0) break;
    DWORD written = 0;
    if (WriteFile(pipe, buffer, count, &written, nullptr) == 0 || written != count) break;
  }
  CloseHandle(pipe);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Complain("usage: quendle-relay PROGRAM [ARGUMENT...]\r\n");
    return 2;
  }
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (CreatePipe(&readEnd, &writeEnd, &inherited, 0) == 0) {
    Complain("quendle-relay: CreatePipe failed\r\n");
    return 2;
  }
  SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);

  std::string commandLine;
  for (int i = 1; i < argc; ++i) AppendQuoted(commandLine, argv[i]);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = readEnd;
  startup.hStdOutput = Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
  startup.hStdError = Inheritable(GetStdHandle(STD_ERROR_HANDLE));
  PROCESS_INFORMATION process{};
  if (CreateProcessA(nullptr,
                     commandLine.data(),
                     nullptr,
                     nullptr,
                     TRUE,
                     0,
                     nullptr,
                     nullptr,
                     &startup,
                     &process) == 0) {
    Complain("quendle-relay: cannot start the program\r\n");
    return 2;
  }
  CloseHandle(readEnd);  // the program holds the only read end now
  CloseHandle(process.hThread);

  const HANDLE copier = CreateThread(nullptr, 0, CopyInput, writeEnd, 0, nullptr);
  if (copier == nullptr) CloseHandle(writeEnd);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 2;
  GetExitCodeProcess(process.hProcess, &exitCode);
  // The copier may be waiting for input that never comes; ending the relay
  // ends it too.
  ExitProcess(exitCode);
}

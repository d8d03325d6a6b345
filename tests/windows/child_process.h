// What the test programs that start the engine under wine share: the
// command line of a program and its arguments, handles a child inherits,
// and a thread that copies standard input into the child's input pipe.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <string>

namespace quendle::wine {

// One argument in the quoting CommandLineToArgvW and the C runtime undo.
inline void AppendQuoted(std::string& line, const char* argument) {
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

inline HANDLE Inheritable(HANDLE handle) {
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

inline void Complain(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE),
            text,
            static_cast<DWORD>(std::strlen(text)),
            &written,
            nullptr);
}

// Copies standard input into the pipe until either side ends, then closes
// the pipe: the program reads the end of its input.
inline DWORD WINAPI CopyInput(LPVOID pipe) {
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

// The arguments from argv[first] on, quoted, as CreateProcess takes them.
inline std::string CommandLineOf(int argc, char** argv, int first) {
  std::string line;
  for (int i = first; i < argc; ++i) AppendQuoted(line, argv[i]);
  return line;
}

// A program started with a new pipe as its standard input.
struct Child {
  HANDLE process = nullptr;  // nullptr when it could not be started
  HANDLE input = nullptr;    // the write end of its input pipe
};

// Starts the program with output and error as its standard output and
// error (each made inheritable) and copies this program's standard input
// into the child's on a thread of its own.
inline Child StartWithCopiedInput(std::string commandLine, HANDLE output, HANDLE error) {
  Child child;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  if (CreatePipe(&readEnd, &child.input, &inherited, 0) == 0) return child;
  SetHandleInformation(child.input, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = readEnd;
  startup.hStdOutput = Inheritable(output);
  startup.hStdError = Inheritable(error);
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(
      nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  // The program holds the only read end now, and its own copies of the
  // output handles: a pipe's reader sees the end when the program ends.
  CloseHandle(readEnd);
  if (startup.hStdOutput != output) CloseHandle(startup.hStdOutput);
  if (startup.hStdError != error) CloseHandle(startup.hStdError);
  if (started == 0) {
    CloseHandle(child.input);
    child.input = nullptr;
    return child;
  }
  CloseHandle(process.hThread);
  child.process = process.hProcess;
  if (CreateThread(nullptr, 0, CopyInput, child.input, 0, nullptr) == nullptr) {
    CloseHandle(child.input);
  }
  return child;
}

// Waits for the program to end; its exit code.
inline DWORD ExitCodeOf(const Child& child) {
  WaitForSingleObject(child.process, INFINITE);
  DWORD exitCode = 2;
  GetExitCodeProcess(child.process, &exitCode);
  return exitCode;
}

}  // namespace quendle::wine

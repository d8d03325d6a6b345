// quendle-relay PROGRAM [ARGUMENT...]: runs PROGRAM with a Windows pipe as its
// standard input and copies the relay's own standard input into that pipe;
// standard output and standard error are shared. The relay ends with the
// program's exit code as soon as the program ends.
//
// Wine gives a program started from a Unix shell a standard input on which
// PeekNamedPipe fails, so an engine reading it could never tell that a line
// waits. Started through the relay, the engine sees the pipe a Windows GUI
// gives it.
#include "child_process.h"

using namespace quendle::wine;

int main(int argc, char** argv) {
  if (argc < 2) {
    Complain("usage: quendle-relay PROGRAM [ARGUMENT...]\r\n");
    return 2;
  }
  const Child child = StartWithCopiedInput(CommandLineOf(argc, argv, 1),
                                           GetStdHandle(STD_OUTPUT_HANDLE),
                                           GetStdHandle(STD_ERROR_HANDLE));
  if (child.process == nullptr) {
    Complain("quendle-relay: cannot start the program\r\n");
    return 2;
  }
  // The copier may be waiting for input that never comes; ending the relay
  // ends it too.
  ExitProcess(ExitCodeOf(child));
}

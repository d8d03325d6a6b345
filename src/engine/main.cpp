/*
 * Passes the arguments to EngineMain, whose result becomes the exit status.
 */
#include "engine/engine.h"

int main(int argc, char** argv) { return quendle::EngineMain(argc, argv); }

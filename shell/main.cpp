/*
 * Hands the command line to run and returns its status as the process exit code.
 */
#include "program.hpp"

int main(int argc, char** argv) {
  return hourloom::shell::run(argc, argv);
}

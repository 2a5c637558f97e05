/*
 * Passes the command-line arguments, minus the program name, to RunQorv with standard output and
 * error, and exits with its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "run.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = qorv::RunQorv(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}

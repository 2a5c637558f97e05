// qorv-vice DEBUGFILE OUTFILE: turns the symbols of qorv's debug file into a VICE monitor command
// file, for the emulator's -moncommands option.

#include "DebugFile.h"
#include "ViceLabels.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::cerr << "Usage: qorv-vice DEBUGFILE OUTFILE\n"
                     "Writes the labels of a qorv debug file (qorv -g) as VICE monitor commands.\n";
        return 1;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    qorvdebug::DebugInfo info;
    std::string error;
    if (!qorvdebug::ReadDebugFile(input, info, error)) {
        std::cerr << "qorv-vice: " << error << '\n';
        return 2;
    }
    const qorvdebug::ViceLabels labels = qorvdebug::MakeViceLabels(info);
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::string temporary = output + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << labels.Text;
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            std::cerr << "qorv-vice: " << output << ": cannot be written\n";
            return 2;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::remove(temporary.c_str());
        std::cerr << "qorv-vice: " << output << ": cannot be written\n";
        return 2;
    }
    std::cout << labels.Written << " labels written to " << output;
    if (labels.Skipped > 0)
        std::cout << ", " << labels.Skipped << " skipped";
    std::cout << ".\n";
    return 0;
}

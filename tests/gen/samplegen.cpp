// samplegen FOLDER: writes the samples that ship beside the program into FOLDER.
#include <cstdio>
#include <exception>

#include "gen/samples.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: samplegen FOLDER\n", stderr);
    return 2;
  }
  try {
    tesmar::gen::writeSamples(argv[1]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "samplegen: %s\n", e.what());
    return 1;
  }
}

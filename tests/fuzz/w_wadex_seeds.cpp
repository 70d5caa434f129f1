// Seed archives for the extended-layer fuzz target.
#include "seeds.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  return seeds::writeArchives(argv[1]) ? 0 : 1;
}

// Loads the library named by its argument as Korvel loads its hook library, and calls it:
// exit status 0 when that worked, 1 when it did not. Copied by the tests into laid-out folders.

#include "platform/DynamicLibrary.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    korvel::DynamicLibrary library;
    if (!library.load(argv[1])) return 1;
    const auto answer = library.function<int (*)()>("KorvelProbeAnswer");
    return answer && answer() == 42 ? 0 : 1;
}

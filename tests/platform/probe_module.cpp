// A library for dynlib_probe to find.
extern "C" __attribute__((visibility("default"))) int KorvelProbeAnswer() {
    return 42;
}

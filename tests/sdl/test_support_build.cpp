// The SDL tests build the started game of the core tests (kv::test::Game) into their own
// binary, since the core test support is compiled only into the core test executable.
#include "tests/test_support.cpp"

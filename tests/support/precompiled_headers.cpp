// The one source of the test groups' precompiled-header targets (tests/CMakeLists.txt,
// rosterpad_test_pch): CMake compiles the group's headers beside it; it has no code of its own.

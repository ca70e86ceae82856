// Backends with a real window system keep no record for tests.
void afterCycle() {}

// The program's entry when linked with -municode: Windows starts wmain; the program takes no command line.
int main();

extern "C" int wmain(int, wchar_t**) { return main(); }

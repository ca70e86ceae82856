// The program's entry point: the run time starts with Main and runs until the program ends.
#include "forms/runtime.h"
#include "main_window/main_form.h"

int main() { return forms::run<Main>(); }

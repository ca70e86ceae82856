// Writes what the web backend asks of the page to show Main, the start-up form, for the page's first
// frame (forms_runtime/web/first_frame.js): the program's own start on the web backend, run by node on a
// page that only keeps each call. A JSON list of calls, to the file named.
#include "forms/runtime.h"
#include "main_window/main_form.h"
#include "web/page_record.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  forms::web::recordPage();
  forms::start<Main>();
  return forms::web::writeRecordedPage(argv[1]) ? 0 : 1;
}

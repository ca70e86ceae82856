// A page that only keeps what the web backend asks of it, for the build's tools that run the backend
// under node (packaging/web/write_first_frame.cpp): each call with its arguments, in order.
#pragma once

namespace forms::web {

// From now on, every call into the page is kept; what is set on the page is kept too, and a call that
// would read something back gets 0.
void recordPage();
// Writes the calls kept as a JSON list of [name, arguments...] to the file; false if it cannot.
bool writeRecordedPage(const char* path);

}  // namespace forms::web

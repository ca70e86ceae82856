// Writes what the program says as its tests in Python read it: the answers, as Main's table holds them
// once loaded, the home page's with the build's address; Main's caption and credit line; how Main's shake
// moves; the names and description a screen reader reads for Main's controls; Help's caption, frame and
// text; and the farewell with the build's addresses. A JSON object, to the file named.
#include <string>

#include "forms/runtime.h"
#include "help_window/help_form.h"
#include "main_window/main_form.h"
#include "packaging/web/json_file.h"

using quorb_build::quoted;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Main& main = forms::start<Main>();
  std::string json = "{\n  \"answers\": [";
  for (int i = AnswerTable::lower; i <= AnswerTable::upper; ++i) {
    json += (i == AnswerTable::lower ? "\n    " : ",\n    ") + quoted(main.Answers(i));
  }
  json += "\n  ],\n  \"caption\": " + quoted(main.props().caption);
  json += ",\n  \"credit\": " + quoted(main.Label1.props().caption);
  json += ",\n  \"shake\": {\"moves_per_direction\": " + std::to_string(Main::kShake.movesPerDirection) +
          ", \"moves\": " + std::to_string(Main::kShake.moves()) + "}";
  json += ",\n  \"names\": {";
  const forms::Control* named[] = {&main.txtAnswear, &main.txtGetFocas, &main.Sign,
                                   &main.BallTop,    &main.BallMiddle,  &main.BallBottom};
  for (const forms::Control* control : named) {
    json += (control == named[0] ? "" : ", ") + quoted(control->name()) + ": " + quoted(control->accessibleName());
  }
  json += "},\n  \"sink_description\": " + quoted(main.txtGetFocas.accessibleDescription());
  const Help help(main);
  json += ",\n  \"help\": {\"caption\": " + quoted(help.props().caption) +
          ", \"frame\": " + quoted(help.Frame1.caption()) + ", \"text\": " + quoted(help.Label1.props().caption) + "}";
  json += ",\n  \"farewell\": " + quoted(farewellText()) + "\n}\n";
  return quorb_build::writeFile(argv[1], json);
}

// Writes what the program says as its page tests in Python read it: the answers, as Main's table holds
// them once loaded, the home page's with the build's address, how many moves Main's shake makes, Help's
// caption, frame and text, and the farewell with the build's addresses. A JSON object, to the file named.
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
  json += "\n  ],\n  \"shake_moves\": " + std::to_string(2 * Main::kShake.movesPerDirection);
  const Help help(main);
  json += ",\n  \"help\": {\"caption\": " + quoted(help.props().caption) + ", \"frame\": " +
          quoted(help.Frame1.caption()) + ", \"text\": " + quoted(help.Label1.props().caption) + "}";
  json += ",\n  \"farewell\": " + quoted(farewellText()) + "\n}\n";
  return quorb_build::writeFile(argv[1], json);
}

// Writes what the program says as its page tests in Python read it: the answers, as Main's table holds
// them once loaded, the home page's with the build's address, how many moves Main's shake makes, Help's
// caption, frame and text, and the farewell with the build's addresses. A JSON object, to the file named.
#include <cstdio>
#include <string>

#include "forms/runtime.h"
#include "help_window/help_form.h"
#include "main_window/main_form.h"

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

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
  std::FILE* file = std::fopen(argv[1], "w");
  if (file == nullptr) return 1;
  const bool written = std::fputs(json.c_str(), file) >= 0;
  return std::fclose(file) == 0 && written ? 0 : 1;
}

// What the web build's small writers share: a text as a JSON string, and a file written whole.
#pragma once

#include <cstdio>
#include <string>

namespace quorb_build {

inline std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The process's exit status: 0 once the file holds the text, 1 when it could not be written.
inline int writeFile(const char* path, const std::string& text) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return 1;
  const bool written = std::fputs(text.c_str(), file) >= 0;
  return std::fclose(file) == 0 && written ? 0 : 1;
}

}  // namespace quorb_build

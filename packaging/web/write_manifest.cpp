// Writes the page's web app manifest: named as the program names its main window, with the project's
// short name, the page's desktop colour and the generator's icons. Run by the web build under node.
// usage: write_manifest FILE SHORT_NAME COLOUR SIZE[,SIZE...]
#include <sstream>
#include <string>

#include "forms/runtime.h"
#include "main_window/main_form.h"
#include "packaging/web/json_file.h"

using quorb_build::quoted;

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const Main& main = forms::start<Main>();
  const std::string colour = quoted(argv[3]);
  std::string icons;
  std::istringstream sizes(argv[4]);
  for (std::string size; std::getline(sizes, size, ',');) {
    icons += std::string(icons.empty() ? "\n    " : ",\n    ") + "{\"src\": \"icons/quorb-" + size +
             ".png\", \"sizes\": \"" + size + "x" + size + "\", \"type\": \"image/png\"}";
  }
  const std::string json = "{\n  \"name\": " + quoted(main.props().caption) +
                           ",\n  \"short_name\": " + quoted(argv[2]) +
                           ",\n  \"start_url\": \"./\",\n  \"scope\": \"./\",\n  \"display\": \"standalone\"," +
                           "\n  \"background_color\": " + colour + ",\n  \"theme_color\": " + colour +
                           ",\n  \"icons\": [" + icons + "\n  ]\n}\n";
  return quorb_build::writeFile(argv[1], json);
}

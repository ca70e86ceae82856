// A page that only keeps what the web backend asks of it, run by node.
#include "web/page_record.h"

#include <emscripten.h>

namespace {

EM_JS(void, pageRecord, (), {
  globalThis.quorbPageCalls = [];
  globalThis.QuorbPage = new Proxy({}, {
    get: function (kept, name) {
      if (name in kept) return kept[name];
      return function () {
    quorbPageCalls.push([name].concat(Array.prototype.slice.call(arguments)));
    return 0;
      };
    },
    set: function (kept, name, value) {
  kept[name] = value;
  return true;
    },
});
});

EM_JS(int, pageWriteRecord, (const char* path), {
  try {
    require('fs').writeFileSync(UTF8ToString(path), JSON.stringify(quorbPageCalls) + '\n');
    return 1;
  } catch (e) {
    console.error(e.message);
    return 0;
  }
});

}  // namespace

namespace forms::web {

void recordPage() { pageRecord(); }

bool writeRecordedPage(const char* path) { return pageWriteRecord(path) != 0; }

}  // namespace forms::web

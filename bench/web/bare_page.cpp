// The bare page: an emscripten program that draws one line of text on a canvas at start, and no more.
#include <emscripten/emscripten.h>

// Draws the line in the program's own font, then sets the marker the program sets after its first paint.
EM_JS(void, drawLine, (), {
  var canvas = document.getElementById('line');
  var ratio = window.devicePixelRatio || 1;
  canvas.width = Math.round(canvas.clientWidth * ratio);
  canvas.height = Math.round(canvas.clientHeight * ratio);
  var context = canvas.getContext('2d');
  context.scale(ratio, ratio);
  context.font = '10px Arial, "Liberation Sans", Arimo, Helvetica, sans-serif';
  context.textBaseline = 'top';
  context.fillText('The bare page has started.', 4, 4);
  document.documentElement.dataset.quorb = 'running';
});

int main() {
  drawLine();
  return 0;
}

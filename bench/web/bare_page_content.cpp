// The bare page with Quorb's content: the main window's elements, pictures, ellipse, credit line and
// text boxes, written straight in the page from main, without the forms layer and without Asyncify.
#include <emscripten/emscripten.h>

// Builds the main window as the program's page shows it, places it in the middle of the page, paints
// its two canvases once the pictures are in, focuses the unseen box, then sets the program's marker.
// The script is the browser's, laid out as JavaScript.
// clang-format off
EM_JS(void, showContent, (), {
  function element(tag, className, parent) {
    var made = document.createElement(tag);
    if (className) made.className = className;
    if (parent) parent.appendChild(made);
    return made;
  }
  function place(node, left, top, width, height) {
    node.style.left = left + 'px';
    node.style.top = top + 'px';
    node.style.width = width + 'px';
    node.style.height = height + 'px';
  }
  var desktop = document.getElementById('desktop');
  var form = element('section', 'form', desktop);
  form.setAttribute('role', 'region');
  var strip = element('div', 'title-strip', form);
  element('img', 'icon', strip).src = '../quorb.png';
  var caption = element('span', 'caption', strip);
  caption.textContent = 'The Quorb by ZORVIX!';
  var close = element('button', 'close', strip);
  close.setAttribute('aria-label', 'Close');
  close.textContent = '\u00d7';
  var client = element('div', 'container client', form);
  place(client, 0, 0, 442, 384);
  var clientCanvas = element('canvas', "", client);
  var picture = element('div', 'container', client);
  place(picture, 0, 0, 441, 385);
  var pictureCanvas = element('canvas', "", picture);
  var shown = element('div', 'elements', picture);
  [['written by Tavrick', 328, 360, 105, 17], ["", 0, 0, 441, 215], ["", 72, 254, 304, 131], ["", 72, 128, 304, 126],
   ["", 72, 62, 304, 66]].forEach(function (item) {
    var part = element('div', "", shown);
    part.textContent = item[0];
    place(part, item[1], item[2], item[3], item[4]);
  });
  var answer = element('textarea', 'text-box', picture);
  answer.style.color = 'rgb(255, 255, 255)';
  answer.style.backgroundColor = 'rgb(0, 0, 64)';
  place(answer, 184, 160, 81, 65);
  var sink = element('input', 'text-box bordered', client);
  place(sink, 64, 408, 25, 41);

  var area = desktop.getBoundingClientRect();
  form.style.left = Math.max(8, Math.floor((area.width - form.offsetWidth) / 2)) + 'px';
  form.style.top = Math.max(8, Math.floor((area.height - form.offsetHeight) / 3)) + 'px';

  function paint() {
    var ratio = window.devicePixelRatio || 1;
    [clientCanvas, pictureCanvas].forEach(function (canvas) {
      var width = canvas.parentNode.clientWidth, height = canvas.parentNode.clientHeight;
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      canvas.width = Math.round(width * ratio);
      canvas.height = Math.round(height * ratio);
    });
    var back = clientCanvas.getContext('2d');
    back.fillStyle = 'rgb(240, 240, 240)';
    back.fillRect(0, 0, clientCanvas.width, clientCanvas.height);
    var context = pictureCanvas.getContext('2d');
    context.fillStyle = 'rgb(255, 255, 255)';
    context.fillRect(0, 0, pictureCanvas.width, pictureCanvas.height);
    context.scale(ratio, ratio);
    var pictures = window.barePictures;
    context.drawImage(pictures.ball_top, 72, 62, 304, 66);
    context.drawImage(pictures.ball_middle, 72, 128, 304, 126);
    context.drawImage(pictures.ball_bottom, 72, 254, 304, 131);
    context.drawImage(pictures.sign, 0, 0, 441, 215);
    context.beginPath();
    context.ellipse(224, 192, 56, 48, 0, 0, 2 * Math.PI);
    context.fillStyle = 'rgb(0, 0, 64)';
    context.fill();
    context.font = '10px Arial, "Liberation Sans", Arimo, Helvetica, sans-serif';
    context.textBaseline = 'top';
    context.fillStyle = 'rgb(240, 240, 240)';
    context.fillRect(328, 360, 105, 17);
    context.fillStyle = 'rgb(0, 0, 0)';
    context.fillText('written by Tavrick', 328, 362);
    sink.focus({preventScroll: true});
    document.documentElement.dataset.quorb = 'running';
  }
  // The pictures were requested by the page itself; a picture still on its way is waited for by its event.
  var waiting = Object.keys(window.barePictures).filter(function (name) {
    return !window.barePictures[name].complete;
  });
  if (!waiting.length) return paint();
  waiting.forEach(function (name) {
    window.barePictures[name].addEventListener('load', function () {
      waiting.splice(waiting.indexOf(name), 1);
      if (!waiting.length) paint();
    });
  });
});
// clang-format on

int main() {
  showContent();
  return 0;
}

// Main's first frame, drawn while the program is on its way: the page makes the calls that the program's
// start makes to show Main and paint it (recorded by the build from that start), on the page's own scripts
// above, so that the frame is the program's to the pixel. The program's window takes its place as soon as
// the program has painted it (the page's marker is set). When that takes longer than a moment, a line under
// the window says that the Quorb is starting. Once the program's WebAssembly is in, the first frame is left
// out: it would only take the browser's time from the program, which then draws within a frame or two.
(function (page, start, calls) {
  'use strict';

  var root = document.documentElement;
  // The program was quicker, or cannot start.
  if (root.dataset.quorb || !window.quorbEarlyPictures) return;
  // A start shorter than this, from the start of the navigation, shows no sign.
  var signAfter = 500;
  // The calls that make the form's elements, and those that paint them, each with how many of its first
  // arguments are ids; the rest (the focus, what a screen reader is told) is the program's alone.
  var making = {createForm: 1, pictureBox: 2, frame: 2, textBox: 2, commandButton: 2, show: 1};
  var painting = {beginPaint: 1, drawPicture: 0, fillEllipse: 0, drawText: 0, endPaint: 1};
  // The first frame's elements under ids of their own, so that the program's never meet them.
  function own(id) { return 'first-frame-' + id; }
  function make(kinds) {
    calls.forEach(function (call) {
      if (!(call[0] in kinds)) return;
      var args = call.slice(1);
      for (var i = 0; i < kinds[call[0]]; ++i) args[i] = own(args[i]);
      // The first paint's end would set the marker that the program sets.
      if (call[0] === 'endPaint') args[1] = 0;
      page[call[0]].apply(page, args);
    });
  }

  var formId = own(calls.filter(function (call) { return call[0] === 'createForm'; })[0][1]);
  var section = null;
  var sign = null;
  var over = false;
  // The window, made unseen: out of the way of input and of screen readers, and named by nothing the
  // program's own window is named by.
  function makeWindow() {
    if (section) return;
    make(making);
    // The program's own window is placed where this one is: the first place.
    page.givePlaceBack();
    section = page.nodeOf(formId).form;
    section.style.visibility = 'hidden';
    section.inert = true;
    section.setAttribute('aria-hidden', 'true');
    section.removeAttribute('aria-labelledby');
    delete section.dataset.form;
    section.dataset.firstFrame = 'window';
    Array.prototype.forEach.call(section.querySelectorAll('[id], [data-control]'), function (element) {
      element.removeAttribute('id');
      delete element.dataset.control;
    });
  }

  // The sign under the window, after the first moment.
  var timer = setTimeout(function () {
    if (over || start.arrived()) return;
    makeWindow();
    sign = document.createElement('p');
    sign.className = 'notice';
    sign.dataset.firstFrame = 'sign';
    sign.textContent = 'The Quorb is starting\u2026';
    sign.style.cssText = 'position: fixed; left: 0; right: 0; margin: 0; top: ' +
        (page.positionOf(section)[1] + section.outerSize[1] + 12) + 'px';
    document.body.appendChild(sign);
  }, Math.max(0, signAfter - performance.now()));

  // The takeover: in the task that has painted the program's window, before the browser draws again.
  var observer = new MutationObserver(function () {
    if (!root.dataset.quorb) return;
    observer.disconnect();
    over = true;
    clearTimeout(timer);
    if (section) page.destroy(formId);
    if (sign) sign.remove();
  });
  observer.observe(root, {attributes: true, attributeFilter: ['data-quorb']});

  // The pictures for the screen's scale, then the whole window in one frame. The title strip's icon shows
  // as it comes, as it does in the program's window, which has it from the browser's memory then.
  page.picturesReady().then(function () {
    if (over || (!section && start.arrived())) return;
    makeWindow();
    make(painting);
    section.style.visibility = '';
    root.dataset.quorbFirstFrame = 'drawn';
  }, function () {
    // A picture that does not come is the program's to report.
  });
})(QuorbPage, QuorbStart, QUORB_FIRST_FRAME_CALLS);

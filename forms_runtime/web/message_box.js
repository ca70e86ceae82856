// The web backend's message box, a modal dialog of the page; how it was closed goes to the queue. It is
// modal by making the windows inert (once readers have heard the focus go to OK, as QuorbPage.setEnabled
// does), not by the browser's own modal dialog, which would make the live region inert too: its text is
// said through that region as it opens, and a reader names the dialog as the focus goes into it, as a
// desktop reader reads a message box.
(function (page) {
  'use strict';

  var Box = QuorbCodes.boxClosed;
  var box = null;  // the dialog open

  page.showBox = function (text, title) {
    var previous = page.focusHome(document.activeElement);
    var dialog = document.createElement('dialog');
    dialog.className = 'message-box';
    var strip = page.titleStrip(title, 'box-caption', false, function () { closed(Box.ByFrame); });
    dialog.appendChild(strip);
    var body = document.createElement('p');
    body.className = 'text';
    body.id = 'box-text';
    body.textContent = text;
    dialog.appendChild(body);
    var ok = document.createElement('button');
    ok.className = 'ok';
    ok.type = 'button';
    ok.textContent = 'OK';
    dialog.appendChild(ok);
    dialog.setAttribute('aria-labelledby', 'box-caption');
    dialog.setAttribute('aria-modal', 'true');
    var cover = document.createElement('div');
    cover.className = 'box-cover';
    cover.appendChild(dialog);
    var windows = page.desktop();
    var closed = function (how) {
      if (!box) return;
      box = null;
      dialog.close();
      cover.remove();
      windows.inert = false;
      if (previous && previous.isConnected) previous.focus({preventScroll: true});
      page.post([page.Event.BoxClosed, how]);
    };
    ok.addEventListener('click', function () { closed(Box.ByOk); });
    dialog.addEventListener('keydown', function (e) {
      if (e.key === 'Escape') {
        e.preventDefault();
        closed(Box.ByEscape);
      }
    });
    document.body.appendChild(cover);
    dialog.show();
    ok.focus({preventScroll: true});
    // Meanwhile the cover takes every press.
    page.afterFocusHeard(function () { windows.inert = !!box; });
    page.announce(text);
    box = dialog;
  };
})(QuorbPage);

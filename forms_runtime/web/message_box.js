// The web backend's message box, a modal dialog of the page; how it was closed goes to the queue.
(function (page) {
  'use strict';

  var Box = {ByOk: 0, ByEscape: 1, ByFrame: 2};
  var box = null;

  page.showBox = function (text, title) {
    var previous = document.activeElement;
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
    dialog.setAttribute('aria-describedby', body.id);
    var closed = function (how) {
      if (!box) return;
      box = null;
      dialog.close();
      dialog.remove();
      if (previous && previous.isConnected) previous.focus({preventScroll: true});
      page.post([page.Event.BoxClosed, how]);
    };
    ok.addEventListener('click', function () { closed(Box.ByOk); });
    dialog.addEventListener('cancel', function (e) {
      e.preventDefault();
      closed(Box.ByEscape);
    });
    dialog.addEventListener('keydown', function (e) {
      if (e.key === 'Escape') {
        e.preventDefault();
        closed(Box.ByEscape);
      }
    });
    document.body.appendChild(dialog);
    dialog.showModal();
    ok.focus({preventScroll: true});
    box = {dialog: dialog, ok: ok, close: strip.querySelector('.close'), closed: closed};
  };
  page.closeBox = function (how) {
    if (!box) return;
    if (how === Box.ByOk) box.ok.click();
    else if (how === Box.ByFrame) box.close.click();
    else box.dialog.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));
  };
})(QuorbPage);
